/*
 * Keeps a picture as a list of levels, each with its own malloc block, and does the per-pixel
 * access, alpha merging, flipping and scaling on them. FitsLimits and BlockSize guard the
 * allocations made here, and PixelAt turns coordinates into addresses using m_Format, so the
 * format must match the blocks whenever it is called. Resizing and mipmap building both allocate a
 * fresh block and hand it to Resample, which picks between bilinear enlarging and box shrinking.
 * Blocks are released with free, so code that puts a level into the list must get its block from
 * the malloc family.
 */
#include "engine/image/zk_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include "engine/core/zk_constants.h"
#include "engine/core/zk_math.h"

ZKImage::ZKImage() : m_Format(ZK_FORMAT_RGB) {}

ZKImage::~ZKImage() {
    // The call is qualified because virtual dispatch no longer reaches derived classes in a
    // destructor. An earlier Release is harmless: the list is then empty and nothing is freed
    // twice.
    ZKImage::Release();
}

void ZKImage::Release() {
    for (ZKImageLevel& level : m_Levels) free(level.pixels);
    m_Levels.clear();
    m_Format = ZK_FORMAT_RGB;
}

int ZKImage::BytesPerPixel(int format) {
    switch (format) {
        case ZK_FORMAT_GRAY: return 1;
        case ZK_FORMAT_RGB: return 3;
        case ZK_FORMAT_RGBA: return 4;
        default: return 0;
    }
}

// The sides are checked first, so the product is taken only of small values and cannot overflow.
// With the default side limit 16384 x 1024 is exactly 16,777,216 pixels and passes, while 16384 x
// 1025 fails.
bool ZKImage::FitsLimits(long long width, long long height) {
    if (width < 1 || height < 1 || width > ZK_IMAGE_MAX_SIDE || height > ZK_IMAGE_MAX_SIDE) return false;
    return width * height <= ZK_IMAGE_MAX_PIXELS;
}

// Leaves *pSize untouched on failure. The largest result, 16,777,216 pixels of 4 bytes, is
// 67,108,864 and so also fits a 32-bit int.
bool ZKImage::BlockSize(int width, int height, int format, size_t* pSize) {
    const int bpp = BytesPerPixel(format);
    if (bpp == 0 || !FitsLimits(width, height)) return false;
    *pSize = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bpp);
    return true;
}

// In a 5 pixel wide RGB level, x = 2, y = 1 gives index 7 and byte offset 21. An unknown format
// has 0 bytes per pixel and would map every coordinate to the block's start, so callers test the
// format first.
unsigned char* ZKImage::PixelAt(int x, int y, int level) const {
    const ZKImageLevel& l = m_Levels[level];
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(l.width) + static_cast<size_t>(x);
    return l.pixels + index * static_cast<size_t>(BytesPerPixel(m_Format));
}

// Grey and unknown formats give black without touching the block.
ZKPixelRGB ZKImage::GetPixel(int x, int y, int level) const {
    ZKPixelRGB rgb = {0, 0, 0};
    if (m_Format != ZK_FORMAT_RGB && m_Format != ZK_FORMAT_RGBA) return rgb;
    const unsigned char* p = PixelAt(x, y, level);
    rgb.r = p[0];
    rgb.g = p[1];
    rgb.b = p[2];
    return rgb;
}

// A grey image's only byte counts as its alpha; RGB and unknown formats give 0.
unsigned char ZKImage::GetAlpha(int x, int y, int level) const {
    if (m_Format == ZK_FORMAT_GRAY) return PixelAt(x, y, level)[0];
    if (m_Format == ZK_FORMAT_RGBA) return PixelAt(x, y, level)[3];
    return 0;
}

// Does nothing on grey or unknown formats. For packed 0x80FF4020 the bytes become R 0x20, G 0x40,
// B 0xFF, and A 0x80 is stored only when the image is RGBA.
void ZKImage::SetPixel(int x, int y, uint32_t packed, int level) {
    if (m_Format != ZK_FORMAT_RGB && m_Format != ZK_FORMAT_RGBA) return;
    unsigned char* p = PixelAt(x, y, level);
    p[0] = static_cast<unsigned char>(packed & 0xFF);
    p[1] = static_cast<unsigned char>((packed >> 8) & 0xFF);
    p[2] = static_cast<unsigned char>((packed >> 16) & 0xFF);
    if (m_Format == ZK_FORMAT_RGBA) p[3] = static_cast<unsigned char>((packed >> 24) & 0xFF);
}

