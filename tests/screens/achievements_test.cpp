// The trophy shelf: its way in and out from the main menu and from a game's
// trophy pop-up, and what it draws for the current profile's trophies.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/zk_startup_params.h"
#include "engine/render/zk_gui_font.h"
#include "frontend/dialogs/vkt_achievements_dialog.h"
#include "frontend/dialogs/vkt_main_menu.h"
#include "frontend/screens/vkt_achievements_screen.h"
#include "frontend/screens/vkt_game_front_end.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_text_tables.h"
#include "host/fs/fs.h"
#include "host/system/fake/fake_system.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/particles/particle_fixture.h"

namespace screentest {
namespace {

const char* const kButton = "DLG_ACHIEVEMENTS_BTN_CLOSE";
const char* const kMenuButtons[] = {"DLG_MAINMENU_BTN_START", "DLG_MAINMENU_BTN_ACHIEVEMENTS",
                                    "DLG_MAINMENU_BTN_SCORES", "DLG_MAINMENU_BTN_OPTIONS",
                                    "DLG_MAINMENU_BTN_QUIT"};
const host::LocalTimeOfDay kToday = {2006, 3, 5, 14, 30, 0};

// The game's front end, with the world map's opening and closing counted.
class MapCountingFrontEnd : public VKTGameFrontEnd {
public:
    void Dialog_GameMap_Show() override { ++m_MapShows; }
    void Dialog_GameMap_Close() override { ++m_MapCloses; }
    int m_MapShows = 0;
    int m_MapCloses = 0;
};

class AchievementsTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_pSavedParticles = g_pParticleManager;
        g_pParticleManager = &m_Particles;
        m_FrontEnd.Install(*m_pWorld);
        m_pWorld->Profiles().Add("ANNA");
        m_pWorld->Profiles().Select(0);
        host::fake::SetLocalTime(kToday);
        LoadSample("SND_TROPHYGET_ROOM");
        WriteSkin("gui\\dlg_achievements");
        for (int n = 0; n < TROPHY_COUNT; ++n) WriteSkin(TrophyPath(n));
        WriteSkin("gui\\trophy\\trophy_newtext");
        std::filesystem::create_directories("Data/ps");
        WriteEffect("PS_TROPHY_SHOW");
        WriteEffect("PS_TROPHY_SHOW2");
        WriteEffect("PS_TROPHY_GAME");
    }
    void TearDown() override {
        DialogTest::TearDown();
        m_Particles.DestroyAll();
        g_pParticleManager = m_pSavedParticles;
    }

    static std::string TrophyPath(int n) {
        char path[32];
        snprintf(path, sizeof(path), "gui\\trophy\\trophy_%02d", n);
        return path;
    }
    static void WriteEffect(const char* id) {
        zktest::WriteFile(host::NativePath(VKTParticleFileName(id)), particletest::DefaultSystemText());
    }
    VKTTrophyRecord& Record(int n) { return m_pWorld->Profiles().Current()->m_Trophies[n]; }
    void Earn(int n, uint16_t year, uint16_t month, uint16_t day) {
        Record(n).m_bEarned = 1;
        Record(n).m_Date = VKTDateTime{year, month, 0, day, 12, 0, 0, 0};
    }
    int DialogTextures() const { return int(m_pWorld->Textures().Map(VKT_TEXTURES_DIALOG).size()); }

    // A game running with its side panel, the world map open between two
    // locations, and the pop-up of a newly won trophy over it.
    void StartGameWithPopup(int trophy) {
        m_pWorld->m_bInGame = 1;
        m_pWorld->m_State = STATE_GAME;
        m_pWorld->Run().Reset();
        m_pWorld->Run().SetPlace(RUN_BETWEEN_LOCATIONS);
        for (const char* id : {"DLG_GAMEMENU", "DLG_GAMEMAP"}) {
            ASSERT_TRUE(m_Manager.AttachGUIWindow(id, id, 0, 0, 100, 100, nullptr, 0, new VKTDialogDummy));
        }
        m_pWorld->Trophies().StartPopup(trophy, m_pWorld->Textures(), m_pWorld->FrontEnd());
        ASSERT_NE(Find("DLG_TROPHY_DUMMY"), nullptr);
    }
    // Leaves through the button and the fade.
    void Leave() {
        Click(kButton);
        RunFade();
    }
    // Frames of the screen itself, as the world's state machine runs them.
    void RunScreen(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            m_TimeMs += 50;
            host::fake::SetTimeMs(m_TimeMs);
            m_pWorld->Achievements_Update();
        }
    }

    VKTParticleManager m_Particles;
    VKTParticleManager* m_pSavedParticles = nullptr;
    MapCountingFrontEnd m_FrontEnd;
};

