/*
 * Checks the BMP and TGA codecs against small pictures built in memory, comparing decoded pixels
 * byte by byte and refused files by their log text. Good files go through the fixture's Load and
 * thus the codec manager, while bad ones go straight to the codec under test. In memory the bottom
 * row comes first and colours are R, G, B, whereas both file formats store B, G, R. BMP saving is
 * covered as well, by reading the written files back and comparing them with the source levels.
 */
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_math.h"
#include "tests/image/codec_fixture.h"

namespace zkimagetest {
namespace {

class BmpTest : public CodecTest {};
class TgaTest : public CodecTest {};

TEST_F(BmpTest, ReadsBottomUpBgrWithAnyKnownInfoHeader) {
    // 2 x 2: bottom row first in the file, B, G, R.
    const Bytes pixels = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    // These are the sizes of the plain, version 4 and version 5 info headers. The pixels start
    // after the header, so a loader that assumed 40 bytes would read header fields as colours in
    // the longer two.
    for (int infoSize : {40, 108, 124}) {
        SCOPED_TRACE(infoSize);
        const std::unique_ptr<ZKImage> image = Load("p.bmp", MakeBmp(2, 2, pixels, infoSize));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetFormat(), ZK_FORMAT_RGB);
        EXPECT_EQ(image->GetLevel(0).width, 2);
        EXPECT_EQ(image->GetLevel(0).height, 2);
        // Only the channels swap, 3, 2, 1 becoming 1, 2, 3; the row order stays as in the file.
        // Rows are packed without padding, 6 bytes for two pixels.
        EXPECT_EQ(LevelBytes(*image, 0), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
}

struct BadBmpCase {
    const char* what;
    std::string bytes;
    const char* message;
};

TEST_F(BmpTest, BadFilesAreRefusedWithTheirMessage) {
    const Bytes pixels(12, 1);
    std::string notBm = MakeBmp(2, 2, pixels);
    notBm[1] = 'X';
    // The cuts follow the layout: 14 bytes of file header, 40 of info header, 12 of pixels, 66 in
    // all. Cutting at 16 leaves two bytes of the info header, at 40 leaves 26 of them, and at 60
    // leaves one row of two. The different messages show how far the loader got.
    const BadBmpCase cases[] = {
        {"not BM", notBm, "ZKImageCodecBMP::LoadImage() p.bmp is not a valid bitmap."},
        {"shorter than the file header", "BM\x10", "ZKImageCodecBMP::LoadImage() p.bmp is not a valid bitmap."},
        {"OS/2 header", MakeBmp(2, 2, pixels, 12),
         "ZKImageCodecBMP::LoadImage() Unknown bitmap type. Loading p.bmp failed."},
        {"no info header", MakeBmp(2, 2, pixels).substr(0, 16),
         "ZKImageCodecBMP::LoadImage() Unknown bitmap type. Loading p.bmp failed."},
        {"compressed", MakeBmp(2, 2, pixels, 40, 24, 1),
         "ZKImageCodecBMP::LoadImage() Compressed bmp file is not supported. Loading failed. p.bmp"},
        {"8 bits", MakeBmp(2, 2, pixels, 40, 8),
         "ZKImageCodecBMP::LoadImage() Only 24 bit bmp files supported. Loading failed. p.bmp"},
        {"negative height", MakeBmp(2, -2, pixels), "ZKImageCodecBMP::LoadImage() Bad bitmap size 2 x -2."},
        {"zero width", MakeBmp(0, 2, pixels), "ZKImageCodecBMP::LoadImage() Bad bitmap size 0 x 2."},
        {"huge", MakeBmp(100000, 100000, pixels), "ZKImageCodecBMP::LoadImage() Bad bitmap size 100000 x 100000."},
        {"short info header", MakeBmp(2, 2, pixels).substr(0, 40), "ZKImageCodecBMP::LoadImage() p.bmp is truncated."},
        {"short pixels", MakeBmp(2, 2, pixels).substr(0, 60), "ZKImageCodecBMP::LoadImage() p.bmp is truncated."},
    };
    for (const BadBmpCase& c : cases) {
        SCOPED_TRACE(c.what);
        zktest::WriteFile("p.bmp", c.bytes);
        // Calling the codec directly keeps the manager's fallback to other codecs, and their log
        // lines, out of the result.
        EXPECT_EQ(m_Bmp.LoadImage("p.bmp"), nullptr);
        const std::string log = zktest::TakeLogText();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
}

TEST_F(BmpTest, SaveWritesOneFilePerLevelAndReadsBack) {
    ZKImage image;
    AddLevel(&image, 4, 4, Gradient(4, 4, 3));
    // A 4 x 4 picture yields levels of 4, 2 and 1 pixels a side, hence the three files below.
    ASSERT_TRUE(image.BuildMipLevels());
    ASSERT_TRUE(m_Bmp.SaveImage("t.bmp", &image));

    const char* files[] = {"t.bmp", "mip_1_t.bmp", "mip_2_t.bmp"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        const ZKImageLevel& level = image.GetLevel(i);
        const std::string bytes = zktest::ReadFile(files[i]);
        // Saved rows have no padding either: the sizes are 54 + 48 = 102, 54 + 12 = 66 and 54 + 3
        // = 57 bytes.
        ASSERT_EQ(bytes.size(), 54u + level.width * level.height * 3);
        const std::string header = MakeBmp(level.width, level.height, {}).substr(0, 26);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        // Bytes 2 to 9 are left out, since they include the file size and the reference header is
        // built without pixels.
        EXPECT_EQ(bytes.substr(10, 16), header.substr(10, 16));  // offset, info size, width, height
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);
        EXPECT_EQ(static_cast<unsigned char>(bytes[38]), 72);
        const std::unique_ptr<ZKImage> back(m_Bmp.LoadImage(files[i]));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetLevel(0).width, level.width);
        EXPECT_EQ(LevelBytes(*back, 0), LevelBytes(image, i));
    }
    EXPECT_TRUE(zktest::ReadFile("mip_3_t.bmp").empty());
}

TEST_F(BmpTest, SaveDropsAlphaAndExpandsGrey) {
    ZKImage rgba;
    // GetFormat returns a reference, so this assignment sets the format; the level added next has
    // four bytes a pixel.
    rgba.GetFormat() = ZK_FORMAT_RGBA;
    AddLevel(&rgba, 2, 1, {1, 2, 3, 200, 4, 5, 6, 100});
    ASSERT_TRUE(m_Bmp.SaveImage("a.bmp", &rgba));
    EXPECT_EQ(zktest::ReadFile("a.bmp").substr(54), std::string("\x03\x02\x01\x06\x05\x04", 6));

    ZKImage grey;
    grey.GetFormat() = ZK_FORMAT_GRAY;
    AddLevel(&grey, 2, 1, {9, 70});
    ASSERT_TRUE(m_Bmp.SaveImage("g.bmp", &grey));
    // Each grey value is written three times: 9 as 09 09 09 and 70 as 46 46 46 in hex.
    EXPECT_EQ(zktest::ReadFile("g.bmp").substr(54), std::string("\x09\x09\x09\x46\x46\x46", 6));

    ZKImage empty;
    // An image without levels counts as saved, though no file with content appears.
    EXPECT_TRUE(m_Bmp.SaveImage("none.bmp", &empty));
    EXPECT_TRUE(zktest::ReadFile("none.bmp").empty());
}

TEST_F(BmpTest, FailedSaveKeepsTheOldFile) {
    zktest::WriteFile("keep.bmp", "old");
    ZKImage image;
    AddLevel(&image, 1, 1, {1, 2, 3});
    // Format 0 is one the codec can't write. The refusal must come before the existing file is
    // replaced.
    image.GetFormat() = 0;
    EXPECT_FALSE(m_Bmp.SaveImage("keep.bmp", &image));
    EXPECT_FALSE(m_Bmp.SaveImage("missing_folder\\x.bmp", &image));
    // With a valid format again, the missing folder is the only cause left for the next failure.
    image.GetFormat() = ZK_FORMAT_RGB;
    EXPECT_FALSE(m_Bmp.SaveImage("missing_folder\\x.bmp", &image));
    EXPECT_EQ(zktest::ReadFile("keep.bmp"), "old");
    EXPECT_NE(zktest::TakeLogText().find("ZKImageCodecBMP::SaveImage()"), std::string::npos);
}

TEST_F(BmpTest, ProbeReadsTheFirstTwoBytes) {
    zktest::WriteFile("b.dat", "BM");
    // One byte is too short for the signature, so the probe must check how much it read and not
    // just compare.
    zktest::WriteFile("c.dat", "B");
    EXPECT_TRUE(m_Bmp.CanLoad("b.dat"));
    EXPECT_FALSE(m_Bmp.CanLoad("c.dat"));
    EXPECT_FALSE(m_Bmp.CanLoad("none.dat"));
}

struct TgaCase {
    const char* what;
    TgaFields fields;
    Bytes body;
    int format;
    Bytes pixels;  // bottom row first, as the image holds them
};

// The fields not set here keep the defaults of TgaFields; the helpers below build on this one.
TgaFields Fields(int type, int bits, int width, int height) {
    TgaFields f;
    f.imageType = type;
    f.bitsPerPixel = bits;
    f.width = width;
    f.height = height;
    return f;
}

// For types 1 and 9: each pixel is an 8-bit index into a map of 24-bit B, G, R entries, which
// precedes the pixels in the body.
TgaFields Mapped(int type, int mapLength, int width, int height) {
    TgaFields f = Fields(type, 8, width, height);
    f.colorMapType = 1;
    f.mapLength = mapLength;
    f.mapEntryBits = 24;
    return f;
}

// Bit 5 of the descriptor says that the first row in the file is the top one, so the loader has to
// reverse the rows.
TgaFields TopLeft(TgaFields f) {
    f.descriptor = 0x20;
    return f;
}

TEST_F(TgaTest, TypesAndDepths) {
    // A packet byte with the high bit set repeats the next pixel, otherwise that many literal
    // pixels follow; the low seven bits hold the count less one. So 0x82 is a run of three and
    // 0x01 two literals. In the 2 x 2 grey case the run of three crosses into the second row. A
    // 16-bit pixel is little-endian with five bits a channel, each multiplied by 8: 0x7FFF gives
    // 31 * 8 = 248 three times, and 0x8000 gives black because its top bit is no colour.
    const TgaCase cases[] = {
        {"true colour 24", Fields(2, 24, 2, 1), {3, 2, 1, 6, 5, 4}, ZK_FORMAT_RGB, {1, 2, 3, 4, 5, 6}},
        {"true colour 32", Fields(2, 32, 1, 1), {3, 2, 1, 9}, ZK_FORMAT_RGBA, {1, 2, 3, 9}},
        {"true colour 16: 0x7FFF, 0x001F, 0x8000", Fields(2, 16, 3, 1), {0xFF, 0x7F, 0x1F, 0x00, 0x00, 0x80},
         ZK_FORMAT_RGB, {248, 248, 248, 0, 0, 248, 0, 0, 0}},
        {"grey", Fields(3, 8, 2, 1), {7, 8}, ZK_FORMAT_GRAY, {7, 8}},
        {"colour mapped", Mapped(1, 2, 3, 1), {3, 2, 1, 6, 5, 4, 1, 0, 1}, ZK_FORMAT_RGB,
         {4, 5, 6, 1, 2, 3, 4, 5, 6}},
        {"colour mapped, run-length", Mapped(9, 2, 4, 1), {3, 2, 1, 6, 5, 4, 0x82, 1, 0x00, 0}, ZK_FORMAT_RGB,
         {4, 5, 6, 4, 5, 6, 4, 5, 6, 1, 2, 3}},
        {"true colour 24, run and literal packets", Fields(10, 24, 4, 1),
         {0x81, 3, 2, 1, 0x01, 6, 5, 4, 9, 8, 7}, ZK_FORMAT_RGB, {1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"true colour 16, run-length", Fields(10, 16, 2, 1), {0x81, 0xFF, 0x7F}, ZK_FORMAT_RGB,
         {248, 248, 248, 248, 248, 248}},
        {"true colour 32, run-length", Fields(10, 32, 2, 1), {0x81, 3, 2, 1, 4}, ZK_FORMAT_RGBA,
         {1, 2, 3, 4, 1, 2, 3, 4}},
        {"grey, run-length across rows", Fields(11, 8, 2, 2), {0x82, 5, 0x00, 6}, ZK_FORMAT_GRAY, {5, 5, 5, 6}},
        {"bottom-left origin keeps the row order", Fields(3, 8, 1, 3), {1, 2, 3}, ZK_FORMAT_GRAY, {1, 2, 3}},
        {"top-left origin is flipped", TopLeft(Fields(3, 8, 1, 3)), {1, 2, 3}, ZK_FORMAT_GRAY, {3, 2, 1}},
        {"top-left origin, run-length", TopLeft(Fields(10, 24, 1, 2)), {0x00, 3, 2, 1, 0x00, 6, 5, 4},
         ZK_FORMAT_RGB, {4, 5, 6, 1, 2, 3}},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<ZKImage> image = Load("p.tga", MakeTga(c.fields, c.body));
        ASSERT_NE(image, nullptr) << zktest::TakeLogText();
        EXPECT_EQ(image->GetFormat(), c.format);
        EXPECT_EQ(image->GetLevel(0).width, c.fields.width);
        EXPECT_EQ(image->GetLevel(0).height, c.fields.height);
        EXPECT_EQ(LevelBytes(*image, 0), c.pixels);
    }
}

struct BadTgaCase {
    const char* what;
    std::string bytes;
};

TEST_F(TgaTest, BadFilesAreRefusedWithALogLine) {
    // Each of these headers departs from a loadable one in a single field, so that field alone
    // accounts for the refusal.
    TgaFields withId = Fields(2, 24, 1, 1);
    withId.idLength = 3;
    TgaFields mapOnTrueColour = Fields(2, 24, 1, 1);
    mapOnTrueColour.colorMapType = 1;
    TgaFields map16 = Mapped(1, 2, 1, 1);
    map16.mapEntryBits = 16;
    TgaFields mapOffset = Mapped(1, 2, 1, 1);
    mapOffset.mapFirst = 1;
    TgaFields noMap = Mapped(1, 2, 1, 1);
    noMap.colorMapType = 0;
    // Several cases sit just past a limit: 17 bytes of an 18-byte header, index 2 in a map of two,
    // a run of three in a picture of two pixels. In "literal runs past the end" two 24-bit pixels
    // need 6 bytes and 4 are there. These guard the bounds checks on both the input and the pixel
    // buffer.
    const BadTgaCase cases[] = {
        {"empty", ""},
        {"shorter than the header", MakeTga(Fields(2, 24, 1, 1), {}).substr(0, 17)},
        {"image-ID field", MakeTga(withId, {1, 2, 3, 3, 2, 1})},
        {"unknown type", MakeTga(Fields(32, 24, 1, 1), {1, 2, 3})},
        {"no image", MakeTga(Fields(0, 24, 1, 1), {1, 2, 3})},
        {"15-bit true colour", MakeTga(Fields(2, 15, 1, 1), {1, 2})},
        {"16-bit grey", MakeTga(Fields(3, 16, 1, 1), {1, 2})},
        {"zero width", MakeTga(Fields(2, 24, 0, 1), {})},
        {"too wide", MakeTga(Fields(2, 24, 20000, 1), {})},
        {"short pixels", MakeTga(Fields(2, 24, 2, 2), {1, 2, 3, 4, 5, 6})},
        {"colour map on a true-colour image", MakeTga(mapOnTrueColour, {1, 2, 3})},
        {"mapped without a map", MakeTga(noMap, {0})},
        {"16-bit map entries", MakeTga(map16, {1, 2, 3, 4, 0})},
        {"map starting past index 0", MakeTga(mapOffset, {1, 2, 3, 4, 5, 6, 0})},
        {"map past the end", MakeTga(Mapped(1, 200, 1, 1), {1, 2, 3})},
        {"index outside the map", MakeTga(Mapped(1, 2, 1, 1), {1, 2, 3, 4, 5, 6, 2})},
        {"run-length index outside the map", MakeTga(Mapped(9, 1, 2, 1), {1, 2, 3, 0x81, 5})},
        {"run overruns the image", MakeTga(Fields(11, 8, 2, 1), {0x82, 5})},
        {"literal overruns the image", MakeTga(Fields(11, 8, 2, 1), {0x02, 5, 6, 7})},
        {"packets end early", MakeTga(Fields(11, 8, 4, 1), {0x81, 5})},
        {"literal runs past the end", MakeTga(Fields(10, 24, 2, 1), {0x01, 1, 2, 3, 4})},
        {"repeat value missing", MakeTga(Fields(10, 32, 2, 1), {0x81, 1, 2})},
    };
    for (const BadTgaCase& c : cases) {
        SCOPED_TRACE(c.what);
        zktest::WriteFile("bad.tga", c.bytes);
        EXPECT_EQ(m_Tga.LoadImage("bad.tga"), nullptr);
        // Only the prefix with the file name is compared, so the reason after it can be reworded
        // freely.
        EXPECT_NE(zktest::TakeLogText().find("ZKImageCodecTGA::LoadImage() bad.tga: "), std::string::npos);
    }
}

}  // namespace
}  // namespace zkimagetest
