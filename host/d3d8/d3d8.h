/*
 * Declares what the engine's back end needs to bring up a device, set its state, fill textures and
 * submit vertices; only plain data types are complete here. Direct3DCreate8 returns the root
 * object, its CreateDevice makes the device, and the device makes the textures. Both the recording
 * and the OpenGL implementation define the same free functions, so a program links one of them.
 * The objects are reference counted and their destructors are protected, so callers let go of them
 * through Release and cannot delete them.
 */
#pragma once
// A Direct3D 8 shaped device and the matrix helpers of its utility library,
// for the engine's D3D8 back end. The real backend draws through OpenGL in
// the engine window; the fake records calls and vertices for unit tests.
//
// What the back end relies on behaves as on Direct3D 8: the device starts
// with Direct3D's default states (counter-clockwise triangles culled, lighting
// on, point sampling, wrap addressing) and Reset restores them; matrices are
// row-vector (v x M); pixel centres lie on integer screen coordinates with y
// growing downwards; clip-space depth runs 0 to w. Result codes the engine
// prints keep their documented values; other enum values are this module's.
#include <cstdint>
#include "host/result.h"
#include "host/video/video.h"

namespace host {

typedef uint32_t D3DCOLOR;   // 0xAARRGGBB

// Success is 0 and every failure below is nonzero, so a result can be tested directly, as in "if
// (const HRESULT failure = ...)".
const HRESULT D3D_OK = 0;
const HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
const HRESULT D3DERR_OUTOFVIDEOMEMORY = HRESULT(0x8876017Cu);
const HRESULT D3DERR_NOTAVAILABLE = HRESULT(0x8876086Au);
const HRESULT D3DERR_INVALIDCALL = HRESULT(0x8876086Cu);
const HRESULT D3DXERR_INVALIDDATA = HRESULT(0x88760B59u);
const HRESULT D3DERR_DEVICELOST = HRESULT(0x88760F01u);
const HRESULT D3DERR_DEVICENOTRESET = HRESULT(0x88760F02u);

const uint32_t D3D_SDK_VERSION = 120;
const uint32_t D3DADAPTER_DEFAULT = 0;
const uint32_t D3DENUM_NO_WHQL_LEVEL = 2;

// The values count up from 0, so D3DFMT_A8R8G8B8 is 2 and D3DFMT_X8R8G8B8 is 3. The recording
// device logs these numbers in CreateTexture, so a format inserted in the middle changes the
// expected logs.
enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
    D3DFMT_A4R4G4B4, D3DFMT_R3G3B2, D3DFMT_A8, D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4, D3DFMT_D16_LOCKABLE,
    D3DFMT_D32, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D16,
};

enum D3DDEVTYPE : uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF, D3DDEVTYPE_SW };
enum D3DPOOL : uint32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM };
enum D3DSWAPEFFECT : uint32_t { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_FLIP, D3DSWAPEFFECT_COPY };
enum D3DMULTISAMPLE_TYPE : uint32_t { D3DMULTISAMPLE_NONE = 0 };

const uint32_t D3DPRESENT_RATE_DEFAULT = 0;
const uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
const uint32_t D3DPRESENT_INTERVAL_ONE = 1;
const uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

const uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
const uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

// Separate bits, to be combined in one Clear. Asking for depth or stencil on a device made without
// EnableAutoDepthStencil fails with D3DERR_INVALIDCALL.
const uint32_t D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4;

// Capability bits the back end asks about.
const uint32_t D3DPRASTERCAPS_ANISOTROPY = 0x00020000u;
const uint32_t D3DPTEXTURECAPS_POW2 = 0x2, D3DPTEXTURECAPS_CUBEMAP = 0x800, D3DPTEXTURECAPS_MIPMAP = 0x4000;
const uint32_t D3DTEXOPCAPS_MODULATE = 0x8, D3DTEXOPCAPS_DOTPRODUCT3 = 0x00800000u;

// Counts passed to draws are primitives, not vertices: a fan of 2 triangles reads 4 vertices, a
// list of 2 triangles reads 6.
enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1, D3DPT_LINELIST, D3DPT_LINESTRIP, D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP,
    D3DPT_TRIANGLEFAN,
};

