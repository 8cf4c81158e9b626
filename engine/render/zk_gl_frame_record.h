#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/video/common/damage_grid.h"

class ZKGLRenderTexture;

// Everything besides its vertices that decides the pixels of one draw of the
// OpenGL back end, as the back end last set it. Only 32-bit fields, so the
// bytes hash without padding.
struct ZKGLDrawState {
    enum : uint32_t {
        BLEND = 1u << 0,
        DEPTH_TEST = 1u << 1,
        TEXTURE_2D = 1u << 2,
        LIGHTING = 1u << 3,
        ALPHA_TEST = 1u << 4,
        LINE_SMOOTH = 1u << 5,
    };
    // What the 2D switch saves and gives back.
    uint32_t enables = 0;
    uint32_t depthMask = 1;
    uint32_t depthFunc = 0x0201;   // GL_LESS
    uint32_t alphaFunc = 0x0207;   // GL_ALWAYS
    float alphaRef = 0.0f;
    uint32_t blendSrc = 1;         // GL_ONE
    uint32_t blendDst = 0;         // GL_ZERO
    float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t viewport[4] = {0, 0, 0, 0};
    // Filled in for each draw.
    float modelview[16] = {};
    float projection[16] = {};
    uint32_t texture = 0;          // texture object name, 0 for none
    uint32_t nearest = 0;          // sampled with the point filter
    uint32_t versionLow = 0, versionHigh = 0;   // the texture's content
};

struct ZKGLVertex {
    float x, y, z;
    float u, v;
    uint32_t rgba;   // R in the low byte
};

// A screen rectangle in window pixels, y up: [x0, x1) by [y0, y1).
using ZKGLScreenRect = host::PixelRect;

// The draws of one frame kept until its end, so that only the screen tiles
// whose draws differ from the last frame shown are drawn again, into a buffer
// that keeps the rest. Each draw gets a conservative screen box and a hash of
// its state and vertices, which the damage grid's tiles chain in order, and
// the pixels it writes whatever they held. Tiles that changed are merged into
// disjoint rectangles, and every draw that meets one and shows in it is drawn
// again under a scissor of each in turn, which leaves the pixels inside
// exactly as a whole draw makes them.
class ZKGLFrameRecord {
public:
    static constexpr int TILE = host::DamageGrid::TILE;

    // The screen the next frames are drawn on; the first frame after draws
    // everything.
    void Reset(int width, int height);
    // The next frame draws everything.
    void Invalidate() { m_bPreviousValid = false; }

    // A glBegin..glEnd of the vertices under the state. pTexture (may be null)
    // is the texture the state names. A batch of separate shapes of
    // partVertices each (0: one shape) is weighed shape by shape, so a shape
    // that moves has only its own tiles drawn again.
    void AddDraw(unsigned int mode, const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state,
                 ZKGLRenderTexture* pTexture, int partVertices = 0);
    // A glClear of the buffers in mask under the state's clear colour.
    void AddClear(unsigned int mask, const ZKGLDrawState& state);
    bool HasDraws() const { return !m_Draws.empty(); }

    // Draws what is recorded so far whole and has the rest of the frame drawn
    // whole too: for a texture about to change under a recorded draw.
    void Flush();
    // Forgets the recorded draws (their context is going).
    void Discard() { Clear(); }
    // Draws the frame where it changed and takes its tiles as the last shown;
    // under a shadow (see host::FrameShadow) draws it whole over that too.
    // The caller saves and restores the live GL state around it.
    void Replay(host::FrameShadow* pShadow = nullptr);

    // Draws one batch at once in the current GL state (without a buffer to
    // keep, the back end draws everything this way).
    static void Emit(unsigned int mode, const ZKGLVertex* pVertices, int count);

    // The rectangles the last Replay drew (the whole screen for a whole frame).
    const std::vector<ZKGLScreenRect>& Redrawn() const { return m_Redrawn; }

private:
    struct Draw {
        ZKGLDrawState state;
        ZKGLRenderTexture* pTexture;
        unsigned int mode;   // GL primitive, or 0 with clearMask set
        unsigned int clearMask;
        int first, count;
        int partVertices;   // of each shape of a batch
        size_t firstPart;   // its shapes' boxes in m_PartBoxes
        ZKGLScreenRect replaced;  // pixels a single shape writes whatever they held (may be empty)
        // Where a single shape of a mostly transparent picture can change
        // pixels at all, drawn under these scissors (none: anywhere).
        ZKGLScreenRect clips[3];
        int clipCount;
    };
    // A later draw's replaced pixels within the rectangle being drawn.
    struct Cover {
        size_t draw;
        ZKGLScreenRect rect;
    };

    void BeginFrame();
    ZKGLScreenRect AddPart(unsigned int mode, const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state,
                           ZKGLRenderTexture* pTexture, uint64_t stateHash, ZKGLScreenRect* pReplaced,
                           Draw* pWhole);
    int ContentClips(unsigned int mode, const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state,
                     ZKGLRenderTexture* pTexture, const ZKGLScreenRect& box, ZKGLScreenRect* pClips) const;
    bool WindowBounds(const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state, double* pLow,
                      double* pHigh) const;
    static void ToWindow(const ZKGLVertex& vertex, const ZKGLDrawState& state, double* pWindow);
    ZKGLScreenRect BoxAround(const double* pLow, const double* pHigh) const;
    bool OverwriteArea(unsigned int mode, const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state,
                       ZKGLRenderTexture* pTexture, double* pLow, double* pHigh) const;
    bool OpaqueRowsArea(const ZKGLVertex* pVertices, const double (*pCorners)[2], ZKGLRenderTexture* pTexture,
                        double* pLow, double* pHigh) const;
    ZKGLScreenRect LitInside(const double* pLow, const double* pHigh, const ZKGLDrawState& state) const;
    bool Hidden(size_t draw, const ZKGLScreenRect& area) const;
    void FindRuns();
    bool Shows(size_t index, const ZKGLScreenRect& rect) const;
    void KeepApart();
    void DrawRecorded(const std::vector<ZKGLScreenRect>* pRects);
    void DrawIn(size_t index, const ZKGLScreenRect& rect, bool bScissored);
    void Apply(const Draw& draw);
    void Clear();

    int m_Width = 0, m_Height = 0;
    bool m_bPreviousValid = false;
    bool m_bWhole = false;
    host::DamageGrid m_Grid;
    bool m_bFrameBegun = false;     // the grid holds this frame's draws
    uint64_t m_Frame = 0;           // frames replayed, for hashes no other frame has
    bool m_bDepthWritten = false;   // since the frame's last depth clear
    bool m_bDepthCleared = false;   // in this frame
    std::vector<Draw> m_Draws;
    std::vector<ZKGLScreenRect> m_Boxes;
    std::vector<ZKGLScreenRect> m_PartBoxes;  // of each shape of a batch, in order
    std::vector<ZKGLVertex> m_Vertices;
    std::vector<ZKGLScreenRect> m_Redrawn;
    std::vector<Cover> m_Covers;    // of the rectangle being drawn, in the draws' order
    std::vector<size_t> m_RunEnd;   // by draw, the end of the run it starts (see FindRuns)
    // What the replay last set, so a state is set only where it changes.
    ZKGLDrawState m_Applied;
    bool m_bAppliedValid = false;
};
