// The D3D8-shaped device over OpenGL 1.x in the engine window. Direct3D's
// conventions are turned into OpenGL's at the draw: row-vector matrices load
// as they are (OpenGL reads them transposed), and one fixed clip-space matrix
// moves pixel centres half a pixel right and down and maps depth 0..w onto
// OpenGL's -w..w, so a frame lands on the pixels Direct3D would give it.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "host/d3d8/common/d3d8_core.h"
#include "host/video/common/damage_grid.h"
#include "host/video/sdl/sdl_video.h"

namespace host {
namespace {

using d3d8_core::DeviceCore;
using d3d8_core::TextureCore;

// What OpenGL reports, read once on a context of its own.
struct Adapter {
    bool bProbed = false;
    bool bOk = false;
    D3DCAPS8 caps{};
    std::string renderer, vendor, version;
};

bool HasExtension(const char* pExtensions, const char* pName) {
    return pExtensions && std::strstr(pExtensions, pName) != nullptr;
}

void ReadAdapter(Adapter* pAdapter) {
    auto text = [](GLenum name) {
        const GLubyte* p = glGetString(name);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    };
    pAdapter->renderer = text(GL_RENDERER);
    pAdapter->vendor = text(GL_VENDOR);
    pAdapter->version = text(GL_VERSION);
    const char* pExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLint size = 0, units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    if (HasExtension(pExtensions, "GL_ARB_multitexture")) glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    D3DCAPS8& caps = pAdapter->caps;
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.MaxTextureWidth = caps.MaxTextureHeight = uint32_t(std::max(size, 0));
    caps.MaxSimultaneousTextures = uint32_t(std::min(std::max(units, 1), D3D_MAX_STAGES));
    caps.TextureCaps = D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_MIPMAP;
    caps.TextureOpCaps = D3DTEXOPCAPS_MODULATE;
    caps.MaxAnisotropy = 1;
    if (HasExtension(pExtensions, "GL_EXT_texture_filter_anisotropic")) {
        GLfloat anisotropy = 0.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        caps.RasterCaps |= D3DPRASTERCAPS_ANISOTROPY;
        caps.MaxAnisotropy = uint32_t(anisotropy);
    }
    if (HasExtension(pExtensions, "GL_ARB_texture_cube_map")) caps.TextureCaps |= D3DPTEXTURECAPS_CUBEMAP;
    if (HasExtension(pExtensions, "GL_ARB_texture_env_dot3")) caps.TextureOpCaps |= D3DTEXOPCAPS_DOTPRODUCT3;
    pAdapter->bOk = size > 0;
}

// The capabilities are asked for before any device exists, as Direct3D
// allows: a hidden window with a context of its own answers, and whatever
// context was current before is current again afterwards.
const Adapter& ProbeAdapter() {
    static Adapter s_Adapter;
    if (s_Adapter.bProbed) return s_Adapter;
    s_Adapter.bProbed = true;
    if (!sdl_video::EnsureVideo()) return s_Adapter;
    SDL_Window* pPreviousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* pWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!pWindow) return s_Adapter;
    if (SDL_GLContext context = SDL_GL_CreateContext(pWindow)) {
        ReadAdapter(&s_Adapter);
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(pWindow);
    if (previous) SDL_GL_MakeCurrent(pPreviousWindow, previous);
    return s_Adapter;
}

// The leading numbers of the driver's version text, up to four, as the
// product, version, sub-version and build fields.
uint64_t VersionNumber(const std::string& text) {
    uint64_t fields[4] = {};
    int count = 0;
    for (size_t i = 0; i < text.size() && count < 4;) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        uint64_t value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = std::min<uint64_t>(value * 10 + (text[i++] - '0'), 0xFFFF);
        fields[count++] = value;
    }
    return (fields[0] << 48) | (fields[1] << 32) | (fields[2] << 16) | fields[3];
}

// The desktop's pixel layout as a Direct3D format; palette modes have none.
D3DFORMAT FormatOf(uint32_t sdlFormat) {
    switch (SDL_BYTESPERPIXEL(sdlFormat)) {
        case 4: return D3DFMT_X8R8G8B8;
        case 3: return D3DFMT_R8G8B8;
        case 2: return SDL_BITSPERPIXEL(sdlFormat) == 15 ? D3DFMT_X1R5G5B5 : D3DFMT_R5G6B5;
        default: return D3DFMT_UNKNOWN;
    }
}

bool DesktopMode(D3DDISPLAYMODE* pMode) {
    SDL_DisplayMode mode;
    if (!sdl_video::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    *pMode = D3DDISPLAYMODE{uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate ? mode.refresh_rate : 60),
                            FormatOf(mode.format)};
    return true;
}

GLenum CompareOf(uint32_t func) {
    static const GLenum s_Map[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func < 9 ? s_Map[func] : GL_ALWAYS;
}

GLenum BlendOf(uint32_t blend) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

GLenum PrimitiveOf(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST: return GL_LINES;
        case D3DPT_LINESTRIP: return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
        case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        default: return GL_TRIANGLE_FAN;
    }
}

// The sampling of a texture as a stage last set it on the texture object.
struct Sampling {
    uint32_t min, mag, mip, addressU, addressV;
    bool operator!=(const Sampling& o) const {
        return min != o.min || mag != o.mag || mip != o.mip || addressU != o.addressU || addressV != o.addressV;
    }
};

GLint MinFilterOf(const Sampling& s) {
    const bool linear = s.min >= D3DTEXF_LINEAR;
    if (s.mip == D3DTEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
    if (s.mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint AddressOf(uint32_t address) {
    switch (address) {
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        default: return GL_REPEAT;
    }
}

class RealDevice;

// A managed texture kept by OpenGL: a level is defined in the texture object
// when it is first unlocked, and its system copy then goes; a later lock reads
// it back. Levels never filled take no memory until a draw samples them.
class RealTexture : public TextureCore {
public:
    RealTexture(RealDevice* pDevice, uint32_t width, uint32_t height, uint32_t levels, D3DFORMAT format, D3DPOOL pool);
    GLuint Name() const { return m_Name; }
    // The device is going: its context takes the texture object with it.
    void Orphan() {
        m_pDevice = nullptr;
        m_Name = 0;
    }
    // Defines the levels a draw reads that were never filled, as the zeros a
    // fresh level holds: level 0 without a mip filter, every level with one.
    void DefineSampledLevels(bool bMipmapped);
    // The texels of level 0 whose alpha is not 0: columns x0 to x1 and rows
    // y0 to y1, x1 and y1 excluded; the whole level until it is filled.
    struct Box {
        uint32_t x0, y0, x1, y1;
    };
    const Box& Content() const { return m_Content; }
    // Names the texture and what its levels hold: new for every texture made
    // and every level filled, never given twice.
    uint64_t Version() const { return m_Version; }
    // Every texel of level 0 has alpha 255 (or the format keeps no alpha).
    bool Opaque() const { return m_bOpaque; }
    // The longest run of level 0's rows whose texels all have alpha 255:
    // rows y0 to y1, y1 excluded (the x fields are unused).
    const Box& OpaqueRows() const { return m_OpaqueRows; }
    Sampling m_Applied{~0u, ~0u, ~0u, ~0u, ~0u};

protected:
    ~RealTexture() override;
    void OnUnlock(uint32_t level) override;
    bool RestoreLevel(uint32_t level, Level& data) override;

private:
    void Upload(uint32_t level, const unsigned char* pBytes, int pitch);

    RealDevice* m_pDevice;
    GLuint m_Name = 0;
    GLint m_Internal;
    std::vector<bool> m_Defined;
    Box m_Content;
    uint64_t m_Version;
    bool m_bOpaque;
    Box m_OpaqueRows;
};

uint64_t NextTextureVersion() {
    static uint64_t s_Last = 0;
    return ++s_Last;
}

// Framebuffer-object entry points for the fixed-size back buffer.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC del = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRender = nullptr;
    PFNGLDELETERENDERBUFFERSPROC delRender = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRender = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC storage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
    bool Load() {
        gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(GetGLProcAddress("glGenFramebuffers"));
        del = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(GetGLProcAddress("glDeleteFramebuffers"));
        bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(GetGLProcAddress("glBindFramebuffer"));
        genRender = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(GetGLProcAddress("glGenRenderbuffers"));
        delRender = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(GetGLProcAddress("glDeleteRenderbuffers"));
        bindRender = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(GetGLProcAddress("glBindRenderbuffer"));
        storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(GetGLProcAddress("glRenderbufferStorage"));
        attach = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(GetGLProcAddress("glFramebufferRenderbuffer"));
        status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(GetGLProcAddress("glCheckFramebufferStatus"));
        blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(GetGLProcAddress("glBlitFramebuffer"));
        return gen && del && bind && genRender && delRender && bindRender && storage && attach && status && blit;
    }
};

class RealDevice : public DeviceCore {
public:
    RealDevice(WindowHandle window, const D3DPRESENT_PARAMETERS& params)
        : m_Window(window), m_pSdl(sdl_video::SdlWindowOf(window)), m_WindowId(SDL_GetWindowID(m_pSdl)) {
        RestoreDefaults(params);
    }
    HRESULT Create();

    HRESULT TestCooperativeLevel() override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pParams) override;
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** ppTexture) override;
    HRESULT Clear(uint32_t count, const RECT* pRects, uint32_t flags, D3DCOLOR color, float z, uint32_t stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix) override {
        m_bMatricesDirty = m_bStateChanged = true;
        return DeviceCore::SetTransform(state, pMatrix);
    }
    HRESULT SetViewport(const D3DVIEWPORT8* pViewport) override {
        m_bMatricesDirty = m_bStateChanged = true;
        return DeviceCore::SetViewport(pViewport);
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override {
        m_bStatesDirty = m_bStateChanged = true;
        return DeviceCore::SetRenderState(state, value);
    }
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override {
        m_bStagesDirty = m_bStateChanged = true;
        return DeviceCore::SetTextureStageState(stage, type, value);
    }
    HRESULT SetTexture(uint32_t stage, IDirect3DTexture8* pTexture) override {
        m_bStagesDirty = m_bStateChanged = true;
        return DeviceCore::SetTexture(stage, pTexture);
    }
    HRESULT SetVertexShader(uint32_t fvf) override {
        m_bStateChanged = true;
        return DeviceCore::SetVertexShader(fvf);
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* pVertices,
                            uint32_t stride) override;

    // The engine releases its render system after its window: once the window
    // is gone nothing is drawn and the context goes without being made current.
    bool WindowAlive() const { return m_pSdl && SDL_GetWindowFromID(m_WindowId) == m_pSdl; }
    void Use() {
        if (SDL_GL_GetCurrentContext() != m_CurrentSdl && WindowAlive()) MakeCurrent(m_Window, m_Context);
    }
    void Forget(RealTexture* pTexture) { m_Textures.erase(pTexture); }
    // A texture upload borrows the OpenGL binding; stage 0's texture is bound
    // again at the next draw.
    void StageBindingLost() { m_bStagesDirty = true; }
    bool Alive() const { return m_Context != nullptr; }
    // A texture's levels are about to change: what the frame drew with it so
    // far is drawn now, with what it holds now.
    void BeforeTextureChange(const RealTexture* pTexture);

private:
    ~RealDevice() override;
    HRESULT ShowFrame() override;
    bool LostNow();
    void SelectTarget();
    void ApplyMatrices();
    void ApplyStates();
    void ApplyStage();
    void Emit(GLenum mode, const unsigned char* pBytes, uint32_t count, uint32_t stride, bool lit);
    void EmitLinesWithLastPixel(D3DPRIMITIVETYPE type, const unsigned char* pBytes, uint32_t count, uint32_t stride,
                                bool lit);
    void ToScreen(const float* pPosition, float* pScreen) const;
    bool DropsTransparentTexels() const;
    bool ScissorToContent(D3DPRIMITIVETYPE type, uint32_t count, const unsigned char* pBytes, uint32_t stride);
    void AllDirty() { m_bMatricesDirty = m_bStatesDirty = m_bStagesDirty = true; }
    PixelRect TargetRect() const;
    PixelRect ViewportRect() const;
    void ClearNow(uint32_t flags, D3DCOLOR color, float z, uint32_t stencil);
    void DrawNow(D3DPRIMITIVETYPE type, uint32_t count, const unsigned char* pBytes, uint32_t stride);
    void SetClip(const PixelRect* pClip);
    void ScissorTo(PixelRect rect);

    // Recording. Clears and draws are recorded with the state they read and
    // drawn when the frame is shown. Where the back buffer still holds the
    // last frame, only where the damage grid finds the pixels changed: every
    // recorded draw that meets such a place, under a scissor of it. Pixels
    // inside a scissor come out exactly as without one, so the frame is the
    // one drawn whole.
    struct Record {
        uint32_t block;  // the state block it reads
        bool bClear;
        D3DPRIMITIVETYPE type;
        uint32_t count, stride;
        size_t offset;   // into the frame's vertex bytes
        uint32_t flags;
        D3DCOLOR color;
        float z;
        uint32_t stencil;
        PixelRect box;   // where it can change pixels
        uint32_t group;  // vertices of each primitive the grid marks apart
        size_t firstBox; // their boxes in the frame's boxes
        PixelRect replaced;  // pixels it draws over whatever they held (may be empty)
    };
    // A later record's replaced pixels within the place being drawn.
    struct Cover {
        size_t record;
        PixelRect rect;
    };
    void OpenFrame();
    void RecordState();
    bool Normalised(const unsigned char* pVertex, float* pAt) const;
    PixelRect DrawBox(uint32_t count, const unsigned char* pBytes, uint32_t stride) const;
    enum Independence { NOWHERE, WHERE_OPAQUE, EVERYWHERE };
    Independence WritesIndependentOfTarget(uint32_t count, const unsigned char* pBytes, uint32_t stride) const;
    bool ReplacedPixels(uint32_t count, const unsigned char* pBytes, uint32_t stride, PixelRect* pReplaced) const;
    void DrawRecorded(bool bWhole);
    void DrawIn(const std::vector<PixelRect>& places);
    bool Hidden(size_t record, const PixelRect& area) const;
    void DrawRecordIn(size_t index, const PixelRect& place);
    void ApplyBlock(const StateBlock& block, const StateBlock* pBefore);
    void DropRecords();
    void ForgetFrame();

    WindowHandle m_Window;
    SDL_Window* m_pSdl;
    uint32_t m_WindowId;
    GLContext m_Context = nullptr;
    SDL_GLContext m_CurrentSdl = nullptr;
    FramebufferCalls m_Fbo;
    bool m_bHaveFbo = false;
    GLuint m_Framebuffer = 0, m_ColorBuffer = 0;
    bool m_bUseFbo = false;
    bool m_bSwitchedMode = false;
    bool m_bEverFocused = false;
    bool m_bNeedsReset = false;
    bool m_bMatricesDirty = true, m_bStatesDirty = true, m_bStagesDirty = true;
    std::set<RealTexture*> m_Textures;
    uint32_t m_FboWidth = 0, m_FboHeight = 0;

    PixelRect m_Clip{0, 0, 0, 0};
    bool m_bClip = false;
    DamageGrid m_Grid;
    std::vector<Cover> m_Covers;  // of the place being drawn, in the records' order
    bool m_bFrameOpen = false;
    bool m_bWholeFrame = false;
    bool m_bStateChanged = true;
    std::vector<StateBlock> m_Blocks;
    uint64_t m_BlockHash = 0;
    D3DMATRIX m_BlockMatrix{};  // world, view and projection of the last block
    std::set<const IDirect3DTexture8*> m_FrameTextures;
    std::vector<Record> m_Records;
    std::vector<unsigned char> m_Vertices;
    std::vector<PixelRect> m_Boxes;
    std::vector<unsigned char> m_Scratch;
};

RealTexture::RealTexture(RealDevice* pDevice, uint32_t width, uint32_t height, uint32_t levels, D3DFORMAT format,
                         D3DPOOL pool)
    : TextureCore(width, height, levels, format, pool, 0, 0),
      m_pDevice(pDevice),
      // X8R8G8B8 has no alpha: the texture object keeps none, so it samples opaque.
      m_Internal(format == D3DFMT_A8R8G8B8 ? GL_RGBA8 : GL_RGB8),
      m_Defined(levels, false),
      m_Content{0, 0, width, height},
      m_Version(NextTextureVersion()),
      m_bOpaque(format != D3DFMT_A8R8G8B8),
      m_OpaqueRows{0, 0, 0, m_bOpaque ? height : 0} {
    m_pDevice->Use();
    glGenTextures(1, &m_Name);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels) - 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_pDevice->StageBindingLost();
}

RealTexture::~RealTexture() {
    if (!m_pDevice) return;
    m_pDevice->Use();
    if (m_pDevice->WindowAlive()) glDeleteTextures(1, &m_Name);
    m_pDevice->Forget(this);
}

void RealTexture::Upload(uint32_t level, const unsigned char* pBytes, int pitch) {
    m_pDevice->Use();
    const Level& data = GetLevel(level);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
    if (m_Defined[level]) {
        glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(data.width), GLsizei(data.height), GL_BGRA,
                        GL_UNSIGNED_BYTE, pBytes);
    } else {
        glTexImage2D(GL_TEXTURE_2D, GLint(level), m_Internal, GLsizei(data.width), GLsizei(data.height), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, pBytes);
        m_Defined[level] = true;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_pDevice->StageBindingLost();
}

void RealTexture::OnUnlock(uint32_t level) {
    if (!m_pDevice) return;
    m_pDevice->BeforeTextureChange(this);
    m_Version = NextTextureVersion();
    const Level& data = GetLevel(level);
    if (level == 0 && GetFormat() == D3DFMT_A8R8G8B8) {
        Box box{data.width, data.height, 0, 0};
        m_OpaqueRows = {0, 0, 0, 0};
        uint32_t runStart = 0;
        for (uint32_t y = 0; y < data.height; ++y) {
            const unsigned char* pRow = &data.bytes[size_t(y) * data.pitch];
            bool bRowOpaque = true;
            for (uint32_t x = 0; x < data.width; ++x) {
                if (pRow[x * 4 + 3] != 255) bRowOpaque = false;
                if (pRow[x * 4 + 3] == 0) continue;
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
            }
            if (!bRowOpaque) runStart = y + 1;
            else if (y + 1 - runStart > m_OpaqueRows.y1 - m_OpaqueRows.y0) m_OpaqueRows = {0, runStart, 0, y + 1};
        }
        m_Content = box;
        m_bOpaque = m_OpaqueRows.y0 == 0 && m_OpaqueRows.y1 == data.height;
    }
    Upload(level, data.bytes.data(), data.pitch);
    DropSystemCopy(level);
}

bool RealTexture::RestoreLevel(uint32_t level, Level& data) {
    if (!m_pDevice || !m_Defined[level]) return false;
    m_pDevice->Use();
    glBindTexture(GL_TEXTURE_2D, m_Name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, data.pitch / 4);
    glGetTexImage(GL_TEXTURE_2D, GLint(level), GL_BGRA, GL_UNSIGNED_BYTE, data.bytes.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_pDevice->StageBindingLost();
    return true;
}

void RealTexture::DefineSampledLevels(bool bMipmapped) {
    const uint32_t sampled = bMipmapped ? GetLevelCount() : 1;
    for (uint32_t level = 0; level < sampled; ++level) {
        if (m_Defined[level]) continue;
        const Level& data = GetLevel(level);
        const std::vector<unsigned char> zeros(size_t(data.width) * 4 * data.height, 0);
        Upload(level, zeros.data(), int(data.width * 4));
    }
}

HRESULT RealDevice::Create() {
    const D3DPRESENT_PARAMETERS params = PresentParams();
    if (!params.Windowed) {
        const DisplayModeInfo mode{int(params.BackBufferWidth), int(params.BackBufferHeight), 32,
                                   int(params.FullScreen_RefreshRateInHz ? params.FullScreen_RefreshRateInHz : 60)};
        if (!SetDisplayMode(mode)) return D3DERR_NOTAVAILABLE;
        m_bSwitchedMode = true;
    }
    m_Context = CreateGLContext(m_Window);
    if (!m_Context || !MakeCurrent(m_Window, m_Context)) return D3DERR_NOTAVAILABLE;
    m_CurrentSdl = SDL_GL_GetCurrentContext();
    m_bHaveFbo = m_Fbo.Load();
    SelectTarget();
    return D3D_OK;
}

RealDevice::~RealDevice() {
    DropRecords();
    const bool alive = m_Context && WindowAlive();
    if (alive) Use();
    for (RealTexture* pTexture : m_Textures) {
        GLuint name = pTexture->Name();
        if (alive) glDeleteTextures(1, &name);
        pTexture->Orphan();
    }
    m_Textures.clear();
    if (alive) {
        if (m_Framebuffer) m_Fbo.del(1, &m_Framebuffer);
        if (m_ColorBuffer) m_Fbo.delRender(1, &m_ColorBuffer);
    }
    if (m_Context) DeleteGLContext(m_Context);
    if (m_bSwitchedMode) RestoreDisplayMode();
}

// A full-screen device is lost while its window is minimised or has lost the
// focus it once had; a window that never got focus (no window manager) is
// not lost, nor is a windowed device.
bool RealDevice::LostNow() {
    if (!WindowAlive()) return true;
    if (PresentParams().Windowed) return false;
    const uint32_t flags = SDL_GetWindowFlags(m_pSdl);
    const bool focused = flags & SDL_WINDOW_INPUT_FOCUS;
    if (focused) m_bEverFocused = true;
    return (flags & SDL_WINDOW_MINIMIZED) || (m_bEverFocused && !focused);
}

HRESULT RealDevice::TestCooperativeLevel() {
    if (LostNow()) {
        m_bNeedsReset = true;
        return D3DERR_DEVICELOST;
    }
    return m_bNeedsReset ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT RealDevice::GetDisplayMode(D3DDISPLAYMODE* pMode) {
    if (!pMode) return D3DERR_INVALIDCALL;
    const D3DPRESENT_PARAMETERS& params = PresentParams();
    if (params.Windowed) return DesktopMode(pMode) ? D3D_OK : D3DERR_NOTAVAILABLE;
    *pMode = D3DDISPLAYMODE{params.BackBufferWidth, params.BackBufferHeight,
                            params.FullScreen_RefreshRateInHz ? params.FullScreen_RefreshRateInHz : 60,
                            params.BackBufferFormat};
    return D3D_OK;
}

HRESULT RealDevice::Reset(D3DPRESENT_PARAMETERS* pParams) {
    if (!pParams || pParams->BackBufferWidth == 0 || pParams->BackBufferHeight == 0) return D3DERR_INVALIDCALL;
    if (LostNow()) return D3DERR_DEVICELOST;
    ForgetFrame();
    RestoreDefaults(*pParams);
    m_bNeedsReset = false;
    Use();
    SelectTarget();
    AllDirty();
    return D3D_OK;
}

// Draw straight into the window while it has the back buffer's size; otherwise
// into a framebuffer object of that size, stretched onto the window by
// Present. A change of target leaves the pixels of the last frame behind.
void RealDevice::SelectTarget() {
    const D3DPRESENT_PARAMETERS& params = PresentParams();
    if (!WindowAlive()) return;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_pSdl, &width, &height);
    const bool sameSize = uint32_t(width) == params.BackBufferWidth && uint32_t(height) == params.BackBufferHeight;
    const bool bWasFbo = m_bUseFbo;
    m_bUseFbo = m_bHaveFbo && !sameSize;
    if (m_bUseFbo && (m_FboWidth != params.BackBufferWidth || m_FboHeight != params.BackBufferHeight)) {
        if (!m_Framebuffer) {
            m_Fbo.gen(1, &m_Framebuffer);
            m_Fbo.genRender(1, &m_ColorBuffer);
        }
        m_Fbo.bindRender(GL_RENDERBUFFER, m_ColorBuffer);
        m_Fbo.storage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(params.BackBufferWidth), GLsizei(params.BackBufferHeight));
        m_Fbo.bind(GL_FRAMEBUFFER, m_Framebuffer);
        m_Fbo.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorBuffer);
        m_FboWidth = params.BackBufferWidth;
        m_FboHeight = params.BackBufferHeight;
        m_Grid.Forget();
        if (m_Fbo.status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) m_bUseFbo = false;
    }
    if (m_bUseFbo != bWasFbo) m_Grid.Forget();
    if (m_bHaveFbo) m_Fbo.bind(GL_FRAMEBUFFER, m_bUseFbo ? m_Framebuffer : 0);
}

