#include "engine/render/zk_gl_render_system.h"

#include <GL/gl.h>
#include <cstdint>
#include <cstring>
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
// What a replay of the frame's record changes and gives back.
const GLbitfield REPLAY_ATTRIB_MASK = GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT |
                                      GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_TRANSFORM_BIT |
                                      GL_STENCIL_BUFFER_BIT;
const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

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
    m_bRecording = false;
    m_Record.Reset(1, 1);
    m_Record.Discard();
    m_State = ZKGLDrawState();
    m_Colour = 0xFFFFFFFF;
    m_TexCoord[0] = m_TexCoord[1] = 0.0f;
    m_Saved2D.clear();
    m_bMatricesRead = false;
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
    glGetIntegerv(GL_VIEWPORT, m_State.viewport);
    if (const ZKStartupParams* pParams = GetStartupParams()) {
        m_Record.Reset(pParams->m_Width, pParams->m_Height);
        m_bRecording = true;
    }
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
    EnableBlending();
    SetBlendFunc(ZK_BLEND_SRC_ALPHA, ZK_BLEND_ONE_MINUS_SRC_ALPHA);
    return 0;
}

// The frame is drawn into the window's back buffer, only where it changed
// while that buffer still holds the frame shown last, whole otherwise.
void ZKGLRenderSystem::EndFrame() {
    if (m_bRecording) {
        if (host::GetBackBufferAge(m_hWnd) != 1) m_Record.Invalidate();
        DrawRecord(false);
    }
    glFlush();
    if (m_hWnd) host::SwapBuffers(m_hWnd);
}

