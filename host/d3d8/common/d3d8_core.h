#pragma once
// What both backends of the D3D8 device share: reference counting, the state
// tables with Direct3D 8's defaults, and textures of the managed pool, whose
// levels take system memory only once locked; a backend mirrors a level on
// its side when it is unlocked and may then let the system copy go, giving it
// back from its own copy at the next lock. Internal to host/.
#include <string>
#include <vector>
#include "host/d3d8/d3d8.h"

namespace host::d3d8_core {

class TextureCore : public IDirect3DTexture8 {
public:
    struct Level {
        uint32_t width, height;
        int pitch;
        std::vector<unsigned char> bytes;  // empty while the level has no system copy
        bool locked;
    };
    // pitchPadding: bytes added after each row, so callers must honour the
    // pitch; fill: what a level holds before it is written.
    TextureCore(uint32_t width, uint32_t height, uint32_t levels, D3DFORMAT format, D3DPOOL pool, int pitchPadding,
                unsigned char fill);

    uint32_t AddRef() override { return ++m_RefCount; }
    uint32_t Release() override;
    uint32_t GetLevelCount() override { return uint32_t(m_Levels.size()); }
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* pLocked, const RECT* pRect, uint32_t flags) override;
    HRESULT UnlockRect(uint32_t level) override;

    D3DFORMAT GetFormat() const { return m_Format; }
    const Level& GetLevel(uint32_t level) const { return m_Levels[level]; }
    // The level's bytes as a lock would give them.
    const std::vector<unsigned char>& ReadLevel(uint32_t level);

protected:
    ~TextureCore() override = default;
    virtual void OnUnlock(uint32_t /*level*/) {}
    // Fills a new system copy of the level from the backend's own copy; false
    // when the backend holds none (the copy then keeps the fill).
    virtual bool RestoreLevel(uint32_t /*level*/, Level& /*data*/) { return false; }
    void DropSystemCopy(uint32_t level);

private:
    uint32_t m_RefCount = 1;
    D3DFORMAT m_Format;
    D3DPOOL m_Pool;
    unsigned char m_Fill;
    std::vector<Level> m_Levels;
};

// The number of levels of a full chain down to 1 x 1.
uint32_t FullChainLength(uint32_t width, uint32_t height);

// State of a device: render states, texture-stage states per stage,
// transforms, viewport, textures (referenced) and vertex format.
class DeviceCore : public IDirect3DDevice8 {
public:
    uint32_t AddRef() override { return ++m_RefCount; }
    uint32_t Release() override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* pMatrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* pViewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* pValue) override;
    HRESULT SetTexture(uint32_t stage, IDirect3DTexture8* pTexture) override;
    HRESULT GetTexture(uint32_t stage, IDirect3DTexture8** ppTexture) override;
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* pValue) override;
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override;
    HRESULT SetVertexShader(uint32_t fvf) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    // Shows the back buffer through the backend. A frame that cannot be shown
    // (a lost device) is paced as a shown one, or a game loop that keeps
    // presenting spins until the device is back.
    HRESULT Present(const RECT* pSource, const RECT* pDest, WindowHandle window, const void* pDirty) final;

    uint32_t RenderState(D3DRENDERSTATETYPE state) const { return m_RenderStates[state]; }
    uint32_t StageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const { return m_StageStates[stage][type]; }
    const D3DMATRIX& Transform(D3DTRANSFORMSTATETYPE state) const;
    const D3DVIEWPORT8& Viewport() const { return m_Viewport; }
    IDirect3DTexture8* StageTexture(uint32_t stage) const { return m_Textures[stage]; }
    uint32_t VertexFormat() const { return m_FVF; }
    bool InScene() const { return m_bInScene; }
    const D3DPRESENT_PARAMETERS& PresentParams() const { return m_Present; }

    // Every state a draw reads, as a state block keeps it: the block holds a
    // reference to each of its textures until it is let go.
    struct StateBlock {
        uint32_t renderStates[D3DRS_COUNT];
        uint32_t stageStates[D3D_MAX_STAGES][D3DTSS_COUNT];
        D3DMATRIX world, view, projection;
        D3DVIEWPORT8 viewport;
        IDirect3DTexture8* textures[D3D_MAX_STAGES];
        uint32_t fvf;
    };
    void CaptureState(StateBlock* pBlock) const;
    void ApplyState(const StateBlock& block);
    static void LetGo(StateBlock* pBlock);

protected:
    DeviceCore() = default;
    ~DeviceCore() override;
    // Every state back to Direct3D 8's default for a back buffer of the
    // parameters' size; the textures are let go.
    void RestoreDefaults(const D3DPRESENT_PARAMETERS& params);
    // The backend's part of Present, outside a scene: D3D_OK once shown (the
    // buffer swap paces it), D3DERR_DEVICELOST when nothing could be.
    virtual HRESULT ShowFrame() = 0;
    // How many vertices a draw of that many primitives reads; 0 for an unknown type.
    static uint32_t VertexCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount);
    static uint32_t StrideOf(uint32_t fvf);

    D3DPRESENT_PARAMETERS m_Present{};

private:
    uint32_t m_RefCount = 1;
    uint32_t m_RenderStates[D3DRS_COUNT] = {};
    uint32_t m_StageStates[D3D_MAX_STAGES][D3DTSS_COUNT] = {};
    D3DMATRIX m_World{}, m_View{}, m_Projection{};
    D3DVIEWPORT8 m_Viewport{};
    IDirect3DTexture8* m_Textures[D3D_MAX_STAGES] = {};
    uint32_t m_FVF = 0;
    bool m_bInScene = false;
};

// A matrix stack holding one identity matrix, or null without memory.
ID3DXMatrixStack* NewMatrixStack();

// Names for records and messages: "ZENABLE", "COLOROP", ...
const char* RenderStateName(D3DRENDERSTATETYPE state);
const char* StageStateName(D3DTEXTURESTAGESTATETYPE type);
const char* TransformName(D3DTRANSFORMSTATETYPE state);

}  // namespace host::d3d8_core
