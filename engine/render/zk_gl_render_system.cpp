#include "engine/render/zk_gl_render_system.h"

#include <GL/gl.h>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_saturate.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gl_codes.h"

namespace {

const float DEG_TO_RAD = 0.017453292f;
const float BYTE_TO_UNIT = 0.003921569f;
// Current colour, point, stipple, pixel mode, lighting, fog, depth, accum,
// stencil, viewport, enables and colour buffer: what 2D drawing may change.
const GLbitfield ORTHO_ATTRIB_MASK = 0x6FF3;
const ZKTextureRect WHOLE_TEXTURE = {0.0f, 0.0f, 1.0f, 1.0f};
// The 2D mode moves every vertex by this much, so that lines, points and
// outlines on whole coordinates light the pixels they name.
const float SUBPIXEL_SHIFT = 0.375f;

std::string DriverString(GLenum name) {
    const GLubyte* pText = glGetString(name);
    return pText ? std::string(reinterpret_cast<const char*>(pText)) : std::string();
}

const char* YesNo(int flag) { return flag ? "Yes" : "No"; }

void InfoRow(const char* pName, const std::string& value) {
    ZKILog* pLog = GetLog();
    pLog->BeginRow();
    pLog->CellInfo("%s", pName);
    pLog->CellInfo("%s", value.c_str());
    pLog->EndRow();
}

}  // namespace

ZKGLRenderSystem* ZKGLRenderSystem::s_pActive = nullptr;

ZKGLRenderSystem::~ZKGLRenderSystem() { ZKGLRenderSystem::Release(); }

void ZKGLRenderSystem::Release() {
    m_bDepthClearPending = false;
    if (m_hRC) {
        host::MakeCurrent(m_hWnd, nullptr);
        host::DeleteGLContext(m_hRC);
    }
    if (s_pActive == this) s_pActive = nullptr;
    StopListeningForResize();
    m_hRC = nullptr;
    m_hDC = nullptr;
    m_hWnd = nullptr;
    ResetRenderState();
}

bool ZKGLRenderSystem::Init() {
    Release();
    ZKIWindow* pWindow = GetWindow();
    m_hWnd = pWindow ? pWindow->GetHWND() : nullptr;
    m_hDC = pWindow ? pWindow->GetHDC() : nullptr;
    // The host gives the engine window its pixel format when it makes it; a
    // missing window is the one way that step can fail here.
    if (!m_hWnd || !m_hDC) {
        GetLog()->Error("ChoosePixelFormat Failed");
        return false;
    }
    m_hRC = host::CreateGLContext(m_hWnd);
    if (!m_hRC) {
        GetLog()->Error("wglCreateContext Failed");
        return false;
    }
    if (!host::MakeCurrent(m_hWnd, m_hRC)) {
        GetLog()->Error("wglCreateContext Failed");
        host::DeleteGLContext(m_hRC);
        m_hRC = nullptr;
        return false;
    }
    s_pActive = this;
    ReadCapabilities();
    WriteInfoTable();
    EnableDepthTest();
    EnableBlending();
    EnableAlphaTest();
    EnableTexturing();
    ListenForResize();
    return true;
}

void ZKGLRenderSystem::ReadCapabilities() {
    m_Renderer = DriverString(GL_RENDERER);
    m_Vendor = DriverString(GL_VENDOR);
    m_Version = DriverString(GL_VERSION);
    const char* pExtensions = host::GetGLExtensions();
    m_Extensions = pExtensions ? pExtensions : "";
    auto has = [this](const char* pName) { return m_Extensions.find(pName) != std::string::npos ? 1 : 0; };

    GLint units = 1;    // OpenGL 1.1 itself has one texture unit
    if (has("GL_ARB_multitexture")) glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    m_MaxTextureUnits = units;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    m_MaxTextureWidth = size;
    m_MaxTextureHeight = size;
    m_MaxAnisotropy = 0;
    if (has("GL_EXT_texture_filter_anisotropic")) {
        GLfloat anisotropy = 0.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        m_MaxAnisotropy = int(anisotropy);
    }
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    m_StencilBits = stencil;
    m_AutoMipmap = has("GL_SGIS_generate_mipmap");
    m_CubeMaps = has("GL_ARB_texture_cube_map");
    m_TextureDot3 = has("GL_ARB_texture_env_dot3");
    m_TextureCompression = has("GL_ARB_texture_compression");
    m_VBO = has("GL_ARB_vertex_buffer_object");
}

