/*
 * Draws the engine's 2D and 3D primitives through a Direct3D 8 device. Init builds the device in
 * steps and undoes them all if one fails; after that, BeginFrame and EndFrame bracket the draws of
 * a frame. Render states, stage states and transforms are recorded on their way to the device, so
 * that ResetDevice can replay them after a device loss or a resize. The draw methods build
 * vertices in the current colour and hand them over through Draw or DrawTexturedFan, while
 * DrawSprites sends its own batch. Sizes come from the startup settings, which must be current
 * before a resize is handled.
 */
#include "engine/render/zk_d3d8_render_system.h"

#include <new>
#include <string>
#include <vector>

#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "engine/core/zk_math.h"
#include "engine/core/zk_saturate.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "engine/platform/zk_window.h"

using namespace host;

namespace {

// Pi divided by 180.
const float DEG_TO_RAD = 0.017453292f;
// These formats describe the vertex structures to Direct3D: position, then packed colour, then for
// the textured one a single u, v pair. Changing the field order of Vertex or TexturedVertex
// without changing these makes the device misread every vertex.
const uint32_t PLAIN_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
const uint32_t TEXTURED_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const ZKTextureRect WHOLE_TEXTURE = {0.0f, 0.0f, 1.0f, 1.0f};

const char* YesNo(bool flag) { return flag ? "Yes" : "No"; }

void InfoRow(const char* pName, const std::string& value) {
    ZKILog* pLog = GetLog();
    pLog->BeginRow();
    pLog->CellInfo("%s", pName);
    // The value goes through "%s" because driver and adapter names are outside text: a percent
    // sign in one must not be taken for a format.
    pLog->CellInfo("%s", value.c_str());
    pLog->EndRow();
}

// The caller chooses what an unknown compare means: SetDepthFunc falls back to never passing,
// SetAlphaFunc to always passing.
uint32_t CompareOf(int compare, uint32_t otherwise) {
    switch (compare) {
        case ZK_CMP_NEVER: return D3DCMP_NEVER;
        case ZK_CMP_LESS: return D3DCMP_LESS;
        case ZK_CMP_EQUAL: return D3DCMP_EQUAL;
        case ZK_CMP_LEQUAL: return D3DCMP_LESSEQUAL;
        case ZK_CMP_GREATER: return D3DCMP_GREATER;
        case ZK_CMP_NOTEQUAL: return D3DCMP_NOTEQUAL;
        case ZK_CMP_GEQUAL: return D3DCMP_GREATEREQUAL;
        case ZK_CMP_ALWAYS: return D3DCMP_ALWAYS;
        default: return otherwise;
    }
}

uint32_t BlendOf(int blend) {
    switch (blend) {
        case ZK_BLEND_ZERO: return D3DBLEND_ZERO;
        case ZK_BLEND_SRC_COLOR: return D3DBLEND_SRCCOLOR;
        case ZK_BLEND_ONE_MINUS_SRC_COLOR: return D3DBLEND_INVSRCCOLOR;
        case ZK_BLEND_DST_COLOR: return D3DBLEND_DESTCOLOR;
        case ZK_BLEND_ONE_MINUS_DST_COLOR: return D3DBLEND_INVDESTCOLOR;
        case ZK_BLEND_SRC_ALPHA: return D3DBLEND_SRCALPHA;
        case ZK_BLEND_ONE_MINUS_SRC_ALPHA: return D3DBLEND_INVSRCALPHA;
        case ZK_BLEND_DST_ALPHA: return D3DBLEND_DESTALPHA;
        case ZK_BLEND_ONE_MINUS_DST_ALPHA: return D3DBLEND_INVDESTALPHA;
        case ZK_BLEND_SRC_ALPHA_SATURATE: return D3DBLEND_SRCALPHASAT;
        // Any value without a case above ends up here.
        default: return D3DBLEND_ONE;
    }
}

}  // namespace

// The system whose Init last succeeded. Release clears it only if it points to the object being
// released, so destroying another system does not disturb the active one.
ZKD3D8RenderSystem* ZKD3D8RenderSystem::s_pActive = nullptr;

