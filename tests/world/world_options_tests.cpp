#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "game/world/vkt_options.h"
#include "tests/support/test_env.h"

namespace {

using OptionsTest = zktest::TempDirTest;

const char* const kDefaults =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\n"
    "RENDER : DX8\nFULLSCREEN : 0\n";

TEST_F(OptionsTest, DefaultsAreWrittenAsSevenLines) {
    VKTOptions options;
    ASSERT_TRUE(options.Save("options.ini"));
    EXPECT_EQ(zktest::ReadFile("options.ini"), kDefaults);
}

TEST_F(OptionsTest, RoundTripKeepsEveryValue) {
    VKTOptionValues values;
    values.m_MusicVolume = 5;
    values.m_SoundVolume = 0;
    values.m_Width = 800;
    values.m_Height = 600;
    values.m_Bpp = 16;
    values.m_RenderClassID = ZK_CLASS_RENDER_GL;
    values.m_bFullscreen = 1;
    VKTOptions saved;
    saved.Set(values);
    ASSERT_TRUE(saved.Save("options.ini"));
    EXPECT_NE(zktest::ReadFile("options.ini").find("RENDER : OGL\n"), std::string::npos);
    VKTOptions loaded;
    ASSERT_TRUE(loaded.Load("options.ini"));
    const VKTOptionValues& read = loaded.Values();
    EXPECT_EQ(read.m_MusicVolume, 5);
    EXPECT_EQ(read.m_SoundVolume, 0);
    EXPECT_EQ(read.m_Width, 800);
    EXPECT_EQ(read.m_Height, 600);
    EXPECT_EQ(read.m_Bpp, 16);
    EXPECT_EQ(read.m_RenderClassID, ZK_CLASS_RENDER_GL);
    EXPECT_EQ(read.m_bFullscreen, 1);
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
        VKTOptions options;
        EXPECT_TRUE(options.Load("options.ini")) << c.text;
        const VKTOptionValues& read = options.Values();
        EXPECT_EQ(read.m_MusicVolume, c.music) << c.text;
        EXPECT_EQ(read.m_Width, c.width) << c.text;
        EXPECT_EQ(read.m_Height, c.height) << c.text;
        EXPECT_EQ(read.m_Bpp, c.bpp) << c.text;
        EXPECT_EQ(read.m_RenderClassID, c.render) << c.text;
        EXPECT_EQ(read.m_bFullscreen, c.fullscreen) << c.text;
    }
}

// Loads text as options.ini and checks the log: it holds the line given, or
// no warning at all where the line is empty.
VKTOptionValues LoadExpectingInTheLog(const std::string& text, const std::string& line) {
    zktest::WriteFile("options.ini", text);
    zktest::TakeLogText();
    VKTOptions options;
    EXPECT_TRUE(options.Load("options.ini"));
    const std::string log = zktest::TakeLogText();
    if (!line.empty()) {
        EXPECT_NE(log.find(line), std::string::npos) << log;
    } else {
        EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    }
    return options.Values();
}

