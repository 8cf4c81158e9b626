#include "engine/core/zk_globals.h"
#include "engine/core/zk_saturate.h"
#include "engine/render/zk_d3d8_render_system.h"

using namespace host;

// The quad of character c: its ink width wide and a cell high, with the
// texture coordinates of its ink in the picture.
bool ZKD3D8GUIFont16x16::BuildGlyphs(int pictureWidth) {
    for (int code = 0; code < 256; ++code) {
        const ZKGlyph& glyph = m_Glyphs[code];
        const ZKTextureRect uv = GlyphTexCoords(code, pictureWidth);
        const float u1 = uv.u1, u2 = uv.u2, v1 = uv.v1, v2 = uv.v2;
        const int width = glyph.width;
        m_Quads[code] = Quad{{0, width, width, 0}, {0, 0, m_CellSize, m_CellSize}, {u1, u2, u2, u1}, {v1, v1, v2, v2}};
    }
    return true;
}

// Clipping is off while the characters are drawn and set back afterwards.
void ZKD3D8GUIFont16x16::DrawGlyphs(float x, float y, const unsigned char* pText, int length) {
    ZKD3D8RenderSystem* pSystem = ZKD3D8RenderSystem::GetActive();
    if (!pSystem || !pSystem->GetDevice()) return;
    IDirect3DDevice8* pDevice = pSystem->GetDevice();
    uint32_t clipping = 1;
    pDevice->GetRenderState(D3DRS_CLIPPING, &clipping);
    pDevice->SetRenderState(D3DRS_CLIPPING, 0);
    float pen = x;
    for (int i = 0; i < length; ++i) {
        const Quad& quad = m_Quads[pText[i]];
        const ZKTextureRect rect = {quad.u[0], quad.v[0], quad.u[2], quad.v[2]};
        pSystem->DrawTexturedRect(nullptr, ZKTruncToInt(pen + float(quad.x[0]) * m_Scale),
                                  ZKTruncToInt(y + float(quad.y[0]) * m_Scale),
                                  ZKTruncToInt(pen + float(quad.x[2]) * m_Scale),
                                  ZKTruncToInt(y + float(quad.y[2]) * m_Scale), &rect,
                                  0.0f);
        pen += (float(m_Glyphs[pText[i]].width) + m_Spacing) * m_Scale;
    }
    pDevice->SetRenderState(D3DRS_CLIPPING, clipping);
}