// The replay sets its own state; the live state, texture binding and
// matrices are given back after it.
void ZKGLRenderSystem::DrawRecord(bool bFlush) {
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glPushAttrib(REPLAY_ATTRIB_MASK);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (bFlush) {
        m_Record.Flush();
    } else {
        m_Record.Replay(host::GetFrameShadow());
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glBindTexture(GL_TEXTURE_2D, GLuint(binding));
    glPopAttrib();
    ++m_RecordSerial;
}

void ZKGLRenderSystem::TextureChanging(const ZKGLRenderTexture* pTexture) {
    if (m_bRecording && pTexture->GetRecordedIn() == m_RecordSerial) DrawRecord(true);
}

ZKGLDrawState ZKGLRenderSystem::Snapshot(bool bScreenPixels) {
    if (!m_bMatricesRead) {
        glGetFloatv(GL_MODELVIEW_MATRIX, m_State.modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, m_State.projection);
        m_bMatricesRead = true;
    }
    ZKGLDrawState state = m_State;
    if (bScreenPixels) std::memcpy(state.modelview, IDENTITY, sizeof(IDENTITY));
    return state;
}

// Without texturing the current texture decides no pixel and is not named.
void ZKGLRenderSystem::EndBatch(unsigned int mode, bool bScreenPixels, int partVertices) {
    if (m_Batch.empty()) return;
    if (!m_bRecording) {
        if (bScreenPixels) {
            glPushMatrix();
            glLoadIdentity();
        }
        ZKGLFrameRecord::Emit(mode, m_Batch.data(), int(m_Batch.size()));
        if (bScreenPixels) glPopMatrix();
        return;
    }
    ZKGLDrawState state = Snapshot(bScreenPixels);
    auto* pTexture = static_cast<ZKGLRenderTexture*>(GetCurrentTexture());
    if (!(state.enables & ZKGLDrawState::TEXTURE_2D)) pTexture = nullptr;
    if (pTexture) {
        state.texture = pTexture->GetTextureID();
        state.nearest = pTexture->SamplesNearest();
        state.versionLow = uint32_t(pTexture->GetVersion());
        state.versionHigh = uint32_t(pTexture->GetVersion() >> 32);
        pTexture->NoteRecorded(m_RecordSerial);
    }
    m_Record.AddDraw(mode, m_Batch.data(), int(m_Batch.size()), state, pTexture, partVertices);
}

void ZKGLRenderSystem::Clear(unsigned int mask) {
    if (m_bRecording) {
        m_Record.AddClear(mask, m_State);
    } else {
        glClear(mask);
    }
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

void ZKGLRenderSystem::ClearColorBuffer() { Clear(GL_COLOR_BUFFER_BIT); }
void ZKGLRenderSystem::ClearDepthBuffer() { m_bDepthClearPending = true; }

void ZKGLRenderSystem::PrepareDraw(bool bTexelsOneToOne) {
    if (m_bDepthClearPending) ClearDepthForDraw();
    if (auto* pTexture = static_cast<ZKGLRenderTexture*>(GetCurrentTexture())) pTexture->SampleNearest(bTexelsOneToOne);
}

// The clear as it would have been made at once: whatever the depth mask is
// now, the whole buffer goes to the clear depth.
void ZKGLRenderSystem::ClearDepthForDraw() {
    if (!(m_State.enables & ZKGLDrawState::DEPTH_TEST)) return;
    m_bDepthClearPending = false;
    const bool bMask = m_State.depthMask != 0;
    EnableDepthWrite();
    Clear(GL_DEPTH_BUFFER_BIT);
    if (!bMask) DisableDepthWrite();
}
void ZKGLRenderSystem::ClearStencilBuffer() { Clear(GL_STENCIL_BUFFER_BIT); }

void ZKGLRenderSystem::SetClearColor(ZKColor color) {
    float* pClear = m_State.clearColor;
    pClear[0] = color.r * BYTE_TO_UNIT;
    pClear[1] = color.g * BYTE_TO_UNIT;
    pClear[2] = color.b * BYTE_TO_UNIT;
    pClear[3] = color.a * BYTE_TO_UNIT;
    glClearColor(pClear[0], pClear[1], pClear[2], pClear[3]);
}

bool ZKGLRenderSystem::EnterScreenProjection() {
    const ZKStartupParams* pParams = GetStartupParams();
    const int width = pParams->m_Width > 0 ? pParams->m_Width : 1;
    const int height = pParams->m_Height > 0 ? pParams->m_Height : 1;
    glPushAttrib(ORTHO_ATTRIB_MASK);
    m_Saved2D.push_back(Shadow{m_State, m_Colour, {m_TexCoord[0], m_TexCoord[1]}});
    m_bMatricesRead = false;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(SUBPIXEL_SHIFT, SUBPIXEL_SHIFT, 0.0f);
    DisableDepthTest();
    DisableLighting();
    DisableDepthWrite();
    return true;
}

void ZKGLRenderSystem::LeaveScreenProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    m_bMatricesRead = false;
    if (m_Saved2D.empty()) return;
    const Shadow& saved = m_Saved2D.back();
    m_State = saved.state;
    m_Colour = saved.colour;
    m_TexCoord[0] = saved.texCoord[0];
    m_TexCoord[1] = saved.texCoord[1];
    m_Saved2D.pop_back();
}

void ZKGLRenderSystem::OnWndResize() {
    const ZKStartupParams* pParams = GetStartupParams();
    // The window may report a size before the context exists; an empty client
    // area has no aspect.
    if (!m_hRC || !pParams || pParams->m_Width < 1 || pParams->m_Height < 1) return;
    glViewport(0, 0, pParams->m_Width, pParams->m_Height);
    m_State.viewport[0] = m_State.viewport[1] = 0;
    m_State.viewport[2] = pParams->m_Width;
    m_State.viewport[3] = pParams->m_Height;
    m_bMatricesRead = false;
    // Any size draws the next frame whole.
    if (m_bRecording) m_Record.Reset(pParams->m_Width, pParams->m_Height);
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
    m_bMatricesRead = false;
}

void ZKGLRenderSystem::PushMatrix() { glPushMatrix(); }

void ZKGLRenderSystem::Translate(float x, float y, float z) {
    glTranslatef(x, y, z);
    m_bMatricesRead = false;
}

void ZKGLRenderSystem::PopMatrix() {
    glPopMatrix();
    m_bMatricesRead = false;
}

void ZKGLRenderSystem::SetEnabled(uint32_t bit, unsigned int cap, bool on) {
    if (on) {
        glEnable(cap);
        m_State.enables |= bit;
    } else {
        glDisable(cap);
        m_State.enables &= ~bit;
    }
}

void ZKGLRenderSystem::EnableDepthTest() { SetEnabled(ZKGLDrawState::DEPTH_TEST, GL_DEPTH_TEST, true); }
void ZKGLRenderSystem::DisableDepthTest() { SetEnabled(ZKGLDrawState::DEPTH_TEST, GL_DEPTH_TEST, false); }

void ZKGLRenderSystem::EnableDepthWrite() {
    glDepthMask(GL_TRUE);
    m_State.depthMask = 1;
}

void ZKGLRenderSystem::DisableDepthWrite() {
    glDepthMask(GL_FALSE);
    m_State.depthMask = 0;
}

void ZKGLRenderSystem::SetDepthFunc(int compare) {
    if (const GLenum func = ZKGLCompare(compare)) {
        glDepthFunc(func);
        m_State.depthFunc = func;
    }
}

void ZKGLRenderSystem::EnableTexturing() { SetEnabled(ZKGLDrawState::TEXTURE_2D, GL_TEXTURE_2D, true); }
void ZKGLRenderSystem::DisableTexturing() { SetEnabled(ZKGLDrawState::TEXTURE_2D, GL_TEXTURE_2D, false); }
void ZKGLRenderSystem::EnableLighting() { SetEnabled(ZKGLDrawState::LIGHTING, GL_LIGHTING, true); }
void ZKGLRenderSystem::DisableLighting() { SetEnabled(ZKGLDrawState::LIGHTING, GL_LIGHTING, false); }
void ZKGLRenderSystem::EnableAlphaTest() { SetEnabled(ZKGLDrawState::ALPHA_TEST, GL_ALPHA_TEST, true); }
void ZKGLRenderSystem::DisableAlphaTest() { SetEnabled(ZKGLDrawState::ALPHA_TEST, GL_ALPHA_TEST, false); }

void ZKGLRenderSystem::SetAlphaFunc(int compare, float reference) {
    if (const GLenum func = ZKGLCompare(compare)) {
        glAlphaFunc(func, reference);
        m_State.alphaFunc = func;
        m_State.alphaRef = reference;
    }
}

void ZKGLRenderSystem::EnableBlending() { SetEnabled(ZKGLDrawState::BLEND, GL_BLEND, true); }
void ZKGLRenderSystem::DisableBlending() { SetEnabled(ZKGLDrawState::BLEND, GL_BLEND, false); }

void ZKGLRenderSystem::SetBlendFunc(int source, int destination) {
    m_State.blendSrc = ZKGLBlend(source);
    m_State.blendDst = ZKGLBlend(destination);
    glBlendFunc(m_State.blendSrc, m_State.blendDst);
}

void ZKGLRenderSystem::EnableLineSmooth() { SetEnabled(ZKGLDrawState::LINE_SMOOTH, GL_LINE_SMOOTH, true); }
void ZKGLRenderSystem::DisableLineSmooth() { SetEnabled(ZKGLDrawState::LINE_SMOOTH, GL_LINE_SMOOTH, false); }

ZKRenderTexture* ZKGLRenderSystem::CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) {
    return ZKRenderTexture::CreateOrDiscard(new (std::nothrow) ZKGLRenderTexture, pImage, pParams, "ZKGLRenderSystem",
                                            "ZKGLRenderTexture");
}

