#include "tests/render/scripted_frame.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/zk_constants.h"
#include "engine/render/zk_gui_font.h"

namespace rendertest {
namespace {

std::unique_ptr<ZKImage> Picture(int side, int format, uint32_t fill) {
    auto image = std::make_unique<ZKImage>();
    image->GetFormat() = format;
    const size_t bytes = size_t(side) * side * ZKImage::BytesPerPixel(format);
    image->GetLevels().push_back(ZKImageLevel{side, side, static_cast<unsigned char*>(std::malloc(bytes))});
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) image->SetPixel(x, y, fill);
    }
    return image;
}

ZKRenderTexture* Texture(ZKIRenderSystem* pRender, ZKImage* pImage, int filter) {
    const ZKTextureParams params(filter, filter, ZK_WRAP_CLAMP, ZK_WRAP_CLAMP, 0);
    return pRender->CreateTexture(pImage, &params);
}

}  // namespace

ScriptedFrame::~ScriptedFrame() { Release(); }

void ScriptedFrame::Release() {
    for (ZKRenderTexture** ppTexture : {&m_pNearest, &m_pLinearEdge, &m_pNearestEdge}) {
        delete *ppTexture;
        *ppTexture = nullptr;
    }
    delete m_pFont;
    m_pFont = nullptr;
}

bool ScriptedFrame::Prepare(ZKIRenderSystem* pRender) {
    Release();
    // 4 x 4: row 0 (the bottom) red, the top row white, blue between.
    m_Rows = Picture(4, ZK_FORMAT_RGB, FRAME_BLUE);
    // 4 x 4: the left half black, the right half white.
    m_Edge = Picture(4, ZK_FORMAT_RGB, FRAME_BLACK);
    for (int i = 0; i < 4; ++i) {
        m_Rows->SetPixel(i, 0, FRAME_RED);
        m_Rows->SetPixel(i, 3, FRAME_WHITE);
        m_Edge->SetPixel(2, i, FRAME_WHITE);
        m_Edge->SetPixel(3, i, FRAME_WHITE);
    }
    // A font whose 'A' is solid ink in columns 2 to 13 of its 16-pixel cell.
    m_Glyphs = Picture(256, ZK_FORMAT_RGBA, 0);
    const int left = ('A' % 16) * 16, bottom = (15 - 'A' / 16) * 16;
    for (int y = bottom; y < bottom + 16; ++y) {
        for (int x = left + 2; x < left + 14; ++x) m_Glyphs->SetPixel(x, y, FRAME_WHITE);
    }
    m_pNearest = Texture(pRender, m_Rows.get(), ZK_FILTER_NEAREST);
    m_pLinearEdge = Texture(pRender, m_Edge.get(), ZK_FILTER_LINEAR);
    m_pNearestEdge = Texture(pRender, m_Edge.get(), ZK_FILTER_NEAREST);
    m_pFont = pRender->CreateFont("FONT_FRAME", m_Glyphs.get());
    return m_pNearest && m_pLinearEdge && m_pNearestEdge && m_pFont;
}

void ScriptedFrame::Draw(ZKIRenderSystem* r) {
    r->DisableTexturing();
    r->SetColor(ZKColor(255, 0, 0));
    r->DrawRect(10, 10, 40, 40, 1, 0.0f);
    r->SetColor(ZKColor(0, 255, 0));
    r->DrawRect(50, 10, 80, 40, 0, 0.0f);
    r->SetColor(ZKColor(0, 0, 255));
    r->DrawCircle(110, 30, 18, 1, 0.0f);
    r->SetColor(ZKColor(255, 255, 255));
    r->DrawCircle(160, 30, 10, 0, 0.0f);
    // An L: concave, filled as the fan from its first corner.
    const ZKPoint corner[] = {{200, 10}, {240, 10}, {240, 20}, {210, 20}, {210, 50}, {200, 50}};
    r->SetColor(ZKColor(255, 255, 0));
    r->DrawPolygon(corner, 6, 1, 0.0f);
    r->DrawGradientRect(10, 60, 110, 70, ZKColor(0, 0, 0), ZKColor(255, 255, 255), 1, 0.0f);

    r->EnableTexturing();
    r->SetColor(ZKColor(255, 255, 255));
    r->DrawTexturedRect(m_pNearest, 10, 80, 42, 112, 0.0f);
    r->DrawTexturedRect(m_pLinearEdge, 60, 80, 124, 112, 0.0f);
    r->DrawTexturedRect(m_pNearestEdge, 130, 80, 194, 112, 0.0f);
    r->SetColor(ZKColor(255, 0, 255));
    r->DrawTexturedQuad(m_pNearest, 200, 80, 240, 80, 240, 120, 200, 120, 0.0f);
    r->SetColor(ZKColor(255, 255, 255));
    const ZKTextureRect topRow = {0.0f, 0.75f, 1.0f, 1.0f};
    r->DrawTexturedRect(m_pNearest, 10, 130, 26, 146, &topRow, 0.0f);
    r->DrawTexture(m_pNearest, 40, 130, 0.0f);

    r->SetTexture(m_pFont->GetTexture());
    m_pFont->SetSize(16);
    m_pFont->DrawText(100.0f, 150.0f, "%s", "AA");
    m_pFont->SetSize(32);
    r->SetColor(ZKColor(0, 255, 0));
    m_pFont->DrawText(100.0f, 180.0f, "A");
    r->SetColor(ZKColor(255, 255, 255));
    r->DisableTexturing();
}

