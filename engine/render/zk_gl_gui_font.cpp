#include <GL/gl.h>

#include "engine/render/zk_gl_render_system.h"

bool ZKGLGUIFont16x16::BuildGlyphs(int pictureWidth) {
    for (int code = 0; code < 256; ++code) m_GlyphUV[code] = GlyphTexCoords(code, pictureWidth);
    return true;
}

// One batch of quads for the whole text. The pen moves as a model-view
// translation would move it (scaled step added to the offset), so glyphs land
// on the same pixels as when each one was drawn under its own matrix. Text is
// placed on whole pixels of its own: the 2D sub-pixel offset is not applied.
void ZKGLGUIFont16x16::DrawGlyphs(float x, float y, const unsigned char* pText, int length) {
    if (ZKGLRenderSystem* pSystem = ZKGLRenderSystem::GetActive()) pSystem->PrepareDraw();
    glPushMatrix();
    glLoadIdentity();
    const float top = m_Scale * float(m_CellSize) + y;
    float pen = x;
    glBegin(GL_QUADS);
    for (int i = 0; i < length; ++i) {
        const ZKTextureRect& uv = m_GlyphUV[pText[i]];
        const float width = float(m_Glyphs[pText[i]].width);
        const float right = m_Scale * width + pen;
        glTexCoord2f(uv.u1, uv.v1);
        glVertex2f(pen, y);
        glTexCoord2f(uv.u2, uv.v1);
        glVertex2f(right, y);
        glTexCoord2f(uv.u2, uv.v2);
        glVertex2f(right, top);
        glTexCoord2f(uv.u1, uv.v2);
        glVertex2f(pen, top);
        pen += m_Scale * (width + m_Spacing);
    }
    glEnd();
    glPopMatrix();
}