HRESULT RealDevice::ShowFrame() {
    if (m_bNeedsReset || LostNow()) {
        m_bNeedsReset = true;
        ForgetFrame();
        return D3DERR_DEVICELOST;
    }
    Use();
    if (m_bFrameOpen) DrawRecorded(m_bWholeFrame);
    m_bFrameOpen = m_bWholeFrame = false;
    if (m_bUseFbo) {
        const D3DPRESENT_PARAMETERS& params = PresentParams();
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(m_pSdl, &width, &height);
        const bool bSameSize = uint32_t(width) == params.BackBufferWidth && uint32_t(height) == params.BackBufferHeight;
        m_Fbo.bind(GL_READ_FRAMEBUFFER, m_Framebuffer);
        m_Fbo.bind(GL_DRAW_FRAMEBUFFER, 0);
        m_Fbo.blit(0, 0, GLint(params.BackBufferWidth), GLint(params.BackBufferHeight), 0, 0, width, height,
                   GL_COLOR_BUFFER_BIT, bSameSize ? GL_NEAREST : GL_LINEAR);
    }
    SwapBuffers(m_Window);
    SelectTarget();
    return D3D_OK;
}

HRESULT RealDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t /*usage*/,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** ppTexture) {
    const D3DCAPS8& caps = ProbeAdapter().caps;
    if (!ppTexture || width == 0 || height == 0 || width > caps.MaxTextureWidth || height > caps.MaxTextureHeight ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    if (!WindowAlive()) return D3DERR_NOTAVAILABLE;
    const uint32_t chain = d3d8_core::FullChainLength(width, height);
    RealTexture* pTexture = new (std::nothrow) RealTexture(this, width, height, levels && levels < chain ? levels : chain, format, pool);
    if (!pTexture) return E_OUTOFMEMORY;
    m_Textures.insert(pTexture);
    *ppTexture = pTexture;
    return D3D_OK;
}

// The whole viewport; depth and stencil only where the device has a buffer for them.
HRESULT RealDevice::Clear(uint32_t count, const RECT* pRects, uint32_t flags, D3DCOLOR color, float z,
                          uint32_t stencil) {
    if (count != 0 || pRects) return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !PresentParams().EnableAutoDepthStencil)
        return D3DERR_INVALIDCALL;
    if (m_bNeedsReset || !WindowAlive()) return D3D_OK;
    Use();
    OpenFrame();
    RecordState();
    const PixelRect box = ViewportRect();
    const uint32_t all =
        D3DCLEAR_TARGET | (PresentParams().EnableAutoDepthStencil ? D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL : 0);
    const bool bReplaces = (flags & all) == all;
    Record record{uint32_t(m_Blocks.size() - 1), true, D3DPT_POINTLIST, 0, 0, 0, flags, color, z, stencil, box, 0, 0,
                  bReplaces ? box : PixelRect{0, 0, 0, 0}};
    m_Records.push_back(record);
    uint64_t hash = host::HashBytes(0x636c656172ull, &box, sizeof(box));
    hash = host::HashValue(hash, (uint64_t(flags) << 32) | color);
    uint32_t zBits;
    std::memcpy(&zBits, &z, sizeof(zBits));
    hash = host::HashValue(hash, (uint64_t(zBits) << 32) | stencil);
    // A clear of every buffer the device has makes the pixels it covers
    // independent of what was there.
    m_Grid.Add(box, hash, bReplaces ? &box : nullptr);
    return D3D_OK;
}

