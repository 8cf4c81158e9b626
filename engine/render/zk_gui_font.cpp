/*
 * Cuts a square picture into 256 character cells, measures the ink in each and formats text for a
 * back end to draw. Create makes the texture, measures the glyphs and then calls BuildGlyphs,
 * which depends on both. DrawText and GetTextWidth work from that finished state, with the scale
 * set by SetSize. Picture rows count from the bottom up while character codes run from the top
 * down, so the cell arithmetic flips the row.
 */
#include "engine/render/zk_gui_font.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/image/zk_image.h"
#include "engine/render/zk_render_system.h"

namespace {

const int GRID = 16;
const unsigned char SPACE = 32;

// Ink: in an RGB picture any pixel unlike the bottom-left one (the
// background), in an RGBA picture any pixel not fully transparent. Grey
// pictures hold no ink.
class InkTest {
public:
    // Keeps a reference to the image's level 0, so the image must outlive the test and its levels
    // must not move meanwhile.
    explicit InkTest(const ZKImage& image)
        : m_Level(image.GetLevel(0)), m_Format(image.GetFormat()), m_Bytes(ZKImage::BytesPerPixel(image.GetFormat())) {}

    bool operator()(int x, int y) const {
        const unsigned char* pPixel = m_Level.pixels + (size_t(y) * m_Level.width + x) * m_Bytes;
        if (m_Format == ZK_FORMAT_RGBA) return pPixel[3] != 0;
        // The first stored pixel is the bottom-left one, so it serves as the background colour.
        if (m_Format == ZK_FORMAT_RGB) return std::memcmp(pPixel, m_Level.pixels, 3) != 0;
        return false;
    }

private:
    const ZKImageLevel& m_Level;
    int m_Format;
    int m_Bytes;
};

bool ColumnHasInk(const InkTest& ink, int x, int bottom, int cellSize) {
    for (int y = bottom; y < bottom + cellSize; ++y) {
        if (ink(x, y)) return true;
    }
    return false;
}

// A cell without ink measures as an empty glyph (left 0, width 0): it draws
// nothing and advances by the spacing alone.
ZKGlyph MeasureCell(const InkTest& ink, int left, int bottom, int cellSize) {
    // Scans inward from the left, then from the right. In a 16 pixel cell starting at x 32 with
    // ink in columns 35 to 40, first is 35 and last is 40, giving left 3 and width 6.
    int first = left;
    while (first < left + cellSize && !ColumnHasInk(ink, first, bottom, cellSize)) ++first;
    if (first == left + cellSize) return ZKGlyph{0, 0};
    // Needs no lower bound: column first is known to hold ink, so the scan stops there at the
    // latest.
    int last = left + cellSize - 1;
    while (!ColumnHasInk(ink, last, bottom, cellSize)) --last;
    return ZKGlyph{uint16_t(first - left), uint16_t(last + 1 - first)};
}

}  // namespace

ZKGUIFont16x16::~ZKGUIFont16x16() { ZKGUIFont16x16::Release(); }

void ZKGUIFont16x16::ClearGlyphs() { std::memset(m_Glyphs, 0, sizeof(m_Glyphs)); }

// Returns the font to its unmade state and can be repeated, since the texture pointer is cleared.
// Create starts with it, so a font can be made again from another picture.
void ZKGUIFont16x16::Release() {
    ClearGlyphs();
    if (m_pTexture) {
        m_pTexture->Release();
        delete m_pTexture;
        m_pTexture = nullptr;
    }
    m_Name.clear();
    m_CellSize = 0;
    m_Size = 0;
    m_Scale = 1.0f;
}

void ZKGUIFont16x16::MeasureGlyphs(const ZKImage& image, int cellSize, ZKGlyph* pGlyphs) {
    const InkTest ink(image);
    for (int code = 0; code < 256; ++code) {
        if (code == SPACE) {
            // A blank cell would measure as width 0, so the space gets half a cell instead: 8
            // pixels in a 16 pixel cell.
            pGlyphs[code] = ZKGlyph{0, uint16_t(cellSize / 2)};
            continue;
        }
        const int left = (code % GRID) * cellSize;
        // Code 65 is in column 1, row 4 from the top. With 16 pixel cells its left is 16 and its
        // bottom is (15 - 4) * 16 = 176.
        const int bottom = (GRID - 1 - code / GRID) * cellSize;
        pGlyphs[code] = MeasureCell(ink, left, bottom, cellSize);
    }
}

