#include <fstream>
#include <sstream>

#include "engine/gui/zk_gui_button.h"
#include "engine/platform/zk_display_modes.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "game/audio/vkt_sound_manager.h"
#include "host/video/fake/fake_video.h"
#include "tests/dialogs/dialog_player.h"

namespace dialogtest {
namespace {

// A display with every table size at 32 bits except 1280 x 1024.
const std::vector<host::DisplayModeInfo> kModesWithout1280 = {
    {640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1600, 1200, 32, 60}};

class OptionsDialogTest : public DialogPlayerTest {
protected:
    void SetUp() override {
        DialogPlayerTest::SetUp();
        Store([](VKTOptionValues& v) {
            v.m_MusicVolume = 40;
            v.m_SoundVolume = 60;
        });
        g_SoundManager.SetMusicVolume(40);
        g_SoundManager.SetSampleVolume(60);
    }
    void TearDown() override {
        g_ZKSingletons.pDisplayModesManager = nullptr;
        host::fake::ResetVideo();
        DialogPlayerTest::TearDown();
    }
    template <class F>
    void Store(F change) {
        VKTOptionValues values = m_pWorld->Options().Values();
        change(values);
        m_pWorld->Options().Set(values);
    }
    void UseDisplay(const std::vector<host::DisplayModeInfo>& modes) {
        host::fake::SetDisplayModes(modes);
        m_Modes.Enumerate();
        g_ZKSingletons.pDisplayModesManager = &m_Modes;
    }
    std::string Resolution() { return Caption("DLG_OPTIONS_STR_RESOLVALUE"); }
    bool Checked(const char* id) { return dynamic_cast<ZKGUICheckBox*>(Find(id))->IsChecked(); }
    // A click on the track at a fifth of its width.
    void ClickMusicTrackAtOneFifth() {
        ClickAt("DLG_OPTIONS_TRACK_MUSIC", Find("DLG_OPTIONS_TRACK_MUSIC")->GetSize().x / 5, 5);
    }
    static std::string ReadOptionsFile() {
        std::ifstream file("options.ini", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    ZKDisplayModesManager m_Modes;
};

// A window is offered where it fits with its frame; a stored one that does not
// shows the size the game started with in its place.
TEST_F(OptionsDialogTest, ArrowsOfferOnlyTheSizesTheDisplayCanTake) {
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
    const host::WindowRoom laptop = {1366, 768, 2, 29, true};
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
    };
    UseDisplay(kModesWithout1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.desktop.width > 0) host::fake::SetDesktopMode(c.desktop);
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

// The game already runs at the size shown for a stored one that does not fit:
// applying it writes that size and asks for no restart.
TEST_F(OptionsDialogTest, ApplyingTheSizeTheGameFittedAsksForNoRestart) {
    UseDisplay(kModesWithout1280);
    host::fake::SetWindowRoom({1366, 768, 2, 29, true});
    Dialog_Options_Show(*m_pWorld);
    ASSERT_EQ(Resolution(), "800x600");
    ClickOn("DLG_OPTIONS_BTN_OK");
    EXPECT_FALSE(IsOpen("DLG_INFORMATION"));
    EXPECT_NE(ReadOptionsFile().find("WIDTH : 800\nHEIGHT : 600\n"), std::string::npos) << ReadOptionsFile();
}

// The command line's window and size hold for the whole run: the dialog
// shows the window the game started with.
TEST_F(OptionsDialogTest, TheCommandLinesWindowIsTheSizeTheGameStartedWith) {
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
    Store([](VKTOptionValues& v) { v.m_Width = 800; });
    Dialog_Options_Show(*m_pWorld);
    ClickOn("DLG_OPTIONS_BTN_ARROWLEFT");
    EXPECT_EQ(Resolution(), "640x480");
    EXPECT_FALSE(IsEnabled("DLG_OPTIONS_BTN_ARROWLEFT"));
    ClickOn("DLG_OPTIONS_BTN_ARROWLEFT");
    EXPECT_EQ(Resolution(), "640x480");
    for (int i = 0; i < 5; ++i) ClickOn("DLG_OPTIONS_BTN_ARROWRIGHT");
    EXPECT_EQ(Resolution(), "1600x1200");
    EXPECT_FALSE(IsEnabled("DLG_OPTIONS_BTN_ARROWRIGHT"));
    EXPECT_TRUE(IsEnabled("DLG_OPTIONS_BTN_ARROWLEFT"));
}

TEST_F(OptionsDialogTest, StoredSizeOutsideTheTableShowsTheEntryOfTheLastOpening) {
    Store([](VKTOptionValues& v) { v.m_Width = 800; });
    Dialog_Options_Show(*m_pWorld);
    ClickOn("DLG_OPTIONS_BTN_CANCEL");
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
        m_pWorld->Options().Set(VKTOptionValues());
    }
}

TEST_F(OptionsDialogTest, CancelGivesTheStoredVolumesBackAndWritesNothing) {
    Dialog_Options_Show(*m_pWorld);
    ClickMusicTrackAtOneFifth();
    ClickAt("DLG_OPTIONS_TRACK_SOUND", 1, 5);
    EXPECT_EQ(g_SoundManager.GetMusicVolume(), 20);
    EXPECT_EQ(g_SoundManager.GetSampleVolume(), 0);
    ClickOn("DLG_OPTIONS_BTN_ARROWRIGHT");
    ClickOn("DLG_OPTIONS_BTN_CANCEL");
    EXPECT_FALSE(IsOpen("DLG_OPTIONS"));
    EXPECT_EQ(g_SoundManager.GetMusicVolume(), 40);
    EXPECT_EQ(g_SoundManager.GetSampleVolume(), 60);
    EXPECT_EQ(m_pWorld->Options().Values().m_Width, 1024);
    EXPECT_EQ(ReadOptionsFile(), "");
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 0);
}

TEST_F(OptionsDialogTest, InAGameClosingWithoutAFurtherDialogBringsTheInGameMenuBack) {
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
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 2);
    ClickOn("DLG_INFORMATION_BTN_OK");
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 3);
    Dialog_Information_Close(*m_pWorld);
    EXPECT_EQ(m_FrontEnd.inGameMenuShows, 3);
}

}  // namespace
}  // namespace dialogtest
