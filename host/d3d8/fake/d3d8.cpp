/*
 * Stands in for the graphics system in unit tests: calls are written to a log as text, draws are
 * kept as decoded vertices, and nothing is rendered. The objects share one process-wide FakeState,
 * which the functions in the fake namespace set up and read back. A typical method logs itself,
 * checks its arguments, uses up an injected failure if one is waiting, and only then hands over to
 * the common core classes or fills in its answer. Tests call ResetD3D8 between cases, since the
 * state outlives every device.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "host/d3d8/common/d3d8_core.h"
#include "host/d3d8/fake/fake_d3d8.h"

namespace host {
namespace {

using d3d8_core::DeviceCore;
using d3d8_core::TextureCore;

// Handed to TextureCore to make the pitch wider than the row, so that code which takes Width * 4
// for the pitch puts its rows in the wrong place and a test can see it.
const int FAKE_PITCH_PADDING = 16;
const unsigned char FAKE_UNWRITTEN = 0xCD;

// Holds the settings and records that ResetD3D8 restores, and beside them pDevice and
// liveTextures, which follow objects still alive and are therefore left alone by a reset.
struct FakeState {
    D3DCAPS8 caps;
    D3DADAPTER_IDENTIFIER8 identifier;
    D3DDISPLAYMODE desktop;
    HRESULT cooperative = D3D_OK;
    // Keyed by call name, so at most one failure waits per name; injecting a second one replaces
    // the first.
    std::map<std::string, HRESULT> failures;
    std::vector<std::string> calls;
    std::vector<fake::FakeDraw> draws;
    // Not a counted reference: the device's destructor clears it.
    IDirect3DDevice8* pDevice = nullptr;
    // Meaningful only while bHaveParams is true.
    D3DPRESENT_PARAMETERS lastParams{};
    bool bHaveParams = false;
    int liveTextures = 0;
};

void FillDefaults(FakeState* pState);

FakeState& State() {
    static FakeState s_State;
    // The second static runs FillDefaults once, on first use. FillDefaults gets the state as a
    // pointer because calling State() from there would re-enter this initialisation.
    static const bool s_bFilled = (FillDefaults(&s_State), true);
    (void)s_bFilled;
    return s_State;
}

void Note(const std::string& entry) { State().calls.push_back(entry); }

// The attribute lets the compiler check the arguments against the format, counting the format as
// parameter 1.
std::string Format(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* pFormat, ...) {
    char buffer[256];
    va_list args;
    va_start(args, pFormat);
    // Longer text is cut to 255 characters and stays terminated.
    std::vsnprintf(buffer, sizeof(buffer), pFormat, args);
    va_end(args);
    return buffer;
}

// D3D_OK unless a failure was injected for the call, which it uses up.
HRESULT Injected(const char* pCall) {
    auto& failures = State().failures;
    auto it = failures.find(pCall);
    if (it == failures.end()) return D3D_OK;
    // Copied before the erase, which destroys the entry. An injected D3D_OK is used up as well but
    // changes nothing, since callers act only on nonzero results.
    const HRESULT result = it->second;
    failures.erase(it);
    return result;
}

class FakeTexture : public TextureCore {
public:
    FakeTexture(uint32_t width, uint32_t height, uint32_t levels, D3DFORMAT format, D3DPOOL pool)
        : TextureCore(width, height, levels, format, pool, FAKE_PITCH_PADDING, FAKE_UNWRITTEN) {
        ++State().liveTextures;
    }
    HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t flags) override {
        // Logged before the failure is looked up, so a lock that fails still shows in the record.
        Note(Format("LockRect(%u)", level));
        if (const HRESULT failure = Injected("LockRect")) return failure;
        return TextureCore::LockRect(level, pLocked, pRect, flags);
    }
    HRESULT UnlockRect(uint32_t level) override {
        Note(Format("UnlockRect(%u)", level));
        return TextureCore::UnlockRect(level);
    }

private:
    // Pairs with the increment in the constructor, so a count above zero at the end of a test
    // points to a texture reference not released.
    ~FakeTexture() override { --State().liveTextures; }
};

class FakeDevice : public DeviceCore {
public:
    explicit FakeDevice(const D3DPRESENT_PARAMETERS& params) { RestoreDefaults(params); }

    HRESULT TestCooperativeLevel() override {
        Note("TestCooperativeLevel");
        return State().cooperative;
    }
    // A windowed device reports the desktop's mode; a full-screen one reports its own back buffer,
    // with 60 Hz where no rate was asked for.
    HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) override {
        Note("GetDisplayMode");
        if (!pMode) return D3DERR_INVALIDCALL;
        const D3DPRESENT_PARAMETERS& params = PresentParams();
        *pMode = params.Windowed ? State().desktop
                                 : D3DDISPLAYMODE{params.BackBufferWidth, params.BackBufferHeight,
                                                  params.FullScreen_RefreshRateInHz ? params.FullScreen_RefreshRateInHz : 60,
                                                  params.BackBufferFormat};
        return D3D_OK;
    }
    HRESULT Reset(D3DPRESENT_PARAMETERS* pParams) override {
        Note("Reset");
        if (!pParams) return D3DERR_INVALIDCALL;
        // A null argument returns before this and leaves the injected failure waiting. An injected
        // failure leaves the states and the cooperative level as they were, so a test can have the
        // engine try Reset again.
        if (const HRESULT failure = Injected("Reset")) return failure;
        RestoreDefaults(*pParams);
        State().cooperative = D3D_OK;
        return D3D_OK;
    }
    HRESULT ShowFrame() override {
        Note("Present");
        if (const HRESULT failure = Injected("Present")) return failure;
        // Whatever the level was set to, D3DERR_DEVICENOTRESET included, a present on a device
        // that is not D3D_OK answers D3DERR_DEVICELOST and swaps nothing.
        if (State().cooperative != D3D_OK) return D3DERR_DEVICELOST;
        SwapBuffers(PresentParams().hDeviceWindow);
        return D3D_OK;
    }
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** ppTexture) override {
        Note(Format("CreateTexture(%u, %u, %u, %u, %u, %u)", width, height, levels, usage, unsigned(format),
                    unsigned(pool)));
        if (!ppTexture || width == 0 || height == 0) return D3DERR_INVALIDCALL;
        if (const HRESULT failure = Injected("CreateTexture")) return failure;
        // The log above keeps the 0 that was asked for, while the texture gets the whole chain:
        // 256 x 64 makes 9 levels.
        const uint32_t count = levels ? levels : d3d8_core::FullChainLength(width, height);
        *ppTexture = new FakeTexture(width, height, count, format, pool);
        return D3D_OK;
    }
    HRESULT BeginScene() override {
        Note("BeginScene");
        if (const HRESULT failure = Injected("BeginScene")) return failure;
        return DeviceCore::BeginScene();
    }
    HRESULT EndScene() override {
        Note("EndScene");
        return DeviceCore::EndScene();
    }
    HRESULT Clear(uint32_t count, const RECT* pRects, uint32_t flags, D3DCOLOR color, float, uint32_t) override {
        Note(Format("Clear(%u, 0x%08x)", flags, color));
        if (count != 0 || pRects) return D3DERR_INVALIDCALL;
        // Same rule as the OpenGL device, so a test catches a depth or stencil clear on a device
        // made without such a buffer. The depth and stencil values themselves are not recorded.
        if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !PresentParams().EnableAutoDepthStencil)
            return D3DERR_INVALIDCALL;
        return D3D_OK;
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix) override {
        Note(Format("SetTransform(%s)", d3d8_core::TransformName(state)));
        return DeviceCore::SetTransform(state, pMatrix);
    }
    HRESULT SetViewport(const D3DVIEWPORT8* pViewport) override {
        // The text reads the viewport's fields, so a null pointer goes unlogged, though it still
        // uses up an injected failure.
        if (pViewport)
            Note(Format("SetViewport(%u, %u, %u, %u, %g, %g)", pViewport->X, pViewport->Y, pViewport->Width,
                        pViewport->Height, double(pViewport->MinZ), double(pViewport->MaxZ)));
        if (const HRESULT failure = Injected("SetViewport")) return failure;
        return DeviceCore::SetViewport(pViewport);
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override {
        // Logged before the core sees the call, under the state's name rather than its number, as
        // in "SetRenderState(CULLMODE, 1)".
        Note(Format("SetRenderState(%s, %u)", d3d8_core::RenderStateName(state), value));
        return DeviceCore::SetRenderState(state, value);
    }
    HRESULT SetTexture(uint32_t stage, IDirect3DTexture8* pTexture) override {
        Note(Format("SetTexture(%u, %s)", stage, pTexture ? "texture" : "null"));
        return DeviceCore::SetTexture(stage, pTexture);
    }
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override {
        Note(Format("SetTextureStageState(%u, %s, %u)", stage, d3d8_core::StageStateName(type), value));
        return DeviceCore::SetTextureStageState(stage, type, value);
    }
    HRESULT SetVertexShader(uint32_t fvf) override {
        Note(Format("SetVertexShader(%u)", fvf));
        return DeviceCore::SetVertexShader(fvf);
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* pVertices,
                            uint32_t stride) override {
        Note(Format("DrawPrimitiveUP(%u, %u, %u)", unsigned(type), primitiveCount, stride));
        const uint32_t count = VertexCount(type, primitiveCount);
        // A call refused here is in the call log but adds no draw, so the two records can differ
        // in length.
        if (!pVertices || count == 0 || stride != StrideOf(VertexFormat())) return D3DERR_INVALIDCALL;
        // Takes the format and the stage 0 texture as they are now, since later calls may change
        // them. The texture pointer adds no reference and may be compared, but not used once the
        // texture is released.
        fake::FakeDraw draw{type, primitiveCount, VertexFormat(), stride, StageTexture(0), {}};
        const unsigned char* pBytes = static_cast<const unsigned char*>(pVertices);
        for (uint32_t i = 0; i < count; ++i, pBytes += stride) {
            fake::FakeVertex vertex{};
            // The 16 bytes are x, y, z and the colour, which FakeVertex holds first and in the
            // same order. Copying bytes also avoids any demand on the caller's alignment.
            std::memcpy(&vertex, pBytes, 16);
            // Texture coordinates follow at offset 16 in the 24-byte layout; for 16-byte vertices
            // u and v keep the 0 they were initialised with.
            if (stride == 24) std::memcpy(&vertex.u, pBytes + 16, 8);
            draw.vertices.push_back(vertex);
        }
        State().draws.push_back(draw);
        return D3D_OK;
    }

private:
    ~FakeDevice() override {
        Note("Release(device)");
        // A newer device may have taken the place already, and it must stay registered when the
        // older one goes.
        if (State().pDevice == this) State().pDevice = nullptr;
    }
};

class FakeDirect3D : public IDirect3D8 {
public:
    uint32_t AddRef() override { return ++m_RefCount; }
    uint32_t Release() override {
        // Kept in a local because the member is gone after "delete this".
        const uint32_t count = --m_RefCount;
        if (count == 0) {
            Note("Release(d3d)");
            delete this;
        }
        return count;
    }
    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* pIdentifier) override {
        Note(Format("GetAdapterIdentifier(%u, %u)", adapter, flags));
        if (adapter != 0 || !pIdentifier) return D3DERR_INVALIDCALL;
        *pIdentifier = State().identifier;
        return D3D_OK;
    }
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* pMode) override {
        Note(Format("GetAdapterDisplayMode(%u)", adapter));
        if (adapter != 0 || !pMode) return D3DERR_INVALIDCALL;
        if (const HRESULT failure = Injected("GetAdapterDisplayMode")) return failure;
        *pMode = State().desktop;
        return D3D_OK;
    }
    HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* pCaps) override {
        Note(Format("GetDeviceCaps(%u, %u)", adapter, unsigned(type)));
        if (adapter != 0 || !pCaps) return D3DERR_INVALIDCALL;
        if (const HRESULT failure = Injected("GetDeviceCaps")) return failure;
        *pCaps = State().caps;
        return D3D_OK;
    }
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, WindowHandle, uint32_t flags,
                         D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice8** ppDevice) override {
        Note(Format("CreateDevice(%u, %u, %u)", adapter, unsigned(type), flags));
        if (adapter != 0 || !pParams || !ppDevice) return D3DERR_INVALIDCALL;
        if (const HRESULT failure = Injected("CreateDevice")) return failure;
        // Recorded only once the arguments and the injected failure are past, so
        // LastD3D8PresentParams describes the last device really made. Reset does not update it.
        State().lastParams = *pParams;
        State().bHaveParams = true;
        FakeDevice* pDevice = new FakeDevice(*pParams);
        State().pDevice = pDevice;
        *ppDevice = pDevice;
        return D3D_OK;
    }

private:
    ~FakeDirect3D() override = default;
    uint32_t m_RefCount = 1;
};

}  // namespace

IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) {
    Note(Format("Direct3DCreate8(%u)", sdkVersion));
    // There is no result code to return, so any nonzero injected result becomes null.
    if (Injected("Direct3DCreate8")) return nullptr;
    return sdkVersion == D3D_SDK_VERSION ? new (std::nothrow) FakeDirect3D : nullptr;
}

HRESULT D3DXCreateMatrixStack(uint32_t /*flags*/, ID3DXMatrixStack** ppStack) {
    Note("D3DXCreateMatrixStack");
    if (!ppStack) return D3DERR_INVALIDCALL;
    if (const HRESULT failure = Injected("D3DXCreateMatrixStack")) return failure;
    *ppStack = d3d8_core::NewMatrixStack();
    return *ppStack ? D3D_OK : E_OUTOFMEMORY;
}

