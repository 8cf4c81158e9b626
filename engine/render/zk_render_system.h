#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_object.h"

class ZKImage;
class ZKGUIFont;

// Four bytes R, G, B, A, passed as one 32-bit value with R in the low byte.
struct ZKColor {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    ZKColor() = default;
    ZKColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) : r(red), g(green), b(blue), a(alpha) {}
    uint32_t ToUint() const { return r | (g << 8) | (b << 16) | (uint32_t(a) << 24); }
    static ZKColor FromUint(uint32_t packed) {
        return ZKColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, packed >> 24);
    }
    bool operator==(const ZKColor& other) const { return ToUint() == other.ToUint(); }
    bool operator!=(const ZKColor& other) const { return ToUint() != other.ToUint(); }
};

struct ZKPoint {
    int x, y;
};

// A particle as drawn: the current texture over four corners (getting
// (0, 0), (1, 0), (1, 1), (0, 1)), then a point at its centre, in one colour.
struct ZKSprite {
    ZKPoint corners[4];
    ZKPoint centre;
    ZKColor color;
};

// A rectangle in texture coordinates: left u, bottom v, right u, top v.
struct ZKTextureRect {
    float u1, v1, u2, v2;
};

// Sampling of a texture. A code outside its group leaves that setting at the
// device default.
struct ZKTextureParams {
    int m_MinFilter = ZK_FILTER_LINEAR_MIPMAP_LINEAR;
    int m_MagFilter = ZK_FILTER_LINEAR;
    int m_WrapU = ZK_WRAP_REPEAT;
    int m_WrapV = ZK_WRAP_REPEAT;
    int m_BuildMipmaps = 1;
    ZKTextureParams() = default;
    ZKTextureParams(int minFilter, int magFilter, int wrapU, int wrapV, int buildMipmaps)
        : m_MinFilter(minFilter), m_MagFilter(magFilter), m_WrapU(wrapU), m_WrapV(wrapV), m_BuildMipmaps(buildMipmaps) {}
};

// A texture made by a render system from an image whose sides are powers of
// two from 4 up. Texture coordinate (0, 0) is the first pixel of row 0, the
// bottom-left pixel of the picture.
class ZKRenderTexture : public ZKObject {
public:
    ~ZKRenderTexture() override = default;
    void Release() override;
    void Serialize() override {}
    virtual bool Create(ZKImage* pImage, const ZKTextureParams* pParams) = 0;
    virtual void Bind() = 0;
    virtual int GetWidth() { return m_Width; }
    virtual int GetHeight() { return m_Height; }
    virtual int GetFormat() { return m_Format; }
    // Every texel of level 0 fully opaque (RGB and grey pictures always are).
    bool IsOpaque() const { return m_bOpaque; }

    // The bytes the device keeps for every texture made and not yet released,
    // four a texel over all the levels each holds (what the benchmarks report
    // as the texture memory in use).
    static std::size_t BytesInUse() { return s_BytesInUse; }

    // A back end's CreateTexture: fills a newly allocated texture of the back
    // end from the image, or discards it and answers null (a failed allocation
    // is logged naming the render system and the texture class).
    static ZKRenderTexture* CreateOrDiscard(ZKRenderTexture* pNew, ZKImage* pImage,
                                            const ZKTextureParams* pParams, const char* pSystemName,
                                            const char* pTextureName);

protected:
    // The checks every back end makes before it touches the device: an image
    // with pixels, and level 0 with both sides powers of two from 4. Logs the
    // reason (naming pClassName) and answers false.
    static bool CheckImage(const ZKImage* pImage, const char* pClassName);
    // Width, height and format from level 0 of a checked image, and its bytes
    // counted in use: the image's levels, or the whole mipmap chain when the
    // parameters (null: the defaults) ask the device to build it.
    void TakeSize(const ZKImage* pImage, const ZKTextureParams* pParams = nullptr);

    int m_Width = 0;
    int m_Height = 0;
    int m_Format = ZK_FORMAT_RGB;

private:
    std::size_t m_Bytes = 0;
    bool m_bOpaque = false;
    static std::size_t s_BytesInUse;
};

// Whether a quad in screen pixels maps the texture's texels 1:1 onto whole
// pixels: corners in the order that gets (u1, v1), (u2, v1), (u2, v2),
// (u1, v2), on whole pixels, axis-aligned, each side as many pixels as the
// texels it spans, from a texel edge. Every pixel centre then falls on a
// texel centre, where the linear filter returns that texel alone, so the
// point filter draws the same pixels for less.
bool ZKMapsTexelsOneToOne(ZKRenderTexture* pTexture, const float* pCorners, const ZKTextureRect& rect);

// The one drawing interface of the engine. A frame is cleared, begun, switched
// to the 2D projection (screen pixels, origin at the bottom left, y up), drawn,
// switched back and ended. A textured draw first makes a non-null texture
// current through SetTexture and otherwise draws with whatever is current.
//
// The operations stand in their fixed order. Where the design has two slots
// with the same arguments, the second takes float coordinates; the base
// answers the integer twin through the float one, and the projection switch,
// the current texture and the whole-texture forms once for every back end.
// Everything else a back end must give itself.
class ZKIRenderSystem : public ZKObject {
public:
    ~ZKIRenderSystem() override = default;