D3DCOLOR ZKD3D8RenderSystem::ToD3DColor(ZKColor color) {
    // Packs to 0xAARRGGBB: a 255, r 255, g 128, b 0 gives 0xFFFF8000. The casts come before the
    // shifts because a promoted int of 255 shifted by 24 would not fit in a signed int.
    return (uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
}

// Each name is the constant's own identifier.
#define ZK_NAME_OF(code) \
    case code: return #code

const char* ZKD3D8RenderSystem::ResultName(HRESULT result) {
    switch (result) {
        ZK_NAME_OF(D3D_OK);
        ZK_NAME_OF(E_OUTOFMEMORY);
        ZK_NAME_OF(D3DERR_OUTOFVIDEOMEMORY);
        ZK_NAME_OF(D3DERR_NOTAVAILABLE);
        ZK_NAME_OF(D3DERR_INVALIDCALL);
        ZK_NAME_OF(D3DXERR_INVALIDDATA);
        // An unlisted code gives an empty string, not null, so the result can go straight to a
        // "%s".
        default: return "";
    }
}

const char* ZKD3D8RenderSystem::FormatName(D3DFORMAT format) {
    switch (format) {
        ZK_NAME_OF(D3DFMT_R8G8B8);
        ZK_NAME_OF(D3DFMT_A8R8G8B8);
        ZK_NAME_OF(D3DFMT_X8R8G8B8);
        ZK_NAME_OF(D3DFMT_R5G6B5);
        ZK_NAME_OF(D3DFMT_X1R5G5B5);
        ZK_NAME_OF(D3DFMT_A1R5G5B5);
        ZK_NAME_OF(D3DFMT_A4R4G4B4);
        ZK_NAME_OF(D3DFMT_R3G3B2);
        ZK_NAME_OF(D3DFMT_A8);
        ZK_NAME_OF(D3DFMT_A8R3G3B2);
        ZK_NAME_OF(D3DFMT_X4R4G4B4);
        ZK_NAME_OF(D3DFMT_D16_LOCKABLE);
        ZK_NAME_OF(D3DFMT_D32);
        ZK_NAME_OF(D3DFMT_D15S1);
        ZK_NAME_OF(D3DFMT_D24S8);
        ZK_NAME_OF(D3DFMT_D24X8);
        ZK_NAME_OF(D3DFMT_D24X4S4);
        ZK_NAME_OF(D3DFMT_D16);
        default: return "";
    }
}

#undef ZK_NAME_OF

ZKD3D8RenderSystem::~ZKD3D8RenderSystem() { ZKD3D8RenderSystem::Release(); }

// Brings the object back to its state before Init and may be called repeatedly, since each pointer
// is tested and then nulled. Init uses it both to start afresh and to clean up after a failed
// step.
void ZKD3D8RenderSystem::Release() {
    m_ClearColor = 0xFF000000u;
    m_Color = 0xFFFFFFFFu;
    ResetRenderState();
    m_Device.clear();
    m_Vendor.clear();
    m_Version.clear();
    // The records belong to the device being dropped. Left in place, they would be replayed on the
    // next device by ResetDevice and would mislead DrawsOpaque.
    m_States.clear();
    m_StageStates.clear();
    m_Transforms.clear();
    m_bPointSampled = false;
    // Interfaces are released in the reverse order of their creation: matrix stack, device, then
    // the Direct3D object.
    if (m_pMatrixStack) m_pMatrixStack->Release();
    m_pMatrixStack = nullptr;
    if (m_pDevice) m_pDevice->Release();
    m_pDevice = nullptr;
    if (m_pD3D) m_pD3D->Release();
    m_pD3D = nullptr;
    if (s_pActive == this) s_pActive = nullptr;
    StopListeningForResize();
}

bool ZKD3D8RenderSystem::Init() {
    // Allows a second Init on the same object. It also drops any state recorded before this point,
    // so states set ahead of Init do not reach the device.
    Release();
    m_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (!m_pD3D) {
        GetLog()->Error("Direct3DCreate8 Failed");
        return false;
    }
    if (m_pD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &m_Caps) != D3D_OK) {
        GetLog()->Error("GetDeviceCaps Failed");
        Release();
        return false;
    }
    D3DADAPTER_IDENTIFIER8 identifier{};
    if (m_pD3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_NO_WHQL_LEVEL, &identifier) == D3D_OK) {
        // The driver fills fixed-size arrays. Forcing a terminator into the last byte keeps the
        // string building below inside them. If the query fails, the three texts stay empty and
        // Init goes on.
        identifier.Driver[sizeof(identifier.Driver) - 1] = 0;
        identifier.Description[sizeof(identifier.Description) - 1] = 0;
        m_Device = std::string("Driver: ") + identifier.Driver;
        m_Vendor = identifier.Description;
        char version[96];
        // The version is four 16-bit words in one 64-bit number, highest first. For example
        // 0x0006000E000A1A2B reads as Product 6, Version 14.10, Build 6699.
        const uint64_t number = identifier.DriverVersion;
        std::snprintf(version, sizeof(version), "Product: %d Version: %d.%d Build: %d", int(number >> 48),
                      int((number >> 32) & 0xFFFF), int((number >> 16) & 0xFFFF), int(number & 0xFFFF));
        m_Version = version;
    }
    // CreateDevice reads the parameters that MakePresentParams fills, so the order matters.
    // Release frees whatever the failed step left behind.
    if (!MakePresentParams() || !CreateDevice()) {
        Release();
        return false;
    }
    s_pActive = this;
    // The start-up defaults go through SetState, not straight to the device, so that they are
    // recorded and survive a reset.
    SetState(D3DRS_LASTPIXEL, 1);
    // The particles, trophy rays and help demos give some quads counter-clockwise.
    SetState(D3DRS_CULLMODE, D3DCULL_NONE);
    WriteInfoTable();
    ListenForResize();
    return true;
}

// Fills the parameters for device creation and for every later reset. An unknown desktop mode is
// fatal only for a window, whose back buffer takes the desktop's format; full screen names its own
// format.
bool ZKD3D8RenderSystem::MakePresentParams() {
    const ZKStartupParams* pParams = GetStartupParams();
    m_DesktopMode = D3DDISPLAYMODE{};
    const bool desktopKnown = m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_DesktopMode) == D3D_OK &&
                              m_DesktopMode.Format != D3DFMT_UNKNOWN;
    if (!desktopKnown) {
        GetLog()->Error("Can't determine desktop video mode");
        if (!pParams->m_FullScreen) return false;
    }
    ZKIWindow* pWindow = GetWindow();
    m_PresentParams = D3DPRESENT_PARAMETERS{};
    m_PresentParams.BackBufferWidth = uint32_t(pParams->m_Width);
    m_PresentParams.BackBufferHeight = uint32_t(pParams->m_Height);
    // A single back buffer suits both modes: the copy swap effect used in a window allows no more
    // than one.
    m_PresentParams.BackBufferCount = 1;
    m_PresentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    m_PresentParams.hDeviceWindow = pWindow ? pWindow->GetHWND() : nullptr;
    m_PresentParams.EnableAutoDepthStencil = 0;
    m_PresentParams.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
    if (!pParams->m_FullScreen) {
        PresentInWindow();
    } else {
        m_PresentParams.BackBufferFormat = D3DFMT_X8R8G8B8;
        m_PresentParams.SwapEffect = D3DSWAPEFFECT_FLIP;
        m_PresentParams.Windowed = 0;
        // Full-screen frames are presented at once, without waiting for the vertical retrace.
        m_PresentParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    return true;
}

// Used for a windowed start and for the fall-back from full screen, so it sets each field in which
// the two modes differ. Direct3D 8 accepts only the default presentation interval in a window.
void ZKD3D8RenderSystem::PresentInWindow() {
    m_PresentParams.BackBufferFormat = m_DesktopMode.Format;
    m_PresentParams.SwapEffect = D3DSWAPEFFECT_COPY;
    m_PresentParams.Windowed = 1;
    m_PresentParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

bool ZKD3D8RenderSystem::MakeDevice() {
    if (m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_PresentParams.hDeviceWindow,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING, &m_PresentParams, &m_pDevice) == D3D_OK)
        return true;
    // The rest of the class takes a non-null m_pDevice as proof of a working device, so a failed
    // creation must leave null.
    m_pDevice = nullptr;
    return false;
}

