// The title screen through its frames: the clock, the lines it shows, the
// presses that hurry the load or leave, and the one load of the shared
// resources with the files that may be missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_window.h"
#include "engine/platform/zk_input.h"
#include "game/audio/vkt_sound_manager.h"
#include "host/fs/fs.h"
#include "host/input/fake/fake_input.h"
#include "host/input/input.h"
#include "host/sound/fake/fake_sound.h"
#include "host/system/fake/fake_system.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::WorldTest;

int g_CentreClicks = 0;
int CountClick(ZKGUIWindow*, int, int) { return ++g_CentreClicks, 0; }

class TitleTest : public worldtest::InputWorldTest {
protected:
    void SetUp() override {
        InputWorldTest::SetUp();
        g_ZKSingletons.pGUIFontManager = &m_Fonts;
        g_SoundManager.Init();
        g_CentreClicks = 0;
    }
    void TearDown() override {
        InputWorldTest::TearDown();
        m_Fonts.Release();
    }

    void WriteTitlePictures() {
        WritePicture("Data\\logo_game.jpg", 1024, 1024);
        WritePicture("Data\\font_base_1.tga", 64, 64, 255);
    }
    void StartTitle() {
        m_pWorld->Title_Load();
        m_pWorld->m_Timer.Start();
    }
    // One frame after ms milliseconds: update, then draw.
    void Frame(unsigned ms = 100) {
        host::fake::AdvanceTimeMs(ms);
        m_Render.ClearCalls();
        m_Render.m_Calls.clear();
        m_pWorld->State_Update();
        m_pWorld->State_Render();
    }
    // Quarter seconds add up exactly, so the clock meets each boundary.
    void RunUntil(float seconds) {
        while (m_pWorld->m_State == STATE_TITLE && m_pWorld->m_TitleTime < seconds) Frame(250);
    }
    std::string TextDrawn() const {
        for (const std::string& call : m_Render.Calls()) {
            if (call.rfind("DrawText(", 0) == 0) return call.substr(call.find('"'));
        }
        return "";
    }
    // The alpha of the white the logo is drawn in, -1 when none was set.
    int LogoAlpha() const {
        for (const std::string& call : m_Render.m_Calls) {
            if (call.rfind("Color 255,255,255,", 0) == 0) return std::stoi(call.substr(18));
        }
        return -1;
    }
    bool LogoDrawn() const { return m_Render.CountCalls("DrawTexturedRect(") > 0; }
    void PressKey(int code) {
        host::fake::SetKey(uint8_t(code), true);
    }
    void Click() {
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80));
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));
    }

    ZKGUIFontManager m_Fonts;
};

// Black for two seconds, the logo fading in until four, then the loading line
// on one frame, the load on the next, and the invitation for as long as nobody
// presses anything.
TEST_F(TitleTest, WithoutInputTheTitleFadesInLoadsOnceAndWaits) {
    WriteTitlePictures();
    StartTitle();
    RunUntil(2.0f);
    EXPECT_FALSE(LogoDrawn());
    EXPECT_EQ(TextDrawn(), "");
    RunUntil(3.0f);
    EXPECT_TRUE(LogoDrawn());
    EXPECT_EQ(LogoAlpha(), 128);
    EXPECT_EQ(TextDrawn(), "");
    RunUntil(4.0f);
    EXPECT_EQ(LogoAlpha(), 255);
    EXPECT_EQ(TextDrawn(), "\"LOADING, PLEASE WAIT.\")");
    EXPECT_EQ(m_pWorld->m_bResourcesLoaded, 0);
    Frame();
    EXPECT_EQ(m_pWorld->m_bResourcesLoaded, 1);
    EXPECT_EQ(TextDrawn(), "\"PRESS ANY KEY TO CONTINUE\")");
    // The line sits at the screen's bottom, in the title size, outlined.
    EXPECT_EQ(m_Render.CallsStartingWith("DrawText(FONT_BASE_1,48,205,10,").size(), 1u);
    EXPECT_EQ(m_Render.CountCalls("DrawText("), 5);
    EXPECT_EQ(m_Fonts.GetFont("FONT_BASE_1")->GetSize(), 16) << "the font's own size comes back";
    RunUntil(30.0f);
    EXPECT_EQ(m_pWorld->m_State, STATE_TITLE);
    EXPECT_EQ(m_pWorld->m_Backgrounds.size(), 10u) << "loaded once";
}

