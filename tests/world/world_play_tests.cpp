// The play state's frames: the clocks, the order of the board's input, the
// bonus press, the in-game menu key; and the world as the board's host.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/zk_startup_params.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_window.h"
#include "engine/platform/zk_input.h"
#include "game/board/vkt_game_field.h"
#include "game/audio/vkt_sound_manager.h"
#include "game/board/vkt_game_rules.h"
#include "game/world/vkt_callbacks.h"
#include "host/input/fake/fake_input.h"
#include "host/input/input.h"
#include "host/sound/fake/fake_sound.h"
#include "host/system/fake/fake_system.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::InputWorldTest;
using worldtest::WorldTest;

// Records the calls the play state makes of the screens.
class PlayFrontEnd : public VKTLoggingFrontEnd {
public:
    void Dialog_InGameMenu_Show() override { m_Calls.push_back("InGameMenu_Show"); }
    void Dialog_InGameMenu_Close() override { m_Calls.push_back("InGameMenu_Close"); }
    void Dialog_Achievements_Show() override { m_Calls.push_back("Achievements_Show"); }
    void QuestTimer_Show(float totalSeconds, float elapsedSeconds, bool bWarning) override {
        m_Total = totalSeconds;
        m_Elapsed = elapsedSeconds;
        m_bWarning = bWarning;
    }
    int Penguins_Count() override { return m_Standing; }
    int Penguin_Release() override { return m_Calls.push_back("Penguin_Release"), m_Standing > 1 ? --m_Standing, 1 : 0; }
    void Penguin_Click(int index) override { m_Calls.push_back("Penguin_Click " + std::to_string(index)); }

    std::vector<std::string> m_Calls;
    // What the countdown shows.
    float m_Total = 0.0f;
    float m_Elapsed = -1.0f;
    bool m_bWarning = false;
    int m_Standing = 3;
};

class PlayTest : public InputWorldTest {
protected:
    void SetUp() override {
        InputWorldTest::SetUp();
        m_pWorld->SetFrontEnd(&m_FrontEnd);
        m_pWorld->Profiles().Add("PLAYER");
        m_pWorld->Profiles().Select(0);
        g_pGameWorld = m_pWorld;
        m_pWorld->m_Timer.Start();
    }
    void TearDown() override {
        g_pGameWorld = nullptr;
        InputWorldTest::TearDown();
    }
    // A game of the mode on a board from a picture, rows top first, '#' a hole.
    void StartGame(int mode, const std::vector<std::string>& rows) {
        m_pWorld->m_Mode = mode;
        m_pWorld->m_State = STATE_GAME;
        VKTGameField& field = Field();
        field.StartGame(0, VKTGameRules_Choose(mode, 0));
        field.m_bFlyingIn = 0;
        field.m_OriginY = field.Screen_ScaleY(field.m_LayoutY);
        field.DeleteAllCells();
        for (size_t line = 0; line < rows.size(); ++line) {
            for (size_t column = 0; column < rows[line].size(); ++column) {
                if (rows[line][column] == '#') continue;
                field.CreateCell(int(column), int(rows.size() - 1 - line))->m_Kind = rows[line][column] - '0';
            }
        }
        field.m_LevelTime = 10.0f;  // past the first seconds of a level
    }
    VKTGameField& Field() { return *m_pWorld->m_pField; }
    int CentreX(int column) { return Field().m_OriginX + column * Field().m_CellW + Field().m_CellW / 2; }
    int CentreY(int row) { return Field().m_OriginY + row * Field().m_CellH + Field().m_CellH / 2; }
    std::string Row(int row) {
        std::string out;
        for (int column = 0; column < 10 && Field().GetItem(column, row); ++column) {
            out += char('0' + Field().GetItem(column, row)->m_Kind);
        }
        return out;
    }
    void Frame(unsigned ms = 20) {
        host::fake::AdvanceTimeMs(ms);
        m_pWorld->State_Update();
    }
    // Input items land in the next frame's queue.
    void MoveTo(int x, int y) {
        m_GUI.SetCursorPos(x, y);
        host::fake::PushMouseItem(host::DIMOFS_X, 0);
    }
    void Button(int button, bool bDown) {
        host::fake::PushMouseItem(host::DIMOFS_BUTTON0 + (button - 1), bDown ? 0x80 : 0);
    }
    void Escape() {
        host::fake::SetKey(1, true);
        Frame();
        host::fake::SetKey(1, false);
    }
    // A screen that holds play while its window stands, as the dialog kit
    // opens one.
    void OpenScreen(const std::string& id, VKTEscapeRule escape) {
        EXPECT_TRUE(m_GUI.AttachGUIWindow(id, id, 0, 0, 10, 10, nullptr, 0, new ZKGUIWindow));
        m_pWorld->Run().HoldWhileOpen(id, escape);
    }
    // A press on a crystal, in a frame of 20 ms; a drag it starts is put
    // back untaken.
    bool APressStartsADrag() {
        MoveTo(CentreX(0), CentreY(0));
        Button(ZK_MOUSE_LEFT, true);
        Frame();
        const bool bDragging = Field().m_bDragging != 0;
        Field().CancelDrag();
        Button(ZK_MOUSE_LEFT, false);
        return bDragging;
    }
    // Whether a board flying in from above its place comes down in a frame
    // of 160 ms; it is put back at rest after.
    bool TheBoardFliesIn() {
        VKTGameField& field = Field();
        const int rest = field.m_OriginY, above = rest + 200;
        field.m_bFlyingIn = 1;
        field.m_OriginY = above;
        Frame(160);
        const bool bCameDown = field.m_OriginY < above;
        field.m_bFlyingIn = 0;
        field.m_OriginY = rest;
        field.m_LevelTime = 10.0f;
        return bCameDown;
    }