void RealDevice::ClearNow(uint32_t flags, D3DCOLOR color, float z, uint32_t stencil) {
    ApplyMatrices();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                     (color >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        m_bStatesDirty = true;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(GLint(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    ScissorTo(ViewportRect());
    glClear(mask);
    SetClip(m_bClip ? &m_Clip : nullptr);
}

void RealDevice::ApplyMatrices() {
    if (!m_bMatricesDirty) return;
    m_bMatricesDirty = false;
    const D3DVIEWPORT8& vp = Viewport();
    const GLint bottom = GLint(PresentParams().BackBufferHeight) - GLint(vp.Y + vp.Height);
    glViewport(GLint(vp.X), bottom, GLsizei(vp.Width), GLsizei(vp.Height));
    glDepthRange(std::clamp(vp.MinZ, 0.0f, 1.0f), std::clamp(vp.MaxZ, 0.0f, 1.0f));
    // Column-major: x + w / width, y - w / height, 2z - w.
    const GLfloat toGL[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0,
                              1.0f / float(vp.Width), -1.0f / float(vp.Height), -1, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(toGL);
    glMultMatrixf(&Transform(D3DTS_PROJECTION).m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&Transform(D3DTS_VIEW).m[0][0]);
    glMultMatrixf(&Transform(D3DTS_WORLD).m[0][0]);
}

void RealDevice::ApplyStates() {
    if (!m_bStatesDirty) return;
    m_bStatesDirty = false;
    const bool depth = PresentParams().EnableAutoDepthStencil && RenderState(D3DRS_ZENABLE);
    depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthMask(RenderState(D3DRS_ZWRITEENABLE) ? GL_TRUE : GL_FALSE);
    glDepthFunc(CompareOf(RenderState(D3DRS_ZFUNC)));
    RenderState(D3DRS_ALPHATESTENABLE) ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
    glAlphaFunc(CompareOf(RenderState(D3DRS_ALPHAFUNC)), float(RenderState(D3DRS_ALPHAREF) & 0xFF) / 255.0f);
    RenderState(D3DRS_ALPHABLENDENABLE) ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    glBlendFunc(BlendOf(RenderState(D3DRS_SRCBLEND)), BlendOf(RenderState(D3DRS_DESTBLEND)));
    RenderState(D3DRS_EDGEANTIALIAS) ? glEnable(GL_LINE_SMOOTH) : glDisable(GL_LINE_SMOOTH);
    // Direct3D's clockwise triangles (y down) are OpenGL's counter-clockwise ones (y up).
    const uint32_t cull = RenderState(D3DRS_CULLMODE);
    glFrontFace(GL_CCW);
    if (cull == D3DCULL_CCW || cull == D3DCULL_CW) {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == D3DCULL_CCW ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glDisable(GL_LIGHTING);
}

GLint SourceOf(uint32_t argument) { return (argument & 0xF) == D3DTA_TEXTURE ? GL_TEXTURE : GL_PRIMARY_COLOR; }

// One stage in OpenGL's combiner: MODULATE, SELECTARG1 and SELECTARG2 of
// the texture and the diffuse colour.
void CombineStage(GLenum combine, GLenum source0, GLenum source1, uint32_t op, uint32_t arg1, uint32_t arg2) {
    if (op == D3DTOP_MODULATE) {
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, source0, SourceOf(arg1));
        glTexEnvi(GL_TEXTURE_ENV, source1, SourceOf(arg2));
    } else {
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, source0, SourceOf(op == D3DTOP_SELECTARG2 ? arg2 : arg1));
    }
}

void RealDevice::ApplyStage() {
    RealTexture* pTexture = static_cast<RealTexture*>(StageTexture(0));
    const uint32_t colorOp = StageState(0, D3DTSS_COLOROP);
    if (colorOp == D3DTOP_DISABLE || !pTexture || !pTexture->Name()) {
        if (m_bStagesDirty) glDisable(GL_TEXTURE_2D);
        m_bStagesDirty = false;
        return;
    }
    // Sampling belongs to the stage: whatever texture is bound takes it.
    const Sampling sampling{StageState(0, D3DTSS_MINFILTER), StageState(0, D3DTSS_MAGFILTER),
                            StageState(0, D3DTSS_MIPFILTER), StageState(0, D3DTSS_ADDRESSU),
                            StageState(0, D3DTSS_ADDRESSV)};
    pTexture->DefineSampledLevels(sampling.mip != D3DTEXF_NONE);
    if (m_bStagesDirty) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, pTexture->Name());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        CombineStage(GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, colorOp, StageState(0, D3DTSS_COLORARG1),
                     StageState(0, D3DTSS_COLORARG2));
        const uint32_t alphaOp = StageState(0, D3DTSS_ALPHAOP);
        CombineStage(GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA,
                     alphaOp == D3DTOP_DISABLE ? uint32_t(D3DTOP_SELECTARG2) : alphaOp, StageState(0, D3DTSS_ALPHAARG1),
                     alphaOp == D3DTOP_DISABLE ? D3DTA_DIFFUSE : StageState(0, D3DTSS_ALPHAARG2));
        m_bStagesDirty = false;
    }
    if (pTexture->m_Applied != sampling) {
        pTexture->m_Applied = sampling;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling.mag >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilterOf(sampling));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, AddressOf(sampling.addressU));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, AddressOf(sampling.addressV));
    }
}