// A press before half a second is not read; one before the load hurries it;
// the first one after the load leaves, a key (Escape too) or a click alike.
TEST_F(TitleTest, PressesHurryTheLoadThenLeave) {
    WriteTitlePictures();
    StartTitle();
    Frame(300);
    PressKey(host::DIK_SPACE);
    Frame(100);
    EXPECT_LT(m_pWorld->m_TitleTime, 1.0f) << "too early to count";
    host::fake::SetKey(host::DIK_SPACE, false);
    Frame(600);
    PressKey(host::DIK_SPACE);
    Frame();
    EXPECT_EQ(m_pWorld->m_TitleTime, 16.0f);
    EXPECT_EQ(TextDrawn(), "\"LOADING, PLEASE WAIT.\")");
    EXPECT_EQ(m_pWorld->m_bResourcesLoaded, 0);
    Frame();
    EXPECT_EQ(m_pWorld->m_bResourcesLoaded, 1);
    EXPECT_EQ(m_pWorld->m_State, STATE_TITLE) << "the press that hurried the load does not also leave";

    const struct {
        const char* what;
        bool click;
        int key;
    } leaves[] = {{"space", false, host::DIK_SPACE}, {"escape", false, host::DIK_ESCAPE}, {"click", true, 0}};
    for (const auto& leave : leaves) {
        SCOPED_TRACE(leave.what);
        m_pWorld->m_State = STATE_TITLE;
        host::fake::SetKey(host::DIK_SPACE, false);
        Frame();
        if (leave.click) {
            Click();
        } else {
            PressKey(leave.key);
        }
        Frame();
        EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
        host::fake::SetKey(uint8_t(leave.key), false);
    }
}

// The press that leaves is used up: the menu button under the centred cursor
// never sees it, also when it was made while the load blocked the game.
TEST_F(TitleTest, APressDuringTheLoadLeavesWithoutReachingTheMenu) {
    WriteTitlePictures();
    StartTitle();
    RunUntil(4.0f);
    ZKGUIWindow* pButton = m_GUI.CreateGUIWindow(ZK_GUI_WINDOW, "CENTRE", "", 412, 284, 200, 200, nullptr, 0);
    ASSERT_NE(pButton, nullptr);
    pButton->m_Callbacks[ZK_GUI_CB_LBUTTONDOWN] = CountClick;
    Frame();  // the load
    ASSERT_EQ(m_pWorld->m_bResourcesLoaded, 1);
    Click();  // read only by the next frame's input
    Frame();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    EXPECT_EQ(m_Input.GetEventCount(), 0);
    EXPECT_EQ(m_GUI.GetCursorPos().x, 512);
    EXPECT_EQ(m_GUI.GetCursorPos().y, 384);
    EXPECT_EQ(m_pWorld->m_pLogoTex, nullptr);
    m_GUI.ProcessInput(true);
    EXPECT_EQ(g_CentreClicks, 0);
}

// Without its logo and font the title says so once and still runs: it loads,
// waits and leaves on a key, drawing no picture and no line.
TEST_F(TitleTest, AMissingLogoOrFontIsReportedOnceAndTheTitleStillRuns) {
    std::filesystem::create_directory("Data");
    StartTitle();
    RunUntil(30.0f);
    const std::string log = zktest::TakeLogText();
    for (const char* name : {"logo_game.jpg", "font_base_1.tga"}) {
        const std::string line = std::string("Can't load picture ") + name;
        const size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << name;
    }
    EXPECT_EQ(m_pWorld->m_bResourcesLoaded, 1);
    EXPECT_FALSE(LogoDrawn());
    EXPECT_EQ(TextDrawn(), "");
    PressKey(host::DIK_RETURN);
    Frame();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
}

TEST_F(TitleTest, ASmallTextureLimitShrinksTheLogo) {
    WriteTitlePictures();
    m_Render.m_Values[ZK_MAX_TEXTURE_WIDTH] = 512;
    m_Render.m_Values[ZK_MAX_TEXTURE_HEIGHT] = 2048;
    StartTitle();
    ASSERT_NE(m_pWorld->m_pLogoTex, nullptr);
    EXPECT_EQ(m_pWorld->m_pLogoTex->GetWidth(), 512);
    EXPECT_EQ(m_pWorld->m_pLogoTex->GetHeight(), 512);
}

// A sample is taken from the first of its three files that loads; one with
// none of them leaves three error lines and no sample.
TEST_F(TitleTest, SamplesLoadFromTheFirstFileThatExists) {
    const struct {
        const char* extension;
        int attempts;
        bool registered;
    } cases[] = {{".ogg", 1, true}, {".wav", 2, true}, {".mp3", 3, true}, {nullptr, 3, false}};
    std::filesystem::create_directories("Data/Sounds");
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension ? c.extension : "none");
        const std::string base = "Data\\Sounds\\s" + std::to_string(index);
        const std::string id = "SND_" + std::to_string(index++);
        if (c.extension) zktest::WriteFile(host::NativePath(base + c.extension), "sound");
        const int before = host::fake::CountSoundCalls("LoadFile");
        zktest::TakeLogText();
        m_pWorld->Sound_Load(base.c_str(), id.c_str());
        EXPECT_EQ(host::fake::CountSoundCalls("LoadFile") - before, c.registered ? c.attempts : 3);
        EXPECT_EQ(g_SoundManager.PlaySample(id.c_str()), c.registered);
    }
}

