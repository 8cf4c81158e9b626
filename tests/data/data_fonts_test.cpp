// The two fonts load through the engine's font manager and measure as a
// player reads them: every printable character has a width, the space is
// half a cell, and texts measure consistently at the sizes the game draws.
#include <cstring>
#include <string>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_math.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/render/zk_gui_font.h"
#include "tests/data/data_fixture.h"
#include "tests/support/recording_render_system.h"

namespace zkdata {
namespace {

class DataFonts : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        InitMathFunctions(ZK_MATH_FPU);
        g_ZKSingletons.pRenderSystem = &m_Render;
    }
    void TearDown() override {
        m_Fonts.Release();
        g_ZKSingletons.pRenderSystem = nullptr;
        DataTest::TearDown();
    }
    ZKRecordingRenderSystem m_Render;
    ZKGUIFontManager m_Fonts;
};

TEST_F(DataFonts, EachFontMeasuresPrintableTextAsDrawn) {
    const struct {
        const char* pFile;
        const char* pName;
    } kFonts[] = {{"font_base_1.tga", "FONT_BASE_1"}, {"font_base_2.tga", "FONT_BASE_2"}};
    for (const auto& f : kFonts) {
        SCOPED_TRACE(f.pFile);
        std::unique_ptr<ZKImage> picture = LoadImage(f.pFile);
        ASSERT_NE(picture, nullptr);
        const int side = picture->GetLevel(0).width;
        ASSERT_TRUE(m_Fonts.AddFont(f.pName, picture.get()));
        auto* pFont = dynamic_cast<ZKGUIFont16x16*>(m_Fonts.GetFont(f.pName));
        ASSERT_NE(pFont, nullptr);
        const int cell = side / 16;
        ASSERT_EQ(pFont->GetCellSize(), cell);
        ASSERT_EQ(pFont->GetSize(), cell);

        // One character measures its ink alone; it has some and stays in its cell.
        for (int c = 33; c < 127; ++c) {
            const char text[2] = {char(c), 0};
            const int width = pFont->GetTextWidth(text);
            EXPECT_GT(width, 0) << "character '" << text << "'";
            EXPECT_LT(width, cell) << "character '" << text << "' fills its whole cell";
        }
        EXPECT_EQ(pFont->GetTextWidth(" "), cell / 2);

        // Proportional glyphs, texts of sensible length, equal texts equal.
        EXPECT_LT(pFont->GetTextWidth("iiii"), pFont->GetTextWidth("WWWW"));
        for (const char* pText : {"PLAY", "High Scores", "Do you really want to quit?", "Score: 1234567"}) {
            SCOPED_TRACE(pText);
            const int length = int(std::strlen(pText));
            const int width = pFont->GetTextWidth(pText);
            EXPECT_GT(width, length * cell / 4);
            EXPECT_LT(width, length * cell);
            EXPECT_EQ(pFont->GetTextWidth(std::string(pText).c_str()), width);
            // Drawn at half size, a text is about half as wide.
            pFont->SetSize(cell / 2);
            EXPECT_NEAR(pFont->GetTextWidth(pText), width / 2, 1);
            pFont->SetSize(cell);
        }
    }
    EXPECT_EQ(m_Render.LiveTextureCount(), 2);
}

}  // namespace
}  // namespace zkdata