// With lighting on and no normals or lights, Direct3D lights every vertex
// black; only the diffuse alpha goes through.
void RealDevice::Emit(GLenum mode, const unsigned char* pBytes, uint32_t count, uint32_t stride, bool lit) {
    glBegin(mode);
    for (uint32_t i = 0; i < count; ++i, pBytes += stride) {
        float position[3];
        D3DCOLOR color;
        std::memcpy(position, pBytes, sizeof(position));
        std::memcpy(&color, pBytes + 12, sizeof(color));
        if (lit) color &= 0xFF000000u;
        glColor4ub(GLubyte(color >> 16), GLubyte(color >> 8), GLubyte(color), GLubyte(color >> 24));
        if (stride == 24) {
            float uv[2];
            std::memcpy(uv, pBytes + 16, sizeof(uv));
            glTexCoord2f(uv[0], uv[1]);
        }
        glVertex3fv(position);
    }
    glEnd();
}

// Where a position lands on the back buffer, in pixels.
void RealDevice::ToScreen(const float* pPosition, float* pScreen) const {
    D3DMATRIX all;
    D3DXMatrixMultiply(&all, &Transform(D3DTS_WORLD), &Transform(D3DTS_VIEW));
    D3DXMatrixMultiply(&all, &all, &Transform(D3DTS_PROJECTION));
    float clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = pPosition[0] * all.m[0][c] + pPosition[1] * all.m[1][c] + pPosition[2] * all.m[2][c] + all.m[3][c];
    const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
    pScreen[0] = clip[0] / w * float(Viewport().Width) * 0.5f;
    pScreen[1] = clip[1] / w * float(Viewport().Height) * 0.5f;
}

