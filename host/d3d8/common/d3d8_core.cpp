/*
 * Keeps the system-memory side of a Direct3D 8 device: textures whose levels get their bytes on
 * first use, and a device that records state for a backend to draw with. Setters check their
 * arguments before storing, so a refused call leaves the old state in place. The members start as
 * plain zeros, so a backend has to call RestoreDefaults before the tables mean anything. A texture
 * write runs from LockRect through ReadLevel to the caller's writes, then UnlockRect and the
 * OnUnlock hook. Both classes start with one reference and delete themselves at zero.
 */
#include "host/d3d8/common/d3d8_core.h"

#include <algorithm>
#include <cstring>

namespace host::d3d8_core {

// Lays out the levels without allocating their bytes. Each side halves per level but stops at 1: 8
// x 2 with four levels gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1. The pitch takes four bytes per pixel
// whatever the format, so with a padding of 16 the first level has a pitch of 48.
TextureCore::TextureCore(uint32_t width, uint32_t height, uint32_t levels, D3DFORMAT format, D3DPOOL pool,
                         int pitchPadding, unsigned char fill)
    : m_Format(format), m_Pool(pool), m_Fill(fill) {
    for (uint32_t i = 0; i < levels; ++i) {
        const uint32_t w = std::max(1u, width >> i), h = std::max(1u, height >> i);
        m_Levels.push_back(Level{w, h, int(w * 4) + pitchPadding, {}, false});
    }
}

// The level number is not checked here; callers must pass one below GetLevelCount. The reference
// stays good only until the level's system copy is dropped.
const std::vector<unsigned char>& TextureCore::ReadLevel(uint32_t level) {
    Level& data = m_Levels[level];
    if (data.bytes.empty()) {
        // The fill comes before the restore, so a backend that has no copy, or writes only part of
        // one, still leaves defined bytes. That is why the result of RestoreLevel can be ignored.
        data.bytes.assign(size_t(data.pitch) * data.height, m_Fill);
        RestoreLevel(level, data);
    }
    return data.bytes;
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity. The
// next ReadLevel sees empty bytes and asks RestoreLevel for them, so a backend must hold its own
// copy first or the contents fall back to the fill. Dropping a locked level would leave the
// caller's pBits dangling.
void TextureCore::DropSystemCopy(uint32_t level) { std::vector<unsigned char>().swap(m_Levels[level].bytes); }

// The count is a plain integer, so AddRef and Release must not race between threads. After the
// last Release the object is gone, hence the local copy of the count.
uint32_t TextureCore::Release() {
    const uint32_t count = --m_RefCount;
    if (count == 0) delete this;
    return count;
}

HRESULT TextureCore::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* pDesc) {
    if (level >= m_Levels.size() || !pDesc) return D3DERR_INVALIDCALL;
    *pDesc = D3DSURFACE_DESC{m_Format, m_Pool, m_Levels[level].width, m_Levels[level].height};
    return D3D_OK;
}

// Locks whole levels only: a rectangle is refused, as is a second lock of the same level. Other
// levels may be locked at the same time.
HRESULT TextureCore::LockRect(uint32_t level, D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t /*flags*/) {
    if (level >= m_Levels.size() || !pLocked || pRect || m_Levels[level].locked) return D3DERR_INVALIDCALL;
    // Has to come before data() is taken, since a level without a system copy has no bytes to
    // point at.
    ReadLevel(level);
    m_Levels[level].locked = true;
    pLocked->Pitch = m_Levels[level].pitch;
    pLocked->pBits = m_Levels[level].bytes.data();
    return D3D_OK;
}

HRESULT TextureCore::UnlockRect(uint32_t level) {
    if (level >= m_Levels.size() || !m_Levels[level].locked) return D3DERR_INVALIDCALL;
    // Cleared before the hook runs, so OnUnlock sees an unlocked level and may drop its system
    // copy.
    m_Levels[level].locked = false;
    OnUnlock(level);
    return D3D_OK;
}

// Counts halvings of the longer side: 256 x 64 takes eight steps down to 1 and so has 9 levels,
// while 5 x 3 goes 5, 2, 1 and has 3.
uint32_t FullChainLength(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1) ++levels;
    return levels;
}