// A full-screen size the desktop cannot show runs in the borderless window of
// that size instead, as the OpenGL back end does.
bool ZKD3D8RenderSystem::MakeDeviceOrFallBack() {
    if (MakeDevice()) return true;
    // A failed windowed attempt has nothing to fall back to, and without the desktop's format no
    // windowed back buffer can be described.
    if (m_PresentParams.Windowed || m_DesktopMode.Format == D3DFMT_UNKNOWN) return false;
    GetLog()->Warning("ZKD3D8RenderSystem::Init() Full-screen mode %ux%u is not available; running in a window of "
                      "that size.",
                      m_PresentParams.BackBufferWidth, m_PresentParams.BackBufferHeight);
    PresentInWindow();
    return MakeDevice();
}

// Makes the device, its viewport and the matrix stack. A failure part-way simply returns false:
// Init then calls Release, which frees the parts already made.
bool ZKD3D8RenderSystem::CreateDevice() {
    const ZKStartupParams* pParams = GetStartupParams();
    if (!MakeDeviceOrFallBack()) {
        GetLog()->Error("Can't create Direct3D Device");
        return false;
    }
    const D3DVIEWPORT8 viewport{0, 0, uint32_t(pParams->m_Width), uint32_t(pParams->m_Height), pParams->m_Near,
                                pParams->m_Far};
    const HRESULT viewportResult = m_pDevice->SetViewport(&viewport);
    if (viewportResult != D3D_OK) {
        GetLog()->Error("SetViewport Failed. Error code: %s", ResultName(viewportResult));
        return false;
    }
    D3DDISPLAYMODE mode{};
    // The mode is read back only for the log. Windowed is tested rather than the startup setting,
    // because the fall-back may have turned a full-screen request into a window.
    if (!m_PresentParams.Windowed && m_pDevice->GetDisplayMode(&mode) == D3D_OK)
        GetLog()->Info("SetDisplayMode(%dx%dx%s %dHz) - Ok", int(mode.Width), int(mode.Height), FormatName(mode.Format),
                       int(mode.RefreshRate));
    const HRESULT stackResult = D3DXCreateMatrixStack(0, &m_pMatrixStack);
    if (stackResult != D3D_OK) {
        // Release tests this pointer, so it must not keep a leftover value after a failed
        // creation.
        m_pMatrixStack = nullptr;
        GetLog()->Error("D3DXCreateMatrixStack Failed. Error code: %s", ResultName(stackResult));
        return false;
    }
    return true;
}

// Reads the capabilities and adapter texts, so it has to run after Init has filled them.
void ZKD3D8RenderSystem::WriteInfoTable() {
    ZKILog* pLog = GetLog();
    pLog->BeginTable("GPU info");
    pLog->BeginRow();
    pLog->CellMessage("Name");
    pLog->CellMessage("Value");
    pLog->EndRow();
    InfoRow("Render API", "Direct3D 8");
    InfoRow("Device", m_Device);
    InfoRow("Vendor", m_Vendor);
    InfoRow("Version", m_Version);
    InfoRow("Max texture width", std::to_string(GetValue(ZK_MAX_TEXTURE_WIDTH)));
    InfoRow("Max texture height", std::to_string(GetValue(ZK_MAX_TEXTURE_HEIGHT)));
    InfoRow("Max texture units", std::to_string(GetValue(ZK_MAX_TEXTURE_UNITS)));
    InfoRow("Anisotropy",
            IsSupported(ZK_ANISOTROPY) ? std::to_string(GetValue(ZK_ANISOTROPY)) : std::string("Unavailable"));
    InfoRow("Auto mipmap generation", YesNo(IsSupported(ZK_AUTO_MIPMAP)));
    InfoRow("Cube maps", YesNo(IsSupported(ZK_CUBE_MAPS)));
    InfoRow("Texture DOT3", YesNo(IsSupported(ZK_TEXTURE_DOT3)));
    InfoRow("Texture compression", YesNo(IsSupported(ZK_TEXTURE_COMPRESSION)));
    InfoRow("VBO", YesNo(IsSupported(ZK_VBO)));
    InfoRow("Stencil buffer depth", std::to_string(GetValue(ZK_STENCIL_BITS)));
    pLog->EndTable();
}

// The value is recorded even when there is no device. Code that calls the device directly bypasses
// the record, so ResetDevice would not restore what it set and DrawsOpaque would not see it.
void ZKD3D8RenderSystem::SetState(D3DRENDERSTATETYPE state, uint32_t value) {
    m_States[state] = value;
    if (m_pDevice) m_pDevice->SetRenderState(state, value);
}

void ZKD3D8RenderSystem::SetStageState(D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
    m_StageStates[type] = value;
    // While point sampling is forced for a one-to-one draw, a new filter is recorded but held
    // back. SampleTexelsOneToOne(false) later sends the recorded value.
    const bool bFilter = type == D3DTSS_MINFILTER || type == D3DTSS_MAGFILTER;
    if (m_pDevice && !(bFilter && m_bPointSampled)) m_pDevice->SetTextureStageState(0, type, value);
}

// A state that was never set has no entry. Callers pass the device's own default as the fall-back,
// so the answer matches what the device is using.
uint32_t ZKD3D8RenderSystem::Recorded(const std::map<uint32_t, uint32_t>& states, uint32_t type,
                                      uint32_t otherwise) const {
    const auto found = states.find(type);
    return found == states.end() ? otherwise : found->second;
}

