#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "engine/render/zk_gui_font.h"
#include "engine/render/zk_render_system.h"
#include "host/d3d8/d3d8.h"

// One Direct3D 8 texture in the managed pool.
class ZKD3D8RenderTexture : public ZKRenderTexture {
public:
    ~ZKD3D8RenderTexture() override;
    void Release() override;
    bool Create(ZKImage* pImage, const ZKTextureParams* pParams) override;
    // Sets the texture on stage 0 with its sampling, unless it is current.
    void Bind() override;
    host::IDirect3DTexture8* GetD3DTexture() const { return m_pTexture; }

private:
    bool FillLevel(const ZKImage& image, int level);
    void SetSampling();

    host::IDirect3DTexture8* m_pTexture = nullptr;
    ZKTextureParams m_Params;
};

// A 16 by 16 font drawn as one textured rectangle per character.
class ZKD3D8GUIFont16x16 : public ZKGUIFont16x16 {
public:
    // Corners bottom-left, bottom-right, top-right, top-left, in font pixels.
    struct Quad {
        int x[4], y[4];
        float u[4], v[4];
    };

    ZKD3D8GUIFont16x16() : ZKGUIFont16x16("ZKD3D8GUIFont16x16") {}
    const Quad& GetQuad(unsigned char code) const { return m_Quads[code]; }

protected:
    bool BuildGlyphs(int pictureWidth) override;
    void DrawGlyphs(float x, float y, const unsigned char* pText, int length) override;

private:
    Quad m_Quads[256] = {};
};

// The render system over a Direct3D 8 device with the fixed-function
// pipeline: every shape is one draw from user memory.
class ZKD3D8RenderSystem : public ZKIRenderSystem {
public:
    ZKD3D8RenderSystem() = default;
    ~ZKD3D8RenderSystem() override;
    ZKD3D8RenderSystem(const ZKD3D8RenderSystem&) = delete;
    ZKD3D8RenderSystem& operator=(const ZKD3D8RenderSystem&) = delete;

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

    // The render system whose device is live, or null: textures released
    // after it is gone only let go of their Direct3D texture.
    static ZKD3D8RenderSystem* GetActive() { return s_pActive; }
    host::IDirect3DDevice8* GetDevice() const { return m_pDevice; }
    // The current drawing colour as a Direct3D colour (0xAARRGGBB).
    host::D3DCOLOR GetD3DColor() const { return m_Color; }
    // Render and stage-0 states go through these, so that a device reset can
    // give them back.
    void SetState(host::D3DRENDERSTATETYPE state, uint32_t value);
    void SetStageState(host::D3DTEXTURESTAGESTATETYPE type, uint32_t value);

    static host::D3DCOLOR ToD3DColor(ZKColor color);
    static const char* ResultName(host::HRESULT result);
    static const char* FormatName(host::D3DFORMAT format);

protected:
    bool EnterScreenProjection() override;
    void LeaveScreenProjection() override;

private:
    struct Vertex {
        float x, y, z;
        host::D3DCOLOR color;
    };
    struct TexturedVertex {
        float x, y, z;
        host::D3DCOLOR color;
        float u, v;
    };

    bool CreateDevice();
    bool MakePresentParams();
    void PresentInWindow();
    bool MakeDevice();
    bool MakeDeviceOrFallBack();
    void WriteInfoTable();
    int ResetDevice();
    void FitBackBufferToWindow();
    void SetTransform(host::D3DTRANSFORMSTATETYPE state, const host::D3DMATRIX& matrix);
    void Draw(host::D3DPRIMITIVETYPE type, uint32_t primitives, const Vertex* pVertices);
    void DrawTexturedFan(const TexturedVertex* pVertices, bool bTexelsOneToOne);
    void SampleTexelsOneToOne(bool bOneToOne);
    bool DrawsOpaque() const;
    uint32_t Recorded(const std::map<uint32_t, uint32_t>& states, uint32_t type, uint32_t otherwise) const;
    void DrawTexturedCorners(ZKRenderTexture* pTexture, const float* pCorners, const ZKTextureRect& rect, float z);
    void DrawTexturedBox(ZKRenderTexture* pTexture, float x1, float y1, float x2, float y2, const ZKTextureRect& r,
                         float z);

    static ZKD3D8RenderSystem* s_pActive;

    host::IDirect3D8* m_pD3D = nullptr;
    host::IDirect3DDevice8* m_pDevice = nullptr;
    host::D3DCAPS8 m_Caps{};
    host::D3DPRESENT_PARAMETERS m_PresentParams{};
    host::D3DDISPLAYMODE m_DesktopMode{};
    std::string m_Device, m_Vendor, m_Version;
    host::D3DCOLOR m_ClearColor = 0xFF000000u;
    host::D3DCOLOR m_Color = 0xFFFFFFFFu;
    host::ID3DXMatrixStack* m_pMatrixStack = nullptr;
    host::D3DMATRIX m_SavedProjection{}, m_SavedWorld{}, m_SavedView{};
    uint32_t m_SavedZEnable = 0, m_SavedZWrite = 0, m_SavedLighting = 0;
    // What the back end has set, given back to the device after a reset.
    std::map<uint32_t, uint32_t> m_States;
    std::map<uint32_t, uint32_t> m_StageStates;
    std::map<uint32_t, host::D3DMATRIX> m_Transforms;
    // The device samples with the point filter for draws that map texels
    // 1:1; the recorded filters go back with the first draw that does not.
    bool m_bPointSampled = false;
    std::vector<TexturedVertex> m_SpriteVertices;  // the last batch of sprites, kept for its memory
};
