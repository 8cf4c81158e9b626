#include "engine/render/zk_gl_frame_record.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/zk_gl_render_system.h"

namespace {

// Pixels a draw may light beyond its vertices: a line's or a point's pixel
// beside the vertex, and a smoothed line's fringe.
const int BOX_MARGIN = 2;
const uint64_t PRIME1 = 0x9E3779B185EBCA87ull;
const uint64_t PRIME2 = 0xC2B2AE3D27D4EB4Full;

uint64_t Rotl(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

uint64_t Avalanche(uint64_t h) {
    h ^= h >> 33;
    h *= PRIME2;
    h ^= h >> 29;
    h *= PRIME1;
    return h ^ (h >> 32);
}

// Over whole 32-bit words, eight bytes a round.
uint64_t HashBytes(const void* pData, size_t bytes, uint64_t h) {
    const unsigned char* p = static_cast<const unsigned char*>(pData);
    for (; bytes >= 8; bytes -= 8, p += 8) {
        uint64_t lane;
        std::memcpy(&lane, p, 8);
        h = Rotl(h ^ (lane * PRIME2), 31) * PRIME1;
    }
    if (bytes >= 4) {
        uint32_t word;
        std::memcpy(&word, p, 4);
        h = Rotl(h ^ (uint64_t(word) * PRIME1), 23) * PRIME2;
    }
    return h;
}

bool IsAffine(const float* m) { return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f; }

// Column-major, as OpenGL keeps matrices; w is 1.
void Transform(const float* m, const double* in, double* out) {
    for (int row = 0; row < 3; ++row)
        out[row] = double(m[row]) * in[0] + double(m[4 + row]) * in[1] + double(m[8 + row]) * in[2] + double(m[12 + row]);
}

const struct {
    uint32_t bit;
    GLenum cap;
} ENABLES[] = {
    {ZKGLDrawState::BLEND, GL_BLEND},         {ZKGLDrawState::DEPTH_TEST, GL_DEPTH_TEST},
    {ZKGLDrawState::TEXTURE_2D, GL_TEXTURE_2D}, {ZKGLDrawState::LIGHTING, GL_LIGHTING},
    {ZKGLDrawState::ALPHA_TEST, GL_ALPHA_TEST}, {ZKGLDrawState::LINE_SMOOTH, GL_LINE_SMOOTH},
};

}  // namespace

void ZKGLFrameRecord::Reset(int width, int height) {
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
    m_Grid.Forget();
    m_bFrameBegun = false;
    m_bDepthWritten = m_bDepthCleared = false;
    m_bPreviousValid = false;
    // Draws already recorded were made for the old screen: drawn whole.
    m_bWhole = true;
}

void ZKGLFrameRecord::BeginFrame() {
    if (m_bFrameBegun) return;
    m_Grid.BeginFrame(m_Width, m_Height);
    m_bFrameBegun = true;
}

void ZKGLFrameRecord::AddDraw(unsigned int mode, const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state,
                              ZKGLRenderTexture* pTexture, int partVertices) {
    if (count < 1) return;
    BeginFrame();
    if (partVertices < 1 || count % partVertices != 0) partVertices = count;
    const uint64_t stateHash = HashBytes(&state, sizeof(state), mode);
    ZKGLScreenRect box{m_Width, m_Height, 0, 0}, replaced{0, 0, 0, 0};
    const size_t firstPart = m_PartBoxes.size();
    Draw draw{state, pTexture, mode, 0, int(m_Vertices.size()), count, partVertices, firstPart, {}, {}, 0};
    for (int first = 0; first < count; first += partVertices) {
        const ZKGLScreenRect part = AddPart(mode, pVertices + first, partVertices, state, pTexture, stateHash,
                                            &replaced, partVertices == count ? &draw : nullptr);
        if (partVertices < count) m_PartBoxes.push_back(part);
        box = ZKGLScreenRect{std::min(box.x0, part.x0), std::min(box.y0, part.y0), std::max(box.x1, part.x1),
                             std::max(box.y1, part.y1)};
    }
    draw.replaced = partVertices < count ? ZKGLScreenRect{0, 0, 0, 0} : replaced;
    m_Draws.push_back(draw);
    m_Vertices.insert(m_Vertices.end(), pVertices, pVertices + count);
    m_Boxes.push_back(box);
}

// One part's box, its hash in the tiles it may reach and the pixels it
// writes whatever they held (in *pReplaced, empty for none). A draw of one
// part (pWhole) keeps where a picture's transparent rows leave pixels as
// they were out of its box, in its clips.
ZKGLScreenRect ZKGLFrameRecord::AddPart(unsigned int mode, const ZKGLVertex* pVertices, int count,
                                        const ZKGLDrawState& state, ZKGLRenderTexture* pTexture, uint64_t stateHash,
                                        ZKGLScreenRect* pReplaced, Draw* pWhole) {
    ZKGLScreenRect box{0, 0, m_Width, m_Height};
    *pReplaced = ZKGLScreenRect{0, 0, 0, 0};
    double low[2], high[2];
    if (WindowBounds(pVertices, count, state, low, high)) {
        box = BoxAround(low, high);
        if (pWhole) pWhole->clipCount = ContentClips(mode, pVertices, count, state, pTexture, box, pWhole->clips);
        if (pWhole && pWhole->clipCount > 0) {
            ZKGLScreenRect clipped = pWhole->clips[0];
            for (int i = 1; i < pWhole->clipCount; ++i) clipped = clipped.Joined(pWhole->clips[i]);
            box = clipped;
        }
        double overLow[2], overHigh[2];
        // Depth written before an overwrite still decides later depth-tested
        // pixels: the chain goes on then.
        if (!m_bDepthWritten && OverwriteArea(mode, pVertices, count, state, pTexture, overLow, overHigh))
            *pReplaced = LitInside(overLow, overHigh, state);
    }
    const bool bDepthTest = (state.enables & ZKGLDrawState::DEPTH_TEST) != 0;
    // Depth tested before this frame cleared it reads what the frames before
    // left: such tiles are drawn again every frame.
    if (bDepthTest && !m_bDepthCleared) m_Grid.Add(box, Avalanche(m_Frame ^ PRIME2), nullptr);
    const uint64_t hash = Avalanche(HashBytes(pVertices, sizeof(ZKGLVertex) * size_t(count), stateHash));
    if (pWhole && pWhole->clipCount > 0) {
        for (int i = 0; i < pWhole->clipCount; ++i)
            m_Grid.Add(pWhole->clips[i], hash, pReplaced->Empty() ? nullptr : pReplaced);
    } else {
        m_Grid.Add(box, hash, pReplaced->Empty() ? nullptr : pReplaced);
    }
    if (bDepthTest && state.depthMask) m_bDepthWritten = true;
    return box;
}

// A clear's pixels depend on its buffers, its colour and the depth mask alone.
void ZKGLFrameRecord::AddClear(unsigned int mask, const ZKGLDrawState& state) {
    const uint32_t words[6] = {mask, state.depthMask, 0, 0, 0, 0};
    uint64_t hash = HashBytes(words, sizeof(words), 0);
    hash = Avalanche(HashBytes(state.clearColor, sizeof(state.clearColor), hash));
    BeginFrame();
    const ZKGLScreenRect whole{0, 0, m_Width, m_Height};
    if ((mask & GL_DEPTH_BUFFER_BIT) && state.depthMask) {
        m_bDepthWritten = false;
        m_bDepthCleared = true;
    }
    const bool bRestarts = (mask & GL_COLOR_BUFFER_BIT) && !m_bDepthWritten;
    m_Draws.push_back(Draw{state, nullptr, 0, mask, int(m_Vertices.size()), 0, 0, m_PartBoxes.size(),
                           bRestarts ? whole : ZKGLScreenRect{0, 0, 0, 0}, {}, 0});
    m_Boxes.push_back(whole);
    m_Grid.Add(whole, hash, bRestarts ? &whole : nullptr);
    // The tiles do not follow the stencil buffer: a frame that clears it is
    // drawn whole.
    if (mask & GL_STENCIL_BUFFER_BIT) m_bWhole = true;
}

// The vertices' extent in window pixels; false where a perspective projection
// would need clipping to say, or where a vertex lands nowhere a number says.
bool ZKGLFrameRecord::WindowBounds(const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state, double* pLow,
                                   double* pHigh) const {
    if (!IsAffine(state.modelview) || !IsAffine(state.projection)) return false;
    pLow[0] = pLow[1] = HUGE_VAL;
    pHigh[0] = pHigh[1] = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        double window[2];
        ToWindow(pVertices[i], state, window);
        if (!std::isfinite(window[0]) || !std::isfinite(window[1])) return false;
        for (int axis = 0; axis < 2; ++axis) {
            pLow[axis] = std::min(pLow[axis], window[axis]);
            pHigh[axis] = std::max(pHigh[axis], window[axis]);
        }
    }
    return count > 0;
}