void ZKD3D8RenderSystem::SampleTexelsOneToOne(bool bOneToOne) {
    // Filters are changed only when the mode switches, so a run of draws of the same kind costs no
    // extra device calls.
    if (bOneToOne == m_bPointSampled || !m_pDevice) return;
    m_bPointSampled = bOneToOne;
    // Direct3D 8 samples with the point filter until told otherwise.
    for (const D3DTEXTURESTAGESTATETYPE type : {D3DTSS_MINFILTER, D3DTSS_MAGFILTER}) {
        // Goes to the device directly: recording the forced point filter would overwrite the
        // filter that has to come back afterwards.
        m_pDevice->SetTextureStageState(0, type,
                                        bOneToOne ? uint32_t(D3DTEXF_POINT) : Recorded(m_StageStates, type, D3DTEXF_POINT));
    }
}

// Opaque texels in an opaque colour, blended source over destination: the
// draw covers what is under it, and without blending gives the same pixels
// without reading the ones beneath.
bool ZKD3D8RenderSystem::DrawsOpaque() const {
    ZKRenderTexture* pTexture = GetCurrentTexture();
    // With source alpha 1, the blend is source x 1 + destination x 0, which is the source itself.
    // The stage tests make sure that alpha really is texture alpha times colour alpha. A colour
    // alpha of 0x80, a different blend pair or an unset state makes this false, and the draw stays
    // blended.
    return pTexture && pTexture->IsOpaque() && (m_Color >> 24) == 0xFF &&
           Recorded(m_States, D3DRS_ALPHABLENDENABLE, 0) == 1 &&
           Recorded(m_States, D3DRS_SRCBLEND, D3DBLEND_ONE) == D3DBLEND_SRCALPHA &&
           Recorded(m_States, D3DRS_DESTBLEND, D3DBLEND_ZERO) == D3DBLEND_INVSRCALPHA &&
           Recorded(m_StageStates, D3DTSS_COLOROP, D3DTOP_DISABLE) == D3DTOP_MODULATE &&
           Recorded(m_StageStates, D3DTSS_ALPHAOP, D3DTOP_DISABLE) == D3DTOP_MODULATE &&
           Recorded(m_StageStates, D3DTSS_ALPHAARG1, 0) == D3DTA_TEXTURE &&
           Recorded(m_StageStates, D3DTSS_ALPHAARG2, 0) == D3DTA_DIFFUSE;
}

// The matrix is copied into the record, so callers may reuse their local one for the next
// transform.
void ZKD3D8RenderSystem::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix) {
    m_Transforms[state] = matrix;
    if (m_pDevice) m_pDevice->SetTransform(state, &matrix);
}

// A reset puts every device state back to its default: what the back end had
// set (the start-up defaults, 2D mode's transforms, the viewport) is given
// back, so a frame after a reset draws as the one before it. The stage's
// texture went with the reset.
int ZKD3D8RenderSystem::ResetDevice() {
    // A failed reset returns before anything is replayed. The records are untouched, so a later
    // attempt can still restore everything.
    const HRESULT result = m_pDevice->Reset(&m_PresentParams);
    if (result != D3D_OK) return result;
    // Must match what the loops below leave on the device: they send the recorded filters, not the
    // forced point filter. A flag left true would make the next one-to-one draw skip its switch.
    m_bPointSampled = false;
    for (const auto& state : m_States) m_pDevice->SetRenderState(D3DRENDERSTATETYPE(state.first), state.second);
    for (const auto& state : m_StageStates)
        m_pDevice->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(state.first), state.second);
    for (const auto& transform : m_Transforms)
        m_pDevice->SetTransform(D3DTRANSFORMSTATETYPE(transform.first), &transform.second);
    const ZKStartupParams* pParams = GetStartupParams();
    const D3DVIEWPORT8 viewport{0, 0, uint32_t(pParams->m_Width), uint32_t(pParams->m_Height), pParams->m_Near,
                                pParams->m_Far};
    m_pDevice->SetViewport(&viewport);
    // Clears the note of the bound texture as well, so that the bookkeeping agrees with the empty
    // stage.
    NoteBound(nullptr);
    return D3D_OK;
}

// Returns 0 when the scene is open and a Direct3D code otherwise. On a non-zero result no scene
// was begun.
int ZKD3D8RenderSystem::BeginFrame() {
    if (!m_pDevice) return D3DERR_INVALIDCALL;
    const HRESULT level = m_pDevice->TestCooperativeLevel();
    // A lost device can't be reset yet, so the frame is given up and the next call asks again.
    // D3DERR_DEVICENOTRESET is the later stage, when a reset can succeed.
    if (level == D3DERR_DEVICELOST) return level;
    if (level == D3DERR_DEVICENOTRESET) {
        const int result = ResetDevice();
        if (result != D3D_OK) return result;
    }
    const HRESULT scene = m_pDevice->BeginScene();
    if (scene != D3D_OK) return scene;
    // Each frame starts with ordinary alpha blending, whatever the last one left set. These are
    // also the values DrawsOpaque looks for.
    SetState(D3DRS_ALPHABLENDENABLE, 1);
    SetState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    return 0;
}

void ZKD3D8RenderSystem::EndFrame() {
    if (!m_pDevice) return;
    m_pDevice->EndScene();
    // Four nulls present the whole back buffer to the device's own window. The result is not
    // examined here: a device lost at this point shows up in the cooperative-level test of the
    // next BeginFrame.
    m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

bool ZKD3D8RenderSystem::IsSupported(int capability) {
    switch (capability) {
        case ZK_ANISOTROPY: return (m_Caps.RasterCaps & D3DPRASTERCAPS_ANISOTROPY) != 0;
        case ZK_CUBE_MAPS: return (m_Caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP) != 0;
        case ZK_TEXTURE_DOT3: return (m_Caps.TextureOpCaps & D3DTEXOPCAPS_DOTPRODUCT3) != 0;
        // An id without a case counts as supported, so a capability that depends on the hardware
        // needs its own case above.
        default: return true;
    }
}

int ZKD3D8RenderSystem::GetValue(int id) {
    switch (id) {
        case ZK_MAX_TEXTURE_WIDTH: return int(m_Caps.MaxTextureWidth);
        case ZK_MAX_TEXTURE_HEIGHT: return int(m_Caps.MaxTextureHeight);
        case ZK_MAX_TEXTURE_UNITS: return int(m_Caps.MaxSimultaneousTextures);
        case ZK_ANISOTROPY: return int(m_Caps.MaxAnisotropy);
        // This is the depth asked for in the startup settings; the other values come from the
        // device capabilities.
        case ZK_STENCIL_BITS: return GetStartupParams()->m_StencilBits;
        default: return 0;
    }
}

void ZKD3D8RenderSystem::ClearColorBuffer() {
    // The flag limits the clear to colour, so the depth and stencil arguments have no effect. The
    // two methods below use the same call with another flag.
    if (m_pDevice) m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, m_ClearColor, 1.0f, 0);
}