// With nothing on disk the load finds no profile (the first run's dialog
// comes), no picture, level list or sound, and goes on; with a profile file
// the menu comes and the once-per-run board flags start clear.
TEST_F(TitleTest, ResourcesLoadOverMissingFiles) {
    std::filesystem::create_directory("Data");
    m_pWorld->Resources_Load();
    EXPECT_EQ(m_pWorld->m_bFirstRun, 1);
    const std::string log = zktest::TakeLogText();
    EXPECT_NE(log.find("VKTLoggingFrontEnd::Dialog_NewProfile_Show()"), std::string::npos);
    EXPECT_NE(log.find("Can't load sample Data\\Sounds\\10.mp3"), std::string::npos);
    EXPECT_EQ(m_pWorld->m_pMenuBackTex, nullptr);
    EXPECT_TRUE(m_pWorld->Textures().Map(VKT_TEXTURES_GAME).empty());
    EXPECT_TRUE(m_pWorld->m_LevelLists[MODE_QUEST].empty());
    EXPECT_EQ(m_pWorld->m_Backgrounds.front(), "back1.jpg");
    EXPECT_EQ(m_pWorld->m_Backgrounds.back(), "back10.jpg");

    VKTGameWorld other;
    other.Profiles().Add("ANNA");
    other.Profiles().At(0).m_bBoardFlag = 1;
    other.Profiles().Select(0);
    ASSERT_TRUE(other.Profiles().Save("profiles.dat"));
    WritePicture("Data\\gui\\cursor.jpg", 4, 4);
    WritePicture("Data\\gui\\cursor_alpha.png", 4, 4);
    WritePicture("Data\\gui\\mainmenu_clouds.jpg", 8, 8);
    m_Files.SetSearchPath("Data", 1);
    delete m_pWorld;
    m_pWorld = new VKTGameWorld;
    m_pWorld->Resources_Load();
    EXPECT_EQ(m_pWorld->m_bFirstRun, 0);
    EXPECT_NE(zktest::TakeLogText().find("VKTLoggingFrontEnd::MainMenu_Show()"), std::string::npos);
    EXPECT_EQ(m_pWorld->Profiles().At(0).m_bBoardFlag, 0);
    EXPECT_NE(m_pWorld->Textures().Find(VKT_TEXTURES_GAME, "VKT_CURSOR_TEX"), nullptr);
    EXPECT_NE(m_pWorld->m_pCloudsTex, nullptr);
}

// The next background follows the list round; one that cannot be loaded is
// passed over; with none to change to nothing moves.
TEST_F(TitleTest, BackgroundChangeSkipsWhatCannotLoad) {
    const struct {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> onDisk;
        int from;
        bool changes;
        int to;
    } cases[] = {
        {"no names", {}, {}, 0, false, 0},
        {"one name", {"b1.jpg"}, {"b1.jpg"}, 0, false, 0},
        {"wraps round", {"b1.jpg", "b2.jpg", "b3.jpg"}, {"b1.jpg"}, 2, true, 0},
        {"skips a missing one", {"b1.jpg", "b2.jpg", "b3.jpg"}, {"b3.jpg"}, 0, true, 2},
        {"none loads", {"b1.jpg", "b2.jpg", "b3.jpg"}, {}, 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("Data");
        for (const std::string& name : c.onDisk) WritePicture("Data\\" + name, 4, 4);
        m_pWorld->Background_Free();
        m_pWorld->m_Backgrounds = c.names;
        for (std::string& name : m_pWorld->m_Backgrounds) name = "Data\\" + name;
        m_pWorld->m_BackgroundIndex = c.from;
        m_pWorld->Background_Change();
        EXPECT_EQ(m_pWorld->m_bBackgroundChanging, c.changes ? 1 : 0);
        EXPECT_EQ(m_pWorld->m_pNextBackgroundTex != nullptr, c.changes);
        EXPECT_EQ(m_pWorld->m_BackgroundIndex, c.to);
        EXPECT_GE(m_pWorld->m_BackgroundTransition, 0);
        EXPECT_LE(m_pWorld->m_BackgroundTransition, 2);
    }
}

}  // namespace