// OpenGL leaves out the pixel a line ends in; Direct3D draws it while
// LASTPIXEL is on. The line's end is carried one pixel on (in the sum of
// both axes) in its own direction, so the last pixel is drawn the way the
// line's other pixels are.
void RealDevice::EmitLinesWithLastPixel(D3DPRIMITIVETYPE type, const unsigned char* pBytes, uint32_t count,
                                        uint32_t stride, bool lit) {
    std::vector<unsigned char> copy(pBytes, pBytes + size_t(count) * stride);
    const uint32_t step = type == D3DPT_LINELIST ? 2 : count;
    for (uint32_t last = step - 1; last < count; last += step) {
        float from[3], to[3], screenFrom[2], screenTo[2];
        std::memcpy(from, &copy[size_t(last - 1) * stride], sizeof(from));
        std::memcpy(to, &copy[size_t(last) * stride], sizeof(to));
        ToScreen(from, screenFrom);
        ToScreen(to, screenTo);
        const float length = std::fabs(screenTo[0] - screenFrom[0]) + std::fabs(screenTo[1] - screenFrom[1]);
        if (length < 1e-6f) continue;
        for (int i = 0; i < 3; ++i) to[i] += (to[i] - from[i]) / length;
        std::memcpy(&copy[size_t(last) * stride], to, sizeof(to));
    }
    Emit(PrimitiveOf(type), copy.data(), count, stride, lit);
}

// Where texels of alpha 0 leave the pixel as it was: their fragments have
// alpha 0 (the stage takes the texture's alpha, times the diffuse one), which
// the alpha test drops or source-alpha blending leaves as the destination.
bool RealDevice::DropsTransparentTexels() const {
    const uint32_t op = StageState(0, D3DTSS_ALPHAOP), arg1 = StageState(0, D3DTSS_ALPHAARG1) & 0xF,
                   arg2 = StageState(0, D3DTSS_ALPHAARG2) & 0xF;
    const bool bTextureAlpha = (op == D3DTOP_MODULATE && (arg1 == D3DTA_TEXTURE || arg2 == D3DTA_TEXTURE)) ||
                               (op == D3DTOP_SELECTARG1 && arg1 == D3DTA_TEXTURE) ||
                               (op == D3DTOP_SELECTARG2 && arg2 == D3DTA_TEXTURE);
    const uint32_t func = RenderState(D3DRS_ALPHAFUNC);
    const bool bTested = RenderState(D3DRS_ALPHATESTENABLE) && (func == D3DCMP_NOTEQUAL || func == D3DCMP_GREATER) &&
                         (RenderState(D3DRS_ALPHAREF) & 0xFF) == 0;
    const bool bBlended = RenderState(D3DRS_ALPHABLENDENABLE) && RenderState(D3DRS_SRCBLEND) == D3DBLEND_SRCALPHA &&
                          RenderState(D3DRS_DESTBLEND) == D3DBLEND_INVSRCALPHA;
    return bTextureAlpha && (bTested || bBlended);
}

// A screen-aligned quad of a texture that is transparent outside a box
// changes no pixel outside the box's image on the screen (with the filter's
// reach of one texel, two pixels more): the scissor keeps the rasteriser from
// shading them. The pixels inside are drawn as they would be without it.
bool RealDevice::ScissorToContent(D3DPRIMITIVETYPE type, uint32_t count, const unsigned char* pBytes,
                                  uint32_t stride) {
    RealTexture* pTexture = static_cast<RealTexture*>(StageTexture(0));
    if (type != D3DPT_TRIANGLEFAN || count != 4 || stride != 24 || !pTexture || !pTexture->Name() ||
        StageState(0, D3DTSS_COLOROP) == D3DTOP_DISABLE || StageState(0, D3DTSS_MIPFILTER) != D3DTEXF_NONE ||
        !DropsTransparentTexels())
        return false;
    // Worth a scissor only where a good part of the picture is transparent.
    const RealTexture::Box& box = pTexture->Content();
    const auto& level = pTexture->GetLevel(0);
    const uint64_t boxTexels = box.x0 < box.x1 && box.y0 < box.y1 ? uint64_t(box.x1 - box.x0) * (box.y1 - box.y0) : 0;
    if (boxTexels * 5 > uint64_t(level.width) * level.height * 4) return false;
    float position[4][3], uv[4][2], screen[4][2];
    for (int i = 0; i < 4; ++i) {
        std::memcpy(position[i], pBytes + size_t(i) * stride, sizeof(position[i]));
        std::memcpy(uv[i], pBytes + size_t(i) * stride + 16, sizeof(uv[i]));
        ToScreen(position[i], screen[i]);
    }
    // The fan of a rectangle: (x1, y1), (x1, y2), (x2, y2), (x2, y1), u along x and v along y.
    const bool bRectangle = screen[0][0] == screen[1][0] && screen[2][0] == screen[3][0] &&
                            screen[0][1] == screen[3][1] && screen[1][1] == screen[2][1] && uv[0][0] == uv[1][0] &&
                            uv[2][0] == uv[3][0] && uv[0][1] == uv[3][1] && uv[1][1] == uv[2][1] &&
                            screen[0][0] != screen[2][0] && screen[0][1] != screen[1][1];
    if (!bRectangle) return false;
    // The box's reach along one axis as screen coordinates; the whole quad
    // where a repeat could bring texels of the other edge in: where a pixel
    // centre's sample lies outside the texel centres of the first and last
    // row (a tenth of a texel spare).
    const auto span = [](float s0, float s1, float t0, float t1, uint32_t from, uint32_t to, uint32_t size,
                         bool bRepeat, float* pLow, float* pHigh) {
        const float lowT = (float(from) - 1.0f) / float(size), highT = (float(to) + 1.0f) / float(size);
        const float inset = 0.5f / std::fabs(s1 - s0) * std::fabs(t1 - t0);
        const float first = (std::min(t0, t1) + inset) * float(size) - 0.5f;
        const float last = (std::max(t0, t1) - inset) * float(size) - 0.5f;
        const bool bWraps = first < 0.1f || last > float(size) - 1.1f;
        const bool bInside = std::min(t0, t1) >= 0.0f && std::max(t0, t1) <= 1.0f && (!bRepeat || !bWraps);
        const float a = bInside ? s0 + (lowT - t0) / (t1 - t0) * (s1 - s0) : s0;
        const float b = bInside ? s0 + (highT - t0) / (t1 - t0) * (s1 - s0) : s1;
        *pLow = std::min(a, b) - 2.0f;
        *pHigh = std::max(a, b) + 2.0f;
    };
    float left, right, bottom, top;
    if (boxTexels == 0) {
        left = right = bottom = top = 0.0f;  // nothing in it is drawn
    } else {
        span(screen[0][0], screen[2][0], uv[0][0], uv[2][0], box.x0, box.x1, level.width,
             StageState(0, D3DTSS_ADDRESSU) != D3DTADDRESS_CLAMP, &left, &right);
        span(screen[0][1], screen[1][1], uv[0][1], uv[1][1], box.y0, box.y1, level.height,
             StageState(0, D3DTSS_ADDRESSV) != D3DTADDRESS_CLAMP, &bottom, &top);
    }
    const D3DVIEWPORT8& vp = Viewport();
    const float centreX = float(vp.X) + float(vp.Width) * 0.5f;
    const float centreY = float(PresentParams().BackBufferHeight) - float(vp.Y) - float(vp.Height) * 0.5f;
    ScissorTo(ReachedPixels(centreX + left, centreY + bottom, centreX + right, centreY + top, TargetRect()));
    return true;
}