void ZKD3D8RenderSystem::ClearDepthBuffer() {
    if (m_pDevice) m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, m_ClearColor, 1.0f, 0);
}

void ZKD3D8RenderSystem::ClearStencilBuffer() {
    if (m_pDevice) m_pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, m_ClearColor, 1.0f, 0);
}

// Only stores the colour; it takes effect at the next ClearColorBuffer.
void ZKD3D8RenderSystem::SetClearColor(ZKColor color) { m_ClearColor = ToD3DColor(color); }

// Without a device there is no 3D state to give back.
bool ZKD3D8RenderSystem::EnterScreenProjection() {
    if (!m_pDevice) return false;
    // The values are read from the device rather than from the records, because a state that was
    // never set has no record. There is one set of saved members, so a second entry before leaving
    // would overwrite the 3D state with the 2D one.
    m_pDevice->GetTransform(D3DTS_PROJECTION, &m_SavedProjection);
    m_pDevice->GetTransform(D3DTS_WORLD, &m_SavedWorld);
    m_pDevice->GetTransform(D3DTS_VIEW, &m_SavedView);
    m_pDevice->GetRenderState(D3DRS_ZENABLE, &m_SavedZEnable);
    m_pDevice->GetRenderState(D3DRS_ZWRITEENABLE, &m_SavedZWrite);
    m_pDevice->GetRenderState(D3DRS_LIGHTING, &m_SavedLighting);
    const ZKStartupParams* pParams = GetStartupParams();
    D3DMATRIX matrix;
    // Puts the origin at the bottom left with y pointing up, one unit to a pixel. At 800 x 600 the
    // point (400, 300) lands in the centre of the screen.
    D3DXMatrixOrthoOffCenterLH(&matrix, 0.0f, float(pParams->m_Width), 0.0f, float(pParams->m_Height), 0.0f, 1.0f);
    // Reverses the depth axis: z 0 stays at depth 0, and z -1 goes to depth 1. With the value D3DX
    // computes, negative z would be clipped.
    matrix.m[2][2] = -1.0f;
    SetTransform(D3DTS_PROJECTION, matrix);
    SetTransform(D3DTS_WORLD, *D3DXMatrixIdentity(&matrix));
    // Direct3D 8 puts pixel centres on whole coordinates, so everything moves half a pixel left
    // and up. A rectangle from x 10 to 20 then spans 9.5 to 19.5 and covers exactly the columns 10
    // to 19.
    SetTransform(D3DTS_VIEW, *D3DXMatrixTranslation(&matrix, -0.5f, 0.5f, 0.0f));
    SetState(D3DRS_ZENABLE, 0);
    SetState(D3DRS_ZWRITEENABLE, 0);
    SetState(D3DRS_LIGHTING, 0);
    return true;
}

// Needs an earlier EnterScreenProjection, which fills the saved members. Going through
// SetTransform and SetState brings the records back too, so a later reset restores the 3D values
// and not the 2D ones.
void ZKD3D8RenderSystem::LeaveScreenProjection() {
    if (!m_pDevice) return;
    SetTransform(D3DTS_PROJECTION, m_SavedProjection);
    SetTransform(D3DTS_WORLD, m_SavedWorld);
    SetTransform(D3DTS_VIEW, m_SavedView);
    SetState(D3DRS_ZENABLE, m_SavedZEnable);
    SetState(D3DRS_ZWRITEENABLE, m_SavedZWrite);
    SetState(D3DRS_LIGHTING, m_SavedLighting);
}

// A windowed back buffer follows the client area, so a frame covers the
// window pixel for pixel and nothing is stretched at every present.
void ZKD3D8RenderSystem::FitBackBufferToWindow() {
    const ZKStartupParams* pParams = GetStartupParams();
    // Full screen keeps the size of its mode, and an empty client area can't size a back buffer.
    if (!m_PresentParams.Windowed || pParams->m_Width < 1 || pParams->m_Height < 1) return;
    const D3DPRESENT_PARAMETERS previous = m_PresentParams;
    m_PresentParams.BackBufferWidth = uint32_t(pParams->m_Width);
    m_PresentParams.BackBufferHeight = uint32_t(pParams->m_Height);
    // An unchanged size needs no reset, which would be slow and would unbind the current texture.
    if (m_PresentParams.BackBufferWidth == previous.BackBufferWidth &&
        m_PresentParams.BackBufferHeight == previous.BackBufferHeight)
        return;
    // If the reset fails, the old size goes back into the parameters. They then still describe the
    // last buffer that worked, and the next resize does not mistake the new size for one already
    // applied.
    if (ResetDevice() != D3D_OK) m_PresentParams = previous;
}

void ZKD3D8RenderSystem::OnWndResize() {
    if (!m_pDevice) return;
    FitBackBufferToWindow();
    const ZKStartupParams* pParams = GetStartupParams();
    // The viewport is set here as well as in ResetDevice, because FitBackBufferToWindow returns
    // without a reset in full screen or at an unchanged size.
    const D3DVIEWPORT8 viewport{0, 0, uint32_t(pParams->m_Width), uint32_t(pParams->m_Height), pParams->m_Near,
                                pParams->m_Far};
    const HRESULT result = m_pDevice->SetViewport(&viewport);
    if (result != D3D_OK)
        GetLog()->Error("ZKD3D8RenderSystem::OnWndResize() SetViewport Failed. Error code: %s", ResultName(result));
    // An empty client area has no aspect.
    if (pParams->m_Height < 1) return;
    SetPerspective(pParams->m_FOV, float(pParams->m_Width) / float(pParams->m_Height), pParams->m_Near, pParams->m_Far);
}