// Gives up the device's own references; a texture that someone else still holds lives on.
DeviceCore::~DeviceCore() {
    for (IDirect3DTexture8*& pTexture : m_Textures) {
        if (pTexture) pTexture->Release();
        pTexture = nullptr;
    }
}

uint32_t DeviceCore::Release() {
    const uint32_t count = --m_RefCount;
    if (count == 0) delete this;
    return count;
}

// Also releases bound textures and leaves any open scene, so it serves for a reset as well as for
// the first setup. The texture slots must hold null or a counted pointer on entry.
void DeviceCore::RestoreDefaults(const D3DPRESENT_PARAMETERS& params) {
    m_Present = params;
    std::fill(std::begin(m_RenderStates), std::end(m_RenderStates), 0u);
    // Depth testing starts on only when the device was asked to create a depth buffer itself.
    m_RenderStates[D3DRS_ZENABLE] = params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    m_RenderStates[D3DRS_ZWRITEENABLE] = 1;
    m_RenderStates[D3DRS_ALPHATESTENABLE] = 0;
    m_RenderStates[D3DRS_LASTPIXEL] = 1;
    m_RenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_RenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_RenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_RenderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_RenderStates[D3DRS_ALPHAREF] = 0;
    m_RenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_RenderStates[D3DRS_ALPHABLENDENABLE] = 0;
    m_RenderStates[D3DRS_EDGEANTIALIAS] = 0;
    m_RenderStates[D3DRS_CLIPPING] = 1;
    m_RenderStates[D3DRS_LIGHTING] = 1;
    for (uint32_t stage = 0; stage < D3D_MAX_STAGES; ++stage) {
        uint32_t* pStates = m_StageStates[stage];
        std::fill(pStates, pStates + D3DTSS_COUNT, 0u);
        // A disabled stage ends the texture cascade, so by default only stage 0 contributes. There
        // D3DTA_CURRENT means the diffuse colour, which makes the default colour texture times
        // diffuse, with alpha from the texture alone.
        pStates[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        pStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        pStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        pStates[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        pStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        pStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        pStates[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        pStates[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        pStates[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        pStates[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        pStates[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        pStates[D3DTSS_MAXANISOTROPY] = 1;
    }
    for (D3DMATRIX* pMatrix : {&m_World, &m_View, &m_Projection}) D3DXMatrixIdentity(pMatrix);
    m_Viewport = D3DVIEWPORT8{0, 0, params.BackBufferWidth, params.BackBufferHeight, 0.0f, 1.0f};
    for (IDirect3DTexture8*& pTexture : m_Textures) {
        if (pTexture) pTexture->Release();
        pTexture = nullptr;
    }
    m_FVF = 0;
    m_bInScene = false;
}

// An unknown state falls through to the world matrix, so GetTransform filters the state before
// calling this.
const D3DMATRIX& DeviceCore::Transform(D3DTRANSFORMSTATETYPE state) const {
    switch (state) {
        case D3DTS_VIEW: return m_View;
        case D3DTS_PROJECTION: return m_Projection;
        default: return m_World;
    }
}

HRESULT DeviceCore::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix) {
    if (!pMatrix) return D3DERR_INVALIDCALL;
    switch (state) {
        case D3DTS_WORLD: m_World = *pMatrix; return D3D_OK;
        case D3DTS_VIEW: m_View = *pMatrix; return D3D_OK;
        case D3DTS_PROJECTION: m_Projection = *pMatrix; return D3D_OK;
        default: return D3DERR_INVALIDCALL;
    }
}

HRESULT DeviceCore::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* pMatrix) {
    if (!pMatrix || (state != D3DTS_WORLD && state != D3DTS_VIEW && state != D3DTS_PROJECTION))
        return D3DERR_INVALIDCALL;
    *pMatrix = Transform(state);
    return D3D_OK;
}

// The depth range is not limited to 0..1 here: the back end asks for its
// near and far planes, and the depth buffer is clamped where it is used.
HRESULT DeviceCore::SetViewport(const D3DVIEWPORT8* pViewport) {
    // The depth test is written as a negated comparison so that a NaN in MinZ or MaxZ is refused
    // too. The rectangle must be non-empty and lie within the back buffer.
    if (!pViewport || pViewport->Width == 0 || pViewport->Height == 0 ||
        pViewport->X + pViewport->Width > m_Present.BackBufferWidth ||
        pViewport->Y + pViewport->Height > m_Present.BackBufferHeight || !(pViewport->MinZ <= pViewport->MaxZ))
        return D3DERR_INVALIDCALL;
    m_Viewport = *pViewport;
    return D3D_OK;
}

HRESULT DeviceCore::GetViewport(D3DVIEWPORT8* pViewport) {
    if (!pViewport) return D3DERR_INVALIDCALL;
    *pViewport = m_Viewport;
    return D3D_OK;
}

HRESULT DeviceCore::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
    // States index the table directly, and slot 0 is not a valid state. The value itself is stored
    // unchecked.
    if (state == 0 || state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
    m_RenderStates[state] = value;
    return D3D_OK;
}

HRESULT DeviceCore::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* pValue) {
    if (state == 0 || state >= D3DRS_COUNT || !pValue) return D3DERR_INVALIDCALL;
    *pValue = m_RenderStates[state];
    return D3D_OK;
}

HRESULT DeviceCore::SetTexture(uint32_t stage, IDirect3DTexture8* pTexture) {
    if (stage >= D3D_MAX_STAGES) return D3DERR_INVALIDCALL;
    // The new texture is referenced before the old one is released: when both are the same object
    // with a single reference, the other order would delete it. Null unbinds the stage.
    if (pTexture) pTexture->AddRef();
    if (m_Textures[stage]) m_Textures[stage]->Release();
    m_Textures[stage] = pTexture;
    return D3D_OK;
}

HRESULT DeviceCore::GetTexture(uint32_t stage, IDirect3DTexture8** ppTexture) {
    if (stage >= D3D_MAX_STAGES || !ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = m_Textures[stage];
    // The caller receives its own reference and must release it. An empty stage yields null with
    // D3D_OK.
    if (*ppTexture) (*ppTexture)->AddRef();
    return D3D_OK;
}

HRESULT DeviceCore::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* pValue) {
    if (stage >= D3D_MAX_STAGES || type == 0 || type >= D3DTSS_COUNT || !pValue) return D3DERR_INVALIDCALL;
    *pValue = m_StageStates[stage][type];
    return D3D_OK;
}

HRESULT DeviceCore::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
    if (stage >= D3D_MAX_STAGES || type == 0 || type >= D3DTSS_COUNT) return D3DERR_INVALIDCALL;
    m_StageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT DeviceCore::SetVertexShader(uint32_t fvf) {
    // A stride of 0 marks a format this device cannot draw, so StrideOf doubles as the validity
    // check.
    if (StrideOf(fvf) == 0) return D3DERR_INVALIDCALL;
    m_FVF = fvf;
    return D3D_OK;
}

// Overwrites the block's texture pointers without releasing them, so a block that was used before
// must go through LetGo first. The scene flag and present parameters are not captured.
void DeviceCore::CaptureState(StateBlock* pBlock) const {
    std::copy(std::begin(m_RenderStates), std::end(m_RenderStates), pBlock->renderStates);
    for (int stage = 0; stage < D3D_MAX_STAGES; ++stage)
        std::copy(std::begin(m_StageStates[stage]), std::end(m_StageStates[stage]), pBlock->stageStates[stage]);
    pBlock->world = m_World;
    pBlock->view = m_View;
    pBlock->projection = m_Projection;
    pBlock->viewport = m_Viewport;
    for (int stage = 0; stage < D3D_MAX_STAGES; ++stage) {
        pBlock->textures[stage] = m_Textures[stage];
        if (m_Textures[stage]) m_Textures[stage]->AddRef();
    }
    pBlock->fvf = m_FVF;
}

void DeviceCore::ApplyState(const StateBlock& block) {
    std::copy(std::begin(block.renderStates), std::end(block.renderStates), m_RenderStates);
    for (int stage = 0; stage < D3D_MAX_STAGES; ++stage) {
        std::copy(std::begin(block.stageStates[stage]), std::end(block.stageStates[stage]), m_StageStates[stage]);
        // The qualified call skips any override in a backend. SetTexture takes a reference for the
        // device, so the block keeps its own and can be applied again until LetGo.
        DeviceCore::SetTexture(uint32_t(stage), block.textures[stage]);
    }
    m_World = block.world;
    m_View = block.view;
    m_Projection = block.projection;
    m_Viewport = block.viewport;
    m_FVF = block.fvf;
}

// Nulling the pointers makes a second call on the same block harmless.
void DeviceCore::LetGo(StateBlock* pBlock) {
    for (IDirect3DTexture8*& pTexture : pBlock->textures) {
        if (pTexture) pTexture->Release();
        pTexture = nullptr;
    }
}

HRESULT DeviceCore::BeginScene() {
    if (m_bInScene) return D3DERR_INVALIDCALL;
    m_bInScene = true;
    return D3D_OK;
}

HRESULT DeviceCore::EndScene() {
    if (!m_bInScene) return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return D3D_OK;
}

HRESULT DeviceCore::Present(const RECT*, const RECT*, WindowHandle, const void*) {
    // A frame can be shown only after EndScene. The rectangles, window and dirty region are
    // ignored.
    if (m_bInScene) return D3DERR_INVALIDCALL;
    const HRESULT result = ShowFrame();
    // The result is still returned unchanged, so the caller learns of the loss after the wait.
    if (result == D3DERR_DEVICELOST) PaceFrame();
    return result;
}

uint32_t DeviceCore::VertexCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount) {
    // Without this, strips and fans would report one or two vertices for an empty draw. Two
    // triangles read 6 vertices as a list but 4 as a strip or fan.
    if (primitiveCount == 0) return 0;
    switch (type) {
        case D3DPT_POINTLIST: return primitiveCount;
        case D3DPT_LINELIST: return primitiveCount * 2;
        case D3DPT_LINESTRIP: return primitiveCount + 1;
        case D3DPT_TRIANGLELIST: return primitiveCount * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return primitiveCount + 2;
        default: return 0;
    }
}

// The formats this device draws: a position with a diffuse colour and at
// most one set of texture coordinates.
uint32_t DeviceCore::StrideOf(uint32_t fvf) {
    // Three position floats take 12 bytes and the packed colour 4, giving 16; one pair of texture
    // coordinates adds 8, giving 24.
    if (fvf == (D3DFVF_XYZ | D3DFVF_DIFFUSE)) return 16;
    if (fvf == (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1)) return 24;
    return 0;
}

const char* RenderStateName(D3DRENDERSTATETYPE state) {
    // Entries must follow the numeric order of the enum. A state added there without a name here
    // would leave a null pointer at the end of the table.
    static const char* const s_Names[D3DRS_COUNT] = {
        "",          "ZENABLE",  "ZWRITEENABLE", "ALPHATESTENABLE",  "LASTPIXEL",     "SRCBLEND", "DESTBLEND",
        "CULLMODE",  "ZFUNC",    "ALPHAREF",     "ALPHAFUNC",        "ALPHABLENDENABLE", "EDGEANTIALIAS",
        "CLIPPING",  "LIGHTING"};
    return state < D3DRS_COUNT ? s_Names[state] : "";
}

const char* StageStateName(D3DTEXTURESTAGESTATETYPE type) {
    static const char* const s_Names[D3DTSS_COUNT] = {
        "",         "COLOROP",  "COLORARG1", "COLORARG2", "ALPHAOP",   "ALPHAARG1",  "ALPHAARG2",
        "ADDRESSU", "ADDRESSV", "MAGFILTER", "MINFILTER", "MIPFILTER", "MAXANISOTROPY"};
    return type < D3DTSS_COUNT ? s_Names[type] : "";
}

const char* TransformName(D3DTRANSFORMSTATETYPE state) {
    switch (state) {
        case D3DTS_WORLD: return "WORLD";
        case D3DTS_VIEW: return "VIEW";
        case D3DTS_PROJECTION: return "PROJECTION";
        default: return "";
    }
}

}  // namespace host::d3d8_core
