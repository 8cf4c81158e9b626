// Every picture of the data set loads through the engine's codecs with the
// size, format and layout the game's code reads.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>
#include "engine/core/zk_constants.h"
#include "tests/data/data_fixture.h"

namespace zkdata {
namespace {

// A power of two has a single bit set, which v & (v - 1) clears: 128 & 127 is 0, while 96 & 95
// leaves 64. The lower bound also turns away 1, 2, zero and negative sizes.
bool IsPowerOfTwo(int v) { return v >= 4 && (v & (v - 1)) == 0; }

// An alpha file is grey whatever the kind. Of the others only PIC_TGA32 brings alpha in the same
// file, so the colour half of a pair counts as RGB.
int ExpectedFormat(DataPictureKind kind, bool alphaFile) {
    if (alphaFile) return ZK_FORMAT_GRAY;
    return kind == PIC_TGA32 ? ZK_FORMAT_RGBA : ZK_FORMAT_RGB;
}

// Reads the raw file past the codecs, so that header bytes can be checked. The name is taken by
// value because its backslashes are replaced in place. A file that cannot be opened gives an empty
// vector, which the callers' size checks catch before they index it.
std::vector<uint8_t> ReadBytes(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    std::ifstream in("Data/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DataImages : public DataTest {
protected:
    // Level 0 alpha at (x, y) counted from the top, as the inventory gives it.
    static int AlphaTop(const ZKImage& image, int x, int y) {
        // In a picture 128 high, y = 28 from the top is engine row 99.
        return image.GetAlpha(x, image.GetLevel(0).height - 1 - y);
    }
    // Null stands for any failure: either file not loading, or the alpha not being accepted by the
    // colour image. Callers need only one check.
    std::unique_ptr<ZKImage> LoadPair(const std::string& base) {
        std::unique_ptr<ZKImage> image = LoadImage(base + ".jpg");
        std::unique_ptr<ZKImage> alpha = LoadImage(base + "_alpha.png");
        if (!image || !alpha || !image->SetAlphaFromImage(*alpha)) return nullptr;
        return image;
    }
};

TEST_F(DataImages, EveryPictureLoadsWithItsSizeAndFormat) {
    for (const DataPicture& picture : AllPictures()) {
        SCOPED_TRACE(picture.name);
        EXPECT_TRUE(IsPowerOfTwo(picture.width) && IsPowerOfTwo(picture.height));
        const std::vector<std::string> files = FilesOf(picture);
        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i]);
            ASSERT_TRUE(FileExists(files[i]));
            std::unique_ptr<ZKImage> image = LoadImage(files[i]);
            // Ends the whole test at the first picture that does not load, because the checks
            // below dereference it.
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->GetLevel(0).width, picture.width);
            EXPECT_EQ(image->GetLevel(0).height, picture.height);
            // Index 1 occurs only for a pair, where it is the alpha file.
            EXPECT_EQ(image->GetFormat(), ExpectedFormat(picture.kind, i == 1));
        }
        if (picture.kind == PIC_PAIR) {
            // Both halves loading alone is not enough; the alpha must also go onto the colour
            // image.
            EXPECT_NE(LoadPair(picture.name), nullptr);
        }
    }
}

TEST_F(DataImages, QuadStatesAreAnUnpaddedTwentyFourBitBmp) {
    const std::vector<uint8_t> bytes = ReadBytes("field_quad_states.bmp");
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // BMP numbers are little-endian, and the bits per pixel are in bytes 28 and 29: 24 + 0 * 256.
    EXPECT_EQ(bytes[28] | (bytes[29] << 8), 24);
    // 54 bytes of headers and three bytes a pixel make 49206. A row takes 128 * 3 = 384 bytes,
    // already a multiple of 4, so the format needs no padding.
    EXPECT_EQ(bytes.size(), 54u + 128u * 128u * 3u);
}