namespace fake {

// Devices and textures still held by a test survive this and stay counted.
void ResetD3D8() { FillDefaults(&State()); }

}  // namespace fake

namespace {

void FillDefaults(FakeState* pState) {
    FakeState& state = *pState;
    // Filled by position, so the values must follow the order of the fields in D3DCAPS8: no raster
    // capabilities, textures up to 2048 x 2048, 4 stages and an anisotropy of 1.
    state.caps = D3DCAPS8{D3DDEVTYPE_HAL, 0, D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_MIPMAP, D3DTEXOPCAPS_MODULATE,
                          2048, 2048, 4, 1};
    // Clears the vendor and device numbers and both strings before the names are written.
    state.identifier = D3DADAPTER_IDENTIFIER8{};
    std::snprintf(state.identifier.Driver, sizeof(state.identifier.Driver), "%s", "fake_d3d8.dll");
    std::snprintf(state.identifier.Description, sizeof(state.identifier.Description), "%s", "Fake D3D8 Adapter");
    state.identifier.DriverVersion = (uint64_t(4) << 48) | (uint64_t(6) << 32) | (uint64_t(7) << 16) | 8u;
    state.desktop = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    state.cooperative = D3D_OK;
    state.failures.clear();
    state.calls.clear();
    state.draws.clear();
    // Clearing the flag is enough: LastD3D8PresentParams answers null without it, whatever
    // lastParams still holds.
    state.bHaveParams = false;
}

}  // namespace