HRESULT RealDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* pVertices,
                                    uint32_t stride) {
    const uint32_t count = VertexCount(type, primitiveCount);
    if (!pVertices || count == 0 || stride != StrideOf(VertexFormat()) || !InScene()) return D3DERR_INVALIDCALL;
    if (m_bNeedsReset || !WindowAlive()) return D3D_OK;
    Use();
    const unsigned char* pBytes = static_cast<const unsigned char*>(pVertices);
    OpenFrame();
    RecordState();
    const size_t size = size_t(count) * stride;
    const uint64_t kind = host::HashValue(m_BlockHash, (uint64_t(type) << 32) | stride);
    // A list gives each of its quads, lines or points to the tiles it lies in
    // on its own, so a batch of particles all over the screen changes only
    // the tiles of the particles that moved; strips and fans go whole. The
    // tiles take them in the list's order, which is the order they are drawn.
    const uint32_t group = type == D3DPT_TRIANGLELIST ? 6 : type == D3DPT_LINELIST ? 2 : type == D3DPT_POINTLIST ? 1 : count;
    const size_t firstBox = m_Boxes.size();
    PixelRect all{0, 0, 0, 0}, replaced{0, 0, 0, 0};
    const bool bReplaces = type == D3DPT_TRIANGLEFAN && ReplacedPixels(count, pBytes, stride, &replaced);
    for (uint32_t first = 0; first < count; first += group) {
        const uint32_t n = std::min(group, count - first);
        const unsigned char* pGroup = pBytes + size_t(first) * stride;
        const PixelRect box = DrawBox(n, pGroup, stride);
        m_Boxes.push_back(box);
        if (box.Empty()) continue;
        m_Grid.Add(box, host::HashBytes(kind, pGroup, size_t(n) * stride), bReplaces ? &replaced : nullptr);
        all = all.Empty() ? box : all.Joined(box);
    }
    m_Records.push_back({uint32_t(m_Blocks.size() - 1), false, type, count, stride, m_Vertices.size(), 0, 0, 0.0f, 0,
                         all, group, firstBox, bReplaces ? replaced : PixelRect{0, 0, 0, 0}});
    m_Vertices.insert(m_Vertices.end(), pBytes, pBytes + size);
    return D3D_OK;
}

void RealDevice::DrawNow(D3DPRIMITIVETYPE type, uint32_t count, const unsigned char* pBytes, uint32_t stride) {
    ApplyMatrices();
    ApplyStates();
    ApplyStage();
    const bool lit = RenderState(D3DRS_LIGHTING) != 0;
    if (RenderState(D3DRS_LASTPIXEL) && (type == D3DPT_LINELIST || type == D3DPT_LINESTRIP)) {
        EmitLinesWithLastPixel(type, pBytes, count, stride, lit);
        return;
    }
    const bool bScissored = ScissorToContent(type, count, pBytes, stride);
    Emit(PrimitiveOf(type), pBytes, count, stride, lit);
    if (bScissored) SetClip(m_bClip ? &m_Clip : nullptr);
}

PixelRect RealDevice::TargetRect() const {
    return {0, 0, int(PresentParams().BackBufferWidth), int(PresentParams().BackBufferHeight)};
}

PixelRect RealDevice::ViewportRect() const {
    const D3DVIEWPORT8& vp = Viewport();
    const int bottom = int(PresentParams().BackBufferHeight) - int(vp.Y + vp.Height);
    return {int(vp.X), bottom, int(vp.X + vp.Width), bottom + int(vp.Height)};
}

// The scissor of the place being drawn (none: everywhere).
void RealDevice::SetClip(const PixelRect* pClip) {
    m_bClip = pClip != nullptr;
    if (pClip) m_Clip = *pClip;
    if (!pClip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_Clip.x0, m_Clip.y0, std::max(0, m_Clip.x1 - m_Clip.x0), std::max(0, m_Clip.y1 - m_Clip.y0));
}

// A scissor of the rectangle within the place being drawn.
void RealDevice::ScissorTo(PixelRect r) {
    if (m_bClip) r = r.Within(m_Clip);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x0, r.y0, std::max(0, r.x1 - r.x0), std::max(0, r.y1 - r.y0));
}

// The window's own back buffer keeps the last frame only where the driver
// says so; the framebuffer object always does.
void RealDevice::OpenFrame() {
    if (m_bFrameOpen) return;
    m_bFrameOpen = true;
    if (!m_bUseFbo && GetBackBufferAge(m_Window) != 1) m_Grid.Forget();
    m_Grid.BeginFrame(int(PresentParams().BackBufferWidth), int(PresentParams().BackBufferHeight));
}

// A block of the state as it is now, unless the last one still is.
void RealDevice::RecordState() {
    if (!m_bStateChanged && !m_Blocks.empty()) return;
    m_bStateChanged = false;
    m_Blocks.emplace_back();
    StateBlock& block = m_Blocks.back();
    CaptureState(&block);
    uint64_t hash = host::HashBytes(0x7374617465ull, block.renderStates, sizeof(block.renderStates));
    hash = host::HashBytes(hash, block.stageStates, sizeof(block.stageStates));
    hash = host::HashBytes(hash, &block.world, sizeof(block.world));
    hash = host::HashBytes(hash, &block.view, sizeof(block.view));
    hash = host::HashBytes(hash, &block.projection, sizeof(block.projection));
    hash = host::HashBytes(hash, &block.viewport, sizeof(block.viewport));
    hash = host::HashValue(hash, block.fvf);
    for (const IDirect3DTexture8* pTexture : block.textures) {
        hash = host::HashValue(hash, pTexture ? static_cast<const RealTexture*>(pTexture)->Version() : 0);
        if (pTexture) m_FrameTextures.insert(pTexture);
    }
    m_BlockHash = hash;
    D3DXMatrixMultiply(&m_BlockMatrix, &block.world, &block.view);
    D3DXMatrixMultiply(&m_BlockMatrix, &m_BlockMatrix, &block.projection);
}

