#include <gtest/gtest.h>

#include <png.h>

#include "engine/core/zk_constants.h"
#include "engine/files/zk_archive_codec.h"
#include "tests/files/zip_fixture.h"
#include "tests/image/codec_fixture.h"

namespace zkimagetest {
namespace {

class CodecManagerTest : public CodecTest {};

std::string SmallPng() {
    PngLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.rows = {1, 2, 3, 4, 5, 6};
    return MakePng(layout);
}

std::string SmallJpeg() {
    return MakeJpeg(8, 8, 3, Gradient(8, 8, 3));
}

std::string SmallBmp() {
    return MakeBmp(1, 1, {3, 2, 1});
}

std::string SmallTga() {
    TgaFields f;
    return MakeTga(f, {3, 2, 1});
}

struct DispatchCase {
    const char* name;
    std::string bytes;
    bool loads;
    int width;
};

TEST_F(CodecManagerTest, ExtensionFirstThenContentProbe) {
    const DispatchCase cases[] = {
        {"logo.JPG", SmallJpeg(), true, 8},
        {"a.Png", SmallPng(), true, 2},
        {"a.bmp", SmallBmp(), true, 1},
        {"a.tga", SmallTga(), true, 1},
        {"png.dat", SmallPng(), true, 2},     // found by its signature
        {"bmp.dat", SmallBmp(), true, 1},     // found by "BM"
        {"bmp.png", SmallBmp(), true, 1},     // PNG loader fails, the BMP probe takes it
        {"jpg.dat", SmallJpeg(), false, 0},   // JPEG has no content probe
        {"tga.dat", SmallTga(), false, 0},    // neither has TGA
        {"photo.jpeg", SmallJpeg(), false, 0},
        {"noext", SmallPng(), true, 2},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ZKImage> image = Load(c.name, c.bytes);
        ASSERT_EQ(image != nullptr, c.loads);
        if (image) {
            EXPECT_EQ(image->GetLevelCount(), 1);
            EXPECT_EQ(image->GetLevel(0).width, c.width);
        }
    }
}

TEST_F(CodecManagerTest, MissingPngIsReportedOncePerOpen) {
    EXPECT_EQ(m_Manager.LoadImage("a.png"), nullptr);
    const std::string log = zktest::TakeLogText();
    // The PNG loader, then the BMP and PNG probes.
    EXPECT_EQ(CountOf(log, "Can't open file a.png."), 3) << log;
    EXPECT_EQ(CountOf(log, "Can't open file"), 3);
}

// The ZIP codec, counting the entries it unpacks.
class CountingZipCodec : public ZKArchiveCodecZIP {
public:
    void* Load(const std::string& archivePath, const std::string& fileName, int* pSize) override {
        void* pBlock = ZKArchiveCodecZIP::Load(archivePath, fileName, pSize);
        if (pBlock) ++m_Unpacked;
        return pBlock;
    }
    int m_Unpacked = 0;
};

// A picture that only the content probes can take, or none can, is looked at
// by several codecs; its archive entry must be unpacked only once.
TEST_F(CodecManagerTest, AnArchivedPictureIsUnpackedOncePerLoad) {
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"gui\\zeros.png", std::string(1 << 20, '\0'), false},  // refused by every codec
        {"gui\\bmp.png", SmallBmp(), true},                     // the PNG loader fails, the BMP probe takes it
        {"gui\\png.dat", SmallPng(), true},                     // only the PNG probe knows it
        {"gui\\a.png", SmallPng(), true},
    };
    std::vector<ZipEntry> entries;
    for (const auto& c : cases) {
        std::string entry = c.name;
        entry.replace(entry.find('\\'), 1, "/");
        entries.push_back({entry, c.bytes});
    }
    ASSERT_TRUE(WriteZip("pictures.zip", entries));
    CountingZipCodec zip;
    m_Files.RegisterCodec(&zip);
    m_Files.SetSearchPath("", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zip.m_Unpacked = 0;
        const std::unique_ptr<ZKImage> image(m_Manager.LoadImage(c.name));
        EXPECT_EQ(image != nullptr, c.loads);
        EXPECT_EQ(zip.m_Unpacked, 1);
    }
    // Between loads nothing is held: the next load of a name unpacks it anew.
    zip.m_Unpacked = 0;
    EXPECT_NE(std::unique_ptr<ZKImage>(m_Manager.LoadImage("gui\\a.png")), nullptr);
    EXPECT_EQ(zip.m_Unpacked, 1);
    m_Files.Release();
}

TEST_F(CodecManagerTest, RegisteringTheSameNameTwiceIsRefused) {
    ZKImageCodecBMP second;
    EXPECT_FALSE(m_Manager.RegisterCodec(&second));
    EXPECT_EQ(m_Manager.GetCodecs().size(), 4u);
    EXPECT_EQ(CountOf(zktest::TakeLogText(), "Image codec BMPCodec was already registered."), 1);
    m_Manager.Release();
    EXPECT_TRUE(m_Manager.GetCodecs().empty());
}

TEST_F(CodecManagerTest, JpegWithAPngMaskBecomesRgba) {
    zktest::WriteFile("button.jpg", SmallJpeg());
    PngLayout mask;
    mask.width = 8;
    mask.height = 8;
    mask.colorType = PNG_COLOR_TYPE_GRAY;
    mask.rows = Bytes(64, 0);
    mask.rows[0] = 200;  // top-left pixel
    zktest::WriteFile("button_alpha.png", MakePng(mask));
    const std::unique_ptr<ZKImage> colour(m_Manager.LoadImage("button.jpg"));
    const std::unique_ptr<ZKImage> alpha(m_Manager.LoadImage("button_alpha.png"));
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(alpha, nullptr);
    ASSERT_TRUE(colour->SetAlphaFromImage(*alpha));
    EXPECT_EQ(colour->GetFormat(), ZK_FORMAT_RGBA);
    EXPECT_EQ(colour->GetAlpha(0, 7), 200);  // the top row is the last one in memory
    EXPECT_EQ(colour->GetAlpha(0, 0), 0);
}

TEST_F(CodecManagerTest, CodecsNameTheirFormats) {
    const ZKImageCodec* codecs[] = {&m_Bmp, &m_Jpg, &m_Png, &m_Tga};
    const char* names[][2] = {{"BMPCodec", "BMP"}, {"JPGCodec", "JPG"}, {"PNGCodec", "PNG"}, {"TGACodec", "TGA"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(codecs[i]->m_Name, names[i][0]);
        EXPECT_EQ(codecs[i]->m_Extension, names[i][1]);
    }
    zktest::WriteFile("x.jpg", SmallJpeg());
    zktest::WriteFile("x.tga", SmallTga());
    EXPECT_FALSE(m_Jpg.CanLoad("x.jpg"));
    EXPECT_FALSE(m_Tga.CanLoad("x.tga"));
    ZKImage image;
    AddLevel(&image, 1, 1, {1, 2, 3});
    EXPECT_FALSE(m_Jpg.SaveImage("y.jpg", &image));
    EXPECT_FALSE(m_Png.SaveImage("y.png", &image));
    EXPECT_FALSE(m_Tga.SaveImage("y.tga", &image));
    m_Tga.Release();
    EXPECT_TRUE(m_Tga.m_Name.empty());
    EXPECT_TRUE(m_Tga.m_Extension.empty());
}

}  // namespace
}  // namespace zkimagetest