    PlayFrontEnd m_FrontEnd;
};

TEST_F(PlayTest, ADragThroughTheInputMovesTheRun) {
    StartGame(MODE_LOGIC, {"0123"});
    MoveTo(CentreX(0), CentreY(0));
    Frame();
    Button(ZK_MOUSE_LEFT, true);
    Frame();
    for (int step = 1; step <= 4; ++step) {
        MoveTo(CentreX(0) + step * 18, CentreY(0));
        Frame();
    }
    Button(ZK_MOUSE_LEFT, false);
    Frame();
    EXPECT_EQ(Row(0), "3012");
    EXPECT_EQ(Field().m_bDragging, 0);
}

// A press and its release read in one frame arrive in that order: the drag
// starts and ends, and nothing is left held.
TEST_F(PlayTest, APressAndReleaseInOneFrameStayInOrder) {
    StartGame(MODE_LOGIC, {"0123"});
    MoveTo(CentreX(1), CentreY(0));
    Button(ZK_MOUSE_LEFT, true);
    Button(ZK_MOUSE_LEFT, false);
    Frame();
    EXPECT_EQ(Field().m_bDragging, 0);
    Frame(200);
    for (int column = 0; column < 4; ++column) EXPECT_EQ(Field().GetItem(column, 0)->m_State, ITEM_IDLE);
}