// Opened from the menu the shelf is only a look: nothing is won, no effect
// or sound, and the menu comes back with its buttons usable again.
TEST_F(AchievementsTest, FromTheMainMenuAndBack) {
    Dialog_MainMenu_Show(*m_pWorld);
    Click("DLG_MAINMENU_BTN_ACHIEVEMENTS");
    RunFade();
    EXPECT_EQ(m_pWorld->m_State, STATE_ACHIEVEMENTS);
    EXPECT_FALSE(Find("DLG_MAINMENU")->IsVisible());
    EXPECT_TRUE(Find("DLG_MAINMENU_BTN_HELP")->IsEnabled());
    ZKGUIWindow* pButton = Find(kButton);
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->GetCaption(), "MAIN MENU");
    EXPECT_EQ(pButton->GetParent(), nullptr);
    EXPECT_EQ(pButton->GetPosition().x, 389);
    EXPECT_EQ(pButton->GetPosition().y, 10);
    EXPECT_EQ(DialogTextures(), 1 + TROPHY_COUNT);
    EXPECT_EQ(m_pWorld->Trophies().CometEffect(), nullptr);
    EXPECT_EQ(Plays("SND_TROPHYGET_ROOM"), 0);

    Click(kButton);
    EXPECT_FALSE(pButton->IsEnabled()) << "a second click would start a second fade";
    RunFade();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    EXPECT_EQ(Find(kButton), nullptr);
    EXPECT_TRUE(Find("DLG_MAINMENU")->IsVisible());
    for (const char* id : kMenuButtons) EXPECT_TRUE(Find(id)->IsEnabled()) << id;
    EXPECT_EQ(DialogTextures(), 0);
    for (int n = 0; n < TROPHY_COUNT; ++n) EXPECT_FALSE(Record(n).m_bEarned) << n;
}

// From a game: the game's windows and the map step aside, the comet flies the
// trophy to its place and dates it; back in the game everything returns and
// the pop-up with all its pictures is gone.
TEST_F(AchievementsTest, FromAGameTheCometDatesTheTrophyAndTheGameComesBack) {
    StartGameWithPopup(TROPHY_ALL_CREATURES);
    Dialog_Achievements_Show(*m_pWorld);
    EXPECT_EQ(m_pWorld->m_State, STATE_ACHIEVEMENTS);
    EXPECT_EQ(Find(kButton)->GetCaption(), "RETURN TO GAME");
    EXPECT_FALSE(Find("DLG_GAMEMENU")->IsVisible());
    EXPECT_EQ(m_FrontEnd.m_MapCloses, 1);
    EXPECT_EQ(Find("DLG_TROPHY_DUMMY"), nullptr);
    EXPECT_EQ(Plays("SND_TROPHYGET_ROOM"), 1);
    ASSERT_NE(m_pWorld->Trophies().CometEffect(), nullptr);
    EXPECT_EQ(m_pWorld->Trophies().CometTime(), 0.0f);

    RunScreen(1.0f);
    EXPECT_FALSE(Record(TROPHY_ALL_CREATURES).m_bEarned) << "the comet has not arrived yet";
    RunScreen(1.2f);
    const VKTTrophyRecord& record = Record(TROPHY_ALL_CREATURES);
    EXPECT_TRUE(record.m_bEarned);
    EXPECT_EQ(record.m_Date.m_Year, 2006);
    EXPECT_EQ(record.m_Date.m_Month, 3);
    EXPECT_EQ(record.m_Date.m_Day, 5);

    Leave();
    EXPECT_EQ(m_pWorld->m_State, STATE_GAME);
    EXPECT_TRUE(Find("DLG_GAMEMENU")->IsVisible());
    EXPECT_EQ(m_FrontEnd.m_MapShows, 1);
    EXPECT_FALSE(m_pWorld->Trophies().IsPopupRunning());
    EXPECT_EQ(m_pWorld->Trophies().CometEffect(), nullptr);
    EXPECT_EQ(m_pWorld->Trophies().ShowEffect(), nullptr);
    EXPECT_EQ(DialogTextures(), 0) << "shelf, trophies and both pop-up pictures are released";
}