// The alpha a mask image gives at one pixel: grey byte, alpha byte, or the
// brightness of an RGB pixel.
static unsigned char MaskAlpha(const ZKImage& source, int x, int y, int level) {
    switch (source.GetFormat()) {
        case ZK_FORMAT_GRAY:
        case ZK_FORMAT_RGBA:
            return source.GetAlpha(x, y, level);
        case ZK_FORMAT_RGB: {
            const ZKPixelRGB p = source.GetPixel(x, y, level);
            // The bytes are promoted to int before adding, so the sum reaches 765 without
            // wrapping. Pure red, 255 + 0 + 0, gives 85.
            return static_cast<unsigned char>((p.r + p.g + p.b) / 3);
        }
        default:
            // A mask of unknown format counts as fully opaque, and its pixels are never read.
            return 255;
    }
}

// All levels are compared before anything is written, so a mismatch returns false with the image
// unchanged. The source may have more levels than this image; the extra ones are ignored. An RGB
// image is widened to RGBA, a grey one has its grey bytes replaced by the mask, and an unknown
// format is left alone but still returns true.
bool ZKImage::SetAlphaFromImage(const ZKImage& source) {
    if (source.GetLevelCount() < GetLevelCount()) return false;
    for (int i = 0; i < GetLevelCount(); ++i) {
        const ZKImageLevel& mine = m_Levels[i];
        const ZKImageLevel& theirs = source.GetLevel(i);
        if (mine.width != theirs.width || mine.height != theirs.height) return false;
        // Missing source pixels matter only for a known format, since MaskAlpha reads nothing for
        // an unknown one.
        if (theirs.pixels == nullptr && BytesPerPixel(source.GetFormat()) != 0) return false;
    }
    if (m_Format == ZK_FORMAT_RGB) return WidenToRGBA(source);
    if (m_Format == ZK_FORMAT_GRAY || m_Format == ZK_FORMAT_RGBA) WriteAlpha(source);
    return true;
}

void ZKImage::WriteAlpha(const ZKImage& source) {
    const size_t alphaOffset = m_Format == ZK_FORMAT_RGBA ? 3 : 0;
    for (int i = 0; i < GetLevelCount(); ++i) {
        const ZKImageLevel& l = m_Levels[i];
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) PixelAt(x, y, i)[alphaOffset] = MaskAlpha(source, x, y, i);
    }
}

// Every new block exists before any old one is freed, so a failed allocation
// leaves the image exactly as it was.
bool ZKImage::WidenToRGBA(const ZKImage& source) {
    // Starting with null entries lets the failure path free the whole list, because free ignores
    // null.
    std::vector<unsigned char*> blocks(m_Levels.size(), nullptr);
    for (size_t i = 0; i < m_Levels.size(); ++i) {
        size_t size = 0;
        if (BlockSize(m_Levels[i].width, m_Levels[i].height, ZK_FORMAT_RGBA, &size))
            blocks[i] = static_cast<unsigned char*>(malloc(size));
        // Also reached when BlockSize refuses the level, since its entry then stays null.
        if (blocks[i] == nullptr) {
            for (unsigned char* p : blocks) free(p);
            return false;
        }
    }
    for (size_t i = 0; i < m_Levels.size(); ++i) {
        ZKImageLevel& l = m_Levels[i];
        const int level = static_cast<int>(i);
        unsigned char* pDst = blocks[i];
        for (int y = 0; y < l.height; ++y) {
            for (int x = 0; x < l.width; ++x, pDst += 4) {
                // PixelAt must still step by 3 bytes here, which is why m_Format changes only
                // after every level has been copied.
                const unsigned char* pSrc = PixelAt(x, y, level);
                pDst[0] = pSrc[0];
                pDst[1] = pSrc[1];
                pDst[2] = pSrc[2];
                pDst[3] = MaskAlpha(source, x, y, level);
            }
        }
    }
    for (size_t i = 0; i < m_Levels.size(); ++i) {
        free(m_Levels[i].pixels);
        m_Levels[i].pixels = blocks[i];
    }
    m_Format = ZK_FORMAT_RGBA;
    return true;
}

// Swaps row j with row height - 1 - j up to the middle. With 5 rows it swaps 0 with 4 and 1 with
// 3, and row 2 stays in place.
void ZKImage::FlipVertical() {
    const size_t bpp = static_cast<size_t>(BytesPerPixel(m_Format));
    if (bpp == 0) return;
    for (ZKImageLevel& l : m_Levels) {
        const size_t rowBytes = static_cast<size_t>(l.width) * bpp;
        for (int j = 0; j < l.height / 2; ++j) {
            unsigned char* pLow = l.pixels + static_cast<size_t>(j) * rowBytes;
            unsigned char* pHigh = l.pixels + static_cast<size_t>(l.height - 1 - j) * rowBytes;
            std::swap_ranges(pLow, pLow + rowBytes, pHigh);
        }
    }
}