TEST_F(PlayTest, AnArmedBonusIsAppliedByThePressAndNeverStartsADrag) {
    struct Case { const char* name; int column; const char* shade; int countAfter; int armedAfter; };
    const Case cases[] = {
        {"on a crystal", 0, nullptr, 1, 0},
        {"on a hole", 1, nullptr, 2, 0},
        {"under a screen that holds play", 0, "DLG_INGAMEMENU", 2, 1},
    };
    for (const Case& c : cases) {
        StartGame(MODE_RELAX, {"0#12"});
        m_pWorld->Profiles().Current()->m_Bonuses[BONUS_ONEREMOVE] = 2;
        m_pWorld->m_bBonusArmed = 1;
        m_pWorld->m_BonusType = BONUS_ONEREMOVE;
        m_GUI.ShowCursor(false);
        if (c.shade) OpenScreen(c.shade, ESCAPE_RULE_CLOSES);
        MoveTo(CentreX(c.column), CentreY(0));
        Button(ZK_MOUSE_LEFT, true);
        Frame();
        EXPECT_EQ(m_pWorld->Profiles().Current()->m_Bonuses[BONUS_ONEREMOVE], c.countAfter) << c.name;
        EXPECT_EQ(m_pWorld->m_bBonusArmed, c.armedAfter) << c.name;
        EXPECT_EQ(Field().m_bDragging, 0) << c.name;
        Button(ZK_MOUSE_LEFT, false);
        Frame();
        if (c.shade) m_GUI.DestroyWindow(c.shade);
        Field().ClearEffects();
    }
    // A right press disarms.
    m_pWorld->m_bBonusArmed = 1;
    Button(ZK_MOUSE_RIGHT, true);
    Frame();
    EXPECT_EQ(m_pWorld->m_bBonusArmed, 0);
}

TEST_F(PlayTest, EscapeTogglesTheMenuOnceInAQuarterSecond) {
    StartGame(MODE_LOGIC, {"0123"});
    Frame(300);
    Escape();
    Frame(100);
    Escape();
    EXPECT_EQ(m_FrontEnd.m_Calls, std::vector<std::string>{"InGameMenu_Show"});
    OpenScreen("DLG_INGAMEMENU", ESCAPE_RULE_CLOSES);
    Frame(300);
    Escape();
    EXPECT_EQ(m_FrontEnd.m_Calls, (std::vector<std::string>{"InGameMenu_Show", "InGameMenu_Close"}));
    OpenScreen("DLG_OPTIONS", ESCAPE_RULE_IGNORED);
    Frame(300);
    Escape();
    EXPECT_EQ(m_FrontEnd.m_Calls.size(), 2u);

    // On the world map Escape neither closes the menu its MENU opened nor
    // opens one.
    m_GUI.DestroyWindow("DLG_OPTIONS");
    m_pWorld->Run().SetPlace(RUN_BETWEEN_LOCATIONS);
    Frame(300);
    Escape();
    m_GUI.DestroyWindow("DLG_INGAMEMENU");
    Frame(300);
    Escape();
    EXPECT_EQ(m_FrontEnd.m_Calls.size(), 2u);
}