void ZKGLFrameRecord::ToWindow(const ZKGLVertex& vertex, const ZKGLDrawState& state, double* pWindow) {
    const double object[3] = {vertex.x, vertex.y, vertex.z};
    double eye[3], clip[3];
    Transform(state.modelview, object, eye);
    Transform(state.projection, eye, clip);
    pWindow[0] = state.viewport[0] + (clip[0] + 1.0) * 0.5 * state.viewport[2];
    pWindow[1] = state.viewport[1] + (clip[1] + 1.0) * 0.5 * state.viewport[3];
}

ZKGLScreenRect ZKGLFrameRecord::BoxAround(const double* pLow, const double* pHigh) const {
    return host::ReachedPixels(pLow[0] - BOX_MARGIN, pLow[1] - BOX_MARGIN, pHigh[0] + BOX_MARGIN,
                               pHigh[1] + BOX_MARGIN, ZKGLScreenRect{0, 0, m_Width, m_Height});
}

namespace {

// Whether the alpha test passes a fragment of alpha 1.
bool PassesOpaque(const ZKGLDrawState& state) {
    if (!(state.enables & ZKGLDrawState::ALPHA_TEST)) return true;
    switch (state.alphaFunc) {
        case GL_ALWAYS: return true;
        case GL_NOTEQUAL: return state.alphaRef != 1.0f;
        case GL_GREATER: return state.alphaRef < 1.0f;
        case GL_GEQUAL: return state.alphaRef <= 1.0f;
        case GL_LEQUAL: case GL_EQUAL: return state.alphaRef >= 1.0f;
        default: return false;
    }
}

// Level 0 rows a sample at texture row t may read: the linear filter's
// neighbour, in each mipmap level a minified draw may sample. Past any
// texture's levels (a quad of no extent, or not a number) every row.
double RowReach(double texelsPerPixel) {
    if (!(texelsPerPixel <= 1e9)) return HUGE_VAL;
    const int levels = texelsPerPixel <= 1.0 ? 0 : int(std::floor(std::log2(texelsPerPixel))) + 1;
    return std::ldexp(1.0, levels + 1) + 1.0;
}

}  // namespace