// The frustum of the OpenGL back end: half-height near x tan(fov) with the
// angle whole, which is a vertical field of view of twice fov.
void ZKD3D8RenderSystem::SetPerspective(float fov, float aspect, float zNear, float zFar) {
    D3DMATRIX matrix;
    // For fov 45 the angle passed is 90 degrees, about 1.571 radians. Half of it has a tangent of
    // 1, so the half-height at the near plane equals zNear.
    D3DXMatrixPerspectiveFovLH(&matrix, 2.0f * fov * DEG_TO_RAD, aspect, zNear, zFar);
    SetTransform(D3DTS_PROJECTION, matrix);
}

void ZKD3D8RenderSystem::PushMatrix() {
    // The stack exists only after a successful CreateDevice; without it the call does nothing.
    if (m_pMatrixStack) m_pMatrixStack->Push();
}

void ZKD3D8RenderSystem::PopMatrix() {
    if (m_pMatrixStack) m_pMatrixStack->Pop();
}

void ZKD3D8RenderSystem::Translate(float x, float y, float z) {
    if (!m_pDevice) return;
    D3DMATRIX view, translation;
    m_pDevice->GetTransform(D3DTS_VIEW, &view);
    // Direct3D multiplies row vectors, so the translation on the right acts after the current
    // view: the move is along the camera's axes, not the world's. D3DX allows the output to be one
    // of the inputs.
    D3DXMatrixMultiply(&view, &view, D3DXMatrixTranslation(&translation, x, y, z));
    SetTransform(D3DTS_VIEW, view);
}

void ZKD3D8RenderSystem::EnableDepthTest() { SetState(D3DRS_ZENABLE, 1); }
void ZKD3D8RenderSystem::DisableDepthTest() { SetState(D3DRS_ZENABLE, 0); }
void ZKD3D8RenderSystem::EnableDepthWrite() { SetState(D3DRS_ZWRITEENABLE, 1); }
void ZKD3D8RenderSystem::DisableDepthWrite() { SetState(D3DRS_ZWRITEENABLE, 0); }
// With an unknown compare, nothing passes while the depth test is on.
void ZKD3D8RenderSystem::SetDepthFunc(int compare) { SetState(D3DRS_ZFUNC, CompareOf(compare, D3DCMP_NEVER)); }

// The result is texel times vertex colour, for colour and alpha separately, so SetColor can tint a
// texture and fade it. DrawsOpaque checks for this set-up; a change here must be matched there.
void ZKD3D8RenderSystem::EnableTexturing() {
    SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void ZKD3D8RenderSystem::DisableTexturing() {
    // The texture is unbound as well as the stage disabled, so after EnableTexturing a texture has
    // to be set again before a textured draw. The note is cleared to match.
    if (m_pDevice) m_pDevice->SetTexture(0, nullptr);
    SetStageState(D3DTSS_COLOROP, D3DTOP_DISABLE);
    NoteBound(nullptr);
}

void ZKD3D8RenderSystem::EnableLighting() { SetState(D3DRS_LIGHTING, 1); }
void ZKD3D8RenderSystem::DisableLighting() { SetState(D3DRS_LIGHTING, 0); }
void ZKD3D8RenderSystem::EnableAlphaTest() { SetState(D3DRS_ALPHATESTENABLE, 1); }
void ZKD3D8RenderSystem::DisableAlphaTest() { SetState(D3DRS_ALPHATESTENABLE, 0); }

void ZKD3D8RenderSystem::SetAlphaFunc(int compare, float /*reference*/) {
    SetState(D3DRS_ALPHAFUNC, CompareOf(compare, D3DCMP_ALWAYS));
}

void ZKD3D8RenderSystem::EnableBlending() { SetState(D3DRS_ALPHABLENDENABLE, 1); }
void ZKD3D8RenderSystem::DisableBlending() { SetState(D3DRS_ALPHABLENDENABLE, 0); }

void ZKD3D8RenderSystem::SetBlendFunc(int source, int destination) {
    SetState(D3DRS_SRCBLEND, BlendOf(source));
    SetState(D3DRS_DESTBLEND, BlendOf(destination));
}

void ZKD3D8RenderSystem::EnableLineSmooth() { SetState(D3DRS_EDGEANTIALIAS, 1); }
void ZKD3D8RenderSystem::DisableLineSmooth() { SetState(D3DRS_EDGEANTIALIAS, 0); }

ZKRenderTexture* ZKD3D8RenderSystem::CreateTexture(ZKImage* pImage, const ZKTextureParams* pParams) {
    // The nothrow form yields null when memory runs out, so CreateOrDiscard can be handed a null
    // object here and in CreateFont.
    return ZKRenderTexture::CreateOrDiscard(new (std::nothrow) ZKD3D8RenderTexture, pImage, pParams, "ZKD3D8RenderSystem",
                                            "ZKD3D8RenderTexture");
}

ZKGUIFont* ZKD3D8RenderSystem::CreateFont(const std::string& name, ZKImage* pImage) {
    return ZKGUIFont16x16::CreateOrDiscard(new (std::nothrow) ZKD3D8GUIFont16x16, name, pImage, "ZKD3D8RenderSystem",
                                           "ZKD3D8GUIFont16x16");
}

// No device call is made: vertices built from now on carry the colour, and those already drawn
// keep theirs.
void ZKD3D8RenderSystem::SetColor(ZKColor color) { m_Color = ToD3DColor(color); }

// The count is in primitives, not vertices, and the array must be long enough: 2N vertices for N
// separate lines, N + 1 for a strip, N + 2 for a fan.
void ZKD3D8RenderSystem::Draw(D3DPRIMITIVETYPE type, uint32_t primitives, const Vertex* pVertices) {
    if (!m_pDevice) return;
    SampleTexelsOneToOne(false);
    // In Direct3D 8 a vertex format code passed here selects the fixed pipeline with that layout.
    m_pDevice->SetVertexShader(PLAIN_FVF);
    m_pDevice->DrawPrimitiveUP(type, primitives, pVertices, sizeof(Vertex));
}

// A fan of two triangles over four corners.
void ZKD3D8RenderSystem::DrawTexturedFan(const TexturedVertex* pVertices, bool bTexelsOneToOne) {
    if (!m_pDevice) return;
    SampleTexelsOneToOne(bTexelsOneToOne);
    const bool bUnblended = DrawsOpaque();
    // Goes round SetState on purpose, so the record still says that blending is on. The 1 put back
    // after the draw is the recorded value, since DrawsOpaque is true only when the record holds
    // 1.
    if (bUnblended) m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    m_pDevice->SetVertexShader(TEXTURED_FVF);
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, pVertices, sizeof(TexturedVertex));
    if (bUnblended) m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
}