// What holds play holds both clocks, the play clock and the QUEST countdown,
// and the board until it is over: a press starts no drag and a board flying
// in waits above its place. A screen's hold goes with its window, however
// the window goes. (Each real screen is played through its buttons in the
// dialog tests.)
TEST_F(PlayTest, APausedGameHoldsItsClocksAndItsBoard) {
    const struct {
        const char* name;
        const char* screen;
        VKTRunPlace place;
        bool bLeaving;
    } cases[] = {
        {"a screen's window", "DLG_HELP", RUN_IN_LEVEL, false},
        {"world map of a new game", nullptr, RUN_BEFORE_FIRST_LEVEL, false},
        {"world map between two locations", nullptr, RUN_BETWEEN_LOCATIONS, false},
        {"the game being left", nullptr, RUN_IN_LEVEL, true},
    };
    StartGame(MODE_QUEST, {"0123"});
    m_pWorld->Run().Reset();
    Frame(500);
    EXPECT_FLOAT_EQ(m_pWorld->m_PlayTime, 0.5f);
    EXPECT_FLOAT_EQ(m_FrontEnd.m_Elapsed, 0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.screen) OpenScreen(c.screen, ESCAPE_RULE_IGNORED);
        m_pWorld->Run().SetPlace(c.place);
        if (c.bLeaving) m_pWorld->Run().StartLeave();
        const float clock = m_pWorld->m_PlayTime;
        m_FrontEnd.m_Elapsed = -1.0f;
        EXPECT_FALSE(APressStartsADrag());
        EXPECT_FALSE(TheBoardFliesIn());
        Frame(500);
        EXPECT_EQ(m_pWorld->m_PlayTime, clock);
        EXPECT_EQ(m_FrontEnd.m_Elapsed, -1.0f);

        if (c.screen) m_GUI.DestroyWindow(c.screen);
        m_pWorld->Run().Reset();
        EXPECT_TRUE(APressStartsADrag());
        EXPECT_TRUE(TheBoardFliesIn());
        Frame(500);
        EXPECT_FLOAT_EQ(m_pWorld->m_PlayTime, clock + 0.68f);
        EXPECT_FLOAT_EQ(m_FrontEnd.m_Elapsed, m_pWorld->m_PlayTime);
    }

    // The countdown running out during a level-complete banner times nothing out.
    m_pWorld->m_PlayTime = 280.0f;
    Field().m_bLevelComplete = 1;
    Frame();
    EXPECT_EQ(Field().m_bTimeOut, 0);
    Field().m_bLevelComplete = 0;
    Frame();
    EXPECT_EQ(Field().m_bTimeOut, 1);
    EXPECT_EQ(m_FrontEnd.m_Calls, std::vector<std::string>{"Penguin_Release"});
}

TEST_F(PlayTest, AnInactiveGameStandsStill) {
    StartGame(MODE_QUEST, {"0123"});
    m_pWorld->App_Deactivate();
    Frame(500);
    EXPECT_EQ(m_pWorld->m_PlayTime, 0.0f);
    m_pWorld->App_Activate();
    Frame(20);
    EXPECT_FLOAT_EQ(m_pWorld->m_PlayTime, 0.02f);
}

// Each QUEST level gives its seconds: 270, and 3.3 more a level for the
// levels 1 to 100.
TEST(QuestCountdownTotal, GrowsWithTheLevelWithinItsBounds) {
    const struct {
        int level;
        float total;
    } cases[] = {{-1, 270.0f}, {0, 270.0f}, {1, 273.3f}, {50, 435.0f}, {100, 600.0f}, {101, 270.0f}};
    for (const auto& c : cases) EXPECT_NEAR(VKTQuestCountdown::TotalSeconds(c.level), c.total, 0.001f) << c.level;
}

// A frame of a quarter second from the clock: the level is timed out in the
// frame its clock reaches the level's seconds, and until then the countdown
// shows them and the clock.
TEST_F(PlayTest, TheLevelTimesOutInTheFrameItsClockReachesItsCountdown) {
    const struct {
        int level;
        float clock;
        float total;
        int timedOut;
    } cases[] = {{0, 269.5f, 270.0f, 0},  {0, 269.75f, 270.0f, 1},  {30, 368.5f, 369.0f, 0},
                 {30, 368.75f, 369.0f, 1}, {100, 599.5f, 600.0f, 0}, {100, 599.75f, 600.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.clock) + " s");
        StartGame(MODE_QUEST, {"0123"});
        Field().m_LevelIndex = c.level;
        m_pWorld->m_PlayTime = c.clock;
        m_FrontEnd.m_Total = 0.0f;
        m_FrontEnd.m_Elapsed = -1.0f;
        m_FrontEnd.m_Standing = 3;
        Frame(250);
        EXPECT_EQ(Field().m_bTimeOut, c.timedOut);
        if (c.timedOut) continue;
        EXPECT_NEAR(m_FrontEnd.m_Total, c.total, 0.001f);
        EXPECT_FLOAT_EQ(m_FrontEnd.m_Elapsed, c.clock + 0.25f);
    }
}