// Where the draw gives every pixel it covers a colour of its own, whatever
// was there: the part of an axis-aligned quad whose fragments are opaque
// (unblended, or of alpha 1 under source-alpha blending) and pass the alpha
// test, with no depth test. A texture with transparent rows overwrites only
// where every texel the filter reads is in its opaque rows.
bool ZKGLFrameRecord::OverwriteArea(unsigned int mode, const ZKGLVertex* pVertices, int count,
                                    const ZKGLDrawState& state, ZKGLRenderTexture* pTexture, double* pLow,
                                    double* pHigh) const {
    if (mode != GL_QUADS || count != 4 || (state.enables & ZKGLDrawState::DEPTH_TEST)) return false;
    double c[4][2];
    for (int i = 0; i < 4; ++i) ToWindow(pVertices[i], state, c[i]);
    // Corners in the order the back end gives them: (x1, y1), (x2, y1), (x2, y2), (x1, y2).
    if (c[0][1] != c[1][1] || c[1][0] != c[2][0] || c[2][1] != c[3][1] || c[3][0] != c[0][0]) return false;
    pLow[0] = std::min(c[0][0], c[1][0]);
    pHigh[0] = std::max(c[0][0], c[1][0]);
    pLow[1] = std::min(c[0][1], c[2][1]);
    pHigh[1] = std::max(c[0][1], c[2][1]);
    const bool bColourOpaque =
        std::all_of(pVertices, pVertices + count, [](const ZKGLVertex& v) { return v.rgba >> 24 == 255; });
    const bool bTextured = (state.enables & ZKGLDrawState::TEXTURE_2D) && pTexture;
    const bool bBlended = state.enables & ZKGLDrawState::BLEND;
    const bool bStrict = bBlended || (state.enables & ZKGLDrawState::ALPHA_TEST);
    if (!bStrict) return true;
    if (!bColourOpaque || !PassesOpaque(state)) return false;
    if (bBlended && (state.blendSrc != GL_SRC_ALPHA || state.blendDst != GL_ONE_MINUS_SRC_ALPHA)) return false;
    if (!bTextured || pTexture->IsOpaque()) return true;
    return OpaqueRowsArea(pVertices, c, pTexture, pLow, pHigh);
}