void ZKD3D8RenderSystem::DrawPoint(float x, float y, float z) {
    const Vertex vertex{x, y, z, m_Color};
    Draw(D3DPT_POINTLIST, 1, &vertex);
}

void ZKD3D8RenderSystem::DrawLine(float x1, float y1, float x2, float y2, float z) {
    const Vertex vertices[2] = {{x1, y1, z, m_Color}, {x2, y2, z, m_Color}};
    Draw(D3DPT_LINELIST, 1, vertices);
}

void ZKD3D8RenderSystem::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled, float z) {
    // The fifth vertex repeats the first. A filled quad uses the first four as two triangles; an
    // outline needs all five for its four closed sides.
    const Vertex vertices[5] = {{float(x1), float(y1), z, m_Color}, {float(x2), float(y2), z, m_Color},
                                {float(x3), float(y3), z, m_Color}, {float(x4), float(y4), z, m_Color},
                                {float(x1), float(y1), z, m_Color}};
    if (filled) Draw(D3DPT_TRIANGLEFAN, 2, vertices);
    else Draw(D3DPT_LINESTRIP, 4, vertices);
}

// pCorners holds x, y of the four corners, which get (u1, v1), (u2, v1),
// (u2, v2), (u1, v2).
void ZKD3D8RenderSystem::DrawTexturedCorners(ZKRenderTexture* pTexture, const float* pCorners,
                                             const ZKTextureRect& rect, float z) {
    // A null texture means the one already bound, which is how the font draws its characters.
    if (pTexture) SetTexture(pTexture);
    const float uv[4][2] = {{rect.u1, rect.v1}, {rect.u2, rect.v1}, {rect.u2, rect.v2}, {rect.u1, rect.v2}};
    TexturedVertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {pCorners[i * 2], pCorners[i * 2 + 1], z, m_Color, uv[i][0], uv[i][1]};
    // Point sampling is chosen only in 2D mode and only when texels fall on pixels one to one,
    // where filtering could only blur. The test uses GetCurrentTexture, so SetTexture has to come
    // first.
    DrawTexturedFan(vertices, GetProjectionMode() == ZK_PROJECTION_2D &&
                                  ZKMapsTexelsOneToOne(GetCurrentTexture(), pCorners, rect));
}

void ZKD3D8RenderSystem::DrawTexturedQuad(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2, int x3, int y3,
                                          int x4, int y4, const ZKTextureRect* pRect, float z) {
    const float corners[8] = {float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), float(x4), float(y4)};
    // A null rectangle stands for the whole texture.
    DrawTexturedCorners(pTexture, corners, pRect ? *pRect : WHOLE_TEXTURE, z);
}

void ZKD3D8RenderSystem::DrawGradientRect(int x1, int y1, int x2, int y2, ZKColor c1, ZKColor c2, int horizontal,
                                          float z) {
    // Corner (x1, y1) has the first colour and (x2, y2) the second in both directions; only the
    // other two corners swap. Horizontal gives the whole x1 side the first colour, vertical the
    // whole y1 side.
    const D3DCOLOR first = ToD3DColor(c1), second = ToD3DColor(c2);
    const Vertex vertices[4] = {{float(x1), float(y1), z, first},
                                {float(x1), float(y2), z, horizontal ? first : second},
                                {float(x2), float(y2), z, second},
                                {float(x2), float(y1), z, horizontal ? second : first}};
    Draw(D3DPT_TRIANGLEFAN, 2, vertices);
}

void ZKD3D8RenderSystem::DrawRect(float x1, float y1, float x2, float y2, int filled, float z) {
    if (filled) {
        const Vertex vertices[4] = {{x1, y1, z, m_Color}, {x1, y2, z, m_Color}, {x2, y2, z, m_Color}, {x2, y1, z, m_Color}};
        Draw(D3DPT_TRIANGLEFAN, 2, vertices);
        return;
    }
    // The first corner appears twice at the start, so the first of the five segments has no length
    // and the other four draw the sides.
    const Vertex vertices[6] = {{x1, y1, z, m_Color}, {x1, y1, z, m_Color}, {x1, y2, z, m_Color},
                                {x2, y2, z, m_Color}, {x2, y1, z, m_Color}, {x1, y1, z, m_Color}};
    Draw(D3DPT_LINESTRIP, 5, vertices);
}

void ZKD3D8RenderSystem::DrawTexturedRect(ZKRenderTexture* pTexture, int x1, int y1, int x2, int y2,
                                          const ZKTextureRect* pRect, float z) {
    DrawTexturedBox(pTexture, float(x1), float(y1), float(x2), float(y2), pRect ? *pRect : WHOLE_TEXTURE, z);
}

void ZKD3D8RenderSystem::DrawTexturedRect(ZKRenderTexture* pTexture, float x1, float y1, float x2, float y2, float z) {
    DrawTexturedBox(pTexture, x1, y1, x2, y2, WHOLE_TEXTURE, z);
}