ZKGUIFont* ZKGLRenderSystem::CreateFont(const std::string& name, ZKImage* pImage) {
    return ZKGUIFont16x16::CreateOrDiscard(new (std::nothrow) ZKGLGUIFont16x16, name, pImage, "ZKGLRenderSystem",
                                           "ZKGLGUIFont16x16");
}

void ZKGLRenderSystem::SetColor(ZKColor color) {
    glColor4ub(color.r, color.g, color.b, color.a);
    m_Colour = color.ToUint();
}

void ZKGLRenderSystem::DrawPoint(float x, float y, float z) {
    PrepareDraw();
    BeginBatch();
    Vertex(x, y, z);
    EndBatch(GL_POINTS);
}

void ZKGLRenderSystem::DrawLine(float x1, float y1, float x2, float y2, float z) {
    PrepareDraw();
    BeginBatch();
    Vertex(x1, y1, z);
    Vertex(x2, y2, z);
    EndBatch(GL_LINES);
}

void ZKGLRenderSystem::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled, float z) {
    PrepareDraw();
    const float corners[4][2] = {{float(x1), float(y1)}, {float(x2), float(y2)}, {float(x3), float(y3)}, {float(x4), float(y4)}};
    BeginBatch();
    if (filled) {
        for (const auto& corner : corners) Vertex(corner[0], corner[1], z);
    } else {
        for (int i = 0; i < 4; ++i) {
            Vertex(corners[i][0], corners[i][1], z);
            Vertex(corners[(i + 1) % 4][0], corners[(i + 1) % 4][1], z);
        }
    }
    EndBatch(filled ? GL_QUADS : GL_LINES);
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
    if (bUnblended) DisableBlending();
    const float shift = b2D ? SUBPIXEL_SHIFT : 0.0f;
    const float uv[4][2] = {{rect.u1, rect.v1}, {rect.u2, rect.v1}, {rect.u2, rect.v2}, {rect.u1, rect.v2}};
    BeginBatch();
    for (int i = 0; i < 4; ++i) {
        TexCoord(uv[i][0], uv[i][1]);
        Vertex(pCorners[i * 2] - shift, pCorners[i * 2 + 1] - shift, z);
    }
    EndBatch(GL_QUADS);
    if (bUnblended) EnableBlending();
}

