// Bitmap fonts measured from their pictures, drawn through "%s" safely, and
// kept by name in the font manager.
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/render/zk_gui_font.h"
#include "tests/render/render_fixture.h"
#include "tests/support/test_env.h"

namespace rendertest {
namespace {

// The tests paint glyphs of known position and width into small pictures, have the recording
// render system make fonts from them, and compare what the fonts measure and draw with numbers
// worked out by hand. Drawing and texture creation are read back as recorded call strings, and
// refusals through their log text. The count of live textures shows whether fonts and the font
// manager give back what they took. A test that makes a font directly also deletes it, while the
// manager is asked to free its own.
const uint32_t CLEAR = 0x00000000;
const uint32_t INK = 0xFFFFFFFF;

// A 256 x 256 RGBA picture (cells of 16) with a few glyphs painted in.
class FontTest : public RecordingRenderTest {
protected:
    // The base set-up runs first, then the shared picture is painted. At 256 pixels a side, 16
    // cells across give cells of 16. The last two arguments of PaintGlyph are the first row and
    // the row after the last, so 5, 6 inks row 5 alone.
    void SetUp() override {
        RecordingRenderTest::SetUp();
        m_Picture = MakeImage(256, 256, ZK_FORMAT_RGBA, CLEAR);
        PaintGlyph(*m_Picture, 'A', 3, 7, INK);          // columns 3..9
        PaintGlyph(*m_Picture, 'B', 0, 16, INK, 5, 6);   // the full cell width, one row
        PaintGlyph(*m_Picture, 'i', 7, 1, INK, 0, 1);    // a single pixel
        // A plain char that is signed would hold 200 as -56, so this glyph shows that codes are
        // taken as unsigned.
        PaintGlyph(*m_Picture, 200, 2, 11, INK);         // a byte above 127
        // The ink fills all 16 columns, yet the tests expect a width of 8, so a space measured
        // like other glyphs would be noticed.
        PaintGlyph(*m_Picture, 32, 0, 16, INK);          // the space ignores its ink
    }

    // The caller owns the font and must delete it. The static_cast is not checked at run time and
    // relies on CreateFont giving a 16x16 font; a null result stays null, so the callers can still
    // assert on it.
    ZKGUIFont16x16* MakeFont() {
        return static_cast<ZKGUIFont16x16*>(m_Render.CreateFont("FONT_TEST", m_Picture.get()));
    }