ZKGUIFont16x16* ZKGUIFont16x16::CreateOrDiscard(ZKGUIFont16x16* pNew, const std::string& name, ZKImage* pImage,
                                                const char* pSystemName, const char* pFontName) {
    // Takes ownership before any check, so each early return deletes the new font; only success
    // hands it back to the caller.
    std::unique_ptr<ZKGUIFont16x16> font(pNew);
    if (!pImage || pImage->GetLevelCount() < 1) {
        GetLog()->Error("%s::CreateFont(%s) Image has no pixels.", pSystemName, name.c_str());
        return nullptr;
    }
    if (pImage->GetLevel(0).width != pImage->GetLevel(0).height) return nullptr;
    if (!font) {
        GetLog()->Error("%s::CreateFont(%s) Can't allocate memory for %s.", pSystemName, name.c_str(), pFontName);
        return nullptr;
    }
    if (!font->Create(name, pImage)) {
        GetLog()->Error("%s::CreateFont(%s) Can't create font from image.", pSystemName, name.c_str());
        return nullptr;
    }
    return font.release();
}

bool ZKGUIFont16x16::Create(const std::string& name, ZKImage* pImage) {
    Release();
    if (!pImage || pImage->GetLevelCount() < 1 || !pImage->GetLevel(0).pixels) {
        GetLog()->Error("%s::Create(%s) Image has no pixels.", m_pClassName, name.c_str());
        return false;
    }
    // A copy: the texture upload may add levels to the image and move them.
    const int width = pImage->GetLevel(0).width;
    const int height = pImage->GetLevel(0).height;
    // Below 16 pixels a cell would be empty and the scale infinite.
    if (width != height || width < GRID) {
        GetLog()->Error("Can't create %s(Name: %s). Image is not a valid image: %dx%d", m_pClassName, name.c_str(),
                        width, height);
        return false;
    }
    // Clamping keeps filtering at the picture's border from blending in texels of the opposite
    // edge.
    const ZKTextureParams params(ZK_FILTER_LINEAR_MIPMAP_LINEAR, ZK_FILTER_LINEAR, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 1);
    ZKIRenderSystem* pRender = GetRenderSystem();
    m_pTexture = pRender ? pRender->CreateTexture(pImage, &params) : nullptr;
    if (!m_pTexture) {
        GetLog()->Error("%s::Create() Can't create texture.", m_pClassName);
        return false;
    }
    m_Name = name;
    m_CellSize = width / GRID;
    // Comes after m_CellSize is set, so a new font starts at its natural size with scale 1.
    SetSize(m_CellSize);
    MeasureGlyphs(*pImage, m_CellSize, m_Glyphs);
    if (!BuildGlyphs(width)) {
        Release();
        return false;
    }
    return true;
}

void ZKGUIFont16x16::SetSize(int pixels) {
    m_Size = pixels;
    // Before creation the cell size is 0, and skipping the division leaves the scale alone. Size
    // 24 over 16 pixel cells gives 1.5.
    if (m_CellSize > 0) m_Scale = float(m_Size) / float(m_CellSize);
}

void ZKGUIFont16x16::DrawText(float x, float y, const char* format, ...) {
    if (!format) return;
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (written <= 0) return;
    // vsnprintf returns the length the full text would have had, not what fitted. A 300 character
    // result is cut to the 259 bytes the buffer holds before its terminator.
    const int length = written < TEXT_BUFFER_SIZE ? written : TEXT_BUFFER_SIZE - 1;
    DrawGlyphs(x, y, reinterpret_cast<const unsigned char*>(text), length);
}

int ZKGUIFont16x16::GetTextWidth(const char* text) {
    if (!text || !*text) return 0;
    const size_t length = std::strlen(text);
    int inkWidth = 0;
    // The cast matters where char is signed: codes above 127 would otherwise index before the
    // array.
    for (size_t i = 0; i < length; ++i) inkWidth += m_Glyphs[static_cast<unsigned char>(text[i])].width;
    // Spacing falls only between characters. Ink widths 6, 8 and 6 add up to 20, two gaps of 2
    // make 24, and scale 1.5 returns 36.
    const int spacing = int(float(length - 1) * m_Spacing);
    return int(m_Scale * float(inkWidth + spacing));
}

// Converts a measured glyph to texture coordinates. In a 256 pixel picture, code 65 with left 3
// and width 6 gets u from 19/256 to 25/256 and v from 0.6875 to 0.75, the same rows 176 to 192
// that were measured. An empty glyph yields u1 equal to u2.
ZKTextureRect ZKGUIFont16x16::GlyphTexCoords(int code, int pictureWidth) const {
    const float kCellUV = 0.0625f;  // one cell of the 16 by 16 grid
    const float picture = float(pictureWidth);
    const ZKGlyph& glyph = m_Glyphs[code];
    const float column = float(code % 16);
    const float row = float(code / 16);
    ZKTextureRect rect;
    rect.u1 = column * kCellUV + float(glyph.left) / picture;
    rect.u2 = column * kCellUV + float(glyph.left + glyph.width) / picture;
    rect.v2 = 1.0f - row * kCellUV;
    rect.v1 = rect.v2 - float(m_CellSize) / picture;
    return rect;
}