// Narrows the quad's rows to those that sample opaque texture rows only; the
// texture's rows must run along the quad's height.
bool ZKGLFrameRecord::OpaqueRowsArea(const ZKGLVertex* pVertices, const double (*pCorners)[2],
                                     ZKGLRenderTexture* pTexture, double* pLow, double* pHigh) const {
    if (pVertices[0].v != pVertices[1].v || pVertices[2].v != pVertices[3].v || pVertices[0].v == pVertices[2].v)
        return false;
    if (pVertices[1].u != pVertices[2].u || pVertices[3].u != pVertices[0].u) return false;
    const double rows = pTexture->GetHeight(), columns = pTexture->GetWidth();
    const double yA = pCorners[0][1], yB = pCorners[2][1];
    const double tA = pVertices[0].v * rows, tB = pVertices[2].v * rows;
    const double perPixelY = std::fabs((tB - tA) / (yB - yA));
    const double perPixelX =
        std::fabs(double(pVertices[1].u - pVertices[0].u) * columns / (pCorners[1][0] - pCorners[0][0]));
    const double reach = RowReach(std::max(perPixelX, perPixelY));
    const double first = pTexture->GetOpaqueRowsBegin() + reach, last = pTexture->GetOpaqueRowsEnd() - reach;
    if (first > last) return false;
    // Window rows whose texture row t lies in [first, last].
    const double y0 = yA + (first - tA) * (yB - yA) / (tB - tA);
    const double y1 = yA + (last - tA) * (yB - yA) / (tB - tA);
    pLow[1] = std::max(pLow[1], std::min(y0, y1));
    pHigh[1] = std::min(pHigh[1], std::max(y0, y1));
    return pLow[1] < pHigh[1];
}

