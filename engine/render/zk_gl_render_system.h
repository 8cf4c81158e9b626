#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/render/zk_gl_frame_record.h"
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
    // Takes the size and the rows below from the image, which the upload
    // leaves as they are; what a frame record knows of the texels.
    void DescribeTexels(const ZKImage& image, const ZKTextureParams& params);

    // The point filter while bNearest, else the filters it was made with;
    // the texture must be bound.
    void SampleNearest(bool bNearest);
    bool SamplesNearest() const { return m_bNearest; }
    // Different for every upload of every texture, so a draw's record tells
    // the texels it sampled apart from any later ones under the same name.
    uint64_t GetVersion() const { return m_Version; }
    // The longest run of level 0's rows [first, end) whose texels are all
    // opaque (every row for a picture without alpha).
    int GetOpaqueRowsBegin() const { return m_OpaqueRows[0]; }
    int GetOpaqueRowsEnd() const { return m_OpaqueRows[1]; }
    // Level 0's rows [first, end) outside of which every texel is wholly
    // transparent, and whether the rows repeat past the edges.
    int GetContentRowsBegin() const { return m_ContentRows[0]; }
    int GetContentRowsEnd() const { return m_ContentRows[1]; }
    bool RepeatsRows() const { return m_bRepeatsRows; }
    // The last frame record of the render system that holds a draw of it.
    void NoteRecorded(uint64_t serial) { m_RecordedIn = serial; }
    uint64_t GetRecordedIn() const { return m_RecordedIn; }

private:
    void SetParameters(const ZKTextureParams* pParams);
    bool Upload(ZKImage* pImage, const ZKTextureParams* pParams);

    unsigned int m_TextureID = 0;
    int m_MinFilter = ZK_FILTER_LINEAR_MIPMAP_LINEAR;
    int m_MagFilter = ZK_FILTER_LINEAR;
    bool m_bNearest = false;
    uint64_t m_Version = 0;
    uint64_t m_RecordedIn = 0;
    int m_OpaqueRows[2] = {0, 0};
    int m_ContentRows[2] = {0, 0};
    bool m_bRepeatsRows = true;
    static uint64_t s_Uploads;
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

    // The back end's draws go through these: a batch of vertices (in the
    // current colour and texture coordinate unless set per vertex) drawn as
    // one glBegin..glEnd, recorded for the end of the frame (at once before
    // the context is ready).
    void BeginBatch() { m_Batch.clear(); }
    void TexCoord(float u, float v) {
        m_TexCoord[0] = u;
        m_TexCoord[1] = v;
    }
    void Vertex(float x, float y, float z) {
        m_Batch.push_back(ZKGLVertex{x, y, z, m_TexCoord[0], m_TexCoord[1], m_Colour});
    }
    // bScreenPixels: under an identity model-view matrix, whatever is current.
    // partVertices: the batch is of separate shapes of that many vertices.
    void EndBatch(unsigned int mode, bool bScreenPixels = false, int partVertices = 0);
    // Before a texture's texels or name change: a recorded draw of it is drawn
    // now, as it was made.
    void TextureChanging(const ZKGLRenderTexture* pTexture);
    // The rectangles the last frame drew again (all of it for a whole frame).
    const std::vector<ZKGLScreenRect>& GetRedrawn() const { return m_Record.Redrawn(); }

protected:
    bool EnterScreenProjection() override;
    void LeaveScreenProjection() override;

private:
    void ReadCapabilities();
    void WriteInfoTable();
    void DrawTexturedCorners(ZKRenderTexture* pTexture, const float* pCorners, const ZKTextureRect& rect, float z);
    void ClearDepthForDraw();
    bool DrawsOpaque(ZKRenderTexture* pTexture);
    void Clear(unsigned int mask);
    void SetEnabled(uint32_t bit, unsigned int cap, bool on);
    ZKGLDrawState Snapshot(bool bScreenPixels);
    void DrawRecord(bool bFlush);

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

    // What the live OpenGL state is, as this back end set it; the 2D switch
    // saves and restores it with the driver's.
    struct Shadow {
        ZKGLDrawState state;
        uint32_t colour;
        float texCoord[2];
    };
    ZKGLDrawState m_State;
    uint32_t m_Colour = 0xFFFFFFFF;
    float m_TexCoord[2] = {0.0f, 0.0f};
    std::vector<Shadow> m_Saved2D;
    bool m_bMatricesRead = false;
    std::vector<ZKGLVertex> m_Batch;

    bool m_bRecording = false;  // draws are kept to the frame's end
    ZKGLFrameRecord m_Record;
    uint64_t m_RecordSerial = 1;
};
