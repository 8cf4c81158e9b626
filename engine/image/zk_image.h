#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "engine/core/zk_object.h"

// One level of an image: width x height pixels, rows packed with no padding,
// row 0 the bottom row. The block comes from malloc and belongs to the image.
struct ZKImageLevel {
    int width;
    int height;
    unsigned char* pixels;
};

struct ZKPixelRGB {
    unsigned char r;
    unsigned char g;
    unsigned char b;
};

// Largest side any image may have; keeps every block size far from overflow.
// Fuzz builds lower it so that small files cannot ask for huge pictures.
#ifndef ZK_IMAGE_SIDE_LIMIT
#define ZK_IMAGE_SIDE_LIMIT 16384
#endif
const int ZK_IMAGE_MAX_SIDE = ZK_IMAGE_SIDE_LIMIT;
// Most pixels any image may hold, whatever its sides: a few bytes of header must
// not cost more than a 4096 x 4096 picture does.
const long long ZK_IMAGE_MAX_PIXELS = 4096LL * 4096LL;

// The engine's in-memory picture: level 0 and optional mipmaps, all in one
// pixel format (ZK_FORMAT_GRAY, ZK_FORMAT_RGB or ZK_FORMAT_RGBA).
class ZKImage : public ZKObject {
public:
    ZKImage();
    ~ZKImage() override;
    ZKImage(const ZKImage&) = delete;
    ZKImage& operator=(const ZKImage&) = delete;

    void Release() override;
    void Serialize() override {}

    std::vector<ZKImageLevel>& GetLevels() { return m_Levels; }
    const std::vector<ZKImageLevel>& GetLevels() const { return m_Levels; }
    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    ZKImageLevel& GetLevel(int i) { return m_Levels[i]; }
    const ZKImageLevel& GetLevel(int i) const { return m_Levels[i]; }
    int& GetFormat() { return m_Format; }
    int GetFormat() const { return m_Format; }

    // No bounds checks: callers stay inside the level. y counts from the bottom.
    ZKPixelRGB GetPixel(int x, int y, int level = 0) const;
    unsigned char GetAlpha(int x, int y, int level = 0) const;
    // packed: R in the low byte, then G, B, A.
    void SetPixel(int x, int y, uint32_t packed, int level = 0);

    bool SetAlphaFromImage(const ZKImage& source);
    void FlipVertical();
    bool Resize(int width, int height);
    bool BuildMipLevels();
    void DropMipLevels();
    static bool Resample(int format, int srcWidth, int srcHeight, const unsigned char* pSrc,
                         int dstWidth, int dstHeight, unsigned char* pDst);

    // 1, 3 or 4 for the three formats, 0 for anything else.
    static int BytesPerPixel(int format);
    // Sides from 1 to ZK_IMAGE_MAX_SIDE and at most ZK_IMAGE_MAX_PIXELS pixels.
    static bool FitsLimits(long long width, long long height);
    // The byte size of a width x height block; false for sides outside the limits
    // or an unknown format.
    static bool BlockSize(int width, int height, int format, size_t* pSize);

private:
    unsigned char* PixelAt(int x, int y, int level) const;
    bool WidenToRGBA(const ZKImage& source);
    void WriteAlpha(const ZKImage& source);

    std::vector<ZKImageLevel> m_Levels;
    int m_Format;
};