    virtual bool Init() = 0;
    virtual int BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual bool IsSupported(int capability) = 0;
    virtual int GetValue(int id) = 0;
    virtual void ClearColorBuffer() = 0;
    virtual void ClearDepthBuffer() = 0;
    virtual void ClearStencilBuffer() = 0;
    virtual void SetClearColor(ZKColor color) = 0;
    // 2D entry saves the 3D state and sets the screen-pixel projection, once
    // per frame; END_2D and 3D give the saved state back when in 2D. 0 when
    // done, non-zero for a code other than the three projection modes.
    virtual int SetProjectionMode(int mode);
    virtual void OnWndResize() = 0;
    virtual void SetPerspective(float fov, float aspect, float zNear, float zFar) = 0;
    virtual void PushMatrix() = 0;
    virtual void Translate(float x, float y, float z) = 0;
    virtual void PopMatrix() = 0;
    virtual void EnableDepthTest() = 0;
    virtual void DisableDepthTest() = 0;
    virtual void EnableDepthWrite() = 0;
    virtual void DisableDepthWrite() = 0;
    virtual void SetDepthFunc(int compare) = 0;
    virtual void EnableTexturing() = 0;
    virtual void DisableTexturing() = 0;
    virtual void EnableLighting() = 0;
    virtual void DisableLighting() = 0;
    virtual void EnableAlphaTest() = 0;
    virtual void DisableAlphaTest() = 0;
    virtual void SetAlphaFunc(int compare, float reference) = 0;
    virtual void EnableBlending() = 0;
    virtual void DisableBlending() = 0;
    virtual void SetBlendFunc(int source, int destination) = 0;
    virtual void EnableLineSmooth() = 0;
    virtual void DisableLineSmooth() = 0;
    // Making a texture leaves the current texture as it was.
    virtual ZKRenderTexture* CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) = 0;
    // Binds the texture unless it is the current one.
    virtual void SetTexture(ZKRenderTexture* pTexture);
    virtual ZKGUIFont* CreateFont(const std::string& name, ZKImage* pImage) = 0;
    virtual void SetColor(const ZKColor* pColor);
    virtual void SetColor(ZKColor color) = 0;
    virtual void DrawPoint(int x, int y, float z);
    virtual void DrawPoint(float x, float y, float z) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, float z);
    virtual void DrawLine(float x1, float y1, float x2, float y2, float z) = 0;
    virtual void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled, float z) = 0;
    // Corners 1 to 4 get (u1, v1), (u2, v1), (u2, v2), (u1, v2).
    virtual void DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                                  int y4, const ZKTextureRect* pRect, float z) = 0;
    virtual void DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                                  int y4, float z);
    // horizontal: c1 on the x1 side, c2 on the x2 side; otherwise c1 along y1, c2 along y2.
    virtual void DrawGradientRect(int x1, int y1, int x2, int y2, ZKColor c1, ZKColor c2, int horizontal,
                                  float z) = 0;
    virtual void DrawRect(int x1, int y1, int x2, int y2, int filled, float z);
    virtual void DrawRect(float x1, float y1, float x2, float y2, int filled, float z) = 0;
    virtual void DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2,
                                  const ZKTextureRect* pRect, float z) = 0;
    virtual void DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, float z);
    virtual void DrawTexturedRect(ZKRenderTexture* pTexture, float x1, float y1, float x2, float y2, float z) = 0;
    virtual void DrawTexture(ZKRenderTexture* pTexture, int x, int y, float z);
    // The texture at its own size; a null texture draws the current one.
    virtual void DrawTexture(ZKRenderTexture* pTexture, float x, float y, float z);
    // Through the 19 points (cx + r sin a, cy + r cos a), a = 0, 20, ... 360
    // degrees: the outline starts at the top and runs clockwise.
    virtual void DrawCircle(int cx, int cy, int radius, int filled, float z);
    virtual void DrawCircle(float cx, float cy, float radius, int filled, float z) = 0;
    virtual void DrawPolygon(const ZKPoint* pPoints, int count, int filled, float z) = 0;
    virtual void DrawRoundRect(int x, int y, int width, int height, int filled, float z) = 0;
    // The sprites in order, each as SetColor, DrawTexturedQuad without a
    // texture and DrawPoint would draw it; the colour is left at the last.
    // A back end gives them to its device in one batch.
    virtual void DrawSprites(const ZKSprite* pSprites, int count, float z);

    int GetProjectionMode() const { return m_ProjectionMode; }
    // The texture last made current; its own Bind and Release keep this true.
    ZKRenderTexture* GetCurrentTexture() const { return m_pCurrentTexture; }
    void NoteBound(ZKRenderTexture* pTexture) { m_pCurrentTexture = pTexture; }
    void ForgetTexture(const ZKRenderTexture* pTexture);

protected:
    // The back end's half of the 2D switch: save the 3D state and set the
    // screen-pixel projection (false when there is nothing to draw on), and
    // give the saved state back.
    virtual bool EnterScreenProjection() = 0;
    virtual void LeaveScreenProjection() = 0;
    // After Release and at Init: 3D mode, no current texture.
    void ResetRenderState();
    // Has the engine window call OnWndResize on every size change, from Init
    // until Release.
    void ListenForResize();
    void StopListeningForResize();

private:
    int m_ProjectionMode = ZK_PROJECTION_3D;
    ZKRenderTexture* m_pCurrentTexture = nullptr;
};

// The states the entry point sets right after Init: lighting off, clear colour
// (0x60, 0x80, 0x80), alpha test not-equal 0 on, blending source alpha / one
// minus source alpha on, texturing off.
void ZKSetDefaultRenderStates(ZKIRenderSystem* pRender);

// A frame drawn in screen pixels (origin bottom left), as the screens draw
// theirs. Begin opens it once the caller has cleared what it clears: the frame
// begun, the 2D projection, white, texturing on. End closes it: texturing off,
// the projection back, the frame shown.
void ZKBegin2DFrame(ZKIRenderSystem* pRender);
void ZKEnd2DFrame(ZKIRenderSystem* pRender);
