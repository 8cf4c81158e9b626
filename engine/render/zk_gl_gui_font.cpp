#include <GL/gl.h>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/render/zk_gl_render_system.h"

ZKGLGUIFont16x16::~ZKGLGUIFont16x16() { ZKGLGUIFont16x16::Release(); }

void ZKGLGUIFont16x16::Release() {
    if (m_ListBase && ZKGLRenderSystem::GetActive()) glDeleteLists(m_ListBase, 256);
    m_ListBase = 0;
    ZKGUIFont16x16::Release();
}

// List c draws character c from the pen position at its ink width and moves
// the pen by that width plus the spacing.
bool ZKGLGUIFont16x16::BuildGlyphs(int pictureWidth) {
    m_ListBase = glGenLists(256);
    if (!m_ListBase) {
        GetLog()->Error("ZKGLGUIFont16x16::Create() Can't create display lists.");
        return false;
    }
    const float cell = float(m_CellSize);
    for (int code = 0; code < 256; ++code) {
        const ZKGlyph& glyph = m_Glyphs[code];
        const ZKTextureRect uv = GlyphTexCoords(code, pictureWidth);
        const float u1 = uv.u1, u2 = uv.u2, v1 = uv.v1, v2 = uv.v2;
        const float width = float(glyph.width);
        glNewList(m_ListBase + code, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(u1, v1);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(u2, v1);
        glVertex2f(width, 0.0f);
        glTexCoord2f(u2, v2);
        glVertex2f(width, cell);
        glTexCoord2f(u1, v2);
        glVertex2f(0.0f, cell);
        glEnd();
        glTranslatef(width + m_Spacing, 0.0f, 0.0f);
        glEndList();
    }
    return true;
}

// Text is placed on whole pixels of its own: the 2D sub-pixel offset is not applied.
void ZKGLGUIFont16x16::DrawGlyphs(float x, float y, const unsigned char* pText, int length) {
    glPushAttrib(GL_LIST_BIT);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, y, 0.0f);
    glScalef(m_Scale, m_Scale, 1.0f);
    glListBase(m_ListBase);
    glCallLists(length, GL_UNSIGNED_BYTE, pText);
    glPopMatrix();
    glPopAttrib();
}
