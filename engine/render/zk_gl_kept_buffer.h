#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

// A framebuffer object of the window's size, colour and depth format that the OpenGL
// back end draws into and copies 1:1 to the window before each buffer swap:
// unlike the window's back buffer it keeps its pixels from frame to frame.
class ZKGLKeptBuffer {
public:
    // Takes the entry points from the driver; false where it has none.
    bool Load();
    // Makes the buffer for a window of this size (the window's framebuffer
    // bound) and binds it; false leaves drawing to the window.
    bool Create(int width, int height);
    void Release();
    // For a context about to go, which takes its objects with it.
    void Forget();
    bool IsReady() const { return m_Framebuffer != 0; }
    // A stencil buffer of its own, whatever the window has.
    bool HasStencil() const { return m_bStencil; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Copies the buffer into the window's back buffer.
    void CopyToWindow();
    // Draws and reads the buffer again.
    void Bind();

private:
    PFNGLGENFRAMEBUFFERSPROC m_pGen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC m_pDelete = nullptr;
    PFNGLBINDFRAMEBUFFERPROC m_pBind = nullptr;
    PFNGLGENRENDERBUFFERSPROC m_pGenRender = nullptr;
    PFNGLDELETERENDERBUFFERSPROC m_pDeleteRender = nullptr;
    PFNGLBINDRENDERBUFFERPROC m_pBindRender = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC m_pStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC m_pAttach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC m_pStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC m_pBlit = nullptr;
    PFNGLFRAMEBUFFERPARAMETERIPROC m_pFlipY = nullptr;
    bool m_bLoaded = false;
    GLuint m_Framebuffer = 0;
    GLuint m_Colour = 0, m_Depth = 0;
    bool m_bStencil = false;
    int m_Width = 0, m_Height = 0;
};
