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
const uint64_t TILE_SEED = 0x2545F4914F6CDD1Dull;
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
    m_Columns = (m_Width + TILE - 1) / TILE;
    m_Rows = (m_Height + TILE - 1) / TILE;
    m_Tiles.assign(size_t(m_Columns) * m_Rows, TILE_SEED);
    m_Flags.assign(m_Tiles.size(), 0);
    m_bDepthWritten = false;
    m_PreviousTiles.clear();
    m_bPreviousValid = false;
    // Draws already recorded were made for the old screen: drawn whole.
    m_bWhole = true;
}

void ZKGLFrameRecord::AddDraw(unsigned int mode, const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state,
                              ZKGLRenderTexture* pTexture, int partVertices) {
    if (count < 1) return;
    if (partVertices < 1 || count % partVertices != 0) partVertices = count;
    const uint64_t stateHash = HashBytes(&state, sizeof(state), mode);
    ZKGLScreenRect box{m_Width, m_Height, 0, 0};
    const size_t firstPart = m_PartBoxes.size();
    for (int first = 0; first < count; first += partVertices) {
        const ZKGLScreenRect part = AddPart(mode, pVertices + first, partVertices, state, pTexture, stateHash);
        if (partVertices < count) m_PartBoxes.push_back(part);
        box = ZKGLScreenRect{std::min(box.x0, part.x0), std::min(box.y0, part.y0), std::max(box.x1, part.x1),
                             std::max(box.y1, part.y1)};
    }
    m_Draws.push_back(Draw{state, pTexture, mode, 0, int(m_Vertices.size()), count, partVertices, firstPart});
    m_Vertices.insert(m_Vertices.end(), pVertices, pVertices + count);
    m_Boxes.push_back(box);
}

// One part's box, its marks on the tiles it may reach and its hash in them.
ZKGLScreenRect ZKGLFrameRecord::AddPart(unsigned int mode, const ZKGLVertex* pVertices, int count,
                                        const ZKGLDrawState& state, ZKGLRenderTexture* pTexture, uint64_t stateHash) {
    ZKGLScreenRect box{0, 0, m_Width, m_Height}, covered{0, 0, 0, 0};
    double low[2], high[2];
    if (WindowBounds(pVertices, count, state, low, high)) {
        box = BoxAround(low, high);
        double overLow[2], overHigh[2];
        if (OverwriteArea(mode, pVertices, count, state, pTexture, overLow, overHigh))
            covered = TilesInside(overLow, overHigh);
    }
    const bool bDepthTest = (state.enables & ZKGLDrawState::DEPTH_TEST) != 0;
    NoteHistory(box, covered, bDepthTest);
    // Depth written before an overwrite still decides later depth-tested
    // pixels: the chain goes on then.
    Touch(box, Avalanche(HashBytes(pVertices, sizeof(ZKGLVertex) * size_t(count), stateHash)),
          m_bDepthWritten ? ZKGLScreenRect{0, 0, 0, 0} : covered);
    if (bDepthTest && state.depthMask) m_bDepthWritten = true;
    return box;
}

// A clear's pixels depend on its buffers, its colour and the depth mask alone.
void ZKGLFrameRecord::AddClear(unsigned int mask, const ZKGLDrawState& state) {
    const uint32_t words[6] = {mask, state.depthMask, 0, 0, 0, 0};
    uint64_t hash = HashBytes(words, sizeof(words), 0);
    hash = Avalanche(HashBytes(state.clearColor, sizeof(state.clearColor), hash));
    m_Draws.push_back(Draw{state, nullptr, 0, mask, int(m_Vertices.size()), 0, 0, m_PartBoxes.size()});
    const ZKGLScreenRect whole{0, 0, m_Width, m_Height};
    m_Boxes.push_back(whole);
    if ((mask & GL_DEPTH_BUFFER_BIT) && state.depthMask) m_bDepthWritten = false;
    const bool bRestarts = (mask & GL_COLOR_BUFFER_BIT) && !m_bDepthWritten;
    Touch(whole, hash, bRestarts ? ZKGLScreenRect{0, 0, m_Columns, m_Rows} : ZKGLScreenRect{0, 0, 0, 0});
    uint8_t fresh = 0;
    if (mask & GL_COLOR_BUFFER_BIT) fresh |= COLOUR_FRESH;
    if ((mask & GL_DEPTH_BUFFER_BIT) && state.depthMask) fresh |= DEPTH_FRESH;
    // The stencil buffer marks what a replay draws.
    if (mask & GL_STENCIL_BUFFER_BIT) m_bWhole = true;
    for (uint8_t& flags : m_Flags) flags |= fresh;
}