TEST_F(OptionsTest, DamagedOrCutFilesAreLoggedAndCutValuesNotTaken) {
    const struct {
        const char* text;
        const char* notRead;  // the keys the warning names, empty for none
        int sound, width, fullscreen;
    } cases[] = {
        // Cut inside "SOUND VOLUME : 40": the 4 is not taken.
        {"MUSIC VOLUME : 80\nSOUND VOLUME : 4", "SOUND VOLUME, WIDTH, HEIGHT, BPP, RENDER, FULLSCREEN", 100, 1024, 0},
        {"MUSIC VOLUME : 80\nSOUND VOLUME : 40\n", "WIDTH, HEIGHT, BPP, RENDER, FULLSCREEN", 40, 1024, 0},
        // A width that is no number stops the reading there.
        {"MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : abc\nHEIGHT : 480\nBPP : 16\nRENDER : OGL\nFULLSCREEN : 1\n",
         "WIDTH, HEIGHT, BPP, RENDER, FULLSCREEN", 2, 1024, 0},
        // A key that does not match gives no number, also where the scan
        // stops before digits: its colon missing, a digit inside the key.
        {"MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH 800\nHEIGHT : 480\nBPP : 16\nRENDER : OGL\nFULLSCREEN : 1\n",
         "WIDTH, HEIGHT, BPP, RENDER, FULLSCREEN", 2, 1024, 0},
        {"MUSIC VOLUME : 1\nSOUND VOLUME : 2\nW1DTH : 800\nHEIGHT : 480\nBPP : 16\nRENDER : OGL\nFULLSCREEN : 1\n",
         "WIDTH, HEIGHT, BPP, RENDER, FULLSCREEN", 2, 1024, 0},
        {"MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 640\nHEIGHT : 480\nBPP : 16\nRENDER : D3D\nFULLSCREEN : 1\n",
         "RENDER", 2, 640, 1},
        // A hand-edited file may end without the last line end.
        {"MUSIC VOLUME : 1\nSOUND VOLUME : 2\nWIDTH : 640\nHEIGHT : 480\nBPP : 16\nRENDER : OGL\nFULLSCREEN : 1", "", 2,
         640, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string line = *c.notRead ? "Warning: VKTOptions::Load() - options.ini is damaged or cut short: " +
                                                  std::string(c.notRead) + " not read"
                                            : "";
        const VKTOptionValues read = LoadExpectingInTheLog(c.text, line);
        EXPECT_EQ(read.m_SoundVolume, c.sound);
        EXPECT_EQ(read.m_Width, c.width);
        EXPECT_EQ(read.m_bFullscreen, c.fullscreen);
    }
}

// options.ini with one line changed from the defaults.
std::string DefaultsWith(const std::string& from, const std::string& to) {
    std::string text = kDefaults;
    return text.replace(text.find(from), from.size(), to);
}

// A value the run cannot take is replaced with a line naming it as the file
// holds it, also beyond an int, and what the run uses; the file is left as it
// is.
TEST_F(OptionsTest, RefusedValuesAreNamedAsReadWithWhatTheRunUses) {
    const std::string kLongNumber(60, '9');
    const std::string kLeadingZeros = std::string(50, '0') + "5";
    const struct {
        std::string text;
        const char* logged;   // null: no warning
        int sound, width, fullscreen;
    } cases[] = {
        {DefaultsWith("FULLSCREEN : 0", "FULLSCREEN : 7"),
         "Warning: VKTOptions::Load() - FULLSCREEN : 7 in options.ini is not valid, using 0: the game runs in "
         "a window.",
         100, 1024, 0},
        {DefaultsWith("FULLSCREEN : 0", "FULLSCREEN : -3"),
         "Warning: VKTOptions::Load() - FULLSCREEN : -3 in options.ini is not valid, using 0: the game runs "
         "in a window.",
         100, 1024, 0},
        {DefaultsWith("FULLSCREEN : 0", "FULLSCREEN : 99999999999"),
         "FULLSCREEN : 99999999999 in options.ini is not valid, using 0: the game runs in a window.", 100, 1024, 0},
        {DefaultsWith("FULLSCREEN : 0", "FULLSCREEN : 1"), nullptr, 100, 1024, 1},
        {DefaultsWith("SOUND VOLUME : 100", "SOUND VOLUME : 999999999999"),
         "Warning: VKTOptions::Load() - SOUND VOLUME : 999999999999 in options.ini is out of range, using "
         "100.",
         100, 1024, 0},
        {DefaultsWith("SOUND VOLUME : 100", "SOUND VOLUME : -99999999999"),
         "SOUND VOLUME : -99999999999 in options.ini is out of range, using 0.", 0, 1024, 0},
        {DefaultsWith("WIDTH : 1024", "WIDTH : -99999999999"),
         "Warning: VKTOptions::Load() - WIDTH : -99999999999 in options.ini is not valid, using 1024.", 100,
         1024, 0},
        // The log shows a long number's first 40 characters.
        {DefaultsWith("SOUND VOLUME : 100", "SOUND VOLUME : " + kLongNumber),
         "SOUND VOLUME : 9999999999999999999999999999999999999999... in options.ini is out of range, using 100.", 100,
         1024, 0},
        {DefaultsWith("WIDTH : 1024", "WIDTH : " + kLeadingZeros), nullptr, 100, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const VKTOptionValues read = LoadExpectingInTheLog(c.text, c.logged ? c.logged : "");
        EXPECT_EQ(read.m_SoundVolume, c.sound);
        EXPECT_EQ(read.m_Width, c.width);
        EXPECT_EQ(read.m_bFullscreen, c.fullscreen);
        EXPECT_EQ(zktest::ReadFile("options.ini"), c.text);
    }
}

TEST_F(OptionsTest, MissingFileFailsAndUnwritableFileLosesNothing) {
    zktest::TakeLogText();
    VKTOptions options;
    EXPECT_FALSE(options.Load("options.ini"));
    EXPECT_NE(zktest::TakeLogText().find("Error: VKTOptions::Load() - Can't open file options.ini."),
              std::string::npos);
    EXPECT_FALSE(options.Save("no-such-folder\\options.ini"));
    EXPECT_NE(zktest::TakeLogText().find("Error: VKTOptions::Save() - Can't open file no-such-folder\\options.ini."),
              std::string::npos);
}

}  // namespace
