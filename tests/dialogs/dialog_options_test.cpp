/*
 * Drives the options dialog with clicks and checks what it shows, what it writes to options.ini,
 * when the restart notice appears and what happens to the sound volumes. Three sources of settings
 * meet here: the values stored in the world's options, the changes made by a run's command line,
 * and the startup parameters and screen size the run really uses. The fake video layer supplies
 * the display modes and the room for a window. A typical test stores values, sets up the display
 * or run, shows the dialog, clicks, and then reads captions, the file or the sound manager.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/platform/zk_display_modes.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "game/audio/vkt_sound_manager.h"
#include "host/video/fake/fake_video.h"
#include "tests/dialogs/dialog_player.h"
#include "tests/world/world_fixture.h"

namespace dialogtest {
namespace {

// A display with every table size at 32 bits except 1280 x 1024.
const std::vector<host::DisplayModeInfo> kModesWithout1280 = {
    {640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1600, 1200, 32, 60}};

// The base for the tests of the dialog alone; without UseDisplay a test runs with no list of
// display modes.
class OptionsDialogTest : public DialogPlayerTest {
protected:
    void SetUp() override {
        DialogPlayerTest::SetUp();
        // The same volumes go into the stored options and the sound manager, so a test can tell a
        // volume that was given back from one that was left changed.
        Store([](VKTOptionValues& v) {
            v.m_MusicVolume = 40;
            v.m_SoundVolume = 60;
        });
        g_SoundManager.SetMusicVolume(40);
        g_SoundManager.SetSampleVolume(60);
    }
    void TearDown() override {
        // The global points at a member of this fixture, so it is cleared before the fixture is
        // destroyed.
        g_ZKSingletons.pDisplayModesManager = nullptr;
        host::fake::ResetVideo();
        DialogPlayerTest::TearDown();
    }
    // Changes the values in memory by copying, editing and setting the whole set, so fields the
    // caller leaves alone keep their value. Nothing is written to options.ini.
    template <class F>
    void Store(F change) {
        VKTOptionValues values = m_pWorld->Options().Values();
        change(values);
        m_pWorld->Options().Set(values);
    }
    void UseDisplay(const std::vector<host::DisplayModeInfo>& modes) {
        // The modes must be set before Enumerate, which reads them, and the manager is made global
        // once it is filled.
        host::fake::SetDisplayModes(modes);
        m_Modes.Enumerate();
        g_ZKSingletons.pDisplayModesManager = &m_Modes;
    }
    std::string Resolution() { return Caption("DLG_OPTIONS_STR_RESOLVALUE"); }
    // The id must name a check box that exists, since the cast's result is used without a test for
    // null.
    bool Checked(const char* id) { return dynamic_cast<ZKGUICheckBox*>(Find(id))->IsChecked(); }
    // A click on the track at a fifth of its width.
    void ClickMusicTrackAtOneFifth() {
        // A fifth of the track stands for a volume of 20, the number the tests expect after this
        // click.
        ClickAt("DLG_OPTIONS_TRACK_MUSIC", Find("DLG_OPTIONS_TRACK_MUSIC")->GetSize().x / 5, 5);
    }
    // A file that cannot be opened reads as empty text, which the cancel test uses to show that
    // nothing was written. Binary mode keeps the line ends as they are in the file.
    static std::string ReadOptionsFile() {
        std::ifstream file("options.ini", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    ZKDisplayModesManager m_Modes;
};

// A desktop of 1280 x 1024 with every size of the table as a full-screen mode;
// a window's frame adds 2 by 29, so a window of 1280 x 1024 does not fit and
// a start fits a larger stored one to 1024 x 768.
const std::vector<host::DisplayModeInfo> kEveryTableMode = {
    {640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1600, 1200, 32, 60}};
// With the frame, 1024 x 768 needs 1026 x 797 and fits, while 1280 x 1024 needs 1282 x 1053 and is
// too large both ways.
const host::WindowRoom kDesktop1280 = {1280, 1024, 2, 29, true};

// A run's command line as the start hands it on: its changes of the window
// (what OPTIONS shows) and the settings the run took (what a change is
// compared with for the restart notice).
struct StartedRun {
    // Used for the trace messages alone. Nothing parses it, so the other members must be kept in
    // step with it by hand.
    const char* commandLine;
    // Width, height and full screen in that order. A size of 0 or a full screen of -1 means the
    // command line did not give it; full screen 0 asks for a window and 1 for the full screen.
    VKTRunChanges changes;
    int width, height, bpp, renderClass;
};

// options.ini holds 1600 x 1200, full screen or a window, DX8 at 32 bits;
// the game runs on the desktop above.
class OptionsApplyTest : public OptionsDialogTest {
protected:
    void SetUp() override {
        OptionsDialogTest::SetUp();
        UseDisplay(kEveryTableMode);
        host::fake::SetWindowRoom(kDesktop1280);
    }
    // options.ini with these values, held by the world as a start loads them
    // (the volumes of the fixture).
    void StoreFile(int fullscreen) {
        // Starts from default values, so depth and renderer are the defaults whatever an earlier
        // case stored.
        VKTOptionValues values;
        values.m_MusicVolume = 40;
        values.m_SoundVolume = 60;
        values.m_bFullscreen = fullscreen;
        values.m_Width = 1600;
        values.m_Height = 1200;
        // New options drop the run changes that the previous case set.
        m_pWorld->Options() = VKTOptions();
        m_pWorld->Options().Set(values);
        ASSERT_TRUE(m_pWorld->Options().Save("options.ini"));
    }
    // Call it after StoreFile, which replaces the options and would lose the run changes set here.
    void StartRun(const StartedRun& run) {
        m_pWorld->Options().SetRunChanges(run.changes);
        GetStartupParams()->m_ColorBits = run.bpp;
        GetStartupParams()->m_RenderClass = run.renderClass;
        SetScreen(run.width, run.height);
    }
    // The text with its one line "from" replaced by "to".
    static std::string WithLine(std::string text, const std::string& from, const std::string& to) {
        // Replaces the first match, which may span two lines as width and height do. If the text
        // is not found the test fails and the text comes back unchanged.
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }
};

const StartedRun kPlain = {"", {0, 0, -1}, 1024, 768, 32, ZK_CLASS_RENDER_D3D8};
const StartedRun kWindowed = {"-windowed", {0, 0, 0}, 1024, 768, 32, ZK_CLASS_RENDER_D3D8};
// A size from the command line is taken as given, although a window of it would not fit the
// desktop with its frame.
const StartedRun kGivenSize = {"-width 1280 -height 1024", {1280, 1024, -1}, 1280, 1024, 32, ZK_CLASS_RENDER_D3D8};
const StartedRun kFullScreen = {"-fullscreen", {0, 0, 1}, 1600, 1200, 32, ZK_CLASS_RENDER_D3D8};
// Renderer and depth have no place in the run changes; they reach the dialog through the startup
// parameters, so the changes here are the same as for a plain start.
const StartedRun kRenderGL = {"-render gl", {0, 0, -1}, 1600, 1200, 32, ZK_CLASS_RENDER_GL};
const StartedRun kBpp16 = {"-bpp 16", {0, 0, -1}, 1024, 768, 16, ZK_CLASS_RENDER_D3D8};

// OPTIONS shows what this run uses (the command line's window, size, renderer
// or depth, the window a start fitted); none of it is written back by an APPLY
// that changes nothing, and no notice claims a change.
TEST_F(OptionsApplyTest, ApplyWithNothingChangedKeepsTheFileAsItWas) {
    const struct {
        int storedFullScreen;
        StartedRun run;
    } cases[] = {
        {1, kWindowed}, {0, kWindowed}, {1, kGivenSize}, {0, kGivenSize}, {1, kFullScreen},
        {0, kFullScreen}, {1, kRenderGL}, {0, kRenderGL}, {1, kBpp16}, {0, kBpp16}, {0, kPlain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.storedFullScreen ? "stored full screen, " : "stored window, ") + "run with \"" +
                     c.run.commandLine + "\"");
        StoreFile(c.storedFullScreen);
        const std::string stored = ReadOptionsFile();
        StartRun(c.run);
        Dialog_Options_Show(*m_pWorld);
        // The boxes follow the run and not the file: with "-bpp 16" the 32-bit box is clear
        // although 32 is stored.
        EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_32BIT"), c.run.bpp == 32);
        EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_DIRECTX"), c.run.renderClass == ZK_CLASS_RENDER_D3D8);
        EXPECT_EQ(Checked("DLG_OPTIONS_CHECKBOX_OPENGL"), c.run.renderClass == ZK_CLASS_RENDER_GL);
        ClickOn("DLG_OPTIONS_BTN_OK");
        EXPECT_EQ(ReadOptionsFile(), stored);
        EXPECT_FALSE(IsOpen("DLG_INFORMATION"));
        // Closes a notice that should not have come, so one failed case does not spoil the next.
        Dialog_Information_Close(*m_pWorld);
    }
}

// One change writes that one value; the notice comes when the run does not
// already use it.
TEST_F(OptionsApplyTest, ApplyWritesOnlyWhatThePlayerChanged) {
    // The size rows step from what the dialog shows, not from the stored 1600 x 1200. The fitted
    // window shows 1024 x 768, so the left arrow writes 800 x 600; the command line's 1280 x 1024
    // steps down to 1024 x 768.
    const struct {
        const char* what;
        int storedFullScreen;
        StartedRun run;
        const char* click;
        const char* storedLine;
        const char* writtenLine;
        bool notice;
    } cases[] = {
        {"the renderer", 1, kWindowed, "DLG_OPTIONS_CHECKBOX_OPENGL", "RENDER : DX8", "RENDER : OGL", true},
        // The dialog shows the run's renderer and depth; going back to the
        // stored ones needs no write, only the next start.
        {"the stored renderer over the run's", 1, kRenderGL, "DLG_OPTIONS_CHECKBOX_DIRECTX", "RENDER : DX8",
         "RENDER : DX8", true},
        {"the stored depth over the run's", 0, kBpp16, "DLG_OPTIONS_CHECKBOX_32BIT", "BPP : 32", "BPP : 32", true},
        {"a smaller size than the fitted window", 1, kWindowed, "DLG_OPTIONS_BTN_ARROWLEFT",
         "WIDTH : 1600\nHEIGHT : 1200", "WIDTH : 800\nHEIGHT : 600", true},
        {"a smaller size than the command line's", 0, kGivenSize, "DLG_OPTIONS_BTN_ARROWLEFT",
         "WIDTH : 1600\nHEIGHT : 1200", "WIDTH : 1024\nHEIGHT : 768", true},
        {"the music volume", 1, kWindowed, "DLG_OPTIONS_TRACK_MUSIC", "MUSIC VOLUME : 40", "MUSIC VOLUME : 50", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", run with \"" + c.run.commandLine + "\"");
        StoreFile(c.storedFullScreen);
        const std::string stored = ReadOptionsFile();
        StartRun(c.run);
        Dialog_Options_Show(*m_pWorld);
        ClickOn(c.click);
        ClickOn("DLG_OPTIONS_BTN_OK");
        // Comparing the whole text also proves that the other lines kept their values. Where the
        // stored and the written line are equal, the file must not change at all.
        EXPECT_EQ(ReadOptionsFile(), WithLine(stored, c.storedLine, c.writtenLine));
        EXPECT_EQ(IsOpen("DLG_INFORMATION"), c.notice);
        Dialog_Information_Close(*m_pWorld);
    }
}

// Where options.ini cannot be written the player is told so in place of the
// restart notice, and nothing APPLY was to store is kept: the file, the
// renderer the dialog shows next time and the volume stay as they were. An
// APPLY that changes nothing writes nothing and so says nothing, not even to
// the log.
TEST_F(OptionsApplyTest, ApplyThatCannotWriteTheSettingsSaysSo) {
    namespace fs = std::filesystem;
    // A folder in the file's place stops the write in two of the cases, once with a failed load
    // before it and once without. The third case lets the file open but limits its size.
    const struct {
        const char* what;
        bool folderAtStart;
        bool becomesFolder;
        bool diskFull;
    } cases[] = {
        {"options.ini is a folder at the start", true, false, false},
        {"options.ini became a folder", false, true, false},
        {"the disk is full", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a folder under this name, and StoreFile needs to write a
        // file there.
        fs::remove_all("options.ini");
        StoreFile(1);
        if (c.folderAtStart || c.becomesFolder) {
            fs::remove("options.ini");
            fs::create_directory("options.ini");
        }
        if (c.folderAtStart) {
            EXPECT_FALSE(m_pWorld->Options().Load("options.ini"));
        }
        const std::string stored = ReadOptionsFile();
        StartRun(kWindowed);
        Dialog_Options_Show(*m_pWorld);
        // Drops what was logged so far, such as messages from the failed load, so the check below
        // sees the APPLY alone.
        zktest::TakeLogText();
        {
            // The limit lives in this block, so it is lifted before the test reads the log or
            // opens another dialog.
            std::optional<worldtest::FileSizeLimit> limit;
            if (c.diskFull) limit.emplace(16);
            ClickOn("DLG_OPTIONS_BTN_OK");
        }
        EXPECT_FALSE(IsOpen("DLG_INFORMATION"));
        const std::string log = zktest::TakeLogText();
        EXPECT_EQ(log.find("Error: "), std::string::npos) << log;
        Dialog_Options_Show(*m_pWorld);
        // Two changes, so that this APPLY has something to write and fails; the volume is heard as
        // 20 until then.
        ClickMusicTrackAtOneFifth();
        ClickOn("DLG_OPTIONS_CHECKBOX_OPENGL");
        {
            std::optional<worldtest::FileSizeLimit> limit;
            if (c.diskFull) limit.emplace(16);
            ClickOn("DLG_OPTIONS_BTN_OK");
        }
        ASSERT_TRUE(IsOpen("DLG_INFORMATION"));
        // The window is looked up first, so a missing message gives a failed comparison and not a
        // null access.
        EXPECT_EQ(Find("DLG_INFORMATION_STR_FAILED1") ? Caption("DLG_INFORMATION_STR_FAILED1") + " " +
                                                             Caption("DLG_INFORMATION_STR_FAILED2")
                                                       : "",
                  "THE SETTINGS COULD NOT BE SAVED.");
        EXPECT_FALSE(IsOpen("DLG_INFORMATION_STR1"));
        EXPECT_EQ(fs::is_directory("options.ini"), !c.diskFull);
        // With the full disk this shows that the old text survived the failed write; for the
        // folders both reads are compared as they come.
        EXPECT_EQ(ReadOptionsFile(), stored);
        // The volume has gone back from the tried 20 to the stored 40.
        EXPECT_EQ(g_SoundManager.GetMusicVolume(), 40);
        ClickOn("DLG_INFORMATION_BTN_OK");
        Dialog_Options_Show(*m_pWorld);
        EXPECT_TRUE(Checked("DLG_OPTIONS_CHECKBOX_DIRECTX"));
        Dialog_Options_Close(*m_pWorld);
    }
}

// A window is offered where it fits with its frame; a stored one that does not
// shows the size the game started with in its place.
TEST_F(OptionsDialogTest, ArrowsOfferOnlyTheSizesTheDisplayCanTake) {
    // Stored settings and display first, then the size the dialog must show and whether each arrow
    // must be enabled.
    struct Case {
        const char* what;
        int fullscreen;
        int bpp;
        int width, height;
        host::DisplayModeInfo desktop;  // width 0: the display cannot tell (the first cases only)
        host::WindowRoom room;          // usable width 0: the display does not say it
        const char* shown;
        bool left;
        bool right;
    };
    const host::DisplayModeInfo unknown = {0, 0, 0, 0};
    const host::DisplayModeInfo large = {1920, 1200, 32, 60};
    const host::DisplayModeInfo small = {1280, 800, 32, 60};
    const host::WindowRoom noRoom = {0, 0, 0, 0, false};
    // With the frame a window of 1024 x 768 needs a height of 768 + 29 = 797, more than the 768
    // there are, while 800 x 600 needs 629 and fits.
    const host::WindowRoom laptop = {1366, 768, 2, 29, true};
    // The order of the rows counts, because the fake display keeps the last desktop and room it
    // was given. Rows for an unknown desktop come first, and window rows without a room come
    // before the first row that sets one.
    const Case cases[] = {
        {"window, unknown desktop: every size", 0, 32, 1024, 768, unknown, noRoom, "1024x768", true, true},
        {"window, unknown desktop: the largest", 0, 32, 1600, 1200, unknown, noRoom, "1600x1200", true, false},
        {"window: a large desktop takes every size", 0, 32, 1280, 1024, large, noRoom, "1280x1024", true, true},
        {"window: 1280 x 1024 is taller than the desktop", 0, 32, 1024, 768, small, noRoom, "1024x768", true, false},
        {"window: the desktop's own size fits", 0, 32, 640, 480, {800, 600, 32, 60}, noRoom, "640x480", false, true},
        {"window: nothing above a desktop of 800 x 600", 0, 32, 800, 600, {800, 600, 32, 60}, noRoom, "800x600", true,
         false},
        {"window: its title bar keeps 1024 x 768 off a 768 high desktop", 0, 32, 1024, 768, large, laptop,
         "800x600", true, false},
        {"window: 800 x 600 with its frame fits the usable area exactly", 0, 32, 800, 600, large,
         {802, 629, 2, 29, true}, "800x600", true, false},
        {"window: a panel takes the room of 1280 x 1024", 0, 32, 1024, 768, large, {1280, 994, 0, 0, true},
         "1024x768", true, false},
        {"full screen: 1280 missing hides 1600 too", 1, 32, 1024, 768, large, laptop, "1024x768", true, false},
        {"full screen: the smallest", 1, 32, 640, 480, small, laptop, "640x480", false, true},
        {"full screen: no mode at the stored depth", 1, 16, 800, 600, large, noRoom, "800x600", false, false},
        {"full screen: a stored depth of 24 runs as 32", 1, 24, 1024, 768, large, laptop, "1024x768", true, false},
    };
    UseDisplay(kModesWithout1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A width of 0 is skipped, which leaves the desktop as it was, unknown until the first row
        // that sets it.
        if (c.desktop.width > 0) host::fake::SetDesktopMode(c.desktop);
        // The later full-screen row with no room therefore still runs with the room set before it.
        if (c.room.usableWidth > 0) host::fake::SetWindowRoom(c.room);
        Store([&](VKTOptionValues& v) {
            v.m_bFullscreen = c.fullscreen;
            v.m_Bpp = c.bpp;
            v.m_Width = c.width;
            v.m_Height = c.height;
        });
        Dialog_Options_Show(*m_pWorld);
        EXPECT_EQ(Resolution(), c.shown);
        EXPECT_EQ(IsEnabled("DLG_OPTIONS_BTN_ARROWLEFT"), c.left);
        EXPECT_EQ(IsEnabled("DLG_OPTIONS_BTN_ARROWRIGHT"), c.right);
        Dialog_Options_Close(*m_pWorld);
    }
}

// The command line's window and size hold for the whole run: the dialog
// shows the window the game started with.
TEST_F(OptionsDialogTest, TheCommandLinesWindowIsTheSizeTheGameStartedWith) {
    // In a room of 1366 x 768 the sizes from 1024 x 768 up do not fit with the frame, so the
    // stored size drops to 800 x 600. The size given on the command line is shown although it is
    // higher than the room.
    const struct {
        const char* what;
        VKTRunChanges run;
        const char* shown;
    } cases[] = {
        {"-windowed: the stored 1600 x 1200 is fitted", {0, 0, 0}, "800x600"},
        {"-windowed -width 1280 -height 1024: taken as given", {1280, 1024, 0}, "1280x1024"},
    };
    UseDisplay(kModesWithout1280);
    host::fake::SetWindowRoom({1366, 768, 2, 29, true});
    Store([](VKTOptionValues& v) {
        // Stored as full screen, so the window in both cases comes from the run changes alone.
        v.m_bFullscreen = 1;
        v.m_Width = 1600;
        v.m_Height = 1200;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pWorld->Options().SetRunChanges(c.run);
        Dialog_Options_Show(*m_pWorld);
        EXPECT_EQ(Resolution(), c.shown);
        Dialog_Options_Close(*m_pWorld);
    }
}

TEST_F(OptionsDialogTest, ArrowsStepThroughTheTableAndStopAtItsEnds) {
    // Just the width is changed, and the dialog still opens on 800 x 600, one step above the
    // smallest entry.
    Store([](VKTOptionValues& v) { v.m_Width = 800; });
    Dialog_Options_Show(*m_pWorld);
    ClickOn("DLG_OPTIONS_BTN_ARROWLEFT");
    EXPECT_EQ(Resolution(), "640x480");
    EXPECT_FALSE(IsEnabled("DLG_OPTIONS_BTN_ARROWLEFT"));
    // The arrow is disabled by now, so this click must change nothing.
    ClickOn("DLG_OPTIONS_BTN_ARROWLEFT");
    EXPECT_EQ(Resolution(), "640x480");
    // Four clicks lead from 640 x 480 over 800, 1024 and 1280 to 1600 x 1200; the fifth meets the
    // disabled arrow.
    for (int i = 0; i < 5; ++i) ClickOn("DLG_OPTIONS_BTN_ARROWRIGHT");
    EXPECT_EQ(Resolution(), "1600x1200");
    EXPECT_FALSE(IsEnabled("DLG_OPTIONS_BTN_ARROWRIGHT"));
    EXPECT_TRUE(IsEnabled("DLG_OPTIONS_BTN_ARROWLEFT"));
}

TEST_F(OptionsDialogTest, StoredSizeOutsideTheTableShowsTheEntryOfTheLastOpening) {
    Store([](VKTOptionValues& v) { v.m_Width = 800; });
    Dialog_Options_Show(*m_pWorld);
    // Even a cancelled opening leaves its table entry behind for the next one.
    ClickOn("DLG_OPTIONS_BTN_CANCEL");
    // 1152 x 864 matches no entry, so the dialog falls back on the 800 x 600 it showed before.
    Store([](VKTOptionValues& v) {
        v.m_Width = 1152;
        v.m_Height = 864;
    });
    Dialog_Options_Show(*m_pWorld);
    EXPECT_EQ(Resolution(), "800x600");
}

TEST_F(OptionsDialogTest, RendererBoxesActAsOneChoice) {
    Dialog_Options_Show(*m_pWorld);
    ASSERT_TRUE(Checked("DLG_OPTIONS_CHECKBOX_DIRECTX"));
    ASSERT_FALSE(Checked("DLG_OPTIONS_CHECKBOX_OPENGL"));
    // A click on the box already chosen must not clear it, or no renderer would be left.
    ClickOn("DLG_OPTIONS_CHECKBOX_DIRECTX");
    EXPECT_TRUE(Checked("DLG_OPTIONS_CHECKBOX_DIRECTX"));
    EXPECT_FALSE(Checked("DLG_OPTIONS_CHECKBOX_OPENGL"));
    ClickOn("DLG_OPTIONS_CHECKBOX_OPENGL");
    EXPECT_FALSE(Checked("DLG_OPTIONS_CHECKBOX_DIRECTX"));
    EXPECT_TRUE(Checked("DLG_OPTIONS_CHECKBOX_OPENGL"));
    ClickOn("DLG_OPTIONS_CHECKBOX_OPENGL");
    EXPECT_TRUE(Checked("DLG_OPTIONS_CHECKBOX_OPENGL"));
}

TEST_F(OptionsDialogTest, ApplyWritesEveryValueAndKeepsTheNewVolume) {
    Store([](VKTOptionValues& v) { v.m_bFullscreen = 1; });
    UseDisplay(kModesWithout1280);
    Dialog_Options_Show(*m_pWorld);
    ClickMusicTrackAtOneFifth();
    // The slider acts on the sound at once, before anything is applied.
    EXPECT_EQ(g_SoundManager.GetMusicVolume(), 20);
    ClickOn("DLG_OPTIONS_BTN_ARROWLEFT");
    ClickOn("DLG_OPTIONS_CHECKBOX_32BIT");
    ClickOn("DLG_OPTIONS_CHECKBOX_OPENGL");
    ClickOn("DLG_OPTIONS_BTN_OK");

    EXPECT_FALSE(IsOpen("DLG_OPTIONS"));
    EXPECT_FALSE(IsOpen("DLG_OPTIONS_DUMMY"));
    EXPECT_EQ(ReadOptionsFile(),
              "MUSIC VOLUME : 20\nSOUND VOLUME : 60\nWIDTH : 800\nHEIGHT : 600\nBPP : 16\nRENDER : OGL\n"
              "FULLSCREEN : 1\n");
    EXPECT_EQ(m_pWorld->Options().Values().m_MusicVolume, 20);
    // APPLY keeps the volume that was tried out, where CANCEL would bring back 40.
    EXPECT_EQ(g_SoundManager.GetMusicVolume(), 20);
    EXPECT_EQ(g_SoundManager.GetSampleVolume(), 60);
    EXPECT_TRUE(IsOpen("DLG_INFORMATION"));
    EXPECT_EQ(Caption("DLG_INFORMATION_STR3"), "YOU RESTART THE GAME.");
}

TEST_F(OptionsDialogTest, RestartNoticeOnlyWhenSizeDepthOrRendererChanged) {
    struct Case {
        const char* what;
        const char* click;
        bool notice;
    };
    const Case cases[] = {
        {"volume only", "DLG_OPTIONS_TRACK_MUSIC", false},
        {"size", "DLG_OPTIONS_BTN_ARROWRIGHT", true},
        {"depth", "DLG_OPTIONS_CHECKBOX_32BIT", true},
        {"renderer", "DLG_OPTIONS_CHECKBOX_OPENGL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog_Options_Show(*m_pWorld);
        ClickOn(c.click);
        ClickOn("DLG_OPTIONS_BTN_OK");
        EXPECT_EQ(IsOpen("DLG_INFORMATION"), c.notice);
        if (c.notice) ClickOn("DLG_INFORMATION_BTN_OK");
        EXPECT_FALSE(IsOpen("DLG_INFORMATION"));
        // Back to default values, so that the change of one case is not the starting point of the
        // next.
        m_pWorld->Options().Set(VKTOptionValues());
    }
}

TEST_F(OptionsDialogTest, CancelGivesTheStoredVolumesBackAndWritesNothing) {
    Dialog_Options_Show(*m_pWorld);
    ClickMusicTrackAtOneFifth();
    // One pixel from the left end counts as silence, volume 0.
    ClickAt("DLG_OPTIONS_TRACK_SOUND", 1, 5);
    EXPECT_EQ(g_SoundManager.GetMusicVolume(), 20);
    EXPECT_EQ(g_SoundManager.GetSampleVolume(), 0);
    ClickOn("DLG_OPTIONS_BTN_ARROWRIGHT");
    ClickOn("DLG_OPTIONS_BTN_CANCEL");
    EXPECT_FALSE(IsOpen("DLG_OPTIONS"));
    EXPECT_EQ(g_SoundManager.GetMusicVolume(), 40);
    EXPECT_EQ(g_SoundManager.GetSampleVolume(), 60);
    EXPECT_EQ(m_pWorld->Options().Values().m_Width, 1024);
    // Empty because no file exists: the fixture stores its values in memory, and CANCEL saves
    // nothing.
    EXPECT_EQ(ReadOptionsFile(), "");
    // Outside a game, closing the dialog does not ask for the in-game menu.
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 0);
}

TEST_F(OptionsDialogTest, InAGameClosingWithoutAFurtherDialogBringsTheInGameMenuBack) {
    // The game state is what makes the closing dialogs ask for the in-game menu.
    m_pWorld->m_State = STATE_GAME;
    Dialog_Options_Show(*m_pWorld);
    ClickOn("DLG_OPTIONS_BTN_CANCEL");
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 1);

    Dialog_Options_Show(*m_pWorld);
    ClickOn("DLG_OPTIONS_BTN_OK");
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 2);

    Dialog_Options_Show(*m_pWorld);
    ClickOn("DLG_OPTIONS_CHECKBOX_32BIT");
    ClickOn("DLG_OPTIONS_BTN_OK");
    // The restart notice is open now, so the menu has to wait until that is closed too.
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 2);
    ClickOn("DLG_INFORMATION_BTN_OK");
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 3);
    // The notice is already gone, and closing it again must not show the menu a further time.
    Dialog_Information_Close(*m_pWorld);
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 3);
}

}  // namespace
}  // namespace dialogtest
