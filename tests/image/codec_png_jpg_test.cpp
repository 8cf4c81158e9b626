/*
 * Checks the PNG and JPEG decoders against files encoded on the spot, so the expected pixels are
 * known from the input. A test describes a picture, MakePng or MakeJpeg turns it into file bytes,
 * the codec decodes them and LevelBytes reads level 0 back. Decoded rows come out bottom first, so
 * expectations written top first pass through FlipRows. PNG must match exactly except under gamma
 * correction, JPEG within a tolerance. Broken files must give null and a log line naming codec and
 * file.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>
#include <cstdlib>
#include "engine/core/zk_constants.h"
#include "engine/files/zk_file.h"
#include "tests/image/codec_fixture.h"

namespace zkimagetest {
namespace {

class PngTest : public CodecTest {};
class JpgTest : public CodecTest {};

// Rows of a file are given top first; the image holds them bottom first.
Bytes FlipRows(const Bytes& rows, int height) {
    // Rows must be tightly packed and height above 0: 12 bytes in 2 rows give 6 a row, and the
    // second six come out first.
    const size_t rowBytes = rows.size() / height;
    Bytes out;
    for (int i = height - 1; i >= 0; --i) out.insert(out.end(), rows.begin() + i * rowBytes, rows.begin() + (i + 1) * rowBytes);
    return out;
}

// Palette, transparency, gamma and interlacing keep their defaults; the helpers below take a
// layout by value and return the changed copy, so they nest.
PngLayout Layout(int colorType, int bitDepth, int width, int height, const Bytes& rows) {
    PngLayout layout;
    layout.colorType = colorType;
    layout.bitDepth = bitDepth;
    layout.width = width;
    layout.height = height;
    layout.rows = rows;
    return layout;
}

PngLayout WithPalette(PngLayout layout, const Bytes& palette, const Bytes& transparency) {
    layout.palette = palette;
    layout.transparency = transparency;
    return layout;
}

PngLayout WithTransparency(PngLayout layout, const Bytes& key) {
    layout.transparency = key;
    return layout;
}

PngLayout WithGamma(PngLayout layout, double gamma) {
    layout.gamma = gamma;
    return layout;
}

PngLayout Interlaced(PngLayout layout) {
    layout.interlaced = true;
    return layout;
}

struct PngCase {
    const char* what;
    PngLayout layout;
    int format;
    Bytes pixels;  // top row first
};

TEST_F(PngTest, TransformationTable) {
    const Bytes rgb9x9 = Gradient(9, 9, 3);
    // Packed samples start at the high bits: 0x10 is palette index 1 then 0, and 0x1B is grey 0,
    // 1, 2, 3, scaled by 85 to 0, 85, 170, 255. A tRNS shorter than the palette leaves the
    // remaining entries opaque, hence alpha 128 then 255. Gamma 0.45455 times the screen's 2.2 is
    // about 1, so no correction is due.
    const PngCase cases[] = {
        {"RGB", Layout(PNG_COLOR_TYPE_RGB, 8, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), ZK_FORMAT_RGB,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"RGBA", Layout(PNG_COLOR_TYPE_RGB_ALPHA, 8, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}), ZK_FORMAT_RGBA,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"palette", WithPalette(Layout(PNG_COLOR_TYPE_PALETTE, 8, 3, 1, {1, 0, 1}), {10, 20, 30, 40, 50, 60}, {}),
         ZK_FORMAT_RGB, {40, 50, 60, 10, 20, 30, 40, 50, 60}},
        {"palette + tRNS becomes RGBA",
         WithPalette(Layout(PNG_COLOR_TYPE_PALETTE, 8, 2, 1, {0, 1}), {10, 20, 30, 40, 50, 60}, {128}),
         ZK_FORMAT_RGBA, {10, 20, 30, 128, 40, 50, 60, 255}},
        {"4-bit palette", WithPalette(Layout(PNG_COLOR_TYPE_PALETTE, 4, 2, 1, {0x10}), {1, 2, 3, 4, 5, 6}, {}),
         ZK_FORMAT_RGB, {4, 5, 6, 1, 2, 3}},
        {"grey", Layout(PNG_COLOR_TYPE_GRAY, 8, 2, 1, {0, 200}), ZK_FORMAT_GRAY, {0, 200}},
        {"grey + alpha keeps the grey byte", Layout(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, {10, 99, 20, 98}),
         ZK_FORMAT_GRAY, {10, 20}},
        {"grey + tRNS key drops the alpha",
         WithTransparency(Layout(PNG_COLOR_TYPE_GRAY, 8, 2, 1, {5, 6}), {0, 5}), ZK_FORMAT_GRAY, {5, 6}},
        {"RGB + tRNS key becomes RGBA",
         WithTransparency(Layout(PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 4, 5, 6}), {0, 1, 0, 2, 0, 3}),
         ZK_FORMAT_RGBA, {1, 2, 3, 0, 4, 5, 6, 255}},
        {"16-bit keeps the high bytes",
         Layout(PNG_COLOR_TYPE_RGB, 16, 1, 1, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), ZK_FORMAT_RGB,
         {0x12, 0x56, 0x9A}},
        {"16-bit grey + alpha", Layout(PNG_COLOR_TYPE_GRAY_ALPHA, 16, 1, 1, {0xAB, 0xCD, 0x01, 0x02}),
         ZK_FORMAT_GRAY, {0xAB}},
        {"1-bit grey expands to 0 and 255", Layout(PNG_COLOR_TYPE_GRAY, 1, 4, 1, {0xA0}), ZK_FORMAT_GRAY,
         {255, 0, 255, 0}},
        {"2-bit grey", Layout(PNG_COLOR_TYPE_GRAY, 2, 4, 1, {0x1B}), ZK_FORMAT_GRAY, {0, 85, 170, 255}},
        {"gAMA 0.45455 changes nothing", WithGamma(Layout(PNG_COLOR_TYPE_GRAY, 8, 2, 1, {64, 128}), 0.45455),
         ZK_FORMAT_GRAY, {64, 128}},
        {"interlaced equals plain", Interlaced(Layout(PNG_COLOR_TYPE_RGB, 8, 9, 9, rgb9x9)), ZK_FORMAT_RGB,
         rgb9x9},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<ZKImage> image = Load("p.png", MakePng(c.layout));
        ASSERT_NE(image, nullptr) << zktest::TakeLogText();
        EXPECT_EQ(image->GetFormat(), c.format);
        EXPECT_EQ(image->GetLevel(0).width, c.layout.width);
        EXPECT_EQ(image->GetLevel(0).height, c.layout.height);
        EXPECT_EQ(LevelBytes(*image, 0), FlipRows(c.pixels, c.layout.height));
    }
}

TEST_F(PngTest, FileGammaIsCorrectedForTheScreen) {
    // A linear file (gamma 1.0) on a 2.2 screen: 255 x (v / 255) ^ (1 / 2.2).
    const std::unique_ptr<ZKImage> image =
        Load("g.png", MakePng(WithGamma(Layout(PNG_COLOR_TYPE_GRAY, 8, 3, 1, {0, 64, 128}), 1.0)));
    ASSERT_NE(image, nullptr);
    const Bytes pixels = LevelBytes(*image, 0);
    // Zero stays zero under the curve, so this one is exact; 64 works out at 136.04 and 128 at
    // 186.4, and the margin of 1 leaves room for rounding.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_NEAR(pixels[1], 136, 1);
    EXPECT_NEAR(pixels[2], 186, 1);
}

TEST_F(PngTest, CorruptAndTruncatedFilesGiveNullAndALogLine) {
    const std::string good = MakePng(Layout(PNG_COLOR_TYPE_RGB, 8, 9, 9, Gradient(9, 9, 3)));
    std::string badCrc = good;
    // The signature takes bytes 0 to 7, then IHDR has its length at 8, type at 12, 13 data bytes
    // at 16 and CRC at 29. One flipped bit there leaves the header fields intact.
    badCrc[29] ^= 0x01;  // inside the IHDR CRC
    std::string badData = good;
    // IDAT follows IHDR at byte 33, so its data starts at 41. The loop overwrites that data and
    // its CRC but stops short of the 12-byte IEND chunk, which stays readable.
    for (size_t i = 41; i < badData.size() - 12; ++i) badData[i] = static_cast<char>(0x5A ^ i);
    PngLayout huge = Layout(PNG_COLOR_TYPE_GRAY, 8, 1, 1, {0});
    std::string tooWide = MakePng(huge);
    tooWide[16] = 0;  // width 0x00010001 (> the side cap), CRC recomputed below
    tooWide[17] = 1;
    tooWide[19] = 1;
    // The CRC covers the chunk type and its 13 data bytes, 17 from byte 12. Without a matching
    // value the file would be refused for its checksum and the width limit would go untested.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(tooWide.data() + 12), 17);
    for (int i = 0; i < 4; ++i) tooWide[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);

    // 20 bytes end inside the IHDR data. Dropping the last 12 removes exactly IEND, so there the
    // pixel data is whole and the missing end alone must cause the refusal.
    const std::pair<const char*, std::string> cases[] = {
        {"signature only", good.substr(0, 8)},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the data", good.substr(0, good.size() / 2)},
        {"no end chunk", good.substr(0, good.size() - 12)},
        {"IHDR CRC", badCrc},
        {"garbage data", badData},
        {"wider than the cap", tooWide},
        {"wrong signature", "\x89PNX\r\n\x1a\n" + good.substr(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        zktest::WriteFile("bad.png", c.second);
        EXPECT_EQ(m_Png.LoadImage("bad.png"), nullptr);
        // Null alone is not enough: the log must hold the function and file name, so a silent
        // refusal fails too.
        EXPECT_NE(zktest::TakeLogText().find("ZKImageCodecPNG::LoadImage() bad.png"), std::string::npos);
    }
}

TEST_F(PngTest, DecodesFromAMemoryFile) {
    const std::string bytes = MakePng(Layout(PNG_COLOR_TYPE_GRAY, 8, 1, 2, {1, 2}));
    ZKFile file;
    ASSERT_TRUE(file.OpenMemoryCopy(bytes.data(), static_cast<int>(bytes.size())));
    const std::unique_ptr<ZKImage> image(ZKImageCodecPNG::Decode(&file, "memory"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(LevelBytes(*image, 0), (Bytes{2, 1}));
}

// Differing sizes start at 256, above the 255 two bytes can differ by, so they fail the tolerances
// used here. Bytes are promoted to int before subtracting, so a negative difference reaches abs
// intact.
int MaxDifference(const Bytes& a, const Bytes& b) {
    int worst = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

TEST_F(JpgTest, RgbDecodesBottomUpWithinTolerance) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes pixels = Gradient(32, 16, 3);
        const std::unique_ptr<ZKImage> image = Load("logo.jpg", MakeJpeg(32, 16, 3, pixels, progressive));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetFormat(), ZK_FORMAT_RGB);
        EXPECT_EQ(image->GetLevel(0).width, 32);
        EXPECT_EQ(image->GetLevel(0).height, 16);
        EXPECT_LE(MaxDifference(LevelBytes(*image, 0), FlipRows(pixels, 16)), 8);
    }
}

TEST_F(JpgTest, GreyscaleComesOutAsRgb) {
    const Bytes grey = Gradient(16, 8, 1);
    const std::unique_ptr<ZKImage> image = Load("g.jpg", MakeJpeg(16, 8, 1, grey));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFormat(), ZK_FORMAT_RGB);
    const Bytes pixels = LevelBytes(*image, 0);
    // 16 x 8 pixels of 3 bytes make 384. Asserted, because the loop below reads i + 1 and i + 2
    // and needs whole triples.
    ASSERT_EQ(pixels.size(), 16u * 8 * 3);
    Bytes firstChannel;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        EXPECT_EQ(pixels[i], pixels[i + 1]);
        EXPECT_EQ(pixels[i], pixels[i + 2]);
        firstChannel.push_back(pixels[i]);
    }
    EXPECT_LE(MaxDifference(firstChannel, FlipRows(grey, 8)), 4);
}

TEST_F(JpgTest, CorruptTruncatedAndCmykFilesGiveNullAndALogLine) {
    const std::string good = MakeJpeg(64, 64, 3, Gradient(64, 64, 3));
    std::string badMarker = good;
    // A JPEG opens with FF D8, then a segment marker with FF at byte 2 and its code at byte 3.
    badMarker[3] = static_cast<char>(0x4F);  // no such marker
    std::string huge = good;
    // The SOF0 frame header holds the height then the width, 16 bits each.
    const size_t sof = good.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Marker, length and precision take 5 bytes, so height starts at +5 and width at +7. Setting
    // the high bytes turns 64 (0x0040) into 0x7F40, which is 32576.
    huge[sof + 5] = static_cast<char>(0x7F);
    huge[sof + 7] = static_cast<char>(0x7F);
    // The CMYK file is intact, so it is the four-component colour that must be refused.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a JPEG", "hello, world"},
        {"start marker only", good.substr(0, 2)},
        {"cut in the header", good.substr(0, 100)},
        {"cut in the scan", good.substr(0, good.size() / 2)},
        {"bad marker", badMarker},
        {"larger than the cap", huge},
        {"CMYK", MakeJpeg(8, 8, 4, Gradient(8, 8, 4))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        zktest::WriteFile("bad.jpg", c.second);
        EXPECT_EQ(m_Jpg.LoadImage("bad.jpg"), nullptr);
        EXPECT_NE(zktest::TakeLogText().find("ZKImageCodecJPG::LoadImage() bad.jpg"), std::string::npos);
    }
}

TEST_F(JpgTest, MissingEndMarkerStillDecodes) {
    const std::string good = MakeJpeg(16, 16, 3, Gradient(16, 16, 3));
    // Makes sure the last two bytes are the end marker, so cutting them loses no picture data; a
    // file cut in the scan does lose some and must be refused.
    ASSERT_EQ(good.substr(good.size() - 2), "\xFF\xD9");
    const std::unique_ptr<ZKImage> image = Load("e.jpg", good.substr(0, good.size() - 2));
    ASSERT_NE(image, nullptr);
    EXPECT_LE(MaxDifference(LevelBytes(*image, 0), FlipRows(Gradient(16, 16, 3), 16)), 8);
}

}  // namespace
}  // namespace zkimagetest