// Scale factor of one axis: source steps per destination step.
static float AxisScale(int srcSize, int dstSize) {
    // A single destination step has no interval to divide by; its index is 0, so AxisStart gives 0
    // whatever the factor.
    if (dstSize < 2) return static_cast<float>(srcSize - 1);
    return static_cast<float>(srcSize - 1) / static_cast<float>(dstSize - 1);
}

// trunc(i * scale) computed in double from the float factor, kept inside the axis.
static int AxisStart(int i, float scale, int srcSize) {
    // The double product matters at the end of an axis. Shrinking 8 to 4, the float factor lies
    // just below 7/3, so i = 3 gives slightly under 7 and starts at 6; a float product would round
    // to 7. The starts are then 0, 2, 4 and 6, and the last box covers samples 6 and 7.
    const int start = static_cast<int>(static_cast<double>(i) * static_cast<double>(scale));
    return std::min(start, srcSize - 1);
}

static unsigned char FloatToByte(float value) {
    // The negated test also sends NaN to 0, as converting NaN to int is undefined. Other values
    // are truncated: 127.9 becomes 127.
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<unsigned char>(static_cast<int>(value));
}

namespace {

// Enlarging: bilinear over float copies of the source and destination.
struct ResampleJob {
    int bpp;
    int srcWidth, srcHeight;
    int dstWidth, dstHeight;
    float sx, sy;
    const float* pSrc;
    float* pDst;

    float Sample(int x, int y, int c) const {
        return pSrc[(static_cast<size_t>(y) * srcWidth + x) * bpp + c];
    }

    // Blends the four samples around destination column l and row k, with fx and fy the distance
    // past x0 and y0. Enlarging 3 columns to 5 gives sx = 0.5, so l = 1 has fx = 0.5, and samples
    // 10 and 20 give 15. At the last column x1 equals x0 and the weights still add up to 1.
    float Bilinear(int l, int k, int x0, int y0, int x1, int y1, int c) const {
        const float fx = static_cast<float>(static_cast<double>(l) * sx - x0);
        const float fy = static_cast<float>(static_cast<double>(k) * sy - y0);
        const float bottom = (1.0f - fx) * Sample(x0, y0, c) + fx * Sample(x1, y0, c);
        const float top = (1.0f - fx) * Sample(x0, y1, c) + fx * Sample(x1, y1, c);
        return (1.0f - fy) * bottom + fy * top;
    }

    void Run() const {
        for (int k = 0; k < dstHeight; ++k) {
            const int y0 = AxisStart(k, sy, srcHeight);
            const int y1 = std::min(y0 + 1, srcHeight - 1);
            for (int l = 0; l < dstWidth; ++l) {
                const int x0 = AxisStart(l, sx, srcWidth);
                const int x1 = std::min(x0 + 1, srcWidth - 1);
                float* pOut = pDst + (static_cast<size_t>(k) * dstWidth + l) * bpp;
                for (int c = 0; c < bpp; ++c) pOut[c] = Bilinear(l, k, x0, y0, x1, y1, c);
            }
        }
    }
};

// The box average of shrinking, in integers. A box is 2 x 2 samples, fewer
// where the last column or row was clamped onto the one before; taking the
// clamped sample twice and dividing by 4 gives the same truncated value as
// dividing the distinct samples by their count (1, 2 or 4 are exact in float),
// so every byte equals that of the float average.
void BoxShrink(int bpp, int srcWidth, int srcHeight, const unsigned char* pSrc, int dstWidth, int dstHeight,
               float sx, float sy, unsigned char* pDst) {
    // The byte offsets of both columns are the same for every row, so they are worked out once.
    std::vector<size_t> left(static_cast<size_t>(dstWidth));
    std::vector<size_t> right(static_cast<size_t>(dstWidth));
    for (int l = 0; l < dstWidth; ++l) {
        const int x0 = AxisStart(l, sx, srcWidth);
        left[l] = static_cast<size_t>(x0) * bpp;
        right[l] = static_cast<size_t>(std::min(x0 + 1, srcWidth - 1)) * bpp;
    }
    const size_t srcRow = static_cast<size_t>(srcWidth) * bpp;
    for (int k = 0; k < dstHeight; ++k) {
        const int y0 = AxisStart(k, sy, srcHeight);
        const unsigned char* pLow = pSrc + static_cast<size_t>(y0) * srcRow;
        const unsigned char* pHigh = pSrc + static_cast<size_t>(std::min(y0 + 1, srcHeight - 1)) * srcRow;
        unsigned char* pOut = pDst + static_cast<size_t>(k) * dstWidth * bpp;
        for (int l = 0; l < dstWidth; ++l) {
            for (int c = 0; c < bpp; ++c) {
                // Four bytes add up to at most 1020, so the shifted result fits a byte. 10 + 20 +
                // 30 + 41 is 101, which gives 25.
                const unsigned sum = pLow[left[l] + c] + pLow[right[l] + c] + pHigh[left[l] + c] + pHigh[right[l] + c];
                *pOut++ = static_cast<unsigned char>(sum >> 2);
            }
        }
    }
}

}  // namespace

