/*
 * Pins the behaviour of ZKImage byte by byte: resampling, resizing, alpha from a mask, mip chains,
 * flipping, pixel access and release. Images are built with AddLevel from given bytes, with the
 * format assigned through the reference GetFormat returns, and read back with LevelBytes. That
 * helper sizes its copy by the format in force, so tests that set an unknown format restore the
 * real one before reading. Small cases can be worked out by hand, truncation included; the larger
 * ones fold generated noise into one hash.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "engine/core/zk_constants.h"
#include "engine/image/zk_image.h"
#include "tests/image/image_fixtures.h"

using zkimagetest::AddLevel;
using zkimagetest::LevelBytes;

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes RunResample(int format, int sw, int sh, const Bytes& src, int dw, int dh) {
    // The 0xEE fill makes a byte that Resample fails to write stand out in the comparison.
    Bytes dst(static_cast<size_t>(dw) * dh * ZKImage::BytesPerPixel(format), 0xEE);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function must return one.
    EXPECT_TRUE(ZKImage::Resample(format, sw, sh, src.data(), dw, dh, dst.data()));
    return dst;
}

// S(x, y) = 10 x + 50 y on a grey 4 x 4 source.
Bytes Ramp4x4() {
    Bytes src;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.push_back(static_cast<unsigned char>(10 * x + 50 * y));
    return src;
}

struct ResampleCase {
    const char* what;
    int format;
    int sw, sh;
    Bytes src;
    int dw, dh;
    Bytes expected;
};

TEST(ImageResample, KernelTable) {
    // Positions step by (source - 1) / (destination - 1). For 4 to 2 that is 3, so boxes start at
    // 0 and 3: across, 0 and 10 average 5 and 30 stands alone; down, the rows add 25 and 150,
    // giving 30, 55, 155, 180. At equal sizes the step is 1, so 1 and 4 average 2.5, cut to 2.
    // Enlarging 3 to 10 steps 2/9, so the second pixel is 45 + 45 x 2/9 = 55.
    const ResampleCase cases[] = {
        // Float weights truncate: (1 - 1/3) x 255 + 1/3 x 255 lands just below 255 in row 1.
        {"enlarging both ways is bilinear, column 1 a third of the way", ZK_FORMAT_GRAY,
         2, 2, {0, 255, 0, 255}, 4, 4,
         {0, 85, 170, 255, 0, 85, 170, 254, 0, 85, 170, 255, 0, 85, 170, 255}},
        {"shrinking 4 to 2 averages {0,1} and {3} alone", ZK_FORMAT_GRAY,
         4, 4, Ramp4x4(), 2, 2, {30, 55, 155, 180}},
        {"width 1 averages columns 0 and 1; 255 and 0 truncate to 127", ZK_FORMAT_GRAY,
         4, 1, {255, 0, 9, 9}, 1, 1, {127}},
        {"8 to 4 starts boxes at 0, 2, 4, 6 (3 x 7/3 is below 7)", ZK_FORMAT_GRAY,
         8, 1, {0, 10, 20, 30, 40, 50, 60, 70}, 4, 1, {5, 25, 45, 65}},
        {"wider but shorter uses the box in both directions", ZK_FORMAT_GRAY,
         2, 4, {0, 200, 0, 200, 0, 200, 0, 200}, 4, 2, {100, 100, 100, 200, 100, 100, 100, 200}},
        {"same size still averages each pixel with its right neighbour", ZK_FORMAT_RGB,
         2, 1, {1, 2, 3, 4, 5, 6}, 2, 1, {2, 3, 4, 4, 5, 6}},
        {"3 to 10 keeps a symmetric row symmetric: fractions come from double products", ZK_FORMAT_GRAY,
         3, 1, {45, 90, 45}, 10, 1, {45, 55, 65, 75, 85, 85, 75, 65, 55, 45}},
        {"channels are resampled separately", ZK_FORMAT_RGBA,
         2, 1, {255, 0, 10, 200, 0, 255, 20, 101}, 1, 1, {127, 127, 15, 150}},
    };
    for (const ResampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunResample(c.format, c.sw, c.sh, c.src, c.dw, c.dh), c.expected);
    }
}

TEST(ImageResample, RefusesUnknownFormatAndEmptySizesWithoutWriting) {
    const Bytes src(16, 7);
    Bytes dst(16, 0xEE);
    EXPECT_FALSE(ZKImage::Resample(0, 2, 2, src.data(), 2, 2, dst.data()));
    EXPECT_FALSE(ZKImage::Resample(ZK_FORMAT_GRAY, 0, 2, src.data(), 2, 2, dst.data()));
    EXPECT_FALSE(ZKImage::Resample(ZK_FORMAT_GRAY, 2, 2, src.data(), 2, -1, dst.data()));
    // The source block has just 16 bytes, so a side over the limit must be refused before pixels
    // are read.
    EXPECT_FALSE(ZKImage::Resample(ZK_FORMAT_GRAY, ZK_IMAGE_MAX_SIDE + 1, 1, src.data(), 1, 1,
                                   dst.data()));
    EXPECT_EQ(dst, Bytes(16, 0xEE));
}

TEST(ImageResize, ReplacesLevelZeroOnlyAndRefusesBadInput) {
    ZKImage image;
    image.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&image, 4, 4, Ramp4x4());
    AddLevel(&image, 2, 2, {1, 2, 3, 4});
    // Level 0 takes the values of the 4 to 2 kernel case, while level 1 is left as it is rather
    // than rebuilt.
    ASSERT_TRUE(image.Resize(2, 2));
    EXPECT_EQ(LevelBytes(image, 0), (Bytes{30, 55, 155, 180}));
    EXPECT_EQ(LevelBytes(image, 1), (Bytes{1, 2, 3, 4}));

    EXPECT_FALSE(image.Resize(0, 4));
    EXPECT_FALSE(image.Resize(ZK_IMAGE_MAX_SIDE + 1, 1));
    image.GetFormat() = 0;
    EXPECT_FALSE(image.Resize(1, 1));
    image.GetFormat() = ZK_FORMAT_GRAY;
    EXPECT_EQ(image.GetLevel(0).width, 2);
    EXPECT_EQ(LevelBytes(image, 0), (Bytes{30, 55, 155, 180}));

    ZKImage empty;
    EXPECT_FALSE(empty.Resize(2, 2));
}

struct AlphaCase {
    const char* what;
    int destFormat;
    int maskFormat;
    Bytes maskPixel;
    int expectedFormat;
    Bytes expectedPixel;
};

TEST(ImageAlpha, SetAlphaFromImageMatrix) {
    // An RGB mask averages its channels and truncates: (30 + 60 + 91) / 3 = 60.33 gives 60, 764 /
    // 3 gives 254 and 10 / 3 gives 3. An RGBA mask gives its alpha byte alone. A grey target keeps
    // its format and has its one byte overwritten.
    const AlphaCase cases[] = {
        {"RGB widened, RGB mask brightness", ZK_FORMAT_RGB, ZK_FORMAT_RGB, {30, 60, 91},
         ZK_FORMAT_RGBA, {11, 22, 33, 60}},
        {"RGB widened, grey mask", ZK_FORMAT_RGB, ZK_FORMAT_GRAY, {77}, ZK_FORMAT_RGBA,
         {11, 22, 33, 77}},
        {"RGB widened, RGBA mask alpha", ZK_FORMAT_RGB, ZK_FORMAT_RGBA, {1, 2, 3, 200},
         ZK_FORMAT_RGBA, {11, 22, 33, 200}},
        {"RGB widened, unknown mask opaque", ZK_FORMAT_RGB, 0, {}, ZK_FORMAT_RGBA,
         {11, 22, 33, 255}},
        {"RGBA keeps colour", ZK_FORMAT_RGBA, ZK_FORMAT_RGB, {255, 255, 254}, ZK_FORMAT_RGBA,
         {11, 22, 33, 254}},
        {"RGBA from grey", ZK_FORMAT_RGBA, ZK_FORMAT_GRAY, {5}, ZK_FORMAT_RGBA, {11, 22, 33, 5}},
        {"grey byte replaced", ZK_FORMAT_GRAY, ZK_FORMAT_RGBA, {0, 0, 0, 9}, ZK_FORMAT_GRAY, {9}},
        {"grey from RGB", ZK_FORMAT_GRAY, ZK_FORMAT_RGB, {3, 3, 4}, ZK_FORMAT_GRAY, {3}},
    };
    const Bytes colour = {11, 22, 33, 44};
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZKImage image;
        image.GetFormat() = c.destFormat;
        const int bpp = ZKImage::BytesPerPixel(c.destFormat);
        // An RGB image starts as 11, 22, 33; an RGBA one also has the 44 that the mask value must
        // replace.
        AddLevel(&image, 1, 1, Bytes(colour.begin(), colour.begin() + bpp));
        ZKImage mask;
        mask.GetFormat() = c.maskFormat;
        // An unknown format has no pixel to list, but the mask still needs a level with matching
        // sides. Its zero byte must not be used, as the expected alpha is 255.
        AddLevel(&mask, 1, 1, c.maskPixel.empty() ? Bytes{0} : c.maskPixel);
        ASSERT_TRUE(image.SetAlphaFromImage(mask));
        EXPECT_EQ(image.GetFormat(), c.expectedFormat);
        EXPECT_EQ(LevelBytes(image, 0), c.expectedPixel);
    }
}

TEST(ImageAlpha, WideningCoversEveryLevelPixelByPixel) {
    // A new image starts as RGB, so no format is set here.
    ZKImage image;
    AddLevel(&image, 2, 1, {1, 2, 3, 4, 5, 6});
    AddLevel(&image, 1, 1, {7, 8, 9});
    ZKImage mask;
    mask.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&mask, 2, 1, {100, 101});
    AddLevel(&mask, 1, 1, {102});
    ASSERT_TRUE(image.SetAlphaFromImage(mask));
    EXPECT_EQ(image.GetFormat(), ZK_FORMAT_RGBA);
    EXPECT_EQ(LevelBytes(image, 0), (Bytes{1, 2, 3, 100, 4, 5, 6, 101}));
    EXPECT_EQ(LevelBytes(image, 1), (Bytes{7, 8, 9, 102}));
}

TEST(ImageAlpha, MismatchedMaskIsRefusedAndChangesNothing) {
    ZKImage image;
    AddLevel(&image, 2, 2, Bytes(12, 50));
    AddLevel(&image, 1, 1, Bytes(3, 50));
    ZKImage smaller;
    smaller.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&smaller, 1, 2, Bytes(2, 9));
    AddLevel(&smaller, 1, 1, Bytes(1, 9));
    ZKImage fewerLevels;
    fewerLevels.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&fewerLevels, 2, 2, Bytes(4, 9));
    // Level 0 fits and level 1 does not, so the sides of both must be checked before the first is
    // widened, or the image would be left half changed.
    ZKImage secondLevelDiffers;
    secondLevelDiffers.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&secondLevelDiffers, 2, 2, Bytes(4, 9));
    AddLevel(&secondLevelDiffers, 2, 1, Bytes(2, 9));

    for (const ZKImage* pMask : {&smaller, &fewerLevels, &secondLevelDiffers}) {
        EXPECT_FALSE(image.SetAlphaFromImage(*pMask));
        EXPECT_EQ(image.GetFormat(), ZK_FORMAT_RGB);
        EXPECT_EQ(LevelBytes(image, 0), Bytes(12, 50));
    }
}

TEST(ImageMips, ChainsHalveDownToOnePixelFromThePreviousLevel) {
    ZKImage image;
    image.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&image, 4, 4, Ramp4x4());
    AddLevel(&image, 3, 1, {1, 2, 3});  // a stale chain is replaced
    ASSERT_TRUE(image.BuildMipLevels());
    ASSERT_EQ(image.GetLevelCount(), 3);
    EXPECT_EQ(LevelBytes(image, 1), (Bytes{30, 55, 155, 180}));
    // 1 x 1 from the 2 x 2 level, not from level 0: (30 + 55 + 155 + 180) / 4.
    EXPECT_EQ(LevelBytes(image, 2), (Bytes{105}));

    ZKImage wide;
    AddLevel(&wide, 8, 4, Bytes(8 * 4 * 3, 90));
    ASSERT_TRUE(wide.BuildMipLevels());
    // A side that reaches 1 stays there while the other goes on halving: 2 x 1 is followed by 1 x
    // 1.
    const int sizes[][2] = {{8, 4}, {4, 2}, {2, 1}, {1, 1}};
    ASSERT_EQ(wide.GetLevelCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wide.GetLevel(i).width, sizes[i][0]);
        EXPECT_EQ(wide.GetLevel(i).height, sizes[i][1]);
        EXPECT_EQ(LevelBytes(wide, i), Bytes(sizes[i][0] * sizes[i][1] * 3, 90));
    }

    wide.DropMipLevels();
    EXPECT_EQ(wide.GetLevelCount(), 1);
    EXPECT_EQ(wide.GetLevel(0).width, 8);
}

TEST(ImageMips, RefusesSidesThatAreNotPowersOfTwoFromFour) {
    // The first two have a side below 4, the others a side that is no power of two.
    const int sizes[][2] = {{2, 2}, {8, 2}, {6, 8}, {8, 12}};
    for (const auto& size : sizes) {
        ZKImage image;
        AddLevel(&image, size[0], size[1], Bytes(size[0] * size[1] * 3, 1));
        EXPECT_FALSE(image.BuildMipLevels()) << size[0] << " x " << size[1];
        EXPECT_EQ(image.GetLevelCount(), 1);
    }
    // Sides that are powers of two but more pixels than any picture may hold.
    ZKImage huge;
    // The level claims 33554432 pixels over a one-byte block, so the refusal must come before
    // pixels are read.
    AddLevel(&huge, 8192, 4096, Bytes(1, 0));
    EXPECT_FALSE(huge.BuildMipLevels());
    EXPECT_EQ(huge.GetLevelCount(), 1);
    ZKImage empty;
    EXPECT_FALSE(empty.BuildMipLevels());
    empty.DropMipLevels();
    EXPECT_EQ(empty.GetLevelCount(), 0);
}

TEST(ImageFlip, ReversesRowsOfEveryLevelAndKeepsTheMiddleRow) {
    ZKImage image;
    image.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&image, 2, 3, {1, 2, 3, 4, 5, 6});
    AddLevel(&image, 1, 2, {7, 8});
    image.FlipVertical();
    EXPECT_EQ(LevelBytes(image, 0), (Bytes{5, 6, 3, 4, 1, 2}));
    EXPECT_EQ(LevelBytes(image, 1), (Bytes{8, 7}));

    // Without a known format there is no row size to swap by, so the flip must leave the bytes
    // alone.
    image.GetFormat() = 0;
    image.FlipVertical();
    image.GetFormat() = ZK_FORMAT_GRAY;
    EXPECT_EQ(LevelBytes(image, 0), (Bytes{5, 6, 3, 4, 1, 2}));
}

struct PixelCase {
    int format;
    ZKPixelRGB expectedRGB;
    unsigned char expectedAlpha;
    Bytes afterSet;
};

TEST(ImagePixels, AccessPerFormat) {
    // Pixel (1, 1) of a 2 x 2 level, starting as bytes 10, 20, 30, 40.
    const PixelCase cases[] = {
        {ZK_FORMAT_GRAY, {0, 0, 0}, 10, {10}},
        {ZK_FORMAT_RGB, {10, 20, 30}, 0, {0x11, 0x22, 0x33}},
        {ZK_FORMAT_RGBA, {10, 20, 30}, 40, {0x11, 0x22, 0x33, 0x44}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.format);
        const int bpp = ZKImage::BytesPerPixel(c.format);
        Bytes block(4 * bpp, 0);
        const Bytes start = {10, 20, 30, 40};
        // Pixel (1, 1) of a 2-wide level is index 1 x 2 + 1 = 3, hence the offset of 3 x bpp.
        std::copy(start.begin(), start.begin() + bpp, block.begin() + 3 * bpp);
        ZKImage image;
        image.GetFormat() = c.format;
        // Level 0 stays zeroed: the calls below name level 1, so a change here means the wrong
        // level was written.
        AddLevel(&image, 2, 2, Bytes(4 * bpp, 0));
        AddLevel(&image, 2, 2, block);
        const ZKPixelRGB rgb = image.GetPixel(1, 1, 1);
        EXPECT_EQ(rgb.r, c.expectedRGB.r);
        EXPECT_EQ(rgb.g, c.expectedRGB.g);
        EXPECT_EQ(rgb.b, c.expectedRGB.b);
        EXPECT_EQ(image.GetAlpha(1, 1, 1), c.expectedAlpha);
        // The lowest byte is red: 0x44332211 is stored as hex 11, 22, 33, 44, and RGB drops the
        // last.
        image.SetPixel(1, 1, 0x44332211u, 1);
        const Bytes after = LevelBytes(image, 1);
        EXPECT_EQ(Bytes(after.begin() + 3 * bpp, after.end()), c.afterSet);
        EXPECT_EQ(LevelBytes(image, 0), Bytes(4 * bpp, 0));
    }
}

TEST(ImageLifecycle, ReleaseFreesLevelsAndResetsTheFormat) {
    ZKImage image;
    EXPECT_EQ(image.GetFormat(), ZK_FORMAT_RGB);
    EXPECT_EQ(image.GetLevelCount(), 0);
    image.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&image, 2, 2, Bytes(4, 1));
    // Release must bring back the state a new image starts in, as checked above: no levels, format
    // RGB.
    image.Release();
    EXPECT_EQ(image.GetLevelCount(), 0);
    EXPECT_EQ(image.GetFormat(), ZK_FORMAT_RGB);
}

// Noise in every channel, from the engine's generator, so that any change in
// which samples a box takes or how it rounds shows in the bytes.
Bytes Noise(size_t count) {
    Bytes bytes(count);
    // The fixed seed repeats the same bytes on each run, which the pinned hashes rely on. Unsigned
    // arithmetic wraps at 32 bits, and bits 16 to 23 form the byte: the first state is 2745024, so
    // the first byte is 41.
    uint32_t state = 1;
    for (unsigned char& value : bytes) {
        state = state * 214013u + 2531011u;
        value = static_cast<unsigned char>(state >> 16);
    }
    return bytes;
}

uint64_t ChainHash(const ZKImage& image) {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < image.GetLevelCount(); ++i) {
        // Multiplying after each xor makes the result depend on the order of the bytes as well as
        // their values. Sides and format are not mixed in; they show only through the bytes.
        for (unsigned char value : LevelBytes(image, i)) hash = (hash ^ value) * 1099511628211ull;
    }
    return hash;
}

// The boxes of a halving drift by a column every few hundred pixels (the step
// is (w - 1) / (w / 2 - 1), a little above 2): pinned for long and short sides
// in each format, and for shrinking resizes that are not halvings.
TEST(ImageMips, ChainAndShrinkBytesArePinned) {
    struct ChainCase {
        int format, width, height;
        uint64_t hash;
    };
    // Halving 1024 steps 1023 / 511, about 2.002, so a box start is not simply twice its column.
    // The hashes also depend on Noise and ChainHash, so changing either one means new values here.
    const ChainCase cases[] = {
        {ZK_FORMAT_RGBA, 1024, 8, 5259217161485588124ull},
        {ZK_FORMAT_RGB, 4, 512, 18398707148839014388ull},
        {ZK_FORMAT_GRAY, 64, 64, 9937013763795702845ull},
    };
    for (const ChainCase& c : cases) {
        ZKImage image;
        image.GetFormat() = c.format;
        AddLevel(&image, c.width, c.height,
                 Noise(static_cast<size_t>(c.width) * c.height * ZKImage::BytesPerPixel(c.format)));
        ASSERT_TRUE(image.BuildMipLevels());
        EXPECT_EQ(ChainHash(image), c.hash) << c.width << " x " << c.height;
    }
    // Here width and height are the target sides; the source is 1024 x 8 in both cases, and the
    // hash covers the single resized level.
    const ChainCase resizes[] = {
        {ZK_FORMAT_RGBA, 300, 5, 5879594227599852949ull},  // shrinking both sides
        {ZK_FORMAT_RGB, 7, 20, 11666948921446237012ull},  // narrower but taller: still the box
    };
    for (const ChainCase& c : resizes) {
        ZKImage image;
        image.GetFormat() = c.format;
        AddLevel(&image, 1024, 8, Noise(1024u * 8u * ZKImage::BytesPerPixel(c.format)));
        ASSERT_TRUE(image.Resize(c.width, c.height));
        EXPECT_EQ(ChainHash(image), c.hash) << c.width << " x " << c.height;
    }
}

}  // namespace
