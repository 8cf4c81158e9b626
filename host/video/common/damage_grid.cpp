/*
 * Finds the parts of a buffer that a frame changes by keeping one hash per square tile instead of
 * comparing pixels. BeginFrame keeps the hashes as they stand, Add mixes each draw into the tiles
 * it touches, and ChangedRects joins the tiles whose hash now differs. Once a tile is fully
 * painted over, its hash depends only on the draws since the covering began, so a frame that
 * repeats the same draws can end with the same hash and count as unchanged.
 */
#include "host/video/common/damage_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

namespace {

const uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;

// The result depends on the order of the words, as the picture depends on the order of draws.
// Multiplying carries bits only upwards, so the shift brings high bits back down.
uint64_t Mix(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * MULTIPLIER;
    return hash ^ (hash >> 29);
}

}  // namespace

namespace {

bool AllFinite(double x0, double y0, double x1, double y1) {
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
}

// A finite edge held within two pixels past [low, high], so that an edge
// however far off the buffer stays in an int's range.
int Edge(double at, int low, int high) { return int(std::clamp(at, double(low) - 2.0, double(high) + 2.0)); }

// Borrowed from the caller: nothing here deletes it, and it is null until one is set.
FrameShadow* s_pFrameShadow = nullptr;

}  // namespace

void SetFrameShadow(FrameShadow* pShadow) { s_pFrameShadow = pShadow; }
FrameShadow* GetFrameShadow() { return s_pFrameShadow; }

PixelRect ReachedPixels(double x0, double y0, double x1, double y1, const PixelRect& limit) {
    if (!AllFinite(x0, y0, x1, y1) || limit.Empty()) return limit;
    const PixelRect reached{Edge(std::floor(std::min(x0, x1)), limit.x0, limit.x1),
                            Edge(std::floor(std::min(y0, y1)), limit.y0, limit.y1),
                            Edge(std::ceil(std::max(x0, x1)), limit.x0, limit.x1),
                            Edge(std::ceil(std::max(y0, y1)), limit.y0, limit.y1)};
    return reached.Within(limit);
}

// Errs on the small side: a pixel counts only if its centre lies more than 1/64 inside the edges.
// From 3 to 7 gives pixels 3 to 6, while a left edge at 3.5 runs through the centre of pixel 3 and
// starts at 4. Edges that are not finite cover nothing.
PixelRect CoveredPixels(double x0, double y0, double x1, double y1, const PixelRect& limit) {
    const double margin = 1.0 / 64.0;
    if (!AllFinite(x0, y0, x1, y1) || limit.Empty()) return {0, 0, 0, 0};
    const PixelRect covered{Edge(std::floor(x0 - 0.5 + margin), limit.x0, limit.x1) + 1,
                            Edge(std::floor(y0 - 0.5 + margin), limit.y0, limit.y1) + 1,
                            Edge(std::ceil(x1 - 0.5 - margin), limit.x0, limit.x1),
                            Edge(std::ceil(y1 - 0.5 - margin), limit.y0, limit.y1)};
    const PixelRect inside = covered.Within(limit);
    return inside.Empty() ? PixelRect{0, 0, 0, 0} : inside;
}

uint64_t HashBytes(uint64_t hash, const void* pBytes, std::size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(pBytes);
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        hash = Mix(hash, word);
    }
    if (size > 0) {
        uint64_t word = 0;
        std::memcpy(&word, p, size);
        // The tail is 1 to 7 bytes, so on a little-endian machine the top byte is free for its
        // length. Without it, one zero byte and two zero bytes would hash alike.
        hash = Mix(hash, word ^ (uint64_t(size) << 56));
    }
    return hash;
}

void DamageGrid::BeginFrame(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width != m_Width || height != m_Height) {
        m_Width = width;
        m_Height = height;
        // Rounded up, so a partial tile at the right or top end still gets an entry.
        m_Columns = (width + TILE - 1) / TILE;
        m_Rows = (height + TILE - 1) / TILE;
        m_Tiles.assign(size_t(m_Columns) * m_Rows, 0);
        m_bKnown = false;
    }
    if (!m_bKnown) {
        ++m_Epoch;
        // With the contents unknown, each tile gets a value made from the epoch and its index,
        // which draws are not expected to reproduce. A tile repainted with its old draws then
        // still compares as changed.
        for (size_t i = 0; i < m_Tiles.size(); ++i) m_Tiles[i] = HashValue(HashValue(MULTIPLIER, m_Epoch), i);
        m_bKnown = true;
    }
    // Taken after the seeding, so both lists have the same size and an untouched tile compares
    // equal.
    m_Start = m_Tiles;
    // Covering starts afresh each frame. The masks and the since-hashes need no clearing, because
    // they are set up when a tile's covering begins.
    m_bCovering.assign(m_Tiles.size(), 0);
    m_Cover.resize(m_Tiles.size() * TILE);
    m_Since.resize(m_Tiles.size());
}

