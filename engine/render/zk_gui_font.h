#pragma once
#include <cstdint>
#include <string>
#include "engine/core/zk_log.h"
#include "engine/core/zk_object.h"
#include "engine/render/zk_render_system.h"

class ZKImage;

// A bitmap font: the caller makes its texture current, switches texturing on
// and sets the colour; DrawText then draws in the 2D projection with the
// baseline at the bottom of the cells, so a line occupies y to y + size.
class ZKGUIFont : public ZKNamedObject {
public:
    ~ZKGUIFont() override = default;
    void Release() override = 0;
    void Serialize() override {}
    virtual bool Create(const std::string& name, ZKImage* pImage) = 0;
    virtual ZKRenderTexture* GetTexture() { return m_pTexture; }
    virtual void SetSize(int pixels) { m_Size = pixels; }
    virtual int GetSize() { return m_Size; }
    // Text from players or files goes in only as a "%s" argument.
    ZK_PRINTF(4, 5) virtual void DrawText(float x, float y, const char* format, ...) = 0;
    virtual int GetTextWidth(const char* text) = 0;

protected:
    ZKRenderTexture* m_pTexture = nullptr;   // owned
    int m_Size = 0;
    float m_Spacing = 2.0f;
    float m_Scale = 1.0f;
    int m_CellSize = 0;
};

// Where a character's ink lies in its cell, in picture pixels. Sixteen bits
// each, so cells of big pictures (over 255 pixels) measure right too.
struct ZKGlyph {
    uint16_t left;
    uint16_t width;
};

// A font cut from one square picture of 16 by 16 character cells, code 0 at
// the top left. Measures every glyph once at creation; the back ends build
// their drawing records from the measurement and draw formatted text.
class ZKGUIFont16x16 : public ZKGUIFont {
public:
    // The largest formatted text drawn at once is one byte shorter.
    static const int TEXT_BUFFER_SIZE = 260;

    explicit ZKGUIFont16x16(const char* pClassName) : m_pClassName(pClassName) { ClearGlyphs(); }
    ~ZKGUIFont16x16() override;
    void Release() override;
    bool Create(const std::string& name, ZKImage* pImage) override;
    void SetSize(int pixels) override;
    ZK_PRINTF(4, 5) void DrawText(float x, float y, const char* format, ...) override;
    int GetTextWidth(const char* text) override;

    const ZKGlyph& GetGlyph(unsigned char code) const { return m_Glyphs[code]; }
    int GetCellSize() const { return m_CellSize; }
    float GetScale() const { return m_Scale; }
    float GetSpacing() const { return m_Spacing; }

    // The measurement alone, on a square picture with cells of 1 pixel or more.
    static void MeasureGlyphs(const ZKImage& image, int cellSize, ZKGlyph* pGlyphs);

    // A render system's CreateFont: the newly allocated font of its back end
    // made from the picture, or null: silently for a picture that is not
    // square, after an error naming the render system otherwise.
    static ZKGUIFont16x16* CreateOrDiscard(ZKGUIFont16x16* pNew, const std::string& name, ZKImage* pImage,
                                           const char* pSystemName, const char* pFontName);

protected:
    // Builds the back end's drawing records once the texture and glyphs exist.
    virtual bool BuildGlyphs(int pictureWidth) = 0;
    // Draws length bytes of text from (x, y).
    virtual void DrawGlyphs(float x, float y, const unsigned char* pText, int length) = 0;

    void ClearGlyphs();
    // Where character code's ink lies in the picture: its cell's column from the
    // ink's left edge over its width, and the cell's full height.
    ZKTextureRect GlyphTexCoords(int code, int pictureWidth) const;

    const char* m_pClassName;
    ZKGlyph m_Glyphs[256];
};