TEST_F(DataImages, TgaFilesHaveTheDepthTheGameExpects) {
    const struct {
        const char* pName;
        int bits;
    } kCases[] = {{"gui\\btn_logic1_back.tga", 24}, {"gui\\red_line_hor.tga", 32}, {"gui\\red_line_ver.tga", 32},
                  {"items\\lock_animation.tga", 32}, {"font_base_1.tga", 32},     {"font_base_2.tga", 32}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pName);
        const std::vector<uint8_t> bytes = ReadBytes(c.pName);
        ASSERT_GE(bytes.size(), 18u);
        // Byte 16 of the 18-byte TGA header is the pixel depth in bits.
        EXPECT_EQ(bytes[16], c.bits);
    }
}

TEST_F(DataImages, TimerFrameLeavesTheBarSlotTransparent) {
    std::unique_ptr<ZKImage> timer = LoadPair("gui\\ctrl_timer");
    ASSERT_NE(timer, nullptr);
    int opaque = 0;
    // Both ends are included, so the slot is 197 by 16 pixels. Alpha up to 32 still passes as
    // transparent.
    for (int y = 28; y <= 43; ++y)
        for (int x = 11; x <= 207; ++x) opaque += AlphaTop(*timer, x, y) > 32;
    EXPECT_EQ(opaque, 0);
}

TEST_F(DataImages, MenuBackgroundShowsTheCloudsThroughItsSky) {
    std::unique_ptr<ZKImage> back = LoadPair("gui\\mainmenu_back");
    ASSERT_NE(back, nullptr);
    // The clouds cover the top of the screen; the corners of the sky stay clear.
    EXPECT_LT(AlphaTop(*back, 5, 5), 16);
    // 1018 is as far from the right edge of the 1024 wide picture as 5 is from the left.
    EXPECT_LT(AlphaTop(*back, 1018, 40), 16);
}

TEST_F(DataImages, CloudsTileSeamlesslyFromRightToLeft) {
    std::unique_ptr<ZKImage> clouds = LoadImage("gui\\mainmenu_clouds.jpg");
    ASSERT_NE(clouds, nullptr);
    const int w = clouds->GetLevel(0).width, h = clouds->GetLevel(0).height;
    long seam = 0, inside = 0;
    for (int y = 0; y < h; ++y) {
        // b is the first column and is compared with both others: a, the last column, meets it
        // where the picture repeats, and c is its neighbour inside the picture.
        const ZKPixelRGB a = clouds->GetPixel(w - 1, y), b = clouds->GetPixel(0, y), c = clouds->GetPixel(1, y);
        seam += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        inside += std::abs(c.r - b.r) + std::abs(c.g - b.g) + std::abs(c.b - b.b);
    }
    // The jump across the seam is no larger than between neighbouring columns.
    EXPECT_LE(seam, inside * 2 + h * 3);
}

TEST_F(DataImages, TrophyRaysAreTransparentAtTheCorners) {
    std::unique_ptr<ZKImage> rays = LoadPair("gui\\trophy\\trophy_newtext");
    ASSERT_NE(rays, nullptr);
    // The alpha comes from a PNG, which is lossless, so exactly 0 can be demanded in all four
    // corners.
    for (const int x : {0, 511})
        for (const int y : {0, 511}) EXPECT_EQ(AlphaTop(*rays, x, y), 0);
}

TEST_F(DataImages, FontsHaveInkInEveryCellButTheSpace) {
    for (const char* pName : {"font_base_1.tga", "font_base_2.tga"}) {
        SCOPED_TRACE(pName);
        std::unique_ptr<ZKImage> font = LoadImage(pName);
        ASSERT_NE(font, nullptr);
        const int side = font->GetLevel(0).width;
        ASSERT_EQ(side, font->GetLevel(0).height);
        const int cell = side / 16;
        for (int c = 0; c < 256; ++c) {
            if (c == 32) continue;
            int ink = 0;
            // Code c lies in column c % 16 and row c / 16, counted from the top: 65 is column 1,
            // row 4. Any alpha other than 0 counts as ink.
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) ink += AlphaTop(*font, (c % 16) * cell + x, (c / 16) * cell + y) != 0;
            EXPECT_GT(ink, 0) << "code " << c;
        }
    }
}

}  // namespace
}  // namespace zkdata