// The countdown's last seconds, with the timer's sound loaded.
class CountdownTickTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        g_SoundManager.Init();
        zktest::WriteFile("20.wav", "RIFF");
        ASSERT_TRUE(g_SoundManager.LoadSample("20.wav", "SND_TIMER"));
    }
    int Ticks() {
        const VKTSoundEntry* pEntry = g_SoundManager.FindSample("SND_TIMER");
        return pEntry ? host::fake::CountSoundCalls("Play " + std::to_string(pEntry->m_SampleId) + " ") : 0;
    }
    void FramesFor(unsigned ms) {
        for (unsigned gone = 0; gone < ms; gone += 100) Frame(100);
    }
};

// In the last 30 seconds the first tick sounds a second into them and the
// next a second later; the bar shows the warning picture from one tick to
// the next.
TEST_F(CountdownTickTest, TheLastThirtySecondsTickOnceASecond) {
    StartGame(MODE_QUEST, {"0123"});
    m_pWorld->m_PlayTime = 239.0f;
    const struct {
        float left;
        int ticks;
        bool bWarning;
    } frames[] = {{30.5f, 0, false}, {30.0f, 0, false}, {29.5f, 1, true}, {29.0f, 1, true}, {28.5f, 2, false}};
    for (const auto& f : frames) {
        Frame(500);
        EXPECT_EQ(Ticks(), f.ticks) << f.left << " s left";
        EXPECT_EQ(m_FrontEnd.m_bWarning, f.bWarning) << f.left << " s left";
    }
}

// The ticks stand with the countdown: under every end banner, on the world
// map and while the game has lost the focus; once that is over they go on.
TEST_F(CountdownTickTest, TheTicksStandWhileTheCountdownStands) {
    VKTGameField& field = Field();
    const struct {
        const char* name;
        std::function<void()> stand, goOn;
    } cases[] = {
        {"level complete", [&] { field.m_bLevelComplete = 1; }, [&] { field.m_bLevelComplete = 0; }},
        {"time out", [&] { field.m_bTimeOut = 1; }, [&] { field.m_bTimeOut = 0; }},
        {"game over", [&] { field.m_bGameOver = 1; }, [&] { field.m_bGameOver = 0; }},
        {"no moves", [&] { field.m_bNoMoves = 1; }, [&] { field.m_bNoMoves = 0; }},
        {"world map", [&] { m_pWorld->Run().SetPlace(RUN_BETWEEN_LOCATIONS); },
         [&] { m_pWorld->Run().SetPlace(RUN_IN_LEVEL); }},
        {"focus lost", [&] { m_pWorld->App_Deactivate(); }, [&] { m_pWorld->App_Activate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame(MODE_QUEST, {"0123"});
        m_pWorld->m_PlayTime = 250.0f;
        c.stand();
        const int ticks = Ticks();
        FramesFor(2000);
        EXPECT_EQ(Ticks(), ticks);
        c.goOn();
        FramesFor(2000);
        EXPECT_GT(Ticks(), ticks);
    }
}

TEST_F(PlayTest, ClickingAStandingCreature) {
    StartGame(MODE_QUEST, {"0123"});
    m_FrontEnd.m_Standing = 2;
    for (int x : {900, 840, 950}) {
        MoveTo(x, 650);
        Button(ZK_MOUSE_LEFT, true);
        Button(ZK_MOUSE_LEFT, false);
        Frame();
    }
    EXPECT_EQ(m_FrontEnd.m_Calls, (std::vector<std::string>{"Penguin_Click 0", "Penguin_Click 1"}));
}

TEST_F(PlayTest, ASavedQuestGameKeepsItsStandingCreatures) {
    StartGame(MODE_QUEST, {"0123"});
    m_FrontEnd.m_Standing = 2;
    m_pWorld->Game_Save();
    EXPECT_EQ(m_pWorld->Profiles().Current()->m_QuestCreatures, 2);
    EXPECT_EQ(m_pWorld->Profiles().Current()->m_QuestGame.m_bSaved, 1);
}

}  // namespace