void ZKGLRenderSystem::WriteInfoTable() {
    ZKILog* pLog = GetLog();
    pLog->BeginTable("GPU info");
    pLog->BeginRow();
    pLog->CellMessage("Name");
    pLog->CellMessage("Value");
    pLog->EndRow();
    InfoRow("Render API", "OpenGL");
    InfoRow("Device", m_Renderer);
    InfoRow("Vendor", m_Vendor);
    InfoRow("Version", m_Version);
    InfoRow("Max texture width", std::to_string(m_MaxTextureWidth));
    InfoRow("Max texture height", std::to_string(m_MaxTextureHeight));
    InfoRow("Max texture units", std::to_string(m_MaxTextureUnits));
    InfoRow("Anisotropy", m_MaxAnisotropy < 1 ? std::string("Unavailable") : std::to_string(m_MaxAnisotropy));
    InfoRow("Auto mipmap generation", YesNo(m_AutoMipmap));
    InfoRow("Cube maps", YesNo(m_CubeMaps));
    InfoRow("Texture DOT3", YesNo(m_TextureDot3));
    InfoRow("Texture compression", YesNo(m_TextureCompression));
    InfoRow("VBO", YesNo(m_VBO));
    InfoRow("Stencil buffer depth", std::to_string(m_StencilBits));
    pLog->EndTable();
}

int ZKGLRenderSystem::BeginFrame() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return 0;
}

void ZKGLRenderSystem::EndFrame() {
    glFlush();
    if (m_hWnd) host::SwapBuffers(m_hWnd);
}

bool ZKGLRenderSystem::IsSupported(int capability) {
    switch (capability) {
        case ZK_ANISOTROPY: return m_MaxAnisotropy > 0;
        case ZK_VBO: return m_VBO != 0;
        case ZK_CUBE_MAPS: return m_CubeMaps != 0;
        case ZK_TEXTURE_DOT3: return m_TextureDot3 != 0;
        case ZK_AUTO_MIPMAP: return m_AutoMipmap != 0;
        case ZK_TEXTURE_COMPRESSION: return m_TextureCompression != 0;
        default: return false;
    }
}

int ZKGLRenderSystem::GetValue(int id) {
    switch (id) {
        case ZK_MAX_TEXTURE_WIDTH: return m_MaxTextureWidth;
        case ZK_MAX_TEXTURE_HEIGHT: return m_MaxTextureHeight;
        case ZK_MAX_TEXTURE_UNITS: return m_MaxTextureUnits;
        case ZK_ANISOTROPY: return m_MaxAnisotropy;
        case ZK_STENCIL_BITS: return m_StencilBits;
        default: return 0;
    }
}

void ZKGLRenderSystem::ClearColorBuffer() { glClear(GL_COLOR_BUFFER_BIT); }
void ZKGLRenderSystem::ClearDepthBuffer() { m_bDepthClearPending = true; }

void ZKGLRenderSystem::PrepareDraw(bool bTexelsOneToOne) {
    if (m_bDepthClearPending) ClearDepthForDraw();
    if (auto* pTexture = static_cast<ZKGLRenderTexture*>(GetCurrentTexture())) pTexture->SampleNearest(bTexelsOneToOne);
}

// The clear as it would have been made at once: whatever the depth mask is
// now, the whole buffer goes to the clear depth.
void ZKGLRenderSystem::ClearDepthForDraw() {
    if (!glIsEnabled(GL_DEPTH_TEST)) return;
    m_bDepthClearPending = false;
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(mask);
}
void ZKGLRenderSystem::ClearStencilBuffer() { glClear(GL_STENCIL_BUFFER_BIT); }

void ZKGLRenderSystem::SetClearColor(ZKColor color) {
    glClearColor(color.r * BYTE_TO_UNIT, color.g * BYTE_TO_UNIT, color.b * BYTE_TO_UNIT, color.a * BYTE_TO_UNIT);
}