const FrameProbe SCRIPTED_FRAME_PROBES[] = {
    // Filled rectangle: pixels x1 .. x2 - 1, y1 .. y2 - 1.
    {10, 10, FRAME_RED, "filled rect corner"},
    {39, 39, FRAME_RED, "filled rect far corner"},
    {40, 25, FRAME_BLACK, "right of filled rect"},
    {25, 40, FRAME_BLACK, "above filled rect"},
    {9, 25, FRAME_BLACK, "left of filled rect"},
    // Outline: the edge pixels of the same area, hollow inside.
    {65, 10, FRAME_GREEN, "outline bottom"},
    {65, 39, FRAME_GREEN, "outline top"},
    {50, 25, FRAME_GREEN, "outline left"},
    {79, 25, FRAME_GREEN, "outline right"},
    {65, 25, FRAME_BLACK, "outline inside"},
    {80, 25, FRAME_BLACK, "right of outline"},
    {65, 40, FRAME_BLACK, "above outline"},
    // Circles: filled, and an outline that starts at the top.
    {110, 30, FRAME_BLUE, "circle centre"},
    {110, 46, FRAME_BLUE, "circle near top"},
    {94, 30, FRAME_BLUE, "circle near left"},
    {110, 50, FRAME_BLACK, "above circle"},
    {160, 40, FRAME_WHITE, "outline circle top"},
    {160, 30, FRAME_BLACK, "outline circle centre"},
    // The L: both bars filled, the notch between them empty.
    {230, 15, FRAME_YELLOW, "L bottom bar"},
    {205, 45, FRAME_YELLOW, "L left bar"},
    {225, 35, FRAME_BLACK, "L notch"},
    // NEAREST, upright: 8 pixels a texel, row 0 at the bottom.
    {12, 81, FRAME_RED, "texture bottom row"},
    {41, 87, FRAME_RED, "texture bottom row, right"},
    {20, 88, FRAME_BLUE, "texture middle rows"},
    {20, 111, FRAME_WHITE, "texture top row"},
    {42, 90, FRAME_BLACK, "right of texture"},
    {161, 95, FRAME_BLACK, "sharp edge, dark side"},
    {162, 95, FRAME_WHITE, "sharp edge, light side"},
    // Counter-clockwise quad, modulated by magenta.
    {220, 82, FRAME_RED, "ccw quad bottom row"},
    {220, 100, FRAME_BLUE, "ccw quad middle"},
    {220, 115, FRAME_MAGENTA, "ccw quad top row"},
    // A texture rectangle picks the top row; DrawTexture draws at its own size.
    {18, 132, FRAME_WHITE, "texture rectangle"},
    {40, 130, FRAME_RED, "own size, first pixel"},
    {43, 133, FRAME_WHITE, "own size, last pixel"},
    {44, 133, FRAME_BLACK, "right of own size"},
    // "AA" at 16: 12 ink pixels, 2 of spacing, 12 more.
    {99, 155, FRAME_BLACK, "before text"},
    {100, 150, FRAME_WHITE, "first glyph corner"},
    {111, 165, FRAME_WHITE, "first glyph far corner"},
    {112, 155, FRAME_BLACK, "spacing"},
    {113, 155, FRAME_BLACK, "spacing"},
    {114, 155, FRAME_WHITE, "second glyph"},
    {125, 155, FRAME_WHITE, "second glyph end"},
    {126, 155, FRAME_BLACK, "after text"},
    {110, 166, FRAME_BLACK, "above text"},
    // "A" at 32, green: 24 pixels wide, 32 high.
    {120, 200, FRAME_GREEN, "large glyph"},
    {124, 195, FRAME_BLACK, "right of large glyph"},
    {110, 212, FRAME_BLACK, "above large glyph"},
};
const int SCRIPTED_FRAME_PROBE_COUNT = int(sizeof(SCRIPTED_FRAME_PROBES) / sizeof(SCRIPTED_FRAME_PROBES[0]));

}  // namespace rendertest