// Flexible vertex format bits: position (3 floats), diffuse colour, texture sets.
const uint32_t D3DFVF_XYZ = 0x002, D3DFVF_DIFFUSE = 0x040, D3DFVF_TEX1 = 0x100;

// The values are far apart (2, 3, 256), so they cannot index a small table of matrices directly.
enum D3DTRANSFORMSTATETYPE : uint32_t { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };

enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 1, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE, D3DRS_LASTPIXEL, D3DRS_SRCBLEND,
    D3DRS_DESTBLEND, D3DRS_CULLMODE, D3DRS_ZFUNC, D3DRS_ALPHAREF, D3DRS_ALPHAFUNC, D3DRS_ALPHABLENDENABLE,
    D3DRS_EDGEANTIALIAS, D3DRS_CLIPPING, D3DRS_LIGHTING,
    // With states numbered from 1 this is 15, so an array of D3DRS_COUNT entries can be indexed by
    // the state itself, leaving entry 0 spare. New states go before it.
    D3DRS_COUNT   // one past the last
};

enum D3DZBUFFERTYPE : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
// Names the winding that is dropped, not the one that is kept, as seen with y growing downwards.
enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW, D3DCULL_CCW };
// The OpenGL device looks the function up in a table indexed by these values (D3DCMP_LESSEQUAL is
// 4 and finds GL_LEQUAL there), so the order must not change on its own.
enum D3DCMPFUNC : uint32_t {
    D3DCMP_NEVER = 1, D3DCMP_LESS, D3DCMP_EQUAL, D3DCMP_LESSEQUAL, D3DCMP_GREATER, D3DCMP_NOTEQUAL,
    D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS,
};
enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1, D3DBLEND_ONE, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHA,
    D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR,
    D3DBLEND_SRCALPHASAT,
};

enum D3DTEXTURESTAGESTATETYPE : uint32_t {
    D3DTSS_COLOROP = 1, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2,
    D3DTSS_ADDRESSU, D3DTSS_ADDRESSV, D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER, D3DTSS_MAXANISOTROPY,
    D3DTSS_COUNT
};
enum D3DTEXTUREOP : uint32_t { D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE };
// The OpenGL device compares only the low four bits of an argument and takes whatever is not
// D3DTA_TEXTURE as the diffuse colour.
const uint32_t D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2;
enum D3DTEXTUREADDRESS : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP };
// The order matters: the OpenGL device tests for "at least D3DTEXF_LINEAR", which makes
// anisotropic filtering count as linear. As the mip filter, D3DTEXF_NONE means that only level 0
// is sampled.
enum D3DTEXTUREFILTERTYPE : uint32_t { D3DTEXF_NONE = 0, D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC };
const int D3D_MAX_STAGES = 8;

struct D3DDISPLAYMODE {
    uint32_t Width, Height, RefreshRate;
    D3DFORMAT Format;
};

struct D3DADAPTER_IDENTIFIER8 {
    char Driver[512];
    char Description[512];
    uint64_t DriverVersion;   // product, version, sub-version, build: 16 bits each, high to low
    uint32_t VendorId, DeviceId;
};

struct D3DCAPS8 {
    D3DDEVTYPE DeviceType;
    uint32_t RasterCaps, TextureCaps, TextureOpCaps;
    uint32_t MaxTextureWidth, MaxTextureHeight, MaxSimultaneousTextures, MaxAnisotropy;
};

// CreateDevice and Reset both take this. The OpenGL device refuses a back buffer width or height
// of 0, and falls back to the focus window when hDeviceWindow is null at creation. A full-screen
// refresh rate of 0 is reported by GetDisplayMode as 60.
struct D3DPRESENT_PARAMETERS {
    uint32_t BackBufferWidth, BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    uint32_t BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    WindowHandle hDeviceWindow;
    int Windowed;
    int EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    uint32_t Flags;
    uint32_t FullScreen_RefreshRateInHz;
    uint32_t FullScreen_PresentationInterval;
};