namespace fake {

// The name must match the string the call looks up exactly; any other stays in the map unused
// until ResetD3D8.
void FailNextD3D8Call(const std::string& call, HRESULT result) { State().failures[call] = result; }
void SetD3D8Caps(const D3DCAPS8& caps) { State().caps = caps; }
void SetD3D8AdapterIdentifier(const D3DADAPTER_IDENTIFIER8& identifier) { State().identifier = identifier; }
void SetD3D8DesktopMode(const D3DDISPLAYMODE& mode) { State().desktop = mode; }
void SetD3D8CooperativeLevel(HRESULT result) { State().cooperative = result; }

// Returns a copy, so a test can keep it while further calls are logged.
std::vector<std::string> D3D8Calls() { return State().calls; }
// Drops the calls and draws only; adapter settings, the cooperative level and waiting failures
// stay, which suits a test that wants to skip its setup calls.
void ClearD3D8Calls() {
    State().calls.clear();
    State().draws.clear();
}
std::vector<FakeDraw> D3D8Draws() { return State().draws; }

IDirect3DDevice8* LiveD3D8Device() { return State().pDevice; }
// Points into the shared state, so the next successful CreateDevice changes what it shows.
const D3DPRESENT_PARAMETERS* LastD3D8PresentParams() { return State().bHaveParams ? &State().lastParams : nullptr; }
int LiveD3D8TextureCount() { return State().liveTextures; }

bool ReadD3D8TextureLevel(IDirect3DTexture8* pTexture, uint32_t level, std::vector<unsigned char>* pBytes,
                          int* pPitch) {
    if (!pTexture || level >= pTexture->GetLevelCount()) return false;
    // The cast is unchecked, so the texture must be one made by this module's device. On a false
    // return above, neither output has been written.
    TextureCore* pCore = static_cast<TextureCore*>(pTexture);
    *pBytes = pCore->ReadLevel(level);
    *pPitch = pCore->GetLevel(level).pitch;
    return true;
}

}  // namespace fake
}  // namespace host