// Marks the rectangle's pixels in the tile's row masks, one bit per pixel, and returns true once
// the whole tile is marked. The marks of several draws add up.
bool DamageGrid::Cover(int column, int row, const PixelRect& r) {
    const int at = Index(column, row);
    uint32_t* pRows = &m_Cover[size_t(at) * TILE];
    const int x = column * TILE, y = row * TILE;
    if (!m_bCovering[at]) {
        m_bCovering[at] = 1;
        const int width = std::min(TILE, m_Width - x), height = std::min(TILE, m_Height - y);
        // Pixels beyond the buffer count as covered from the start, or an edge tile could never
        // fill up. With 8 pixels left in a 32-pixel tile the mask is 0xFFFFFF00. A shift by the
        // full 32 bits is undefined, hence the separate case.
        const uint32_t past = width == TILE ? 0 : ~uint32_t(0) << width;
        for (int i = 0; i < TILE; ++i) pRows[i] = i < height ? past : ~uint32_t(0);
    }
    const int x0 = std::max(r.x0 - x, 0), x1 = std::min(r.x1 - x, TILE);
    const int y0 = std::max(r.y0 - y, 0), y1 = std::min(r.y1 - y, TILE);
    if (x0 < x1) {
        // Columns 4 up to 8 give 0xF0; a full row again avoids the shift by 32.
        const uint32_t bits = (x1 - x0 == TILE ? ~uint32_t(0) : ((uint32_t(1) << (x1 - x0)) - 1)) << x0;
        for (int i = y0; i < y1; ++i) pRows[i] |= bits;
    }
    for (int i = 0; i < TILE; ++i)
        if (pRows[i] != ~uint32_t(0)) return false;
    return true;
}

// The first rectangle holds what the draw may touch, and pReplaced, which may be null, the pixels
// it paints over completely. Only tiles under the first rectangle are visited, so replaced pixels
// elsewhere have no effect.
void DamageGrid::Add(const PixelRect& rect, uint64_t hash, const PixelRect* pReplaced) {
    const PixelRect r = rect.Within({0, 0, m_Width, m_Height});
    if (r.Empty()) return;
    for (int row = r.y0 / TILE; row <= (r.y1 - 1) / TILE; ++row) {
        for (int column = r.x0 / TILE; column <= (r.x1 - 1) / TILE; ++column) {
            const int at = Index(column, row);
            uint64_t& tile = m_Tiles[at];
            tile = Mix(tile, hash);
            const PixelRect tileRect{column * TILE, row * TILE, (column + 1) * TILE, (row + 1) * TILE};
            const bool bCovers = pReplaced && pReplaced->Meets(tileRect);
            // Must run before Cover, which sets the covering flag. The first covering draw starts
            // from a fixed value, leaving out the tile's past; later draws are mixed in whether
            // they cover or not.
            if (m_bCovering[at] || bCovers) m_Since[at] = Mix(m_bCovering[at] ? m_Since[at] : MULTIPLIER, hash);
            if (bCovers && Cover(column, row, *pReplaced)) {
                // Every pixel of the tile now comes from the draws since.
                tile = m_Since[at];
                m_bCovering[at] = 0;
            }
        }
    }
}

std::vector<PixelRect> DamageGrid::ChangedRects() const {
    std::vector<PixelRect> rects;
    // The rectangles still open at the row above: they grow downwards (up the
    // buffer) while the next row has a run of the same span.
    std::vector<size_t> open;
    for (int row = 0; row < m_Rows; ++row) {
        std::vector<size_t> next;
        for (int column = 0; column < m_Columns;) {
            if (m_Tiles[Index(column, row)] == m_Start[Index(column, row)]) {
                ++column;
                continue;
            }
            // A run takes in gaps of up to GAP unchanged tiles: drawing them
            // again gives the pixels they hold, and costs less than one more
            // rectangle to draw everything in.
            const int first = column;
            // column stays one past the last changed tile, so a run never ends in a gap. With a
            // GAP of 2, two unchanged tiles between changed ones are bridged and three split the
            // run.
            for (int end = column; end < m_Columns && end <= column + GAP; ++end) {
                if (m_Tiles[Index(end, row)] != m_Start[Index(end, row)]) column = end + 1;
            }
            const int x0 = first * TILE, x1 = std::min(column * TILE, m_Width);
            const int y1 = std::min((row + 1) * TILE, m_Height);
            // Only an exactly equal span extends a rectangle; any other run starts a new one.
            const auto same = std::find_if(open.begin(), open.end(),
                                           [&](size_t at) { return rects[at].x0 == x0 && rects[at].x1 == x1; });
            if (same != open.end()) {
                rects[*same].y1 = y1;
                // Positions are kept rather than pointers, because a later push_back may move the
                // rectangles.
                next.push_back(*same);
            } else {
                rects.push_back({x0, row * TILE, x1, y1});
                next.push_back(rects.size() - 1);
            }
        }
        open.swap(next);
    }
    return rects;
}

}  // namespace host