// A vertex's position through the last block's world, view and projection,
// divided by w; false on or behind the eye, or where it is not a number.
bool RealDevice::Normalised(const unsigned char* pVertex, float* pAt) const {
    float position[3], clip[4];
    std::memcpy(position, pVertex, sizeof(position));
    for (int c = 0; c < 4; ++c)
        clip[c] = position[0] * m_BlockMatrix.m[0][c] + position[1] * m_BlockMatrix.m[1][c] +
                  position[2] * m_BlockMatrix.m[2][c] + m_BlockMatrix.m[3][c];
    if (!(clip[3] > 1e-6f) || !std::isfinite(clip[3])) return false;
    pAt[0] = clip[0] / clip[3];
    pAt[1] = clip[1] / clip[3];
    return std::isfinite(pAt[0]) && std::isfinite(pAt[1]);
}

// The pixels a draw can change: its vertices' box on the screen, two pixels
// wider on every side for the half-pixel shift, line ends carried on and
// smoothed edges, within the viewport OpenGL clips it to. The whole viewport
// for a vertex on or behind the eye or one that is not a number.
PixelRect RealDevice::DrawBox(uint32_t count, const unsigned char* pBytes, uint32_t stride) const {
    const PixelRect viewport = ViewportRect();
    float low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (uint32_t i = 0; i < count; ++i) {
        float at[2];
        if (!Normalised(pBytes + size_t(i) * stride, at)) return viewport;
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], at[axis]);
            high[axis] = std::max(high[axis], at[axis]);
        }
    }
    const float halfWidth = float(viewport.x1 - viewport.x0) * 0.5f, halfHeight = float(viewport.y1 - viewport.y0) * 0.5f;
    const float centreX = float(viewport.x0) + halfWidth, centreY = float(viewport.y0) + halfHeight;
    const double margin = 2.0;
    return ReachedPixels(double(centreX + low[0] * halfWidth) - margin, double(centreY + low[1] * halfHeight) - margin,
                         double(centreX + high[0] * halfWidth) + margin,
                         double(centreY + high[1] * halfHeight) + margin, viewport);
}

// Where the draw's pixels come out the same whatever the target held.
// Without a depth buffer nothing but blending reads the target; without
// culling every triangle is drawn. With neither blending nor an alpha test
// that can drop a fragment, everywhere. Otherwise only where every fragment
// has alpha 255 (opaque diffuse colours, and, where the stage reads a
// texture, texels of alpha 255: the caller keeps to the texture's opaque
// rows), which no alpha test of these drops, and blending, if on, then takes
// nothing of the destination.
RealDevice::Independence RealDevice::WritesIndependentOfTarget(uint32_t count, const unsigned char* pBytes,
                                                                uint32_t stride) const {
    if (PresentParams().EnableAutoDepthStencil || RenderState(D3DRS_CULLMODE) != D3DCULL_NONE) return NOWHERE;
    const bool bTested = RenderState(D3DRS_ALPHATESTENABLE) && RenderState(D3DRS_ALPHAFUNC) != D3DCMP_ALWAYS;
    if (!RenderState(D3DRS_ALPHABLENDENABLE) && !bTested) return EVERYWHERE;
    for (uint32_t i = 0; i < count; ++i) {
        D3DCOLOR color;
        std::memcpy(&color, pBytes + size_t(i) * stride + 12, sizeof(color));
        if ((color >> 24) != 0xFF) return NOWHERE;
    }
    const RealTexture* pTexture = static_cast<const RealTexture*>(StageTexture(0));
    const bool bTextured = StageState(0, D3DTSS_COLOROP) != D3DTOP_DISABLE && pTexture && pTexture->Name();
    if (bTextured && (stride != 24 || pTexture->OpaqueRows().y0 >= pTexture->OpaqueRows().y1 ||
                      StageState(0, D3DTSS_MIPFILTER) != D3DTEXF_NONE))
        return NOWHERE;
    if (bTested) {
        const uint32_t func = RenderState(D3DRS_ALPHAFUNC), ref = RenderState(D3DRS_ALPHAREF) & 0xFF;
        const bool bPasses = func == D3DCMP_GREATEREQUAL || func == D3DCMP_LESSEQUAL ||
                             (func == D3DCMP_NOTEQUAL && ref != 255) || (func == D3DCMP_GREATER && ref < 255) ||
                             (func == D3DCMP_EQUAL && ref == 255);
        if (!bPasses) return NOWHERE;
    }
    if (!RenderState(D3DRS_ALPHABLENDENABLE)) return WHERE_OPAQUE;
    const uint32_t source = RenderState(D3DRS_SRCBLEND), destination = RenderState(D3DRS_DESTBLEND);
    return (source == D3DBLEND_ONE || source == D3DBLEND_SRCALPHA) &&
                   (destination == D3DBLEND_ZERO || destination == D3DBLEND_INVSRCALPHA)
               ? WHERE_OPAQUE
               : NOWHERE;
}

// The pixels a fan of a screen-aligned rectangle certainly lights, where it
// writes them whatever they held. The device moves vertices half a pixel
// right and down onto OpenGL's pixel centres, so column p is lit where
// left < p < right and row q where bottom - 1 < q < top - 1; a centre within
// a small margin of an edge, which the rasteriser's fill rule and its
// snapping of vertices decide, is left out.
bool RealDevice::ReplacedPixels(uint32_t count, const unsigned char* pBytes, uint32_t stride,
                                PixelRect* pReplaced) const {
    const Independence independence = count == 4 ? WritesIndependentOfTarget(count, pBytes, stride) : NOWHERE;
    if (independence == NOWHERE) return false;
    const PixelRect viewport = ViewportRect();
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        float at[2];
        if (!Normalised(pBytes + size_t(i) * stride, at)) return false;
        x[i] = float(viewport.x0) + (at[0] + 1.0f) * 0.5f * float(viewport.x1 - viewport.x0);
        y[i] = float(viewport.y0) + (at[1] + 1.0f) * 0.5f * float(viewport.y1 - viewport.y0);
    }
    // The fan of a rectangle: (x1, y1), (x1, y2), (x2, y2), (x2, y1), or the other way round.
    const bool bAlongY = x[0] == x[1] && x[2] == x[3] && y[0] == y[3] && y[1] == y[2];
    const bool bAlongX = y[0] == y[1] && y[2] == y[3] && x[0] == x[3] && x[1] == x[2];
    if (!bAlongY && !bAlongX) return false;
    const float left = std::min({x[0], x[1], x[2], x[3]}), right = std::max({x[0], x[1], x[2], x[3]});
    float bottom = std::min({y[0], y[1], y[2], y[3]}), top = std::max({y[0], y[1], y[2], y[3]});
    const RealTexture* pTexture = static_cast<const RealTexture*>(StageTexture(0));
    if (independence == WHERE_OPAQUE && StageState(0, D3DTSS_COLOROP) != D3DTOP_DISABLE && pTexture &&
        pTexture->Name() && !pTexture->Opaque()) {
        // Only the part showing the opaque rows, less one row on each side for
        // the filter's reach: rows run along the screen's y, within the texture.
        float t[4];
        for (int i = 0; i < 4; ++i) std::memcpy(&t[i], pBytes + size_t(i) * stride + 20, sizeof(float));
        const int a = 0, b = bAlongY ? 1 : 2;  // vertices on the two horizontal edges
        const bool bRowsAlongY = bAlongY ? t[0] == t[3] && t[1] == t[2] : t[0] == t[1] && t[2] == t[3];
        if (!bRowsAlongY || t[a] == t[b] || std::min(t[a], t[b]) < 0.0f || std::max(t[a], t[b]) > 1.0f) return false;
        const float height = float(pTexture->GetLevel(0).height);
        const float tLow = float(pTexture->OpaqueRows().y0 + 1) / height;
        const float tHigh = float(pTexture->OpaqueRows().y1 - 1) / height;
        if (tLow >= tHigh) return false;
        const auto screenY = [&](float at) { return y[a] + (at - t[a]) / (t[b] - t[a]) * (y[b] - y[a]); };
        const float yLow = std::min(screenY(tLow), screenY(tHigh)), yHigh = std::max(screenY(tLow), screenY(tHigh));
        bottom = std::max(bottom, yLow);
        top = std::min(top, yHigh);
    }
    // As pixel centres at (p + 0.5, q + 0.5): the box half a pixel right and down.
    *pReplaced = CoveredPixels(double(left) + 0.5, double(bottom) - 0.5, double(right) + 0.5, double(top) - 0.5,
                               viewport);
    return !pReplaced->Empty();
}

