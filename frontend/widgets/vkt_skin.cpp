/*
 * Gives widget drawing code short functions over the game world, the render system and the GUI
 * managers. Skin textures live in the world's texture store under a selector and an id: a lookup
 * comes first, and a load happens only when it finds nothing, so later frames reuse the texture.
 * The world must exist before any helper that goes through World() is called; HasWorld() is the
 * test for that.
 */
#include "frontend/widgets/vkt_skin.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_gui_font.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace vktui {

VKTGameWorld& World() { return *g_pGameWorld; }
bool HasWorld() { return g_pGameWorld != nullptr; }

ZKRenderTexture* FindTexture(int selector, const std::string& id) { return World().Textures().Find(selector, id); }

static ZKTextureParams SkinParams(int wrap) {
    return ZKTextureParams(ZK_FILTER_LINEAR_MIPMAP_LINEAR, ZK_FILTER_LINEAR, wrap, wrap, 1);
}

// The load's own result is not looked at; the second lookup decides, so a failed load gives null
// and is tried again on the next call.
ZKRenderTexture* AcquireSkin(int selector, const std::string& id, const std::string& base, int wrap) {
    if (ZKRenderTexture* pTexture = FindTexture(selector, id)) return pTexture;
    World().Textures().LoadWithAlpha(selector, base, id, SkinParams(wrap));
    return FindTexture(selector, id);
}

// Only the family's first id is tested, and its absence loads every member. An index outside
// 0..count-1 gives null without loading anything.
ZKRenderTexture* AcquireFamily(int selector, const VKTSkinFamily& family, int index) {
    if (index < 0 || index >= family.count) return nullptr;
    if (!FindTexture(selector, family.ids[0])) {
        for (int i = 0; i < family.count; ++i) {
            World().Textures().LoadWithAlpha(selector, family.bases[i], family.ids[i], SkinParams(family.wrap));
        }
    }
    return FindTexture(selector, family.ids[index]);
}

void DrawCell(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, const ZKTextureRect& cell) {
    pTexture->Bind();
    GetRenderSystem()->DrawTexturedRect(pTexture, x1, y1, x2, y2, &cell, 0.0f);
}

void SetColor(ZKColor color) { GetRenderSystem()->SetColor(color); }
void SetWhite() { SetColor(ZKColor(255, 255, 255, 255)); }

float FrameSeconds() { return World().m_Timer.GetDeltaSeconds(); }
int ScreenX(int x) { return World().Layout().ScreenScaleX(x); }
int ScreenY(int y) { return World().Layout().ScreenScaleY(y); }
int LayoutX(int x) { return World().Layout().ScaleX(x); }
int LayoutY(int y) { return World().Layout().ScaleY(y); }
float ScreenFactorX() { return GetStartupParams()->m_Width / 1024.0f; }
float ScreenFactorY() { return GetStartupParams()->m_Height / 768.0f; }
// On a screen 800 wide the factor is 0.78125, so 37 becomes 28.9 and is cut to 28.
int FactorX(float v) { return int(v * ScreenFactorX()); }
int FactorY(float v) { return int(v * ScreenFactorY()); }
VKTProfile* CurrentProfile() { return World().Profiles().Current(); }

ZKGUIFont* SelectFont(const std::string& name) {
    ZKGUIManager* pManager = GetGUIManager();
    return pManager ? pManager->SelectFont(name) : nullptr;
}

ZKGUIFont* BaseFont() {
    ZKGUIFontManager* pFonts = GetGUIFontManager();
    return pFonts && pFonts->FontExists("FONT_BASE_1") ? pFonts->GetFont("FONT_BASE_1") : nullptr;
}

void DrawOutlinedText(ZKGUIFont* pFont, float x, float y, const std::string& text, const VKTTextPasses& passes,
                      ZKColor color) {
    // The black passes must come first so that the coloured one lands on top. The render colour
    // stays at the caption's colour afterwards.
    for (int i = 0; i < 5; ++i) {
        SetColor(i < 4 ? ZKColor(0, 0, 0, 255) : color);
        // Going through "%s" keeps a percent sign in the caption from being read as a format.
        pFont->DrawText(x + passes.dx[i], y + passes.dy[i], "%s", text.c_str());
    }
}

}  // namespace vktui
