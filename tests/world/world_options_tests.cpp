#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "game/world/vkt_game_world.h"
#include "tests/support/test_env.h"

namespace {

using OptionsTest = zktest::TempDirTest;

const char* const kDefaults =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\n"
    "RENDER : DX8\nFULLSCREEN : 0\n";

TEST_F(OptionsTest, DefaultsAreWrittenAsSevenLines) {
    VKTGameWorld world;
    ASSERT_TRUE(world.Options_Save("options.ini"));
    EXPECT_EQ(zktest::ReadFile("options.ini"), kDefaults);
}

TEST_F(OptionsTest, RoundTripKeepsEveryValue) {
    VKTGameWorld saved;
    saved.m_MusicVolume = 5;
    saved.m_SoundVolume = 0;
    saved.m_Width = 800;
    saved.m_Height = 600;
    saved.m_Bpp = 16;
    saved.m_RenderClassID = ZK_CLASS_RENDER_GL;
    saved.m_bFullscreen = 1;
    ASSERT_TRUE(saved.Options_Save("options.ini"));
    EXPECT_NE(zktest::ReadFile("options.ini").find("RENDER : OGL\n"), std::string::npos);
    VKTGameWorld loaded;
    ASSERT_TRUE(loaded.Options_Load("options.ini"));
    EXPECT_EQ(loaded.m_MusicVolume, 5);
    EXPECT_EQ(loaded.m_SoundVolume, 0);
    EXPECT_EQ(loaded.m_Width, 800);
    EXPECT_EQ(loaded.m_Height, 600);
    EXPECT_EQ(loaded.m_Bpp, 16);
    EXPECT_EQ(loaded.m_RenderClassID, ZK_CLASS_RENDER_GL);
    EXPECT_EQ(loaded.m_bFullscreen, 1);
}

TEST_F(OptionsTest, LinesThatDoNotMatchKeepTheirDefaults) {
    const struct {
        const char* text;
        int music, width, height, bpp, render, fullscreen;
    } cases[] = {
        // A word after WIDTH stops the reading: everything from there stays.
        {"MUSIC VOLUME : 10\nSOUND VOLUME : 20\nWIDTH : abc\nHEIGHT : 600\nBPP : 16\nRENDER : OGL\nFULLSCREEN : 1\n",
         10, 1024, 768, 32, 6, 0},
        {"MUSIC VOLUME : 10\nSOUND VOLUME : 20\nWIDTH : 640\nHEIGHT : 480\nBPP : 16\nRENDER : D3D\nFULLSCREEN : 1\n",
         10, 640, 480, 16, 6, 1},
        // Longer words are read by their first three letters.
        {"MUSIC VOLUME : 10\nSOUND VOLUME : 20\nWIDTH : 640\nHEIGHT : 480\nBPP : 16\nRENDER : OGLX\nFULLSCREEN : 1\n",
         10, 640, 480, 16, 5, 0},
        // CRLF line ends are white space to the scanner.
        {"MUSIC VOLUME : 1\r\nSOUND VOLUME : 2\r\nWIDTH : 1280\r\nHEIGHT : 1024\r\nBPP : 32\r\nRENDER : OGL\r\nFULLSCREEN : 1\r\n",
         1, 1280, 1024, 32, 5, 1},
        // Sizes of zero or less would divide by zero later: defaults instead.
        {"MUSIC VOLUME : 10\nSOUND VOLUME : 20\nWIDTH : 0\nHEIGHT : -5\nBPP : 0\nRENDER : OGL\nFULLSCREEN : 0\n",
         10, 1024, 768, 32, 5, 0},
        {"", 80, 1024, 768, 32, 6, 0},
        {"garbage\n", 80, 1024, 768, 32, 6, 0},
    };
    for (const auto& c : cases) {
        zktest::WriteFile("options.ini", c.text);
        VKTGameWorld world;
        EXPECT_TRUE(world.Options_Load("options.ini")) << c.text;
        EXPECT_EQ(world.m_MusicVolume, c.music) << c.text;
        EXPECT_EQ(world.m_Width, c.width) << c.text;
        EXPECT_EQ(world.m_Height, c.height) << c.text;
        EXPECT_EQ(world.m_Bpp, c.bpp) << c.text;
        EXPECT_EQ(world.m_RenderClassID, c.render) << c.text;
        EXPECT_EQ(world.m_bFullscreen, c.fullscreen) << c.text;
    }
}

TEST_F(OptionsTest, MissingFileFailsAndUnwritableFileLosesNothing) {
    zktest::TakeLogText();
    VKTGameWorld world;
    EXPECT_FALSE(world.Options_Load("options.ini"));
    EXPECT_NE(zktest::TakeLogText().find("Error: VKTGameWorld::Options_Load() - Can't open file options.ini."),
              std::string::npos);
    EXPECT_FALSE(world.Options_Save("no-such-folder\\options.ini"));
    EXPECT_NE(zktest::TakeLogText().find("Error: VKTGameWorld::Options_Save() - Can't open file no-such-folder\\options.ini."),
              std::string::npos);
}

TEST_F(OptionsTest, ActivationDiscountsTheInactiveTime) {
    VKTGameWorld world;
    world.m_Timer.Start();
    world.App_Deactivate();
    EXPECT_EQ(world.m_bInactive, 1);
    world.App_Activate();
    EXPECT_EQ(world.m_bInactive, 0);
    world.m_Timer.Update();
    EXPECT_EQ(world.m_Timer.GetDeltaMs(), 0);
}

}  // namespace