bool ZKGLRenderSystem::EnterScreenProjection() {
    const ZKStartupParams* pParams = GetStartupParams();
    const int width = pParams->m_Width > 0 ? pParams->m_Width : 1;
    const int height = pParams->m_Height > 0 ? pParams->m_Height : 1;
    glPushAttrib(ORTHO_ATTRIB_MASK);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(SUBPIXEL_SHIFT, SUBPIXEL_SHIFT, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    return true;
}

void ZKGLRenderSystem::LeaveScreenProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void ZKGLRenderSystem::OnWndResize() {
    const ZKStartupParams* pParams = GetStartupParams();
    // The window may report a size before the context exists; an empty client
    // area has no aspect.
    if (!m_hRC || !pParams || pParams->m_Width < 1 || pParams->m_Height < 1) return;
    glViewport(0, 0, pParams->m_Width, pParams->m_Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    SetPerspective(pParams->m_FOV, float(pParams->m_Width) / float(pParams->m_Height), pParams->m_Near,
                   pParams->m_Far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The angle is used whole: the half-height at the near plane is near x tan(fov).
void ZKGLRenderSystem::SetPerspective(float fov, float aspect, float zNear, float zFar) {
    const float h = zNear * g_pMath->Tan(fov * DEG_TO_RAD);
    glFrustum(-h * aspect, h * aspect, -h, h, zNear, zFar);
}

void ZKGLRenderSystem::PushMatrix() { glPushMatrix(); }
void ZKGLRenderSystem::Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void ZKGLRenderSystem::PopMatrix() { glPopMatrix(); }
void ZKGLRenderSystem::EnableDepthTest() { glEnable(GL_DEPTH_TEST); }
void ZKGLRenderSystem::DisableDepthTest() { glDisable(GL_DEPTH_TEST); }
void ZKGLRenderSystem::EnableDepthWrite() { glDepthMask(GL_TRUE); }
void ZKGLRenderSystem::DisableDepthWrite() { glDepthMask(GL_FALSE); }

void ZKGLRenderSystem::SetDepthFunc(int compare) {
    if (const GLenum func = ZKGLCompare(compare)) glDepthFunc(func);
}

void ZKGLRenderSystem::EnableTexturing() { glEnable(GL_TEXTURE_2D); }
void ZKGLRenderSystem::DisableTexturing() { glDisable(GL_TEXTURE_2D); }
void ZKGLRenderSystem::EnableLighting() { glEnable(GL_LIGHTING); }
void ZKGLRenderSystem::DisableLighting() { glDisable(GL_LIGHTING); }
void ZKGLRenderSystem::EnableAlphaTest() { glEnable(GL_ALPHA_TEST); }
void ZKGLRenderSystem::DisableAlphaTest() { glDisable(GL_ALPHA_TEST); }

void ZKGLRenderSystem::SetAlphaFunc(int compare, float reference) {
    if (const GLenum func = ZKGLCompare(compare)) glAlphaFunc(func, reference);
}

void ZKGLRenderSystem::EnableBlending() { glEnable(GL_BLEND); }
void ZKGLRenderSystem::DisableBlending() { glDisable(GL_BLEND); }
void ZKGLRenderSystem::SetBlendFunc(int source, int destination) { glBlendFunc(ZKGLBlend(source), ZKGLBlend(destination)); }
void ZKGLRenderSystem::EnableLineSmooth() { glEnable(GL_LINE_SMOOTH); }
void ZKGLRenderSystem::DisableLineSmooth() { glDisable(GL_LINE_SMOOTH); }

ZKRenderTexture* ZKGLRenderSystem::CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) {
    return ZKRenderTexture::CreateOrDiscard(new (std::nothrow) ZKGLRenderTexture, pImage, pParams, "ZKGLRenderSystem",
                                            "ZKGLRenderTexture");
}

ZKGUIFont* ZKGLRenderSystem::CreateFont(const std::string& name, ZKImage* pImage) {
    return ZKGUIFont16x16::CreateOrDiscard(new (std::nothrow) ZKGLGUIFont16x16, name, pImage, "ZKGLRenderSystem",
                                           "ZKGLGUIFont16x16");
}

void ZKGLRenderSystem::SetColor(ZKColor color) { glColor4ub(color.r, color.g, color.b, color.a); }

void ZKGLRenderSystem::DrawPoint(float x, float y, float z) {
    PrepareDraw();
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
}

void ZKGLRenderSystem::DrawLine(float x1, float y1, float x2, float y2, float z) {
    PrepareDraw();
    glBegin(GL_LINES);
    glVertex3f(x1, y1, z);
    glVertex3f(x2, y2, z);
    glEnd();
}

void ZKGLRenderSystem::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled, float z) {
    PrepareDraw();
    const float corners[4][2] = {{float(x1), float(y1)}, {float(x2), float(y2)}, {float(x3), float(y3)}, {float(x4), float(y4)}};
    if (filled) {
        glBegin(GL_QUADS);
        for (const auto& corner : corners) glVertex3f(corner[0], corner[1], z);
    } else {
        glBegin(GL_LINES);
        for (int i = 0; i < 4; ++i) {
            glVertex3f(corners[i][0], corners[i][1], z);
            glVertex3f(corners[(i + 1) % 4][0], corners[(i + 1) % 4][1], z);
        }
    }
    glEnd();
}

// pCorners holds x, y of the four corners, which get (u1, v1), (u2, v1),
// (u2, v2), (u1, v2). Textured draws take the 2D shift back: they cover the
// same pixels either way, and without it each pixel drawn at 1:1 samples the
// centre of its texel instead of blending in three eighths of the texel
// beside it (an atlas piece's neighbour, or the opposite edge of a repeating
// picture).
//
// A picture that covers what is under it (opaque texels in an opaque colour,
// blended source over destination) is drawn without blending, which gives the
// same pixels without reading the ones beneath.
void ZKGLRenderSystem::DrawTexturedCorners(ZKRenderTexture* pTexture, const float* pCorners,
                                           const ZKTextureRect& rect, float z) {
    if (pTexture) SetTexture(pTexture);
    ZKRenderTexture* pCurrent = GetCurrentTexture();
    const bool b2D = GetProjectionMode() == ZK_PROJECTION_2D;
    PrepareDraw(b2D && ZKMapsTexelsOneToOne(pCurrent, pCorners, rect));
    const bool bUnblended = DrawsOpaque(pCurrent);
    if (bUnblended) glDisable(GL_BLEND);
    const float shift = b2D ? SUBPIXEL_SHIFT : 0.0f;
    const float uv[4][2] = {{rect.u1, rect.v1}, {rect.u2, rect.v1}, {rect.u2, rect.v2}, {rect.u1, rect.v2}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(uv[i][0], uv[i][1]);
        glVertex3f(pCorners[i * 2] - shift, pCorners[i * 2 + 1] - shift, z);
    }
    glEnd();
    if (bUnblended) glEnable(GL_BLEND);
}

bool ZKGLRenderSystem::DrawsOpaque(ZKRenderTexture* pTexture) {
    if (!pTexture || !pTexture->IsOpaque() || !glIsEnabled(GL_TEXTURE_2D) || !glIsEnabled(GL_BLEND)) return false;
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    if (source != GL_SRC_ALPHA || destination != GL_ONE_MINUS_SRC_ALPHA) return false;
    GLfloat colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return colour[3] == 1.0f;
}

void ZKGLRenderSystem::DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3,
                                        int x4, int y4, const ZKTextureRect* pRect, float z) {
    const float corners[8] = {float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), float(x4), float(y4)};
    DrawTexturedCorners(pTexture, corners, pRect ? *pRect : WHOLE_TEXTURE, z);
}