// Where a screen-aligned quad of a picture with wholly transparent rows can
// change pixels, as bands of its box (up to three: a band also where the
// rows repeat across an edge of the picture). Transparent texels change
// nothing when the alpha test drops them or blending takes nothing of them;
// a band holds the quad's rows whose samples the filter, in every mipmap
// level a minified draw reads, can reach from a row with content. 0 where
// the bands would leave most of the quad.
int ZKGLFrameRecord::ContentClips(unsigned int mode, const ZKGLVertex* pVertices, int count,
                                  const ZKGLDrawState& state, ZKGLRenderTexture* pTexture, const ZKGLScreenRect& box,
                                  ZKGLScreenRect* pClips) const {
    if (mode != GL_QUADS || count != 4 || !pTexture || !(state.enables & ZKGLDrawState::TEXTURE_2D) ||
        (state.enables & ZKGLDrawState::DEPTH_TEST))
        return 0;
    const int rows = pTexture->GetHeight();
    const int begin = pTexture->GetContentRowsBegin(), end = pTexture->GetContentRowsEnd();
    if (rows <= 0 || begin >= end || (begin == 0 && end == rows)) return 0;
    const bool bTested = (state.enables & ZKGLDrawState::ALPHA_TEST) &&
                         (state.alphaFunc == GL_GREATER || state.alphaFunc == GL_NOTEQUAL) && state.alphaRef == 0.0f;
    const bool bBlended = (state.enables & ZKGLDrawState::BLEND) && state.blendSrc == GL_SRC_ALPHA &&
                          state.blendDst == GL_ONE_MINUS_SRC_ALPHA;
    if (!bTested && !bBlended) return 0;
    double c[4][2];
    for (int i = 0; i < 4; ++i) ToWindow(pVertices[i], state, c[i]);
    // Corners (x1, y1), (x2, y1), (x2, y2), (x1, y2); rows along the quad's height.
    if (c[0][1] != c[1][1] || c[1][0] != c[2][0] || c[2][1] != c[3][1] || c[3][0] != c[0][0]) return 0;
    if (pVertices[0].v != pVertices[1].v || pVertices[2].v != pVertices[3].v || pVertices[0].v == pVertices[2].v)
        return 0;
    if (pVertices[1].u != pVertices[2].u || pVertices[3].u != pVertices[0].u) return 0;
    const double yA = c[0][1], yB = c[2][1];
    const double tA = pVertices[0].v * double(rows), tB = pVertices[2].v * double(rows);
    if (yA == yB || std::min(tA, tB) < 0.0 || std::max(tA, tB) > double(rows)) return 0;
    const double perPixelY = std::fabs((tB - tA) / (yB - yA));
    const double perPixelX = std::fabs(double(pVertices[1].u - pVertices[0].u) * pTexture->GetWidth() /
                                       (c[1][0] - c[0][0]));
    const double reach = RowReach(std::max(perPixelX, perPixelY));
    int clips = 0;
    double area = 0.0;
    const int repeats = pTexture->RepeatsRows() ? 1 : 0;
    for (int k = -repeats; k <= repeats; ++k) {
        const double low = std::max(std::min(tA, tB), begin + k * double(rows) - reach);
        const double high = std::min(std::max(tA, tB), end + k * double(rows) + reach);
        if (low > high) continue;
        const double y0 = yA + (low - tA) * (yB - yA) / (tB - tA), y1 = yA + (high - tA) * (yB - yA) / (tB - tA);
        const ZKGLScreenRect band = host::ReachedPixels(box.x0, std::min(y0, y1) - BOX_MARGIN, box.x1,
                                                        std::max(y0, y1) + BOX_MARGIN, box);
        if (band.Empty()) continue;
        pClips[clips++] = band;
        area += double(band.x1 - band.x0) * double(band.y1 - band.y0);
    }
    const double boxArea = double(box.x1 - box.x0) * double(box.y1 - box.y0);
    return clips > 0 && area < 0.8 * boxArea ? clips : 0;
}

// The pixels the rectangle (window coordinates) certainly lights, within the
// viewport, which clips the draw.
ZKGLScreenRect ZKGLFrameRecord::LitInside(const double* pLow, const double* pHigh, const ZKGLDrawState& state) const {
    const ZKGLScreenRect viewport{state.viewport[0], state.viewport[1], state.viewport[0] + state.viewport[2],
                                  state.viewport[1] + state.viewport[3]};
    return host::CoveredPixels(pLow[0], pLow[1], pHigh[0], pHigh[1],
                               viewport.Within(ZKGLScreenRect{0, 0, m_Width, m_Height}));
}

void ZKGLFrameRecord::Flush() {
    DrawRecorded(nullptr);
    Clear();
    m_bWhole = true;
}

void ZKGLFrameRecord::Replay(host::FrameShadow* pShadow) {
    BeginFrame();
    if (m_bWhole || !m_bPreviousValid) {
        DrawRecorded(nullptr);
        m_Redrawn.assign(1, ZKGLScreenRect{0, 0, m_Width, m_Height});
    } else {
        m_Redrawn = m_Grid.ChangedRects();
        if (pShadow) pShadow->FrameStarts(m_Width, m_Height);
        if (!m_Redrawn.empty()) DrawRecorded(&m_Redrawn);
        if (pShadow) {
            pShadow->PartialDrawn(m_Width, m_Height);
            DrawRecorded(nullptr);
            pShadow->WholeDrawn(m_Width, m_Height);
        }
    }
    m_bFrameBegun = false;
    ++m_Frame;
    m_bDepthWritten = m_bDepthCleared = false;
    m_bPreviousValid = true;
    m_bWhole = false;
    Clear();
}

