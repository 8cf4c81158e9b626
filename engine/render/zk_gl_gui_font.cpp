#include <GL/gl.h>

#include "engine/render/zk_gl_render_system.h"

bool ZKGLGUIFont16x16::BuildGlyphs(int pictureWidth) {
    for (int code = 0; code < 256; ++code) m_GlyphUV[code] = GlyphTexCoords(code, pictureWidth);
    return true;
}

// One batch of quads for the whole text. The pen moves as a model-view
// translation would move it (scaled step added to the offset), so glyphs land
// on the same pixels as when each one was drawn under its own matrix. Text is
// placed on whole pixels of its own: neither the model-view matrix nor the 2D
// sub-pixel offset applies. A text whose every glyph maps its texels 1:1 is
// sampled with the point filter, as a picture drawn so is.
void ZKGLGUIFont16x16::DrawGlyphs(float x, float y, const unsigned char* pText, int length) {
    ZKGLRenderSystem* pSystem = ZKGLRenderSystem::GetActive();
    if (!pSystem) return;
    const float top = m_Scale * float(m_CellSize) + y;
    bool bOneToOne = true;
    float pen = x;
    for (int i = 0; i < length && bOneToOne; ++i) {
        const float right = m_Scale * float(m_Glyphs[pText[i]].width) + pen;
        const float corners[8] = {pen, y, right, y, right, top, pen, top};
        bOneToOne = ZKMapsTexelsOneToOne(pSystem->GetCurrentTexture(), corners, m_GlyphUV[pText[i]]);
        pen += m_Scale * (float(m_Glyphs[pText[i]].width) + m_Spacing);
    }
    pSystem->PrepareDraw(bOneToOne);
    pen = x;
    pSystem->BeginBatch();
    for (int i = 0; i < length; ++i) {
        const ZKTextureRect& uv = m_GlyphUV[pText[i]];
        const float width = float(m_Glyphs[pText[i]].width);
        const float right = m_Scale * width + pen;
        pSystem->TexCoord(uv.u1, uv.v1);
        pSystem->Vertex(pen, y, 0.0f);
        pSystem->TexCoord(uv.u2, uv.v1);
        pSystem->Vertex(right, y, 0.0f);
        pSystem->TexCoord(uv.u2, uv.v2);
        pSystem->Vertex(right, top, 0.0f);
        pSystem->TexCoord(uv.u1, uv.v2);
        pSystem->Vertex(pen, top, 0.0f);
        pen += m_Scale * (width + m_Spacing);
    }
    pSystem->EndBatch(GL_QUADS, true);
}