    // The fixture keeps the picture, and fonts are made from a raw pointer to it. The manager test
    // makes two fonts from this one picture.
    std::unique_ptr<ZKImage> m_Picture;
};

TEST_F(FontTest, GlyphsMeasureTheirInkAndTheSpaceHalfACell) {
    ZKGUIFont16x16* pFont = MakeFont();
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(pFont->GetCellSize(), 16);
    EXPECT_EQ(pFont->GetSize(), 16);
    // The left edge counts from the cell's own left side, not the picture's. Code 15 ends the
    // first row of cells and code 255 the last, where a scan running past its cell would leave the
    // picture.
    const struct {
        unsigned char code;
        int left, width;
    } kGlyphs[] = {{'A', 3, 7}, {'B', 0, 16}, {'i', 7, 1}, {200, 2, 11}, {' ', 0, 8},
                   // cells without ink: empty glyphs, also at the picture's right edge
                   {'C', 0, 0}, {15, 0, 0}, {255, 0, 0}};
    for (const auto& g : kGlyphs) {
        EXPECT_EQ(pFont->GetGlyph(g.code).left, g.left) << int(g.code);
        EXPECT_EQ(pFont->GetGlyph(g.code).width, g.width) << int(g.code);
    }
    delete pFont;
}

TEST_F(FontTest, WidthIsInkPlusTwoFontPixelsBetweenCharactersTimesTheScale) {
    ZKGUIFont16x16* pFont = MakeFont();
    ASSERT_NE(pFont, nullptr);
    // The gap of 2 lies between characters, not after the last: "A A" is 7 + 8 + 7 with two gaps,
    // 26. Glyphs without ink still get their gap, so "CC" is 2. At size 24 the scale is 1.5 and
    // the 10.5 of "A" drops to 10.
    const struct {
        const char* text;
        int size;
        int width;
    } kCases[] = {
        {"", 16, 0},           {"A", 16, 7},        {"AB", 16, 7 + 16 + 2}, {" ", 16, 8},
        {"A A", 16, 7 + 8 + 7 + 4}, {"\xC8", 16, 11}, {"A\xC8", 16, 7 + 11 + 2},
        {"AB", 32, 2 * (7 + 16 + 2)}, {"A", 24, 10},  {"CC", 16, 2},
    };
    for (const auto& c : kCases) {
        // The size stays with the font until it is set again, so each case sets its own.
        pFont->SetSize(c.size);
        EXPECT_EQ(pFont->GetTextWidth(c.text), c.width) << '"' << c.text << "\" at " << c.size;
    }
    EXPECT_EQ(pFont->GetTextWidth(nullptr), 0);
    delete pFont;
}

TEST_F(FontTest, RgbPicturesTakeTheBottomLeftPixelAsBackground) {
    // These pictures have no alpha to tell ink from background. 128 / 16 gives cells of 8, which
    // is why the space below measures 4.
    auto picture = MakeImage(128, 128, ZK_FORMAT_RGB, 0x00FF8000);   // cells of 8
    PaintGlyph(*picture, 'A', 2, 3, 0x000000FF);
    // A difference of 1 in a single colour byte already counts as ink, so the comparison with the
    // background is exact.
    PaintGlyph(*picture, 'B', 1, 1, 0x00FF8001);                     // differs in one byte
    auto* pFont = static_cast<ZKGUIFont16x16*>(m_Render.CreateFont("FONT_RGB", picture.get()));
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(pFont->GetGlyph('A').left, 2);
    EXPECT_EQ(pFont->GetGlyph('A').width, 3);
    EXPECT_EQ(pFont->GetGlyph('B').left, 1);
    EXPECT_EQ(pFont->GetGlyph('B').width, 1);
    EXPECT_EQ(pFont->GetGlyph(' ').width, 4);
    delete pFont;
}

TEST_F(FontTest, TextIsFormattedOnceAndCaptionsPassedThroughPercentSAreLiteral) {
    ZKGUIFont16x16* pFont = MakeFont();
    ASSERT_NE(pFont, nullptr);
    m_Render.ClearCalls();
    // The caption holds percent signs of its own. Formatting the result a second time would read
    // arguments that were never passed.
    pFont->DrawText(10.0f, 20.0f, "%s", "100% %s %d");
    pFont->DrawText(1.0f, 2.0f, "Score %d", 42);
    // Null and empty text record no call, so the five DrawText calls here leave three entries.
    pFont->DrawText(0.0f, 0.0f, nullptr);
    pFont->DrawText(0.0f, 0.0f, "%s", "");
    const std::string longText(300, 'A');
    pFont->DrawText(0.0f, 0.0f, "%s", longText.c_str());
    const std::vector<std::string> calls = m_Render.CallsStartingWith("DrawText");
    // This is an assertion because the lines below index the three entries.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "DrawText(FONT_TEST,16,10,20,\"100% %s %d\")");
    EXPECT_EQ(calls[1], "DrawText(FONT_TEST,16,1,2,\"Score 42\")");
    // Of the 300 characters 259 arrive: long text is cut, not refused.
    EXPECT_EQ(calls[2], "DrawText(FONT_TEST,16,0,0,\"" + std::string(259, 'A') + "\")");
    delete pFont;
}

TEST_F(FontTest, CreationMakesAClampedMipmappedTextureOwnedByTheFont) {
    ZKGUIFont16x16* pFont = MakeFont();
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(m_Render.CallsStartingWith("CreateTexture"),
              std::vector<std::string>{"CreateTexture(256x256,29,43,41,45,45,1)->T1"});
    EXPECT_NE(pFont->GetTexture(), nullptr);
    EXPECT_EQ(m_Render.GetCurrentTexture(), nullptr);
    EXPECT_EQ(pFont->m_Name, "FONT_TEST");
    // Release is called ahead of the delete so that the checks see its own effect: texture gone,
    // name emptied, no live texture left. The delete then meets a font already released.
    pFont->Release();
    EXPECT_EQ(pFont->GetTexture(), nullptr);
    EXPECT_EQ(pFont->m_Name, "");
    EXPECT_EQ(m_Render.LiveTextureCount(), 0);
    delete pFont;
}

TEST_F(FontTest, PicturesThatCannotHoldAGridAreRefused) {
    // Both sides divide by 16, but the picture is not square.
    auto wide = MakeImage(256, 128, ZK_FORMAT_RGBA, CLEAR);
    EXPECT_EQ(m_Render.CreateFont("WIDE", wide.get()), nullptr);
    EXPECT_EQ(zktest::TakeLogText().find("Error"), std::string::npos);   // silently

    // With 16 cells across 8 pixels, a cell would be less than one pixel wide.
    auto tiny = MakeImage(8, 8, ZK_FORMAT_RGBA, CLEAR);
    EXPECT_EQ(m_Render.CreateFont("TINY", tiny.get()), nullptr);
    std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Can't create ZKRecordingGUIFont(Name: TINY). Image is not a valid image: 8x8"), std::string::npos);
    EXPECT_NE(log.find("ZKRecordingRenderSystem::CreateFont(TINY) Can't create font from image."), std::string::npos);

    // 96 / 16 gives whole cells of 6, so the grid fits and it is the texture that is refused, as
    // the messages show.
    auto odd = MakeImage(96, 96, ZK_FORMAT_RGBA, CLEAR);
    EXPECT_EQ(m_Render.CreateFont("ODD", odd.get()), nullptr);
    log = zktest::TakeLogText();
    EXPECT_NE(log.find("Texture has invalid dimensions."), std::string::npos);
    EXPECT_NE(log.find("ZKRecordingGUIFont::Create() Can't create texture."), std::string::npos);

    ZKImage empty;
    EXPECT_EQ(m_Render.CreateFont("EMPTY", &empty), nullptr);
    EXPECT_EQ(m_Render.CreateFont("NULL", nullptr), nullptr);
    EXPECT_NE(zktest::TakeLogText().find("CreateFont(NULL) Image has no pixels."), std::string::npos);
    // None of the refused pictures may leave a texture behind.
    EXPECT_EQ(m_Render.LiveTextureCount(), 0);
}

TEST_F(FontTest, ManagerKeepsFontsByNameAndForgetsADeletedSelection) {
    ZKGUIFontManager manager;
    ASSERT_TRUE(manager.AddFont("FONT_BASE_1", m_Picture.get()));
    ASSERT_TRUE(manager.AddFont("FONT_BASE_2", m_Picture.get()));
    // The second font of the same name is turned down, not swapped in for the first.
    EXPECT_FALSE(manager.AddFont("FONT_BASE_1", m_Picture.get()));
    EXPECT_NE(zktest::TakeLogText().find("Error: Font FONT_BASE_1 already exists."), std::string::npos);

    EXPECT_TRUE(manager.FontExists("FONT_BASE_2"));
    // Names are compared with their case.
    EXPECT_FALSE(manager.FontExists("font_base_2"));
    ZKGUIFont* pFont = manager.GetFont("FONT_BASE_2");
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(pFont->m_Name, "FONT_BASE_2");
    // Adding fonts and getting one selects nothing; only SelectFont does.
    EXPECT_EQ(manager.GetSelectedFont(), nullptr);
    EXPECT_TRUE(manager.SelectFont("FONT_BASE_2"));
    EXPECT_EQ(manager.GetSelectedFont(), pFont);

    // The deleted font is the selected one, so the manager has to drop its selection too. pFont
    // must not be used from here on.
    manager.DeleteFont("FONT_BASE_2");
    EXPECT_EQ(manager.GetSelectedFont(), nullptr);
    EXPECT_FALSE(manager.FontExists("FONT_BASE_2"));
    // Two fonts from one picture hold a texture each, so deleting one leaves one.
    EXPECT_EQ(m_Render.LiveTextureCount(), 1);

    EXPECT_EQ(manager.GetFont("FONT_BASE_2"), nullptr);
    EXPECT_FALSE(manager.SelectFont("MISSING"));
    manager.DeleteFont("MISSING");
    EXPECT_FALSE(manager.AddFont("NO_PICTURE", nullptr));
    // The log is taken once for the four failing calls above, and each message is looked up in it.
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("Can't get font FONT_BASE_2, it does not exists."), std::string::npos);
    EXPECT_NE(log.find("Can't select font MISSING, it is not exists : ''"), std::string::npos);
    EXPECT_NE(log.find("Can't delete font MISSING, it is not exists."), std::string::npos);
    EXPECT_NE(log.find("ZKGUIFontManager::AddFont() Font NO_PICTURE: the image has no pixels."), std::string::npos);

    manager.Release();
    EXPECT_FALSE(manager.FontExists("FONT_BASE_1"));
    EXPECT_EQ(m_Render.LiveTextureCount(), 0);
}

}  // namespace
}  // namespace rendertest
