#include "engine/render/zk_gl_kept_buffer.h"

#include <cstring>

#include "host/video/video.h"

namespace {

template <class T>
bool Take(T& pCall, const char* pName) {
    pCall = reinterpret_cast<T>(host::GetGLProcAddress(pName));
    return pCall != nullptr;
}

// The window's depth bits, with the stencil buffer the replay marks what it
// draws in; none where no format holds both.
GLenum DepthStencilFormat(GLint depthBits) {
    switch (depthBits) {
        case 0: return GL_STENCIL_INDEX8;
        case 16: return GL_DEPTH_COMPONENT16;
        case 24: return GL_DEPTH24_STENCIL8;
        default: return GL_DEPTH_COMPONENT32;
    }
}

GLenum AttachmentOf(GLenum format) {
    switch (format) {
        case GL_STENCIL_INDEX8: return GL_STENCIL_ATTACHMENT;
        case GL_DEPTH24_STENCIL8: return GL_DEPTH_STENCIL_ATTACHMENT;
        default: return GL_DEPTH_ATTACHMENT;
    }
}

}  // namespace

bool ZKGLKeptBuffer::Load() {
    m_bLoaded = Take(m_pGen, "glGenFramebuffers") && Take(m_pDelete, "glDeleteFramebuffers") &&
                Take(m_pBind, "glBindFramebuffer") && Take(m_pGenRender, "glGenRenderbuffers") &&
                Take(m_pDeleteRender, "glDeleteRenderbuffers") && Take(m_pBindRender, "glBindRenderbuffer") &&
                Take(m_pStorage, "glRenderbufferStorage") && Take(m_pAttach, "glFramebufferRenderbuffer") &&
                Take(m_pStatus, "glCheckFramebufferStatus") && Take(m_pBlit, "glBlitFramebuffer");
    const char* pExtensions = host::GetGLExtensions();
    m_pFlipY = nullptr;
    if (pExtensions && std::strstr(pExtensions, "GL_MESA_framebuffer_flip_y"))
        Take(m_pFlipY, "glFramebufferParameteri");
    return m_bLoaded;
}

// Colour with alpha only where the window has it, so blending that reads the
// destination alpha reads what it reads in the window. A driver that keeps
// window pixels top row first rasterises with y turned over; the buffer is
// made to keep its rows that way too where the driver offers it, so every
// edge and interpolated value falls as in the window.
bool ZKGLKeptBuffer::Create(int width, int height) {
    Release();
    if (!m_bLoaded || width < 1 || height < 1) return false;
    GLint alphaBits = 0, depthBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    m_pGen(1, &m_Framebuffer);
    m_pBind(GL_FRAMEBUFFER, m_Framebuffer);
    m_pGenRender(1, &m_Colour);
    m_pBindRender(GL_RENDERBUFFER, m_Colour);
    m_pStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, width, height);
    m_pAttach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Colour);
    const GLenum format = DepthStencilFormat(depthBits);
    m_pGenRender(1, &m_Depth);
    m_pBindRender(GL_RENDERBUFFER, m_Depth);
    m_pStorage(GL_RENDERBUFFER, format, width, height);
    m_pAttach(GL_FRAMEBUFFER, AttachmentOf(format), GL_RENDERBUFFER, m_Depth);
    m_bStencil = AttachmentOf(format) != GL_DEPTH_ATTACHMENT;
    m_pBindRender(GL_RENDERBUFFER, 0);
    if (m_pFlipY) m_pFlipY(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    if (m_pStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return false;
    }
    m_Width = width;
    m_Height = height;
    return true;
}

void ZKGLKeptBuffer::Release() {
    if (!m_Framebuffer) return;
    m_pBind(GL_FRAMEBUFFER, 0);
    m_pDelete(1, &m_Framebuffer);
    m_pDeleteRender(1, &m_Colour);
    m_pDeleteRender(1, &m_Depth);
    Forget();
}

void ZKGLKeptBuffer::Forget() {
    m_Framebuffer = m_Colour = m_Depth = 0;
    m_bStencil = false;
    m_Width = m_Height = 0;
}

// The scissor would cut the copy: it is off for it.
void ZKGLKeptBuffer::CopyToWindow() {
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    m_pBind(GL_READ_FRAMEBUFFER, m_Framebuffer);
    m_pBind(GL_DRAW_FRAMEBUFFER, 0);
    m_pBlit(0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void ZKGLKeptBuffer::Bind() { m_pBind(GL_FRAMEBUFFER, m_Framebuffer); }
