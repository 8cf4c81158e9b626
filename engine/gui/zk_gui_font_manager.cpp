/*
 * Keeps a map from names to fonts that it owns, and a selected pointer that refers to one of them
 * without owning it. Fonts enter through AddFont and are destroyed by DeleteFont or Release, which
 * also clear a selection that would dangle. Failed lookups are logged and reported by the return
 * value.
 */
#include "engine/gui/zk_gui_font_manager.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/image/zk_image.h"
#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"

ZKGUIFontManager::~ZKGUIFontManager() { ZKGUIFontManager::Release(); }

void ZKGUIFontManager::DestroyFont(ZKGUIFont* pFont) {
    pFont->Release();
    delete pFont;
}

void ZKGUIFontManager::Release() {
    for (auto& entry : m_Fonts) DestroyFont(entry.second);
    m_Fonts.clear();
    m_pSelectedFont = nullptr;
}

bool ZKGUIFontManager::AddFont(const std::string& name, ZKImage* pImage) {
    // A duplicate name is refused, not replaced, so pointers already given out for that font stay
    // valid.
    if (m_Fonts.count(name)) {
        GetLog()->Error("Font %s already exists.", name.c_str());
        return false;
    }
    if (!pImage || pImage->GetLevelCount() < 1) {
        GetLog()->Error("ZKGUIFontManager::AddFont() Font %s: the image has no pixels.", name.c_str());
        return false;
    }
    ZKIRenderSystem* pRender = GetRenderSystem();
    ZKGUIFont* pFont = pRender ? pRender->CreateFont(name, pImage) : nullptr;
    // Nothing is stored on failure, so the map never holds a null font.
    if (!pFont) return false;
    m_Fonts[name] = pFont;
    return true;
}

void ZKGUIFontManager::DeleteFont(const std::string& name) {
    const auto found = m_Fonts.find(name);
    if (found == m_Fonts.end()) {
        GetLog()->Error("Can't delete font %s, it is not exists.", name.c_str());
        return;
    }
    if (found->second == m_pSelectedFont) m_pSelectedFont = nullptr;
    // The font is destroyed first, since erasing the entry invalidates the iterator.
    DestroyFont(found->second);
    m_Fonts.erase(found);
}

bool ZKGUIFontManager::SelectFont(const std::string& name) {
    const auto found = m_Fonts.find(name);
    if (found == m_Fonts.end()) {
        GetLog()->Error("Can't select font %s, it is not exists : ''", name.c_str());
        // The previous selection stays in place when the name is unknown.
        return false;
    }
    m_pSelectedFont = found->second;
    return true;
}

ZKGUIFont* ZKGUIFontManager::GetFont(const std::string& name) {
    const auto found = m_Fonts.find(name);
    if (found == m_Fonts.end()) {
        GetLog()->Error("Can't get font %s, it does not exists.", name.c_str());
        return nullptr;
    }
    return found->second;
}

bool ZKGUIFontManager::FontExists(const std::string& name) const { return m_Fonts.count(name) != 0; }