void ZKGLRenderSystem::DrawGradientRect(int x1, int y1, int x2, int y2, ZKColor c1, ZKColor c2, int horizontal,
                                        float z) {
    PrepareDraw();
    glBegin(GL_QUADS);
    SetColor(c1);
    glVertex3f(float(x1), float(y1), z);
    SetColor(horizontal ? c2 : c1);
    glVertex3f(float(x2), float(y1), z);
    SetColor(c2);
    glVertex3f(float(x2), float(y2), z);
    SetColor(horizontal ? c1 : c2);
    glVertex3f(float(x1), float(y2), z);
    glEnd();
}

// The outline keeps inside the filled area: its right and top edges run one
// pixel in, so filled and outlined rectangles cover the same pixels.
void ZKGLRenderSystem::DrawRect(float x1, float y1, float x2, float y2, int filled, float z) {
    PrepareDraw();
    if (filled) {
        glBegin(GL_QUADS);
        glVertex3f(x1, y1, z);
        glVertex3f(x2, y1, z);
        glVertex3f(x2, y2, z);
        glVertex3f(x1, y2, z);
    } else {
        const float lines[4][4] = {{x1, y1, x2 - 1, y1}, {x2 - 1, y1, x2 - 1, y2}, {x2 - 1, y2 - 1, x1, y2 - 1},
                                   {x1, y1, x1, y2}};
        glBegin(GL_LINES);
        for (const auto& line : lines) {
            glVertex3f(line[0], line[1], z);
            glVertex3f(line[2], line[3], z);
        }
    }
    glEnd();
}