// The vertices' extent in window pixels; false where a perspective projection
// would need clipping to say.
bool ZKGLFrameRecord::WindowBounds(const ZKGLVertex* pVertices, int count, const ZKGLDrawState& state, double* pLow,
                                   double* pHigh) const {
    if (!IsAffine(state.modelview) || !IsAffine(state.projection)) return false;
    pLow[0] = pLow[1] = HUGE_VAL;
    pHigh[0] = pHigh[1] = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        double window[2];
        ToWindow(pVertices[i], state, window);
        for (int axis = 0; axis < 2; ++axis) {
            pLow[axis] = std::min(pLow[axis], window[axis]);
            pHigh[axis] = std::max(pHigh[axis], window[axis]);
        }
    }
    return std::isfinite(pLow[0]) && std::isfinite(pLow[1]) && std::isfinite(pHigh[0]) && std::isfinite(pHigh[1]);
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
    const auto clampTo = [](double value, int limit) {
        return int(std::min(std::max(value, 0.0), double(limit)));
    };
    return ZKGLScreenRect{clampTo(std::floor(pLow[0]) - BOX_MARGIN, m_Width),
                          clampTo(std::floor(pLow[1]) - BOX_MARGIN, m_Height),
                          clampTo(std::ceil(pHigh[0]) + BOX_MARGIN, m_Width),
                          clampTo(std::ceil(pHigh[1]) + BOX_MARGIN, m_Height)};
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
// neighbour, in each mipmap level a minified draw may sample.
double RowReach(double texelsPerPixel) {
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

// The tiles every pixel centre of which lies inside the rectangle.
ZKGLScreenRect ZKGLFrameRecord::TilesInside(const double* pLow, const double* pHigh) const {
    const auto first = [](double low) { return std::max(0, int(std::floor((low - 0.5) / TILE)) + 1); };
    const auto end = [](double high, int tiles, int pixels) {
        int tile = std::min(tiles, std::max(0, int(std::ceil((high + 0.5) / TILE)) - 1));
        // The last tile may be cut by the screen's edge.
        if (tile < tiles && std::min((tile + 1) * TILE, pixels) - 0.5 < high) ++tile;
        return tile;
    };
    return ZKGLScreenRect{first(pLow[0]), first(pLow[1]), end(pHigh[0], m_Columns, m_Width),
                          end(pHigh[1], m_Rows, m_Height)};
}

// A tile the draw overwrites whole owes nothing to the draws before: its
// chain starts again.
void ZKGLFrameRecord::Touch(const ZKGLScreenRect& box, uint64_t hash, const ZKGLScreenRect& coveredTiles) {
    ForTiles(box, [&](size_t tile, int column, int row) {
        const bool bCovered = column >= coveredTiles.x0 && column < coveredTiles.x1 && row >= coveredTiles.y0 &&
                              row < coveredTiles.y1;
        m_Tiles[tile] = Avalanche((bCovered ? TILE_SEED : m_Tiles[tile]) * PRIME1 ^ hash);
    });
}

// A tile a draw reaches before the frame has given each of its pixels a
// colour (a colour clear, or a draw that covers the tile and overwrites it)
// shows what the frames before left there: it is drawn again every frame.
// So is a tile whose depth is tested before a depth clear.
void ZKGLFrameRecord::NoteHistory(const ZKGLScreenRect& box, const ZKGLScreenRect& coveredTiles, bool bDepthTest) {
    ForTiles(box, [&](size_t tile, int column, int row) {
        uint8_t& flags = m_Flags[tile];
        const bool bCovered = column >= coveredTiles.x0 && column < coveredTiles.x1 && row >= coveredTiles.y0 &&
                              row < coveredTiles.y1;
        if ((!bCovered && !(flags & COLOUR_FRESH)) || (bDepthTest && !(flags & DEPTH_FRESH))) flags |= DEPENDS;
        if (bCovered) flags |= COLOUR_FRESH;
    });
}

template <class Visit>
void ZKGLFrameRecord::ForTiles(const ZKGLScreenRect& box, Visit visit) {
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
    for (int row = box.y0 / TILE; row <= (box.y1 - 1) / TILE; ++row)
        for (int column = box.x0 / TILE; column <= (box.x1 - 1) / TILE; ++column)
            visit(size_t(row) * m_Columns + column, column, row);
}

void ZKGLFrameRecord::Flush() {
    DrawRecorded(nullptr);
    Clear();
    m_bWhole = true;
}

void ZKGLFrameRecord::Replay() {
    if (m_bWhole || !m_bPreviousValid) {
        DrawRecorded(nullptr);
        m_Redrawn.assign(1, ZKGLScreenRect{0, 0, m_Width, m_Height});
    } else {
        ChangedRects();
        if (!m_Redrawn.empty()) DrawRecorded(&m_Redrawn);
    }
    m_PreviousTiles.swap(m_Tiles);
    m_Tiles.assign(m_PreviousTiles.size(), TILE_SEED);
    m_Flags.assign(m_Tiles.size(), 0);
    m_bDepthWritten = false;
    m_bPreviousValid = true;
    m_bWhole = false;
    Clear();
}

bool ZKGLFrameRecord::Changed(size_t tile) const {
    return m_Tiles[tile] != m_PreviousTiles[tile] || (m_Flags[tile] & DEPENDS);
}

// Runs of changed tiles in each tile row, a run grown upwards while the row
// above has a run over the same columns: disjoint rectangles.
void ZKGLFrameRecord::ChangedRects() {
    m_Redrawn.clear();
    std::vector<size_t> open, nowOpen;
    for (int row = 0; row < m_Rows; ++row) {
        nowOpen.clear();
        const size_t base = size_t(row) * m_Columns;
        for (int column = 0; column < m_Columns;) {
            if (!Changed(base + column)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < m_Columns && Changed(base + column)) ++column;
            const int x0 = start * TILE, x1 = std::min(column * TILE, m_Width);
            const int y1 = std::min((row + 1) * TILE, m_Height);
            const auto above = std::find_if(open.begin(), open.end(), [&](size_t index) {
                return m_Redrawn[index].x0 == x0 && m_Redrawn[index].x1 == x1;
            });
            if (above != open.end()) {
                m_Redrawn[*above].y1 = y1;
                nowOpen.push_back(*above);
            } else {
                nowOpen.push_back(m_Redrawn.size());
                m_Redrawn.push_back(ZKGLScreenRect{x0, row * TILE, x1, y1});
            }
        }
        open.swap(nowOpen);
    }
}

// Every draw in order; with rectangles, rectangle by rectangle under its
// scissor, only the draws (and the shapes of a batch) that meet it. The
// rectangles are disjoint, so every pixel still takes the draws in order.
void ZKGLFrameRecord::DrawRecorded(const std::vector<ZKGLScreenRect>* pRects) {
    m_bAppliedValid = false;
    glMatrixMode(GL_MODELVIEW);
    if (!pRects) {
        glDisable(GL_SCISSOR_TEST);
        for (size_t i = 0; i < m_Draws.size(); ++i) DrawIn(i, nullptr);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (const ZKGLScreenRect& rect : *pRects) {
        glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
        for (size_t i = 0; i < m_Draws.size(); ++i)
            if (rect.Meets(m_Boxes[i])) DrawIn(i, &rect);
    }
    glDisable(GL_SCISSOR_TEST);
}

// A draw whole, or only its shapes that meet the rectangle.
void ZKGLFrameRecord::DrawIn(size_t index, const ZKGLScreenRect* pRect) {
    const Draw& draw = m_Draws[index];
    Apply(draw);
    if (draw.clearMask) {
        glClear(draw.clearMask);
        return;
    }
    const ZKGLVertex* pVertices = &m_Vertices[size_t(draw.first)];
    if (!pRect || draw.partVertices >= draw.count) {
        Emit(draw.mode, pVertices, draw.count);
        return;
    }
    m_Scratch.clear();
    for (int first = 0, part = 0; first < draw.count; first += draw.partVertices, ++part) {
        if (m_PartBoxes[draw.firstPart + size_t(part)].Meets(*pRect))
            m_Scratch.insert(m_Scratch.end(), pVertices + first, pVertices + first + draw.partVertices);
    }
    if (!m_Scratch.empty()) Emit(draw.mode, m_Scratch.data(), int(m_Scratch.size()));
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
