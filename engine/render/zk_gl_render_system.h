#pragma once
#include <string>
#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"
#include "host/video/video.h"

// One OpenGL texture object.
class ZKGLRenderTexture : public ZKRenderTexture {
public:
    ~ZKGLRenderTexture() override;
    void Release() override;
    bool Create(ZKImage* pImage, const ZKTextureParams* pParams) override;
    // Binds to unit 0 and records the texture as the render system's current
    // one, so SetTexture never skips a bind it needs.
    void Bind() override;
    unsigned int GetTextureID() const { return m_TextureID; }

    // The point filter while bNearest, else the filters it was made with;
    // the texture must be bound.
    void SampleNearest(bool bNearest);

private:
    void SetParameters(const ZKTextureParams* pParams);
    bool Upload(ZKImage* pImage, const ZKTextureParams* pParams);

    unsigned int m_TextureID = 0;
    int m_MinFilter = ZK_FILTER_LINEAR_MIPMAP_LINEAR;
    int m_MagFilter = ZK_FILTER_LINEAR;
    bool m_bNearest = false;
};

// A 16 by 16 font drawn as one textured quad per character, all characters of
// a text in one batch.
class ZKGLGUIFont16x16 : public ZKGUIFont16x16 {
public:
    ZKGLGUIFont16x16() : ZKGUIFont16x16("ZKGLGUIFont16x16") {}

protected:
    bool BuildGlyphs(int pictureWidth) override;
    void DrawGlyphs(float x, float y, const unsigned char* pText, int length) override;

private:
    ZKTextureRect m_GlyphUV[256] = {};
};

// The render system over OpenGL 1.1 in immediate mode, on the engine
// window's context.
class ZKGLRenderSystem : public ZKIRenderSystem {
public:
    ZKGLRenderSystem() = default;
    ~ZKGLRenderSystem() override;
    ZKGLRenderSystem(const ZKGLRenderSystem&) = delete;
    ZKGLRenderSystem& operator=(const ZKGLRenderSystem&) = delete;

    void Release() override;
    bool Init() override;
    int BeginFrame() override;
    void EndFrame() override;
    bool IsSupported(int capability) override;
    int GetValue(int id) override;
    void ClearColorBuffer() override;
    void ClearDepthBuffer() override;
    void ClearStencilBuffer() override;
    void SetClearColor(ZKColor color) override;
    void OnWndResize() override;
    void SetPerspective(float fov, float aspect, float zNear, float zFar) override;
    void PushMatrix() override;
    void Translate(float x, float y, float z) override;
    void PopMatrix() override;
    void EnableDepthTest() override;
    void DisableDepthTest() override;
    void EnableDepthWrite() override;
    void DisableDepthWrite() override;
    void SetDepthFunc(int compare) override;
    void EnableTexturing() override;
    void DisableTexturing() override;
    void EnableLighting() override;
    void DisableLighting() override;
    void EnableAlphaTest() override;
    void DisableAlphaTest() override;
    void SetAlphaFunc(int compare, float reference) override;
    void EnableBlending() override;
    void DisableBlending() override;
    void SetBlendFunc(int source, int destination) override;
    void EnableLineSmooth() override;
    void DisableLineSmooth() override;
    ZKRenderTexture* CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) override;
    ZKGUIFont* CreateFont(const std::string& name, ZKImage* pImage) override;
    void SetColor(ZKColor color) override;
    void DrawPoint(float x, float y, float z) override;
    void DrawLine(float x1, float y1, float x2, float y2, float z) override;
    void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled, float z) override;
    void DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                          const ZKTextureRect* pRect, float z) override;
    void DrawGradientRect(int x1, int y1, int x2, int y2, ZKColor c1, ZKColor c2, int horizontal, float z) override;
    void DrawRect(float x1, float y1, float x2, float y2, int filled, float z) override;
    void DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, const ZKTextureRect* pRect,
                          float z) override;
    void DrawTexturedRect(ZKRenderTexture* pTexture, float x1, float y1, float x2, float y2, float z) override;
    void DrawCircle(float cx, float cy, float radius, int filled, float z) override;
    void DrawPolygon(const ZKPoint* pPoints, int count, int filled, float z) override;
    void DrawRoundRect(int x, int y, int width, int height, int filled, float z) override;
    void DrawSprites(const ZKSprite* pSprites, int count, float z) override;

    // The render system whose context is live, or null: textures and fonts
    // released after it is gone (static destruction) touch no GL object.
    static ZKGLRenderSystem* GetActive() { return s_pActive; }

    // Called before every draw. Depth is read and written only by draws with
    // the depth test on, so ClearDepthBuffer leaves the clear pending until
    // such a draw comes: the 2D frames, which draw with it off, clear no depth.
    // The current texture samples with the point filter for a draw that maps
    // its texels 1:1 and with its own filters for any other.
    void PrepareDraw(bool bTexelsOneToOne = false);

protected:
    bool EnterScreenProjection() override;
    void LeaveScreenProjection() override;

private:
    void ReadCapabilities();
    void WriteInfoTable();
    void DrawTexturedCorners(ZKRenderTexture* pTexture, const float* pCorners, const ZKTextureRect& rect, float z);
    void ClearDepthForDraw();
    bool DrawsOpaque(ZKRenderTexture* pTexture);

    static ZKGLRenderSystem* s_pActive;

    std::string m_Renderer, m_Vendor, m_Version, m_Extensions;
    int m_MaxTextureWidth = 0;
    int m_MaxTextureHeight = 0;
    int m_MaxTextureUnits = 0;
    int m_MaxAnisotropy = 0;
    int m_StencilBits = 0;
    int m_AutoMipmap = 0;
    int m_CubeMaps = 0;
    int m_TextureDot3 = 0;
    int m_TextureCompression = 0;
    int m_VBO = 0;
    host::GLContext m_hRC = nullptr;
    host::DeviceContext m_hDC = nullptr;
    host::WindowHandle m_hWnd = nullptr;
    bool m_bDepthClearPending = false;
};
