#pragma once
// Controls of the recording D3D8 device, for unit tests: what the adapter
// reports, results injected into single calls, the device's cooperative
// level, a record of every call in order and the vertices of every draw.
#include <string>
#include <vector>
#include "host/d3d8/d3d8.h"

namespace host::fake {

// Forgets records and injections; the adapter reports the defaults again:
// caps of 2048 x 2048 textures, 4 stages, no anisotropy, cube maps or dot
// product; driver "fake_d3d8.dll", description "Fake D3D8 Adapter", version
// 4.6.7.8; desktop 1024 x 768 X8R8G8B8 at 60 Hz.
void ResetD3D8();

// The next call of that name fails with the result given: "Direct3DCreate8"
// (answers null), "GetDeviceCaps", "GetAdapterDisplayMode", "CreateDevice",
// "SetViewport", "D3DXCreateMatrixStack", "CreateTexture", "LockRect",
// "Reset", "BeginScene", "Present".
void FailNextD3D8Call(const std::string& call, HRESULT result);
void SetD3D8Caps(const D3DCAPS8& caps);
void SetD3D8AdapterIdentifier(const D3DADAPTER_IDENTIFIER8& identifier);
void SetD3D8DesktopMode(const D3DDISPLAYMODE& mode);
// What TestCooperativeLevel answers from now on; a successful Reset sets it
// back to D3D_OK.
void SetD3D8CooperativeLevel(HRESULT result);

// "Direct3DCreate8(120)", "GetDeviceCaps(0, 1)", "SetRenderState(CULLMODE, 1)",
// "SetTextureStageState(0, COLOROP, 4)", "SetTransform(VIEW)", "SetTexture(0, texture)",
// "SetVertexShader(66)", "DrawPrimitiveUP(6, 2, 24)", "Clear(1, 0xff000000)", ... in order.
std::vector<std::string> D3D8Calls();
void ClearD3D8Calls();

struct FakeVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;   // 0 without texture coordinates
};
struct FakeDraw {
    D3DPRIMITIVETYPE type;
    uint32_t primitiveCount;
    uint32_t fvf;
    uint32_t stride;
    IDirect3DTexture8* pTexture;   // on stage 0 at the time of the draw (not referenced)
    std::vector<FakeVertex> vertices;
};
std::vector<FakeDraw> D3D8Draws();

// The device made last and still alive, or null.
IDirect3DDevice8* LiveD3D8Device();
const D3DPRESENT_PARAMETERS* LastD3D8PresentParams();
int LiveD3D8TextureCount();
// Bytes of one level as locked (rows pitch bytes apart; the fake's pitch is
// wider than the row).
bool ReadD3D8TextureLevel(IDirect3DTexture8* pTexture, uint32_t level, std::vector<unsigned char>* pBytes,
                          int* pPitch);

}  // namespace host::fake
