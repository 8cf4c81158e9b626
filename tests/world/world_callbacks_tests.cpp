/*
 * Checks how the game starts and stops under the engine: the command line and options.ini become
 * start parameters, a window size is fitted to the desktop, and hooks pass on activation, clicks
 * and key focus. The fixture tests run GameConfigure, then GameMakeWindow or GameInit where
 * needed, and end in GameShutdown; the world lives in a global in between. Tests that read
 * messages empty the log first, so that what they find belongs to the call under test. Settings
 * files are compared as whole texts, because a command line must not change them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/files/zk_files_manager.h"
#include "game/audio/vkt_sound_manager.h"
#include "host/sound/fake/fake_sound.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_startup_params.h"
#include "engine/platform/zk_display_modes.h"
#include "host/video/fake/fake_video.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "tests/support/test_env.h"

namespace {

// Calls ApplyCommandLine alone, without a settings file or a world, so a line that changes nothing
// leaves the defaults of the parameters: renderer 6, 800 x 600, 32 bits, full screen. Keys and
// renderer names are case-sensitive, the later of -fullscreen and -windowed wins, and unknown
// words are skipped.
TEST(CommandLine, KeysAndValues) {
    // Numbers beyond an int stop at INT_MAX. 4294967328 is 2^32 + 32 and would wrap to a
    // believable depth of 32, so the row tells the two apart. A refused or missing value leaves
    // its field alone and the next key is still read: -width -height 5 gives 800 x 5.
    const struct {
        const char* line;
        // The last two are compared with globals and the others with fields of the parameters.
        int render, width, height, bpp, fullscreen, editor, pseditor;
        const char* logged = nullptr;  // a line the log must hold
    } cases[] = {
        {"", 6, 800, 600, 32, 1, 0, 0},
        {"     ", 6, 800, 600, 32, 1, 0, 0},
        {"-render gl -windowed", 5, 800, 600, 32, 0, 0, 0},
        {"-render d3d8", 6, 800, 600, 32, 1, 0, 0},
        {"-render GL", 6, 800, 600, 32, 1, 0, 0},
        {"-render", 6, 800, 600, 32, 1, 0, 0},
        {"-width", 6, 800, 600, 32, 1, 0, 0},
        {"-width 1280 -height 1024", 6, 1280, 1024, 32, 1, 0, 0},
        {"-width 1280 600", 6, 1280, 600, 32, 1, 0, 0},
        {"-width abc", 6, 800, 600, 32, 1, 0, 0},
        {"-width 800x600", 6, 800, 600, 32, 1, 0, 0},
        {"-width 4294967295 -height 2147483648", 6, INT_MAX, INT_MAX, 32, 1, 0, 0},
        {"-bpp 4294967328", 6, 800, 600, INT_MAX, 1, 0, 0},
        {"-bpp 16", 6, 800, 600, 16, 1, 0, 0},
        {"-fullscreen -windowed", 6, 800, 600, 32, 0, 0, 0},
        {"-windowed -fullscreen", 6, 800, 600, 32, 1, 0, 0},
        {"-editor -pseditor", 6, 800, 600, 32, 1, 1, 1},
        {"junk before -windowed", 6, 800, 600, 32, 0, 0, 0},
        // A negative value is refused as a value; a '-' before a letter starts the next key.
        {"-width -1 -height 5", 6, 800, 5, 32, 1, 0, 0,
         "Warning: GameConfigure() - -width -1 on the command line is not a valid width; it is ignored."},
        {"-width -height 5", 6, 800, 5, 32, 1, 0, 0,
         "Warning: GameConfigure() - -width on the command line has no value; it is ignored."},
        {"-height 0 -bpp -16", 6, 800, 600, 32, 1, 0, 0,
         "Warning: GameConfigure() - -bpp -16 on the command line is not a valid colour depth; it is ignored."},
        {"-Render gl -WINDOWED -unknown 3", 6, 800, 600, 32, 1, 0, 0},
        {"-render   gl", 5, 800, 600, 32, 1, 0, 0},
        {"- -windowed", 6, 800, 600, 32, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ZKStartupParams params;
        // The editor keys are reported through these globals, so a row with -editor would
        // otherwise show up in the next one.
        g_bEditorMode = g_bPSEditorMode = 0;
        // Drops what earlier rows logged, so that a line found below comes from this call.
        zktest::TakeLogText();
        ApplyCommandLine(&params, c.line);
        if (c.logged) {
            const std::string log = zktest::TakeLogText();
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.line << "\n" << log;
        }
        EXPECT_EQ(params.m_RenderClass, c.render) << c.line;
        EXPECT_EQ(params.m_Width, c.width) << c.line;
        EXPECT_EQ(params.m_Height, c.height) << c.line;
        EXPECT_EQ(params.m_ColorBits, c.bpp) << c.line;
        EXPECT_EQ(params.m_FullScreen, c.fullscreen) << c.line;
        EXPECT_EQ(g_bEditorMode, c.editor) << c.line;
        EXPECT_EQ(g_bPSEditorMode, c.pseditor) << c.line;
    }
    // Leaves both modes off for the tests that follow.
    g_bEditorMode = g_bPSEditorMode = 0;
}

class CallbacksTest : public zktest::TempDirTest {
protected:
    void TearDown() override {
        // Comes before the base class cleans up, because a shutdown can still write files into the
        // temporary directory. Tests that have already shut down pass here again, so GameShutdown
        // has to bear a second call in a row.
        GameShutdown(nullptr);
        // The hooks are global function pointers; emptied, they cannot lead a later test into
        // these callbacks.
        g_ZKGameHooks = ZKGameHooks{};
        TempDirTest::TearDown();
    }
};

TEST_F(CallbacksTest, ConfigureWritesDefaultsAndFillsTheEngineSettings) {
    ZKStartupParams params;
    // There is no options.ini yet, so this call writes one with the defaults and applies it. The
    // renderer from the command line is laid over that, which is why the parameters and the file
    // differ in it.
    GameConfigure(nullptr, &params, "-render gl");
    // The whole text is compared, so the order of the keys and the spaces around the colons belong
    // to the format.
    EXPECT_EQ(zktest::ReadFile("options.ini"),
              "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\n"
              "RENDER : DX8\nFULLSCREEN : 0\n");
    ASSERT_NE(g_pGameWorld, nullptr);
    // The trailing spaces are part of the caption and count in the comparison.
    EXPECT_STREQ(params.m_Caption, "Brindor      ");
    EXPECT_EQ(params.m_Width, 1024);
    EXPECT_EQ(params.m_Height, 768);
    // The parameters start out as full screen, so this 0 has to come from the settings.
    EXPECT_EQ(params.m_FullScreen, 0);
    EXPECT_EQ(params.m_ColorBits, 32);
    EXPECT_EQ(params.m_DepthBits, 24);
    EXPECT_EQ(params.m_StencilBits, 0);
    EXPECT_FLOAT_EQ(params.m_FOV, 60.0f);
    EXPECT_FLOAT_EQ(params.m_Near, 0.1f);
    EXPECT_FLOAT_EQ(params.m_Far, 50.0f);
    EXPECT_EQ(params.m_ExclusiveMouse, 1);
    // The command line changes this run only, never the settings file.
    EXPECT_EQ(params.m_RenderClass, ZK_CLASS_RENDER_GL);
    EXPECT_EQ(g_pGameWorld->Options().Values().m_RenderClassID, ZK_CLASS_RENDER_D3D8);
    EXPECT_EQ(zktest::ReadFile("options.ini").find("OGL"), std::string::npos);
    // The frame hook is set and can be called after GameConfigure alone, without GameInit.
    EXPECT_EQ(g_ZKGameHooks.pFrame(nullptr, nullptr), 1);
}

// The window a start takes on a desktop whose usable area and window frame
// the display reports: "W x H" and the log's line about it.
class WindowSizeTest : public CallbacksTest {
protected:
    void SetUp() override {
        CallbacksTest::SetUp();
        m_Saved = g_ZKSingletons.pDisplayModesManager;
        // Stands in for the global manager during the test. TearDown puts the old pointer back
        // before m_Modes goes away with the fixture.
        g_ZKSingletons.pDisplayModesManager = &m_Modes;
    }
    void TearDown() override {
        g_ZKSingletons.pDisplayModesManager = m_Saved;
        // The room that Start sets is kept by the fake host and not by the fixture, so it would
        // reach later tests.
        host::fake::ResetVideo();
        CallbacksTest::TearDown();
    }
    // The window the start makes when that many windows in a row cannot be made.
    std::string Start(const host::WindowRoom& room, const std::string& commandLine, int failures = 0) {
        // GameConfigure fits the window, so the room has to be set before it.
        host::fake::SetWindowRoom(room);
        zktest::TakeLogText();
        GameConfigure(nullptr, &m_Params, commandLine);
        s_Failures = failures;
        // The lambda fails while the counter is above 0: 1 gives false, true and 2 gives false,
        // false, true. After a false GameMakeWindow tries other parameters, so m_Params ends as
        // those of the window that was made. The counter is static because the lambda captures
        // nothing.
        EXPECT_TRUE(GameMakeWindow(&m_Params, [](ZKStartupParams*) { return s_Failures-- <= 0; }));
        // Taken before the shutdown, so m_Log holds the lines of the configuration and of the
        // window attempts only.
        m_Log = zktest::TakeLogText();
        GameShutdown(nullptr);
        return std::to_string(m_Params.m_Width) + " x " + std::to_string(m_Params.m_Height);
    }
    static int s_Failures;
    // Kept from row to row within a test, so GameConfigure has to overwrite what the last start
    // left in it.
    ZKStartupParams m_Params;
    ZKDisplayModesManager m_Modes;
    ZKDisplayModesManager* m_Saved = nullptr;
    std::string m_Log;
};

int WindowSizeTest::s_Failures = 0;

// options.ini of an 800 x 600 window.
std::string Stored800(int bpp, const char* render) {
    return "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 800\nHEIGHT : 600\nBPP : " + std::to_string(bpp) +
           "\nRENDER : " + render + "\nFULLSCREEN : 0\n";
}
// The tables borrow this string's buffer through c_str(), so it must outlive them; at namespace
// scope it does.
const std::string kStored800 = Stored800(32, "DX8");
// Wider than the desktops in the table that uses it, so it does not fit on one of them as stored.
const char kStored1600[] =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1600\nHEIGHT : 1200\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 0\n";
// Adding a frame to this height would overflow an int. It is bounded to 32767 first, and 32767 +
// 29 gives the 32796 of the log.
const char kStoredHeightAtIntLimit[] =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 2147483647\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 0\n";
// The same for both sides: 32767 + 2 and 32767 + 29 give 32769 x 32796.
const char kStoredBothAtIntLimit[] = "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 2147483647\nHEIGHT : "
                                     "2147483647\nBPP : 32\nRENDER : DX8\nFULLSCREEN : 0\n";
// Beyond an int: the reader takes it as the int limit.
const char kStoredBeyondInt[] = "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 99999999999\nHEIGHT : "
                                "99999999999\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 0\n";
// In full screen the size is not fitted to the desktop, so the bound of 32767 is what remains of
// these sides.
const char kStoredFullScreenBeyondInt[] = "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 99999999999\nHEIGHT : "
                                          "99999999999\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 1\n";
const char kStoredFullScreen[] =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 1\n";
// A file whose FULLSCREEN is neither 0 nor 1.
const char kStoredFullScreen7[] =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 1024\nHEIGHT : 768\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 7\n";
// Files whose sides the run cannot take, one or both.
const char kStoredWidthUnreadable[] =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : abc\nHEIGHT : 600\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 0\n";
// The 0 costs the file its width only, so the window is 1024 x 600. The unreadable width above
// costs it the height as well and gives 1024 x 768.
const char kStoredWidth0[] =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 0\nHEIGHT : 600\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 0\n";
// The width before the unreadable height still counts, so this gives 800 x 768.
const char kStoredHeightUnreadable[] =
    "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 800\nHEIGHT : x\nBPP : 32\nRENDER : OGL\nFULLSCREEN : 0\n";

TEST_F(WindowSizeTest, AWindowThatDoesNotFitWithItsFrameTakesTheLargestOfferedSizeThatDoes) {
    // A room holds the usable width and height, what the frame adds to each, and whether the frame
    // is known. A 1024 x 768 window needs 1024 + 2 by 768 + 29, so it does not fit a desktop of
    // its own size.
    const host::WindowRoom desktop1024 = {1024, 768, 2, 29, true};
    // Here the height alone decides: 797 is more than 768, while 800 x 600 needs 802 x 629 and
    // fits.
    const host::WindowRoom laptop = {1366, 768, 2, 29, true};
    // Takes 1024 x 768 with its frame, but not 1280 x 1024, which would need 1282 x 1053. With the
    // frame unknown the latter fits exactly.
    const host::WindowRoom large = {1280, 1024, 2, 29, true};
    const host::WindowRoom underPanel = {1280, 760, 2, 29, true, 0, 40};
    // Added to a window side, these would overflow an int. A frame side above 32767 or below 0
    // makes the frame count as unknown and leaves it out of the sum, so 1024 x 768 fits here.
    const host::WindowRoom hugeFrame = {1366, 768, INT_MAX, INT_MAX, true};
    // Stored and default sizes are fitted to the desktop. A size from the command line is only
    // bounded to 32767, and one side given there keeps the other from being fitted too: a stored
    // 1600 with -height 1000 stays 1600 x 1000 on a 1024 x 768 desktop.
    const struct {
        const char* what;
        const char* options;   // null: no options.ini
        host::WindowRoom room;
        const char* commandLine;
        // The window made in the end, after the fitting and the failed attempts.
        const char* window;
        const char* logged;   // null: nothing of the fit
        // With 1 the next choice is made: the stored window if the command line changed the first
        // one, otherwise the default. With 2 the stored one fails as well and the default is made.
        int failures = 0;     // windows in a row that cannot be made
        // A second line the log must hold, for rows in which two messages belong together.
        const char* alsoLogged = nullptr;
    } cases[] = {
        {"no settings, 1024 x 768 desktop", nullptr, desktop1024, "", "800 x 600",
         "Warning: GameConfigure() - The window size 1024 x 768 does not fit the desktop: with its frame it is 1026 x "
         "797, the desktop's usable area 1024 x 768. Using 800 x 600, the largest offered size that fits; options.ini "
         "is left as it is."},
        {"no settings, 1366 x 768 desktop", nullptr, laptop, "", "800 x 600",
         "usable area 1366 x 768. Using 800 x 600, the largest offered size that fits"},
        {"no settings, room for the default", nullptr, large, "", "1024 x 768",
         "GameConfigure() - The window is 1024 x 768 as stored; with its frame, 1026 x 797, it fits the desktop's "
         "usable area of 1280 x 1024."},
        {"settings from a larger monitor", kStored1600, large, "", "1024 x 768",
         "The window size 1600 x 1200 does not fit the desktop"},
        {"the frame unknown", kStored1600, {1280, 1024, 0, 0, false}, "", "1280 x 1024",
         "usable area 1280 x 1024 (the window manager does not say how large its frame is). Using 1280 x 1024"},
        {"a desktop smaller than every size", nullptr, {700, 500, 2, 29, true}, "", "640 x 480",
         "Using 640 x 480, the smallest offered size, though none fits;"},
        {"a size on the command line", nullptr, desktop1024, "-width 1024 -height 768", "1024 x 768",
         "GameConfigure() - The window is 1024 x 768 as the command line gives it."},
        {"one side on the command line", kStored1600, desktop1024, "-height 1000", "1600 x 1000",
         "as the command line gives it"},
        {"full screen", kStoredFullScreen, desktop1024, "", "1024 x 768", nullptr},
        // A damaged file changes no display mode.
        {"full screen 7 in the file", kStoredFullScreen7, large, "", "1024 x 768",
         "GameConfigure() - The window is 1024 x 768 as stored; with its frame, 1026 x 797, it fits the desktop's "
         "usable area of 1280 x 1024.", 0,
         "Warning: VKTOptions::Load() - FULLSCREEN : 7 in options.ini is not valid, using 0: the game runs "
         "in a window."},
        // A side the file holds none of, or one refused, is the default's.
        {"an unreadable width", kStoredWidthUnreadable, large, "", "1024 x 768",
         "GameConfigure() - The window is 1024 x 768, the default; with its frame, 1026 x 797, it fits the desktop's "
         "usable area of 1280 x 1024."},
        {"a width of 0", kStoredWidth0, large, "", "1024 x 600",
         "GameConfigure() - The window is 1024 x 600, the default width with the stored height; with its frame, 1026 "
         "x 629, it fits the desktop's usable area of 1280 x 1024."},
        {"an unreadable height", kStoredHeightUnreadable, large, "", "800 x 768",
         "GameConfigure() - The window is 800 x 768, the stored width with the default height; with its frame, 802 x "
         "797, it fits the desktop's usable area of 1280 x 1024."},
        {"a height at the int limit", kStoredHeightAtIntLimit, laptop, "", "800 x 600",
         "The window size 1024 x 32767 does not fit the desktop: with its frame it is 1026 x 32796, the desktop's "
         "usable area 1366 x 768. Using 800 x 600"},
        {"both sides at the int limit, under a panel", kStoredBothAtIntLimit, underPanel, "", "800 x 600",
         "with its frame it is 32769 x 32796, the desktop's usable area 1280 x 760. Using 800 x 600"},
        {"both sides beyond an int", kStoredBeyondInt, laptop, "", "800 x 600",
         "The window size 99999999999 x 99999999999 is outside 640 x 480 to 32767 x 32767; using 32767 x 32767."},
        {"both sides at the int limit on the command line", nullptr, laptop, "-width 2147483647 -height 2147483647",
         "32767 x 32767", "The window is 32767 x 32767 as the command line gives it."},
        {"a frame at the bound", nullptr, {1366, 768, 32767, 29, true}, "", "640 x 480",
         "with its frame it is 33791 x 797, the desktop's usable area 1366 x 768. Using 640 x 480, the smallest "
         "offered size, though none fits"},
        // A frame no window manager can draw is no frame known: a negative one
        // would let any window fit.
        {"a frame beyond the bound", nullptr, {1366, 1024, 32768, 29, true}, "", "1024 x 768",
         "The window is 1024 x 768 as stored; with its frame, 1024 x 768, it fits the desktop's usable area of 1366 x "
         "1024 (the window manager does not say how large its frame is)."},
        {"a frame at the int limit", nullptr, hugeFrame, "", "1024 x 768",
         "with its frame, 1024 x 768, it fits the desktop's usable area of 1366 x 768 (the window manager does not say "
         "how large its frame is)."},
        {"a negative frame", nullptr, {800, 600, -300, -300, true}, "", "800 x 600",
         "with its frame it is 1024 x 768, the desktop's usable area 800 x 600 (the window manager does not say how "
         "large its frame is). Using 800 x 600"},
        {"a frame beyond the bound one way, negative the other", kStored1600, {1280, 1024, INT_MIN, 40000, true}, "",
         "1280 x 1024", "usable area 1280 x 1024 (the window manager does not say how large its frame is). Using 1280 "
         "x 1024"},
        // The command line's sizes read as options.ini's: beyond an int at the
        // int's end and then bounded, named as given; text that is no number
        // is refused.
        {"a width of 2^32 - 1", nullptr, laptop, "-width 4294967295", "32767 x 768",
         "The window size 4294967295 x 768 is outside 640 x 480 to 32767 x 32767; using 32767 x 768."},
        {"a width beyond an int", nullptr, laptop, "-width 99999999999", "32767 x 768",
         "The window size 99999999999 x 768 is outside 640 x 480 to 32767 x 32767; using 32767 x 768."},
        {"a height of 2^31", nullptr, laptop, "-height 2147483648", "1024 x 32767",
         "The window size 1024 x 2147483648 is outside 640 x 480 to 32767 x 32767; using 1024 x 32767."},
        {"a width of 2^32 + 640", nullptr, laptop, "-width 4294967936", "32767 x 768",
         "The window size 4294967936 x 768 is outside 640 x 480 to 32767 x 32767; using 32767 x 768."},
        {"sizes that are no numbers", nullptr, {800, 600, 2, 29, true}, "-width abc -height abc", "640 x 480",
         "Warning: GameConfigure() - -width abc on the command line is not a number; it is ignored."},
        {"a height that is no number", kStored1600, large, "-height 1e3", "1024 x 768",
         "Warning: GameConfigure() - -height 1e3 on the command line is not a number; it is ignored."},
        {"a sign inside a width", nullptr, laptop, "-width 8-00", "800 x 600",
         "Warning: GameConfigure() - -width 8-00 on the command line is not a number; it is ignored."},
        {"an empty width", nullptr, laptop, "-width ", "800 x 600",
         "Warning: GameConfigure() - -width on the command line has no value; it is ignored."},
        {"a width without its value", nullptr, laptop, "-width -height 600", "1024 x 600",
         "Warning: GameConfigure() - -width on the command line has no value; it is ignored."},
        {"full screen beyond an int, no modes listed", kStoredFullScreenBeyondInt, laptop, "", "32767 x 32767",
         "The window size 99999999999 x 99999999999 is outside 640 x 480 to 32767 x 32767; using 32767 x 32767."},
        // A window that cannot be made gives way to the stored one where the
        // command line changed it, then to the default one.
        {"the fallback window", kStored1600, laptop, "", "800 x 600",
         "The window size 1024 x 768 does not fit the desktop: with its frame it is 1026 x 797, the desktop's usable "
         "area 1366 x 768. Using 800 x 600", 1,
         "Warning: GameMakeWindow() - The window can't be made at 800 x 600, 32 bits; trying the default window, 1024 "
         "x 768, 32 bits. The settings file is left as it is."},
        {"the command line's window cannot be made", kStored800.c_str(), laptop, "-width 99999999999", "800 x 600",
         "GameConfigure() - The window is 800 x 600 as stored; with its frame, 802 x 629, it fits the desktop's "
         "usable area of 1366 x 768.", 1,
         "The window can't be made at 32767 x 600, 32 bits; trying the stored window, 800 x 600, 32 bits."},
        {"the stored sides beyond an int after the command line's window", kStoredBeyondInt, laptop, "-bpp 16",
         "800 x 600", "The window size 99999999999 x 99999999999 is outside 640 x 480 to 32767 x 32767", 1,
         "Warning: GameMakeWindow() - The window can't be made at 800 x 600, 16 bits; trying the stored window, "
         "99999999999 x 99999999999, 32 bits. The settings file is left as it is."},
        {"neither the command line's nor the stored window can be made", kStored800.c_str(), large,
         "-width 99999999999", "1024 x 768",
         "GameConfigure() - The window is 1024 x 768, the default; with its frame, 1026 x 797, it fits the desktop's "
         "usable area of 1280 x 1024.", 2,
         "The window can't be made at 800 x 600, 32 bits; trying the default window, 1024 x 768, 32 bits."},
        {"the command line's full screen cannot be made", kStored800.c_str(), laptop, "-fullscreen -bpp 16",
         "800 x 600",
         "GameConfigure() - The window is 800 x 600 as stored;", 1,
         "The window can't be made at 800 x 600, 16 bits, full screen; trying the stored window, 800 x 600, 32 "
         "bits."},
        // A colour depth alone changes the window too: the stored one comes
        // before the default, here a window of another size.
        {"the command line's colour depth cannot be made", kStored800.c_str(), large, "-bpp 16", "800 x 600",
         "GameConfigure() - The window is 800 x 600 as stored;", 1,
         "Warning: GameMakeWindow() - The window can't be made at 800 x 600, 16 bits; trying the stored window, 800 "
         "x 600, 32 bits. The settings file is left as it is."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one directory, and a start without options.ini writes one, so the file of
        // the last row has to go first.
        std::filesystem::remove("options.ini");
        if (c.options) zktest::WriteFile("options.ini", c.options);
        // Read before the start, to be compared with what the start leaves behind.
        const std::string before = zktest::ReadFile("options.ini");
        EXPECT_EQ(Start(c.room, c.commandLine, c.failures), c.window);
        if (c.logged) {
            // The log is searched for a fragment, so a row may quote just the part that matters to
            // it.
            EXPECT_NE(m_Log.find(c.logged), std::string::npos) << m_Log;
        } else {
            // A full-screen start is not fitted, so no line about the window's size may appear.
            EXPECT_EQ(m_Log.find("GameConfigure() - The window"), std::string::npos) << m_Log;
        }
        if (c.alsoLogged) {
            EXPECT_NE(m_Log.find(c.alsoLogged), std::string::npos) << m_Log;
        }
        // When the first window succeeds, the log must not speak of another attempt.
        if (c.failures == 0) {
            EXPECT_EQ(m_Log.find("can't be made"), std::string::npos) << m_Log;
        }
        // A file that was there comes through unchanged, even if a smaller window was used.
        // Without one the start writes the default 1024 x 768 and not the fitted size, so the
        // fitting is worked out anew on the next start.
        if (c.options) EXPECT_EQ(zktest::ReadFile("options.ini"), before);
        else EXPECT_NE(zktest::ReadFile("options.ini").find("WIDTH : 1024\nHEIGHT : 768\n"), std::string::npos);
    }
}

// A command-line value the run cannot use is refused one way: the stored one
// is used, fitted as a start without that key fits it, and the log names the
// value and what the run uses in its place. A colour depth OPTIONS does not
// offer runs as the depth its window makes of it.
TEST_F(WindowSizeTest, ValuesTheRunCannotUseAreNamedWithWhatItUses) {
    // 16 bits is not the default of 32, so a refused depth that falls back to the stored one can
    // be told from one that falls back to the default. The strings are named locals because the
    // table keeps pointers into them.
    const std::string stored16 = Stored800(16, "DX8"), storedDepth7 = Stored800(7, "OGL");
    // The warning has to quote these digits as written, although no int can hold them.
    const std::string storedDepthBeyondInt =
        "MUSIC VOLUME : 80\nSOUND VOLUME : 100\nWIDTH : 800\nHEIGHT : 600\nBPP : 99999999999999999999\nRENDER : "
        "OGL\nFULLSCREEN : 0\n";
    const char* const kStored800x16 = stored16.c_str();
    const char* const kStoredDepth7 = storedDepth7.c_str();
    const char* const kStoredDepthBeyondInt = storedDepthBeyondInt.c_str();
    // 800 + 2 and 600 + 29 make the 802 x 629 in this line.
    const char kStored800Fits[] = "GameConfigure() - The window is 800 x 600 as stored; with its frame, 802 x 629, it "
                                  "fits the desktop's usable area of 1366 x 768.";
    const host::WindowRoom laptop = {1366, 768, 2, 29, true};
    // A refused depth and a replaced one differ: -bpp 0 is refused and leaves the stored 16, while
    // -bpp 24 is taken as a number and runs as 32 in spite of the stored 16. 7 runs as 16, and a
    // depth beyond an int runs as 32.
    const struct {
        const char* what;
        const char* options;
        const char* commandLine;
        const char* window;
        int bpp;
        // Rows that refuse a renderer expect the stored one. One file holds DX8 and the other OGL,
        // so a fixed fallback to either would fail.
        int render;
        const char* logged;
        const char* alsoLogged;
    } cases[] = {
        {"a negative height", kStored800x16, "-height -5", "800 x 600", 16, ZK_CLASS_RENDER_D3D8,
         "Warning: GameConfigure() - -height -5 on the command line is not a valid height; it is ignored.",
         kStored800Fits},
        {"a height of 0", kStored800x16, "-height 0", "800 x 600", 16, ZK_CLASS_RENDER_D3D8,
         "Warning: GameConfigure() - -height 0 on the command line is not a valid height; it is ignored.",
         kStored800Fits},
        {"a width below an int", kStored800x16, "-width -99999999999", "800 x 600", 16, ZK_CLASS_RENDER_D3D8,
         "-width -99999999999 on the command line is not a valid width; it is ignored.", kStored800Fits},
        {"sizes and depth of 0", kStored800x16, "-width 0 -height 0 -bpp 0", "800 x 600", 16, ZK_CLASS_RENDER_D3D8,
         "-bpp 0 on the command line is not a valid colour depth; it is ignored.",
         "-width 0 on the command line is not a valid width; it is ignored."},
        {"a depth of 7", kStored800x16, "-bpp 7", "800 x 600", 16, ZK_CLASS_RENDER_D3D8,
         "Warning: GameConfigure() - The colour depth 7 on the command line is not one OPTIONS offers (16 or 32); "
         "this run uses 16 bits.",
         kStored800Fits},
        {"a depth of 24", kStored800x16, "-bpp 24", "800 x 600", 32, ZK_CLASS_RENDER_D3D8,
         "The colour depth 24 on the command line is not one OPTIONS offers (16 or 32); this run uses 32 bits.",
         kStored800Fits},
        {"a depth beyond an int, full screen", kStored800x16, "-bpp 4294967328 -fullscreen", "800 x 600", 32,
         ZK_CLASS_RENDER_D3D8,
         "The colour depth 4294967328 on the command line is not one OPTIONS offers (16 or 32); this run uses 32 "
         "bits.",
         nullptr},
        {"a depth beyond an int in options.ini", kStoredDepthBeyondInt, "", "800 x 600", 32, ZK_CLASS_RENDER_GL,
         "Warning: GameConfigure() - The colour depth 99999999999999999999 in options.ini is not one OPTIONS offers "
         "(16 or 32); this run uses 32 bits.",
         kStored800Fits},
        {"a depth of 7 in options.ini", kStoredDepth7, "", "800 x 600", 16, ZK_CLASS_RENDER_GL,
         "Warning: GameConfigure() - The colour depth 7 in options.ini is not one OPTIONS offers (16 or 32); this run "
         "uses 16 bits.",
         kStored800Fits},
        {"a renderer without its name", kStored800x16, "-render", "800 x 600", 16, ZK_CLASS_RENDER_D3D8,
         "Warning: GameConfigure() - -render on the command line has no value; it is ignored.", nullptr},
        {"a renderer followed by a key", kStoredDepth7, "-render -windowed", "800 x 600", 16, ZK_CLASS_RENDER_GL,
         "-render on the command line has no value; it is ignored.", nullptr},
        {"an unknown renderer", kStored800x16, "-render vulkan", "800 x 600", 16, ZK_CLASS_RENDER_D3D8,
         "Warning: GameConfigure() - -render vulkan on the command line is neither gl nor d3d8; it is ignored.",
         nullptr},
        {"a renderer in capitals", kStoredDepth7, "-render GL -render D3D8", "800 x 600", 16, ZK_CLASS_RENDER_GL,
         "-render D3D8 on the command line is neither gl nor d3d8; it is ignored.",
         "-render GL on the command line is neither gl nor d3d8; it is ignored."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zktest::WriteFile("options.ini", c.options);
        EXPECT_EQ(Start(laptop, c.commandLine), c.window);
        EXPECT_EQ(m_Params.m_ColorBits, c.bpp);
        EXPECT_EQ(m_Params.m_RenderClass, c.render);
        EXPECT_NE(m_Log.find(c.logged), std::string::npos) << m_Log;
        if (c.alsoLogged) {
            EXPECT_NE(m_Log.find(c.alsoLogged), std::string::npos) << m_Log;
        }
        // That wording belongs to a size taken from the command line, and no row here has a usable
        // one.
        EXPECT_EQ(m_Log.find("as the command line gives it"), std::string::npos) << m_Log;
        // A stored depth of 7 stays 7 in the file although the run uses 16, so the replacement
        // must not be written back.
        EXPECT_EQ(zktest::ReadFile("options.ini"), c.options);
    }
}

// The renderer the command line names is this run's over the stored one; the
// settings file keeps its own.
TEST_F(CallbacksTest, TheCommandLinesRendererRunsOverTheStoredOne) {
    // Each row sets the stored renderer against the other one, so m_RenderClass shows which of
    // them won.
    const struct {
        const char* stored;
        const char* commandLine;
        int render;
    } cases[] = {
        {"OGL", "-render d3d8", ZK_CLASS_RENDER_D3D8},
        {"DX8", "-render gl", ZK_CLASS_RENDER_GL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const std::string stored = Stored800(32, c.stored);
        zktest::WriteFile("options.ini", stored);
        ZKStartupParams params;
        GameConfigure(nullptr, &params, c.commandLine);
        EXPECT_EQ(params.m_RenderClass, c.render);
        // Shutting down before the file is read means that a save on exit would be caught as well.
        // It also ends this world before the next row configures another.
        GameShutdown(nullptr);
        EXPECT_EQ(zktest::ReadFile("options.ini"), stored);
    }
}

TEST_F(CallbacksTest, ActivationHooksReachTheWorld) {
    ZKStartupParams params;
    GameConfigure(nullptr, &params, "");
    // Goes through the hook table that GameConfigure filled, so the wiring is tested along with
    // the effect on the world.
    g_ZKGameHooks.pDeactivate();
    EXPECT_EQ(g_pGameWorld->m_bInactive, 1);
    g_ZKGameHooks.pActivate();
    EXPECT_EQ(g_pGameWorld->m_bInactive, 0);
    EXPECT_EQ(g_ZKGameHooks.pKeysToTopWindow(), 0);   // the title screen
    // The hook looks at the state when it is called: 0 on the title screen, 1 in the main menu,
    // with nothing else changed in between.
    g_pGameWorld->m_State = STATE_MAINMENU;
    EXPECT_EQ(g_ZKGameHooks.pKeysToTopWindow(), 1);
    GameShutdown(nullptr);
    EXPECT_EQ(g_pGameWorld, nullptr);
    // The hook pointers outlast the world, so this one must cope with a null world and answers 0.
    EXPECT_EQ(g_ZKGameHooks.pKeysToTopWindow(), 0);
}

}  // namespace

namespace {

class CallbacksSoundTest : public CallbacksTest {
protected:
    void SetUp() override {
        CallbacksTest::SetUp();
        // The whole struct is saved, so whatever a test changes in it is undone together.
        m_Saved = g_ZKSingletons;
        g_ZKSingletons.pFilesManager = &m_Files;
        host::fake::ResetSound();
        // Written once the base class has set up the temporary directory. Four bytes are enough
        // for the fake sound host to accept it as a sample.
        zktest::WriteFile("10.wav", "RIFF");
    }
    void TearDown() override {
        // The base class shuts the game down while the singletons still point to m_Files; they are
        // put back only after that.
        CallbacksTest::TearDown();
        g_ZKSingletons = m_Saved;
    }
    // A member of the fixture, so it is still alive during the shutdown in TearDown.
    ZKFilesManager m_Files;
    ZKEngineSingletons m_Saved = {};
};

TEST_F(CallbacksSoundTest, HooksPauseResumeAndClickThroughTheSoundManager) {
    ZKStartupParams params;
    GameConfigure(nullptr, &params, "");
    GameInit(nullptr);
    // An assertion that stops the test, since the steps below mean nothing without a running sound
    // manager.
    ASSERT_TRUE(g_SoundManager.IsInitialised());
    // The second argument is the name under which the click hook finds the sample; loading it here
    // lets the next call play on one channel.
    ASSERT_TRUE(g_SoundManager.LoadSample("10.wav", "SND_BTNCLICK"));
    g_ZKGameHooks.pButtonClick();
    ASSERT_EQ(host::fake::PlayingSoundChannels().size(), 1u);
    g_ZKGameHooks.pDeactivate();
    // Losing the focus does two things, pausing the sound and marking the world inactive, and the
    // activation below has to undo both.
    EXPECT_TRUE(host::fake::SoundPaused());
    EXPECT_EQ(g_pGameWorld->m_bInactive, 1);
    g_ZKGameHooks.pActivate();
    EXPECT_FALSE(host::fake::SoundPaused());
    EXPECT_EQ(g_pGameWorld->m_bInactive, 0);
    EXPECT_EQ(g_ZKGameHooks.pFrame(nullptr, nullptr), 1);
}

TEST_F(CallbacksSoundTest, ShutdownSavesProfilesOnlyWithAProfileSelected) {
    ZKStartupParams params;
    GameConfigure(nullptr, &params, "");
    // Added but not selected, so there is no current profile at the shutdown and no file is
    // written.
    g_pGameWorld->Profiles().Add("Ann");
    GameShutdown(nullptr);
    EXPECT_FALSE(std::filesystem::exists("profiles.dat"));

    // This start gets a new world. Nothing was saved by the last one, so the profile added next
    // has index 0.
    GameConfigure(nullptr, &params, "");
    g_pGameWorld->Profiles().Add("Ann");
    g_pGameWorld->Profiles().Select(0);
    GameShutdown(nullptr);
    // 3011 bytes in all, so a change to what is saved for a profile shows up here.
    EXPECT_EQ(zktest::ReadFile("profiles.dat").size(), 8u + 4 + 3 + 2996);
}

}  // namespace