// X and Y give the top left corner, counted from the top of the back buffer. OpenGL counts from
// the bottom: with a height of 768, Y 100 and Height 200 start at 768 - 300 = 468.
struct D3DVIEWPORT8 {
    uint32_t X, Y, Width, Height;
    float MinZ, MaxZ;
};

// Indexed as row, then column, so a translation sits in m[3][0] to m[3][2]. This memory order is
// what OpenGL expects for its column vectors, which is why the matrices load there without being
// transposed.
struct D3DMATRIX {
    float m[4][4];
};
typedef D3DMATRIX D3DXMATRIX;

struct RECT {
    int32_t left, top, right, bottom;
};
// Pitch is the distance in bytes from one row to the next and may exceed the row's own bytes, so
// step rows by Pitch and not by Width * 4.
struct D3DLOCKED_RECT {
    int Pitch;
    void* pBits;
};
struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DPOOL Pool;
    uint32_t Width, Height;
};

class IDirect3DTexture8 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t GetLevelCount() = 0;
    virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* pDesc) = 0;
    // The whole level only: pRect must be null.
    virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t flags) = 0;
    // Ends the use of pBits. The OpenGL texture uploads the level here and then drops its system
    // copy, so writes must be finished before this call.
    virtual HRESULT UnlockRect(uint32_t level) = 0;

protected:
    virtual ~IDirect3DTexture8() = default;
};

class IDirect3DDevice8 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // D3DERR_DEVICELOST means wait; D3DERR_DEVICENOTRESET means that the device can come back and
    // Reset is due.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pParams) = 0;
    virtual HRESULT Present(const RECT* pSource, const RECT* pDest, WindowHandle hDestWindow,
                            const void* pDirtyRegion) = 0;
    // A levels value of 0 asks for the full mip chain down to 1 x 1: 64 x 32 gives 7 levels.
    virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** ppTexture) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Count must be 0 with null rectangles: the whole target.
    virtual HRESULT Clear(uint32_t count, const RECT* pRects, uint32_t flags, D3DCOLOR color, float z,
                          uint32_t stencil) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* pMatrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT8* pViewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT8* pViewport) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* pValue) = 0;
    // The device holds a reference to the texture set on a stage.
    virtual HRESULT SetTexture(uint32_t stage, IDirect3DTexture8* pTexture) = 0;
    virtual HRESULT GetTexture(uint32_t stage, IDirect3DTexture8** ppTexture) = 0;
    virtual HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* pValue) = 0;
    virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) = 0;
    // Takes a flexible vertex format.
    virtual HRESULT SetVertexShader(uint32_t fvf) = 0;
    // The stride must match the format set by SetVertexShader: position and colour take 16 bytes,
    // with one texture set 24. The vertices are copied during the call, so the caller may reuse
    // its buffer at once.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* pVertices,
                                    uint32_t stride) = 0;

protected:
    virtual ~IDirect3DDevice8() = default;
};

class IDirect3D8 {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* pIdentifier) = 0;
    virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* pCaps) = 0;
    virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, WindowHandle hFocusWindow, uint32_t flags,
                                 D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice8** ppDevice) = 0;

protected:
    virtual ~IDirect3D8() = default;
};

// Returns null instead of a result code, also when sdkVersion is not D3D_SDK_VERSION. The caller
// owns the one reference the object starts with.
IDirect3D8* Direct3DCreate8(uint32_t sdkVersion);

// The utility library's matrices and matrix stack.
class ID3DXMatrixStack {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual HRESULT Push() = 0;
    virtual HRESULT Pop() = 0;
    virtual HRESULT LoadIdentity() = 0;
    virtual D3DXMATRIX* GetTop() = 0;

protected:
    virtual ~ID3DXMatrixStack() = default;
};

HRESULT D3DXCreateMatrixStack(uint32_t flags, ID3DXMatrixStack** ppStack);
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z);
// With row vectors pA applies first and pB second, so world x view x projection multiplies from
// left to right. Callers pass the same matrix as pOut and pA, so an implementation must not
// overwrite its inputs while still reading them.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pA, const D3DXMATRIX* pB);
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, float left, float right, float bottom, float top,
                                       float zNear, float zFar);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovY, float aspect, float zNear, float zFar);

}  // namespace host