void ZKGLRenderSystem::DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2,
                                        const ZKTextureRect* pRect, float z) {
    const float corners[8] = {float(x1), float(y1), float(x2), float(y1), float(x2), float(y2), float(x1), float(y2)};
    DrawTexturedCorners(pTexture, corners, pRect ? *pRect : WHOLE_TEXTURE, z);
}

void ZKGLRenderSystem::DrawTexturedRect(ZKRenderTexture* pTexture, float x1, float y1, float x2, float y2, float z) {
    const float corners[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    DrawTexturedCorners(pTexture, corners, WHOLE_TEXTURE, z);
}

void ZKGLRenderSystem::DrawCircle(float cx, float cy, float radius, int filled, float z) {
    PrepareDraw();
    glBegin(filled ? GL_POLYGON : GL_LINE_LOOP);
    for (int degrees = 0; degrees <= 360; degrees += 20) {
        const float angle = float(degrees) * DEG_TO_RAD;
        glVertex3f(cx + radius * g_pMath->Sin(angle), cy + radius * g_pMath->Cos(angle), z);
    }
    glEnd();
}

// Filled polygons are a fan from the first point, which also fills the
// concave shapes drawn by the game (the cursor arrow) as the other back end does.
void ZKGLRenderSystem::DrawPolygon(const ZKPoint* pPoints, int count, int filled, float z) {
    PrepareDraw();
    if (!pPoints || count < 1) return;
    glBegin(filled ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
    for (int i = 0; i < count; ++i) glVertex3i(pPoints[i].x, pPoints[i].y, ZKTruncToInt(z));
    glEnd();
}

void ZKGLRenderSystem::DrawRoundRect(int x, int y, int width, int height, int filled, float z) {
    PrepareDraw();
    // Sums in 64 bits: a box at the edge of the int range cannot overflow.
    const int64_t X = x, Y = y, r = X + width, t = Y + height;
    const int64_t points[20][2] = {
        {X, Y + 7},     {X + 1, Y + 4}, {X + 2, Y + 2}, {X + 4, Y + 1}, {X + 7, Y},
        {r - 7, Y},     {r - 4, Y + 1}, {r - 2, Y + 2}, {r - 1, Y + 4}, {r, Y + 7},
        {r, t - 7},     {r - 1, t - 4}, {r - 2, t - 2}, {r - 4, t - 1}, {r - 7, t},
        {X + 7, t},     {X + 4, t - 1}, {X + 2, t - 2}, {X + 1, t - 4}, {X, t - 7},
    };
    const int depth = ZKTruncToInt(z);
    glBegin(filled ? GL_POLYGON : GL_LINE_LOOP);
    for (const auto& point : points) glVertex3i(ZKClampToInt(point[0]), ZKClampToInt(point[1]), depth);
    glEnd();
}

// One batch of quads. Each sprite's point is the one pixel it lights, drawn as
// a quad over that pixel at the texture coordinate the point samples (the
// quad's last), so the batch keeps the order and the pixels of the draws.
void ZKGLRenderSystem::DrawSprites(const ZKSprite* pSprites, int count, float z) {
    if (!pSprites || count < 1) return;
    PrepareDraw();
    const float shift = GetProjectionMode() == ZK_PROJECTION_2D ? SUBPIXEL_SHIFT : 0.0f;
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const float pixel[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        const ZKSprite& sprite = pSprites[i];
        glColor4ub(sprite.color.r, sprite.color.g, sprite.color.b, sprite.color.a);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2f(uv[k][0], uv[k][1]);
            glVertex3f(float(sprite.corners[k].x) - shift, float(sprite.corners[k].y) - shift, z);
        }
        // The point lands at the centre plus the 2D shift, inside the pixel
        // whose lower left corner is the centre.
        for (const auto& corner : pixel) {
            glVertex3f(float(sprite.centre.x) + corner[0] - shift, float(sprite.centre.y) + corner[1] - shift, z);
        }
    }
    glEnd();
}