bool ZKGLRenderSystem::DrawsOpaque(ZKRenderTexture* pTexture) {
    const uint32_t needed = ZKGLDrawState::TEXTURE_2D | ZKGLDrawState::BLEND;
    return pTexture && pTexture->IsOpaque() && (m_State.enables & needed) == needed &&
           m_State.blendSrc == GL_SRC_ALPHA && m_State.blendDst == GL_ONE_MINUS_SRC_ALPHA && (m_Colour >> 24) == 255;
}

void ZKGLRenderSystem::DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3,
                                        int x4, int y4, const ZKTextureRect* pRect, float z) {
    const float corners[8] = {float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), float(x4), float(y4)};
    DrawTexturedCorners(pTexture, corners, pRect ? *pRect : WHOLE_TEXTURE, z);
}

void ZKGLRenderSystem::DrawGradientRect(int x1, int y1, int x2, int y2, ZKColor c1, ZKColor c2, int horizontal,
                                        float z) {
    PrepareDraw();
    BeginBatch();
    SetColor(c1);
    Vertex(float(x1), float(y1), z);
    SetColor(horizontal ? c2 : c1);
    Vertex(float(x2), float(y1), z);
    SetColor(c2);
    Vertex(float(x2), float(y2), z);
    SetColor(horizontal ? c1 : c2);
    Vertex(float(x1), float(y2), z);
    EndBatch(GL_QUADS);
}

// The outline keeps inside the filled area: its right and top edges run one
// pixel in, so filled and outlined rectangles cover the same pixels.
void ZKGLRenderSystem::DrawRect(float x1, float y1, float x2, float y2, int filled, float z) {
    PrepareDraw();
    BeginBatch();
    if (filled) {
        Vertex(x1, y1, z);
        Vertex(x2, y1, z);
        Vertex(x2, y2, z);
        Vertex(x1, y2, z);
    } else {
        const float lines[4][4] = {{x1, y1, x2 - 1, y1}, {x2 - 1, y1, x2 - 1, y2}, {x2 - 1, y2 - 1, x1, y2 - 1},
                                   {x1, y1, x1, y2}};
        for (const auto& line : lines) {
            Vertex(line[0], line[1], z);
            Vertex(line[2], line[3], z);
        }
    }
    EndBatch(filled ? GL_QUADS : GL_LINES);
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
    BeginBatch();
    for (int degrees = 0; degrees <= 360; degrees += 20) {
        const float angle = float(degrees) * DEG_TO_RAD;
        Vertex(cx + radius * g_pMath->Sin(angle), cy + radius * g_pMath->Cos(angle), z);
    }
    EndBatch(filled ? GL_POLYGON : GL_LINE_LOOP);
}

// Filled polygons are a fan from the first point, which also fills the
// concave shapes drawn by the game (the cursor arrow) as the other back end
// does. Coordinates are whole, the depth too.
void ZKGLRenderSystem::DrawPolygon(const ZKPoint* pPoints, int count, int filled, float z) {
    PrepareDraw();
    if (!pPoints || count < 1) return;
    const float depth = float(ZKTruncToInt(z));
    BeginBatch();
    for (int i = 0; i < count; ++i) Vertex(float(pPoints[i].x), float(pPoints[i].y), depth);
    EndBatch(filled ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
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
    const float depth = float(ZKTruncToInt(z));
    BeginBatch();
    for (const auto& point : points) Vertex(float(ZKClampToInt(point[0])), float(ZKClampToInt(point[1])), depth);
    EndBatch(filled ? GL_POLYGON : GL_LINE_LOOP);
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
    BeginBatch();
    for (int i = 0; i < count; ++i) {
        const ZKSprite& sprite = pSprites[i];
        SetColor(sprite.color);
        for (int k = 0; k < 4; ++k) {
            TexCoord(uv[k][0], uv[k][1]);
            Vertex(float(sprite.corners[k].x) - shift, float(sprite.corners[k].y) - shift, z);
        }
        // The point lands at the centre plus the 2D shift, inside the pixel
        // whose lower left corner is the centre.
        for (const auto& corner : pixel) {
            Vertex(float(sprite.centre.x) + corner[0] - shift, float(sprite.centre.y) + corner[1] - shift, z);
        }
    }
    EndBatch(GL_QUADS, false, 8);
}