struct LeaveCase {
    const char* name;
    bool earnedBefore;
    uint16_t expectedYear;
};

class AchievementsLeaveTest : public AchievementsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Leaving before the comet arrives still records the trophy today; a trophy
// won before keeps its first date.
TEST_P(AchievementsLeaveTest, LeavingEarlyRecordsTheTrophyOnce) {
    if (GetParam().earnedBefore) Earn(TROPHY_CHAIN_OF_7, 2001, 7, 9);
    StartGameWithPopup(TROPHY_CHAIN_OF_7);
    Dialog_Achievements_Show(*m_pWorld);
    Leave();
    EXPECT_TRUE(Record(TROPHY_CHAIN_OF_7).m_bEarned);
    EXPECT_EQ(Record(TROPHY_CHAIN_OF_7).m_Date.m_Year, GetParam().expectedYear);
}

INSTANTIATE_TEST_SUITE_P(Trophy, AchievementsLeaveTest,
                         ::testing::Values(LeaveCase{"new", false, 2006}, LeaveCase{"wonBefore", true, 2001}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

TEST_F(AchievementsTest, WithoutTheCometEffectTheScreenStillWorks) {
    std::filesystem::remove(host::NativePath(VKTParticleFileName("PS_TROPHY_SHOW")));
    StartGameWithPopup(TROPHY_CHAIN_OF_8);
    Dialog_Achievements_Show(*m_pWorld);
    EXPECT_NE(zktest::TakeLogText().find("Can't load particle system for Dialog_Achievements_Show"),
              std::string::npos);
    EXPECT_EQ(m_pWorld->m_State, STATE_ACHIEVEMENTS);
    RunScreen(2.2f);
    Leave();
    EXPECT_EQ(m_pWorld->m_State, STATE_GAME);
    EXPECT_TRUE(Record(TROPHY_CHAIN_OF_8).m_bEarned);
}

// Without its shelf the screen loads no trophy pictures, but the button and
// the way back work and the pop-up's shade no longer blocks the button.
TEST_F(AchievementsTest, AMissingShelfLoadsNoTrophiesButLeavesTheButtonUsable) {
    std::filesystem::remove(host::NativePath("gui\\dlg_achievements.jpg"));
    StartGameWithPopup(TROPHY_CHAIN_OF_8);
    Dialog_Achievements_Show(*m_pWorld);
    EXPECT_EQ(DialogTextures(), 2) << "only the pop-up's two pictures";
    EXPECT_EQ(Find("DLG_TROPHY_DUMMY"), nullptr);
    Leave();
    EXPECT_EQ(m_pWorld->m_State, STATE_GAME);
}

TEST_F(AchievementsTest, TheButtonDuringARunningFadeIsNotTaken) {
    Dialog_Achievements_Show(*m_pWorld);
    m_pWorld->Fade().Start(nullptr);
    Click(kButton);
    EXPECT_TRUE(Find(kButton)->IsEnabled());
    RunFade();
    EXPECT_EQ(m_pWorld->m_State, STATE_ACHIEVEMENTS);
    EXPECT_NE(Find(kButton), nullptr);
    Leave();
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
}

// The drawing of the shelf, with every picture loaded.
class AchievementsDrawTest : public AchievementsTest {
protected:
    void Open(int width, int height) {
        SetScreen(width, height);
        Dialog_Achievements_Show(*m_pWorld);
    }
    std::vector<std::string> Draw(ZKPoint cursor) {
        m_Manager.SetCursorPos(cursor.x, cursor.y);
        m_Render.ClearCalls();
        VKTAchievementsScreen::Draw(*m_pWorld);
        return m_Render.TakeCalls();
    }
    std::string TrophyRect(int n, int x0, int y0, int x1, int y1) {
        char id[32];
        snprintf(id, sizeof(id), "VKT_TROPHY_TEX_%02d", n);
        return "DrawTexturedRect(" + TextureLabel(VKT_TEXTURES_DIALOG, id) + "," + std::to_string(x0) + "," +
               std::to_string(y0) + "," + std::to_string(x1) + "," + std::to_string(y1) + ",0)";
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // A text drawn in a font at a point, in the colour set before it.
    struct TextDraw {
        std::string text;
        std::string font;
        int size;
        float x, y;
        std::string colour;
    };
    static std::vector<TextDraw> Texts(const std::vector<std::string>& calls) {
        std::vector<TextDraw> texts;
        std::string colour;
        for (const std::string& call : calls) {
            if (call.rfind("SetColor(", 0) == 0) colour = call.substr(9, call.size() - 10);
            char font[64] = "";
            int size = 0, textAt = 0;
            float x = 0.0f, y = 0.0f;
            if (sscanf(call.c_str(), "DrawText(%63[^,],%d,%f,%f,\"%n", font, &size, &x, &y, &textAt) == 4 &&
                textAt > 0) {
                texts.push_back({call.substr(textAt, call.size() - textAt - 2), font, size, x, y, colour});
            }
        }
        return texts;
    }
    // The texts that show, each once.
    static std::set<std::string> Shown(const std::vector<TextDraw>& texts) {
        std::set<std::string> shown;
        for (const TextDraw& draw : texts) shown.insert(draw.text);
        return shown;
    }
    // A text as it shows: in front, the last drawing of it; outlined when
    // black copies a pixel off stand out of it on every side.
    struct ShownText {
        TextDraw front = {"", "none", 0, 0.0f, 0.0f, "none"};
        bool bOutlined = false;
    };
    static ShownText Front(const std::vector<TextDraw>& texts, const std::string& text) {
        ShownText shown;
        for (const TextDraw& draw : texts) {
            if (draw.text == text) shown.front = draw;
        }
        const TextDraw& front = shown.front;
        bool left = false, right = false, below = false, above = false;
        for (const TextDraw& draw : texts) {
            const float dx = draw.x - front.x, dy = draw.y - front.y;
            if (draw.text != text || draw.colour != "#000000FF" || std::fabs(dx) > 1.0f || std::fabs(dy) > 1.0f) continue;
            left |= dx < 0.0f;
            right |= dx > 0.0f;
            below |= dy < 0.0f;
            above |= dy > 0.0f;
        }
        shown.bOutlined = left && right && below && above;
        return shown;
    }
};

TEST_F(AchievementsDrawTest, AnEmptyShelfShowsNoTrophyAndNoText) {
    Open(1024, 768);
    const std::vector<std::string> calls = Draw({450, 500});
    EXPECT_TRUE(Has(calls, "DrawTexturedRect(" + TextureLabel(VKT_TEXTURES_DIALOG, "VKTDLG_ACHIEVEMENTS_TEX") +
                               ",0,0,1024,768,0)"));
    for (const std::string& call : calls) EXPECT_EQ(call.find("VKT_TROPHY"), std::string::npos);
    EXPECT_TRUE(Texts(calls).empty());
}

// The big trophy under the cursor grows from 255 to 280 pixels, 12 to the
// left and down; its date stands over its middle in an outline, its
// description low on the screen.
TEST_F(AchievementsDrawTest, TheTrophyUnderTheCursorGrowsAndShowsDateAndDescription) {
    Earn(TROPHY_ALL_CREATURES, 2006, 3, 5);
    Earn(TROPHY_GROUPS_OF_ONE_KIND, 2006, 1, 1);
    Open(1024, 768);
    const std::vector<std::string> calls = Draw({500, 500});
    EXPECT_TRUE(Has(calls, TrophyRect(TROPHY_ALL_CREATURES, 376, 395, 656, 675)));
    EXPECT_TRUE(Has(calls, TrophyRect(TROPHY_GROUPS_OF_ONE_KIND, 35, 580, 162, 707)));
    const std::vector<TextDraw> texts = Texts(calls);
    const std::string description = g_TrophyText[TROPHY_ALL_CREATURES];
    EXPECT_EQ(Shown(texts), (std::set<std::string>{"5.3.2006", description}));
    ZKGUIFont* pFont = m_Fonts.GetFont("FONT_BASE_1");
    pFont->SetSize(32);
    const ShownText date = Front(texts, "5.3.2006");
    EXPECT_EQ(date.front.font, "FONT_BASE_1");
    EXPECT_EQ(date.front.size, 32);
    EXPECT_FLOAT_EQ(date.front.x, 376 + 140 - pFont->GetTextWidth("5.3.2006") / 2.0f);
    EXPECT_FLOAT_EQ(date.front.y, 395 + 140 - 16);
    EXPECT_EQ(date.front.colour, "#FFFFFFFF");
    EXPECT_TRUE(date.bOutlined);
    const ShownText below = Front(texts, description);
    EXPECT_FLOAT_EQ(below.front.y, 100.0f);
    EXPECT_EQ(below.front.colour, "#FFFFFFFF");
    EXPECT_TRUE(below.bOutlined);
}

// A trophy whose stored date was dropped as no date shows its description
// alone.
TEST_F(AchievementsDrawTest, AnUndatedTrophyShowsItsDescriptionAlone) {
    Record(TROPHY_ALL_CREATURES) = {1, VKTDateTime()};
    Open(1024, 768);
    const std::vector<TextDraw> texts = Texts(Draw({500, 500}));
    const std::string description = g_TrophyText[TROPHY_ALL_CREATURES];
    EXPECT_EQ(Shown(texts), std::set<std::string>{description});
    const ShownText below = Front(texts, description);
    EXPECT_FLOAT_EQ(below.front.y, 100.0f);
    EXPECT_EQ(below.front.colour, "#FFFFFFFF");
    EXPECT_TRUE(below.bOutlined);
}

// Whether the cursor is on the place as it stands decides the growth: on the
// margin of the grown picture nothing grows and no text shows.
TEST_F(AchievementsDrawTest, TheGrownMarginDoesNotKeepTheTexts) {
    Earn(TROPHY_ALL_CREATURES, 2006, 3, 5);
    Open(1024, 768);
    const std::vector<std::string> calls = Draw({380, 500});
    EXPECT_TRUE(Has(calls, TrophyRect(TROPHY_ALL_CREATURES, 388, 407, 643, 662)));
    EXPECT_TRUE(Texts(calls).empty());
}

TEST_F(AchievementsDrawTest, PlacesFollowTheScreenSize) {
    Earn(TROPHY_GROUPS_OF_ONE_KIND, 2006, 3, 5);
    Open(800, 600);
    EXPECT_TRUE(Has(Draw({0, 0}), TrophyRect(TROPHY_GROUPS_OF_ONE_KIND, 27, 453, 126, 552)));
}

TEST_F(AchievementsDrawTest, AMissingTrophyPictureStillShowsItsTexts) {
    Earn(TROPHY_GROUPS_OF_ONE_KIND, 2006, 3, 5);
    Open(1024, 768);
    m_pWorld->Textures().Unload(VKT_TEXTURES_DIALOG, "VKT_TROPHY_TEX_00");
    const std::vector<TextDraw> texts = Texts(Draw({100, 640}));
    const std::string description = g_TrophyText[TROPHY_GROUPS_OF_ONE_KIND];
    EXPECT_EQ(Shown(texts), (std::set<std::string>{"5.3.2006", description}));
    for (const std::string& text : {std::string("5.3.2006"), description}) {
        EXPECT_EQ(Front(texts, text).front.colour, "#FFFFFFFF") << text;
        EXPECT_TRUE(Front(texts, text).bOutlined) << text;
    }
}

}  // namespace
}  // namespace screentest
