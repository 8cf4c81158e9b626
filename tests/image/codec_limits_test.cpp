// Pictures are held to 4096 x 4096 pixels in total, judged from the header
// before any pixel or decoder buffer exists.
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "tests/image/codec_fixture.h"

namespace zkimagetest {
namespace {

class CodecLimitTest : public CodecTest {};

// A grey run-length TGA of repeat packets, 128 pixels each.
std::string GreyRunsTga(int width, int height) {
    TgaFields fields;
    fields.imageType = 11;
    fields.bitsPerPixel = 8;
    fields.width = width;
    fields.height = height;
    const size_t packets = (static_cast<size_t>(width) * height + 127) / 128;
    Bytes body;
    for (size_t i = 0; i < packets; ++i) body.insert(body.end(), {0xFF, 77});
    return MakeTga(fields, body);
}

struct OversizeCase {
    const char* what;
    const char* name;
    std::string bytes;
    const char* message;
};

TEST_F(CodecLimitTest, PicturesOverTheLimitAreRefusedFromTheirHeader) {
    // Each side within the cap, twice the pixels of 4096 x 4096 in total.
    const OversizeCase cases[] = {
        {"BMP", "big.bmp", MakeBmp(8192, 4096, {}),
         "ZKImageCodecBMP::LoadImage() Bad bitmap size 8192 x 4096. Loading big.bmp failed."},
        {"baseline JPEG", "big.jpg", JpegClaiming(false, 8192, 4096),
         "ZKImageCodecJPG::LoadImage() big.jpg is too large (8192 x 4096)."},
        {"progressive JPEG", "big.jpg", JpegClaiming(true, 4096, 8192),
         "ZKImageCodecJPG::LoadImage() big.jpg is too large (4096 x 8192)."},
        {"PNG", "big.png", PngClaiming(16384, 2048),
         "ZKImageCodecPNG::LoadImage() big.png: the picture is too large"},
        {"TGA", "big.tga", MakeTga(TgaFields{0, 0, 2, 0, 0, 0, 8192, 4096, 24, 0}, {}),
         "ZKImageCodecTGA::LoadImage() big.tga: the picture is empty or too large"},
        {"run-length TGA", "big.tga", GreyRunsTga(16384, 1025),
         "ZKImageCodecTGA::LoadImage() big.tga: the picture is empty or too large"},
    };
    for (const OversizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.name, c.bytes), nullptr);
        const std::string log = zktest::TakeLogText();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
}

TEST_F(CodecLimitTest, PictureOfExactlyTheLimitLoads) {
    const std::unique_ptr<ZKImage> image = Load("wide.tga", GreyRunsTga(16384, 1024));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetLevel(0).width, 16384);
    EXPECT_EQ(image->GetLevel(0).height, 1024);
    EXPECT_EQ(image->GetAlpha(16383, 1023), 77);
}

// The decoder's own memory limit leaves room for a progressive picture of the
// largest size, which keeps all its coefficients at once (its scans are short,
// so most of it comes out grey).
TEST_F(CodecLimitTest, ProgressiveJpegOfTheLargestSizeFitsTheDecoderLimit) {
    const std::unique_ptr<ZKImage> image = Load("full.jpg", JpegClaiming(true, 4096, 4096));
    ASSERT_NE(image, nullptr) << zktest::TakeLogText();
    EXPECT_EQ(image->GetLevel(0).width, 4096);
    EXPECT_EQ(image->GetLevel(0).height, 4096);
}

}  // namespace
}  // namespace zkimagetest