// The fan runs (x1, y1), (x1, y2), (x2, y2), (x2, y1).
void ZKD3D8RenderSystem::DrawTexturedBox(ZKRenderTexture* pTexture, float x1, float y1, float x2, float y2,
                                         const ZKTextureRect& r, float z) {
    if (pTexture) SetTexture(pTexture);
    const TexturedVertex vertices[4] = {{x1, y1, z, m_Color, r.u1, r.v1},
                                        {x1, y2, z, m_Color, r.u1, r.v2},
                                        {x2, y2, z, m_Color, r.u2, r.v2},
                                        {x2, y1, z, m_Color, r.u2, r.v1}};
    // The one-to-one test gets the corners in the order DrawTexturedCorners uses, (x1, y1), (x2,
    // y1), (x2, y2), (x1, y2), which is not the order of the fan above. Passing the fan's order
    // would pair corners with the wrong texture coordinates.
    const float corners[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    DrawTexturedFan(vertices, GetProjectionMode() == ZK_PROJECTION_2D &&
                                  ZKMapsTexelsOneToOne(GetCurrentTexture(), corners, r));
}

// The 19 points on whole pixels, the first of them twice: a filled circle is
// a fan from the centre, an outline a strip.
void ZKD3D8RenderSystem::DrawCircle(float cx, float cy, float radius, int filled, float z) {
    // One centre plus 20 outline points. The outline pointer starts at index 1, so the same array
    // serves the fan with its centre and the strip without it.
    Vertex vertices[21];
    vertices[0] = {cx, cy, 0.0f, m_Color};
    Vertex* pPoints = vertices + 1;
    for (int i = 0; i < 19; ++i) {
        // Steps of 20 degrees from 0 to 360, so the last point closes the circle. Sine goes with x
        // and cosine with y: a circle at (100, 100) with radius 10 starts at (100, 110).
        const float angle = float(i * 20) * DEG_TO_RAD;
        pPoints[i + 1] = {float(ZKTruncToInt(cx + radius * g_pMath->Sin(angle))),
                          float(ZKTruncToInt(cy + radius * g_pMath->Cos(angle))), z, m_Color};
    }
    pPoints[0] = pPoints[1];
    // Both use a count of 19: the fan reads 21 vertices, the strip 20. The doubled first point
    // makes the first triangle or segment empty, leaving 18 that show.
    if (filled) Draw(D3DPT_TRIANGLEFAN, 19, vertices);
    else Draw(D3DPT_LINESTRIP, 19, pPoints);
}

void ZKD3D8RenderSystem::DrawPolygon(const ZKPoint* pPoints, int count, int filled, float z) {
    // A filled polygon of one point would ask for a fan of zero triangles. An outline of one point
    // is let through and becomes a segment of no length.
    if (!pPoints || count < 1 || (filled && count < 2)) return;
    std::vector<Vertex> vertices;
    vertices.reserve(size_t(count) + 1);
    // The first point is pushed twice when filled. Four points give the five vertices P0, P0, P1,
    // P2, P3 and three triangles, the first of them empty. Since the fan spreads from P0, the fill
    // is exact for convex shapes.
    if (filled) vertices.push_back({float(pPoints[0].x), float(pPoints[0].y), z, m_Color});
    for (int i = 0; i < count; ++i) vertices.push_back({float(pPoints[i].x), float(pPoints[i].y), z, m_Color});
    if (filled) {
        Draw(D3DPT_TRIANGLEFAN, uint32_t(count - 1), vertices.data());
        return;
    }
    // Repeating the first point closes the outline: four points become five vertices and four
    // segments. The space reserved above covers this extra vertex.
    vertices.push_back(vertices.front());
    Draw(D3DPT_LINESTRIP, uint32_t(count), vertices.data());
}

void ZKD3D8RenderSystem::DrawRoundRect(int x, int y, int width, int height, int filled, float z) {
    // Turns position and size into two opposite corners: x 10 with width 100 gives x2 110.
    DrawRect(x, y, ZKSaturatedAdd(x, width), ZKSaturatedAdd(y, height), filled, z);
}

// One triangle list. Each sprite's quad is the fan the textured quad draws;
// its point is the one pixel it lights, as two triangles over that pixel at
// the texture coordinate the point samples (the fan's last), so the batch
// keeps the order and the pixels of the draws.
void ZKD3D8RenderSystem::DrawSprites(const ZKSprite* pSprites, int count, float z) {
    // The bound texture is used as it is, so the caller has to set it before the call.
    if (!pSprites || count < 1 || !m_pDevice) return;
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // The vertex indices of a four-corner fan written out as two separate triangles, since a list
    // shares no vertices between its triangles.
    const int fan[6] = {0, 1, 2, 0, 2, 3};
    // Clearing keeps the vector's capacity, so later batches of similar size need no new
    // allocation.
    m_SpriteVertices.clear();
    for (int i = 0; i < count; ++i) {
        const ZKSprite& sprite = pSprites[i];
        const D3DCOLOR color = ToD3DColor(sprite.color);
        for (const int k : fan) {
            m_SpriteVertices.push_back({float(sprite.corners[k].x), float(sprite.corners[k].y), z, color, uv[k][0], uv[k][1]});
        }
        const float x = float(sprite.centre.x), y = float(sprite.centre.y);
        // In 2D mode the half-pixel shift makes this unit square cover exactly one pixel. All its
        // vertices share one texture coordinate, so the whole pixel takes a single sample.
        const float pixel[4][2] = {{x, y}, {x + 1.0f, y}, {x + 1.0f, y + 1.0f}, {x, y + 1.0f}};
        for (const int k : fan) m_SpriteVertices.push_back({pixel[k][0], pixel[k][1], z, color, uv[3][0], uv[3][1]});
    }
    // Leaves the current colour as drawing the sprites one by one would: a later draw without its
    // own SetColor takes the last sprite's colour.
    m_Color = ToD3DColor(pSprites[count - 1].color);
    SampleTexelsOneToOne(false);
    m_pDevice->SetVertexShader(TEXTURED_FVF);
    // Each sprite adds 12 vertices, six for the quad and six for the point, hence four triangles:
    // 100 sprites make 1200 vertices and 400 triangles.
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(m_SpriteVertices.size() / 3), m_SpriteVertices.data(),
                               sizeof(TexturedVertex));
}
