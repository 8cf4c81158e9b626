#pragma once
#include <map>
#include <string>
#include "engine/core/zk_object.h"

class ZKGUIFont;
class ZKImage;

// The engine's fonts by name, each made by the render system, plus the one
// selected for drawing. The manager owns the fonts; the caller keeps the
// pictures they are made from.
class ZKGUIFontManager : public ZKNamedObject {
public:
    ZKGUIFontManager() = default;
    ~ZKGUIFontManager() override;
    ZKGUIFontManager(const ZKGUIFontManager&) = delete;
    ZKGUIFontManager& operator=(const ZKGUIFontManager&) = delete;

    void Release() override;
    void Serialize() override {}

    bool AddFont(const std::string& name, ZKImage* pImage);
    void DeleteFont(const std::string& name);
    bool SelectFont(const std::string& name);
    ZKGUIFont* GetFont(const std::string& name);
    bool FontExists(const std::string& name) const;
    ZKGUIFont* GetSelectedFont() const { return m_pSelectedFont; }

private:
    static void DestroyFont(ZKGUIFont* pFont);

    std::map<std::string, ZKGUIFont*> m_Fonts;
    ZKGUIFont* m_pSelectedFont = nullptr;
};