// pDst must hold the full destination block and must not overlap pSrc, because the box path writes
// while it is still reading the source.
bool ZKImage::Resample(int format, int srcWidth, int srcHeight, const unsigned char* pSrc,
                       int dstWidth, int dstHeight, unsigned char* pDst) {
    size_t srcCount = 0;
    size_t dstCount = 0;
    if (!BlockSize(srcWidth, srcHeight, format, &srcCount)) return false;
    if (!BlockSize(dstWidth, dstHeight, format, &dstCount)) return false;
    if (pSrc == nullptr || pDst == nullptr) return false;
    const float sx = AxisScale(srcWidth, dstWidth);
    const float sy = AxisScale(srcHeight, dstHeight);
    const int bpp = BytesPerPixel(format);
    // Bilinear runs only when both axes have a factor below 1. Going from 64 x 64 to 128 x 32
    // gives 63/127 and 63/31, so the box path handles both axes; a factor of exactly 1 goes there
    // too.
    if (!(sx < 1.0f && sy < 1.0f)) {
        BoxShrink(bpp, srcWidth, srcHeight, pSrc, dstWidth, dstHeight, sx, sy, pDst);
        return true;
    }
    std::vector<float> srcF;
    std::vector<float> dstF;
    // The float copies take four times the bytes of both blocks. Running out of memory becomes
    // false here, so that Resize and BuildMipLevels get to free their new block.
    try {
        srcF.assign(pSrc, pSrc + srcCount);
        dstF.resize(dstCount);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const ResampleJob job = {bpp, srcWidth, srcHeight, dstWidth, dstHeight, sx, sy, srcF.data(), dstF.data()};
    job.Run();
    for (size_t i = 0; i < dstCount; ++i) pDst[i] = FloatToByte(dstF[i]);
    return true;
}

// Replaces level 0 only; mipmaps keep their old size and pixels until BuildMipLevels or
// DropMipLevels is called. The old block is freed only after Resample has succeeded, so a false
// return leaves the image as it was.
bool ZKImage::Resize(int width, int height) {
    size_t size = 0;
    if (m_Levels.empty() || !BlockSize(width, height, m_Format, &size)) return false;
    unsigned char* pBlock = static_cast<unsigned char*>(malloc(size));
    if (pBlock == nullptr) return false;
    ZKImageLevel& base = m_Levels[0];
    if (!Resample(m_Format, base.width, base.height, base.pixels, width, height, pBlock)) {
        free(pBlock);
        return false;
    }
    free(base.pixels);
    base.pixels = pBlock;
    base.width = width;
    base.height = height;
    return true;
}

// A side that has reached 1 stays there while the other goes on halving, so 8 x 2 continues as 4 x
// 1, 2 x 1 and 1 x 1.
static int HalfSide(int side) {
    return side == 1 ? 1 : side / 2;
}

// Drops old mipmaps, then makes each new level from the one before until 1 x 1. Power-of-two sides
// halve without remainder. If a step fails, the levels already appended stay in the image.
bool ZKImage::BuildMipLevels() {
    if (m_Levels.empty()) return false;
    const int width = m_Levels[0].width;
    const int height = m_Levels[0].height;
    if (!FitsLimits(width, height)) return false;
    if (!g_pMath->IsPowerOfTwo(width) || !g_pMath->IsPowerOfTwo(height)) return false;
    if (m_Levels.size() > 1) DropMipLevels();
    if (BytesPerPixel(m_Format) == 0) return false;
    for (;;) {
        const ZKImageLevel prev = m_Levels.back();
        if (prev.width == 1 && prev.height == 1) return true;
        ZKImageLevel next = {HalfSide(prev.width), HalfSide(prev.height), nullptr};
        size_t size = 0;
        if (!BlockSize(next.width, next.height, m_Format, &size)) return false;
        next.pixels = static_cast<unsigned char*>(malloc(size));
        if (next.pixels == nullptr) return false;
        if (!Resample(m_Format, prev.width, prev.height, prev.pixels, next.width, next.height,
                      next.pixels)) {
            free(next.pixels);
            return false;
        }
        m_Levels.push_back(next);
    }
}

void ZKImage::DropMipLevels() {
    if (m_Levels.size() <= 1) return;
    // The levels hold plain pointers, so shrinking the list would not free their blocks.
    for (size_t i = 1; i < m_Levels.size(); ++i) free(m_Levels[i].pixels);
    m_Levels.resize(1);
}