// Draws what the frame recorded: everywhere, or only where the grid finds
// the pixels changed (and under a shadow, see FrameShadow, whole over that
// too); then the state the caller left is the device's again.
void RealDevice::DrawRecorded(bool bWhole) {
    const std::vector<PixelRect> places = bWhole ? std::vector<PixelRect>{TargetRect()} : m_Grid.ChangedRects();
    FrameShadow* pShadow = bWhole ? nullptr : GetFrameShadow();
    if ((!places.empty() || pShadow) && !m_Records.empty()) {
        StateBlock live;
        CaptureState(&live);
        const PixelRect target = TargetRect();
        if (pShadow) pShadow->FrameStarts(target.x1, target.y1);
        DrawIn(places);
        if (pShadow) {
            pShadow->PartialDrawn(target.x1, target.y1);
            DrawIn({target});
            pShadow->WholeDrawn(target.x1, target.y1);
        }
        ApplyBlock(live, nullptr);
        LetGo(&live);
        SetClip(nullptr);
    }
    DropRecords();
}

// Place by place, so the scissor changes once a place: the places are
// disjoint, so every pixel still takes the records in their order.
void RealDevice::DrawIn(const std::vector<PixelRect>& places) {
    uint32_t applied = ~0u;
    for (const PixelRect& place : places) {
        SetClip(&place);
        m_Covers.clear();
        for (size_t i = 0; i < m_Records.size(); ++i)
            if (m_Records[i].replaced.Meets(place)) m_Covers.push_back({i, m_Records[i].replaced.Within(place)});
        for (size_t i = 0; i < m_Records.size(); ++i) {
            const Record& record = m_Records[i];
            if (!place.Meets(record.box) || Hidden(i, record.box.Within(place))) continue;
            if (record.block != applied) {
                ApplyBlock(m_Blocks[record.block], applied == ~0u ? nullptr : &m_Blocks[applied]);
                applied = record.block;
            }
            if (record.bClear) ClearNow(record.flags, record.color, record.z, record.stencil);
            else DrawRecordIn(i, place);
        }
    }
}

// Whether a later record of the place draws over all of the area whatever it
// holds, so that nothing the record draws there is seen.
bool RealDevice::Hidden(size_t record, const PixelRect& area) const {
    auto cover = std::upper_bound(m_Covers.begin(), m_Covers.end(), record,
                                  [](size_t at, const Cover& c) { return at < c.record; });
    return std::any_of(cover, m_Covers.end(), [&](const Cover& c) { return c.rect.Contains(area); });
}

// A list's primitives that meet the place and show in it, in their order:
// the others change no pixel seen there.
void RealDevice::DrawRecordIn(size_t index, const PixelRect& place) {
    const Record& record = m_Records[index];
    const unsigned char* pBytes = &m_Vertices[record.offset];
    if (record.group >= record.count) {
        DrawNow(record.type, record.count, pBytes, record.stride);
        return;
    }
    m_Scratch.clear();
    uint32_t count = 0;
    for (uint32_t first = 0, box = 0; first < record.count; first += record.group, ++box) {
        const PixelRect& primitive = m_Boxes[record.firstBox + box];
        if (!primitive.Meets(place) || Hidden(index, primitive.Within(place))) continue;
        const uint32_t n = std::min(record.group, record.count - first);
        m_Scratch.insert(m_Scratch.end(), pBytes + size_t(first) * record.stride, pBytes + size_t(first + n) * record.stride);
        count += n;
    }
    if (count > 0) DrawNow(record.type, count, m_Scratch.data(), record.stride);
}

// Makes the block the device's state, marking for OpenGL only the groups of
// state that differ from the block applied before it (none: all).
void RealDevice::ApplyBlock(const StateBlock& block, const StateBlock* pBefore) {
    ApplyState(block);
    if (!pBefore) {
        AllDirty();
        return;
    }
    const auto differs = [](const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) != 0; };
    if (differs(&block.world, &pBefore->world, sizeof(D3DMATRIX)) ||
        differs(&block.view, &pBefore->view, sizeof(D3DMATRIX)) ||
        differs(&block.projection, &pBefore->projection, sizeof(D3DMATRIX)) ||
        differs(&block.viewport, &pBefore->viewport, sizeof(D3DVIEWPORT8)))
        m_bMatricesDirty = true;
    if (differs(block.renderStates, pBefore->renderStates, sizeof(block.renderStates))) m_bStatesDirty = true;
    if (differs(block.stageStates, pBefore->stageStates, sizeof(block.stageStates)) ||
        differs(block.textures, pBefore->textures, sizeof(block.textures)))
        m_bStagesDirty = true;
}

// Nothing recorded is drawn, and the back buffer's pixels are taken as unknown.
void RealDevice::ForgetFrame() {
    DropRecords();
    m_Grid.Forget();
    m_bFrameOpen = m_bWholeFrame = false;
}

void RealDevice::DropRecords() {
    for (StateBlock& block : m_Blocks) LetGo(&block);
    m_Blocks.clear();
    m_Records.clear();
    m_Vertices.clear();
    m_Boxes.clear();
    m_FrameTextures.clear();
    m_bStateChanged = true;
}

void RealDevice::BeforeTextureChange(const RealTexture* pTexture) {
    if (!m_bFrameOpen || !m_FrameTextures.count(pTexture)) return;
    Use();
    DrawRecorded(true);
    m_bWholeFrame = true;
}

class RealDirect3D : public IDirect3D8 {
public:
    uint32_t AddRef() override { return ++m_RefCount; }
    uint32_t Release() override {
        const uint32_t count = --m_RefCount;
        if (count == 0) delete this;
        return count;
    }
    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t /*flags*/, D3DADAPTER_IDENTIFIER8* pIdentifier) override {
        const Adapter& probe = ProbeAdapter();
        if (adapter != 0 || !pIdentifier) return D3DERR_INVALIDCALL;
        if (!probe.bOk) return D3DERR_NOTAVAILABLE;
        *pIdentifier = D3DADAPTER_IDENTIFIER8{};
        std::snprintf(pIdentifier->Driver, sizeof(pIdentifier->Driver), "%s", probe.renderer.c_str());
        std::snprintf(pIdentifier->Description, sizeof(pIdentifier->Description), "%s", probe.vendor.c_str());
        pIdentifier->DriverVersion = VersionNumber(probe.version);
        return D3D_OK;
    }
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* pMode) override {
        if (adapter != 0 || !pMode) return D3DERR_INVALIDCALL;
        return DesktopMode(pMode) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* pCaps) override {
        const Adapter& probe = ProbeAdapter();
        if (adapter != 0 || !pCaps || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
        if (!probe.bOk) return D3DERR_NOTAVAILABLE;
        *pCaps = probe.caps;
        return D3D_OK;
    }
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, WindowHandle hFocusWindow, uint32_t /*flags*/,
                         D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice8** ppDevice) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL || !pParams || !ppDevice) return D3DERR_INVALIDCALL;
        WindowHandle window = pParams->hDeviceWindow ? pParams->hDeviceWindow : hFocusWindow;
        if (!sdl_video::SdlWindowOf(window) || pParams->BackBufferWidth == 0 || pParams->BackBufferHeight == 0)
            return D3DERR_INVALIDCALL;
        if (!ProbeAdapter().bOk) return D3DERR_NOTAVAILABLE;
        RealDevice* pDevice = new (std::nothrow) RealDevice(window, *pParams);
        if (!pDevice) return E_OUTOFMEMORY;
        const HRESULT result = pDevice->Create();
        if (result != D3D_OK) {
            pDevice->Release();
            return result;
        }
        *ppDevice = pDevice;
        return D3D_OK;
    }

private:
    ~RealDirect3D() override = default;
    uint32_t m_RefCount = 1;
};

}  // namespace

IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION || !sdl_video::EnsureVideo()) return nullptr;
    return new (std::nothrow) RealDirect3D;
}

HRESULT D3DXCreateMatrixStack(uint32_t /*flags*/, ID3DXMatrixStack** ppStack) {
    if (!ppStack) return D3DERR_INVALIDCALL;
    *ppStack = d3d8_core::NewMatrixStack();
    return *ppStack ? D3D_OK : E_OUTOFMEMORY;
}

}  // namespace host
