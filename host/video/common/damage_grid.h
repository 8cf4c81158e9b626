#pragma once
// Which parts of a kept back buffer a frame changes. The buffer is cut into
// square tiles; each tile carries a hash of what made its pixels: the hash it
// had after the last frame, unless something covering it whole (a clear)
// started it afresh, followed in order by the hashes of the draws that can
// touch it. A tile whose hash comes out as it was holds the pixels it held,
// so only the other tiles need drawing again. Draws that cover a tile only
// together (the cells of a board over a picture behind it) start it afresh
// as well, once the last of them has covered it. For whatever draws into a
// back buffer that keeps the last frame (see GetBackBufferAge).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace host {

// Pixels x0 to x1 and y0 to y1 of the buffer, x1 and y1 excluded, with y up
// from the bottom row as OpenGL counts them.
struct PixelRect {
    int x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool Meets(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Contains(const PixelRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
    PixelRect Within(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelRect Joined(const PixelRect& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// The pixels a box of window coordinates [x0, x1] by [y0, y1] reaches,
// rounded outwards, within limit: all of limit where a coordinate is not a
// finite number, since nothing then says where the draw lands.
PixelRect ReachedPixels(double x0, double y0, double x1, double y1, const PixelRect& limit);
// The pixels whose centres (x + 0.5, y + 0.5) lie inside the box by more than
// a small margin, which leaves a centre on an edge (the rasteriser's fill
// rule and its snapping of vertices decide it) out; within limit. None where
// a coordinate is not a finite number: nothing is certainly lit then.
PixelRect CoveredPixels(double x0, double y0, double x1, double y1, const PixelRect& limit);

// Mixes bytes into a 64-bit hash (a multiply-xorshift over 8-byte words).
uint64_t HashBytes(uint64_t hash, const void* pBytes, std::size_t size);
inline uint64_t HashValue(uint64_t hash, uint64_t value) { return HashBytes(hash, &value, sizeof(value)); }

// A test mode for whatever draws a frame only where the damage grid finds it
// changed: each such frame, once drawn so, is drawn again whole over it, and
// the watcher is told before and after each of the two, with the draw target
// (the width by height pixels from the bottom left) holding the frame shown
// last, the one drawn where it changed, then the whole one, and the target's
// context current. A frame may blend over the last one: the watcher puts the
// last one back before the whole draw. The whole one is shown.
class FrameShadow {
public:
    virtual ~FrameShadow() = default;
    virtual void FrameStarts(int width, int height) = 0;
    virtual void PartialDrawn(int width, int height) = 0;
    virtual void WholeDrawn(int width, int height) = 0;
};
// Null (as at start) turns the mode off.
void SetFrameShadow(FrameShadow* pShadow);
FrameShadow* GetFrameShadow();

class DamageGrid {
public:
    static constexpr int TILE = 32;
    static constexpr int GAP = 6;

    // Starts a frame on a buffer of that size. The tiles go on from what the
    // last frame left in them; a new size, or a grid told it no longer knows
    // the buffer, starts them from a hash no frame ever had.
    void BeginFrame(int width, int height);
    // Every tile the rectangle meets takes the hash; pReplaced holds pixels
    // drawn over whatever they held. A tile inside it forgets its hash first;
    // a tile it covers in part forgets it once the pixels this and the
    // replacing draws after it cover make up the whole tile, keeping the
    // hashes from the first of them on.
    void Add(const PixelRect& rect, uint64_t hash, const PixelRect* pReplaced = nullptr);
    // The tiles whose hash is not the one they started the frame with, as
    // disjoint rectangles: runs along each row of tiles (with gaps of up to
    // GAP tiles taken in), runs of the same span on adjacent rows joined.
    // Clipped to the buffer.
    std::vector<PixelRect> ChangedRects() const;
    // The buffer holds pixels the hashes do not describe (drawn past the
    // grid, or not drawn at all): the next frame draws everything.
    void Forget() { m_bKnown = false; }

private:
    int Index(int column, int row) const { return row * m_Columns + column; }
    // Takes the rectangle into the tile's cover; true once the cover holds
    // every pixel of the tile.
    bool Cover(int column, int row, const PixelRect& r);

    int m_Width = 0, m_Height = 0;
    int m_Columns = 0, m_Rows = 0;
    bool m_bKnown = false;
    uint64_t m_Epoch = 0;
    std::vector<uint64_t> m_Start;  // each tile's hash when the frame began
    std::vector<uint64_t> m_Tiles;  // and as the frame's draws left it
    // Per tile, this frame: whether replacing draws have covered part of it,
    // the pixels they covered since the first of them (a word a row, a bit a
    // column; pixels past the buffer's edge count as covered), and the hash
    // from that draw on.
    std::vector<char> m_bCovering;
    std::vector<uint32_t> m_Cover;
    std::vector<uint64_t> m_Since;
};

}  // namespace host