// Every draw in order; with rectangles, rectangle by rectangle under its
// scissor, only the runs of draws that meet it and are not covered there by
// a later draw that writes its pixels whatever they held. The rectangles are
// disjoint, so every pixel still takes the draws in order.
//
// The driver joins draws of one state that follow each other into one draw,
// and may round a shape of such a draw a level or more off the same shape in
// another: a run of them goes whole wherever one of them shows, and runs
// that the whole frame keeps apart stay apart.
void ZKGLFrameRecord::DrawRecorded(const std::vector<ZKGLScreenRect>* pRects) {
    m_bAppliedValid = false;
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_SCISSOR_TEST);
    FindRuns();
    const std::vector<ZKGLScreenRect> whole{ZKGLScreenRect{0, 0, m_Width, m_Height}};
    if (pRects) glEnable(GL_SCISSOR_TEST);
    for (const ZKGLScreenRect& rect : pRects ? *pRects : whole) {
        if (pRects) glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
        m_Covers.clear();
        for (size_t i = 0; i < m_Draws.size(); ++i)
            if (m_Draws[i].replaced.Meets(rect)) m_Covers.push_back(Cover{i, m_Draws[i].replaced.Within(rect)});
        size_t drawnUpTo = 0;
        for (size_t first = 0; first < m_Draws.size(); first = m_RunEnd[first]) {
            const size_t end = m_RunEnd[first];
            bool bShows = false;
            for (size_t i = first; i < end && !bShows; ++i) bShows = Shows(i, rect);
            if (!bShows) continue;
            if (drawnUpTo != first) KeepApart();
            for (size_t i = first; i < end; ++i) DrawIn(i, rect, pRects != nullptr);
            drawnUpTo = end;
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

// Where each run of draws the driver may join ends: draws of one primitive,
// one state and one texture, without clips, one after the other.
void ZKGLFrameRecord::FindRuns() {
    m_RunEnd.assign(m_Draws.size(), m_Draws.size());
    for (size_t i = m_Draws.size(); i-- > 1;) {
        const Draw& a = m_Draws[i - 1];
        const Draw& b = m_Draws[i];
        const bool bJoins = !a.clearMask && !b.clearMask && a.mode == b.mode && a.pTexture == b.pTexture &&
                            a.clipCount == 0 && b.clipCount == 0 && std::memcmp(&a.state, &b.state, sizeof(a.state)) == 0;
        m_RunEnd[i - 1] = bJoins ? m_RunEnd[i] : i;
    }
}

// Whether the draw (or a shape of a batch) meets the rectangle and shows in it.
bool ZKGLFrameRecord::Shows(size_t index, const ZKGLScreenRect& rect) const {
    if (!rect.Meets(m_Boxes[index]) || Hidden(index, m_Boxes[index].Within(rect))) return false;
    const Draw& draw = m_Draws[index];
    if (draw.clearMask || draw.partVertices >= draw.count) return true;
    for (int part = 0; part * draw.partVertices < draw.count; ++part) {
        const ZKGLScreenRect& box = m_PartBoxes[draw.firstPart + size_t(part)];
        if (box.Meets(rect) && !Hidden(index, box.Within(rect))) return true;
    }
    return false;
}

// A change of state the draw after takes no notice of, which ends the
// driver's joining of draws.
void ZKGLFrameRecord::KeepApart() {
    glDepthMask(m_Applied.depthMask ? GL_FALSE : GL_TRUE);
    glDepthMask(m_Applied.depthMask ? GL_TRUE : GL_FALSE);
}

// Whether a later draw of the rectangle writes all of the area whatever it
// holds, so that nothing the draw gives it is seen. A draw that writes depth
// or stencil is never hidden: the covers write colour only.
bool ZKGLFrameRecord::Hidden(size_t draw, const ZKGLScreenRect& area) const {
    const Draw& d = m_Draws[draw];
    const bool bWritesDepth = d.clearMask ? d.clearMask != GL_COLOR_BUFFER_BIT
                                          : (d.state.enables & ZKGLDrawState::DEPTH_TEST) && d.state.depthMask;
    if (bWritesDepth) return false;
    auto cover = std::upper_bound(m_Covers.begin(), m_Covers.end(), draw,
                                  [](size_t at, const Cover& c) { return at < c.draw; });
    return std::any_of(cover, m_Covers.end(), [&](const Cover& c) { return c.rect.Contains(area); });
}

// A draw whole (a batch with all its shapes); a shape with clips under each
// clip's scissor within the rectangle, which is the scissor again after.
void ZKGLFrameRecord::DrawIn(size_t index, const ZKGLScreenRect& rect, bool bScissored) {
    const Draw& draw = m_Draws[index];
    if (draw.clearMask) {
        Apply(draw);
        glClear(draw.clearMask);
        return;
    }
    const ZKGLVertex* pVertices = &m_Vertices[size_t(draw.first)];
    if (draw.partVertices >= draw.count && draw.clipCount > 0) {
        Apply(draw);
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < draw.clipCount; ++i) {
            const ZKGLScreenRect clip = draw.clips[i].Within(rect);
            if (clip.Empty()) continue;
            glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
            Emit(draw.mode, pVertices, draw.count);
        }
        if (bScissored) {
            glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        return;
    }
    Apply(draw);
    Emit(draw.mode, pVertices, draw.count);
}

// Sets only what differs from the draw before; a clear sets what a clear
// reads and leaves the rest to the next draw.
void ZKGLFrameRecord::Apply(const Draw& draw) {
    const ZKGLDrawState& s = draw.state;
    ZKGLDrawState& a = m_Applied;
    const bool all = !m_bAppliedValid;
    if (all || a.depthMask != s.depthMask) glDepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
    if (all || std::memcmp(a.clearColor, s.clearColor, sizeof(s.clearColor)) != 0)
        glClearColor(s.clearColor[0], s.clearColor[1], s.clearColor[2], s.clearColor[3]);
    a.depthMask = s.depthMask;
    std::memcpy(a.clearColor, s.clearColor, sizeof(s.clearColor));
    if (draw.clearMask) return;

    for (const auto& enable : ENABLES) {
        const bool on = s.enables & enable.bit;
        if (!all && on == bool(a.enables & enable.bit)) continue;
        if (on) {
            glEnable(enable.cap);
        } else {
            glDisable(enable.cap);
        }
    }
    if (all || a.depthFunc != s.depthFunc) glDepthFunc(s.depthFunc);
    if (all || a.alphaFunc != s.alphaFunc || a.alphaRef != s.alphaRef) glAlphaFunc(s.alphaFunc, s.alphaRef);
    if (all || a.blendSrc != s.blendSrc || a.blendDst != s.blendDst) glBlendFunc(s.blendSrc, s.blendDst);
    if (all || std::memcmp(a.viewport, s.viewport, sizeof(s.viewport)) != 0)
        glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    if (all || std::memcmp(a.projection, s.projection, sizeof(s.projection)) != 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(s.projection);
        glMatrixMode(GL_MODELVIEW);
    }
    if (all || std::memcmp(a.modelview, s.modelview, sizeof(s.modelview)) != 0) glLoadMatrixf(s.modelview);
    if (all || a.texture != s.texture) glBindTexture(GL_TEXTURE_2D, s.texture);
    if (draw.pTexture) draw.pTexture->SampleNearest(s.nearest != 0);
    a = s;
    m_bAppliedValid = true;
}

void ZKGLFrameRecord::Emit(unsigned int mode, const ZKGLVertex* pVertices, int count) {
    glBegin(mode);
    for (int i = 0; i < count; ++i) {
        const ZKGLVertex& v = pVertices[i];
        glColor4ub(GLubyte(v.rgba), GLubyte(v.rgba >> 8), GLubyte(v.rgba >> 16), GLubyte(v.rgba >> 24));
        glTexCoord2f(v.u, v.v);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

void ZKGLFrameRecord::Clear() {
    m_Draws.clear();
    m_Boxes.clear();
    m_PartBoxes.clear();
    m_Vertices.clear();
}
