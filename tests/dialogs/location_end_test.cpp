// The end of a QUEST location and the ways on from it. Whatever the last
// level had in flight when the location ended (its banner, the cube with its
// creature, the creatures' celebration, the fly-out, the location trophy's
// pop-up, a won bonus on its way to the panel) is over when the next location
// starts, and nothing the level earned is lost.
#include <ostream>
#include <string>

#include "frontend/dialogs/vkt_achievements_dialog.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_ingame_menu.h"
#include "frontend/dialogs/vkt_world_map.h"
#include "frontend/screens/vkt_penguins.h"
#include "game/board/vkt_field_item.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_ice_shards.h"
#include "game/board/vkt_quest_map.h"
#include "game/particles/vkt_particle_system.h"
#include "game/world/vkt_callbacks.h"
#include "host/input/fake/fake_input.h"
#include "host/input/input.h"
#include "tests/dialogs/game_session.h"

namespace dialogtest {
namespace {

const int kLastLevel = 4;   // location 1's last
const int kNextLevel = 5;   // location 2's first
const int kCreatures = 2;
const int kStoredBonuses = 3;
const int kFlyingBonus = 2;

// The front end's own creatures, so that a celebration shows in their state.
class CreaturesFrontEnd : public RecordingFrontEnd {
public:
    void Penguins_Spawn(int count) override { m_Creatures.Spawn(*g_pGameWorld, count); }
    int Penguins_Count() override { return static_cast<int>(m_Creatures.Standing().size()); }
    void Penguins_Update() override { m_Creatures.Update(g_pGameWorld->m_Timer.GetDeltaSeconds()); }
    void Penguins_Celebrate() override { m_Creatures.Celebrate(); }
    int Penguin_Release() override { return m_Creatures.Release(); }

    VKTPenguins m_Creatures;
};

// How the player goes on from the finished location.
enum WayOn {
    kPlay,                   // the map's PLAY; with a trophy, after its pop-up and the trophy room
    kMapMenuThenContinue,    // the map's MENU, MAIN MENU, OK, and CONTINUE in the same run
    kFlyOutMenuThenContinue, // the in-game menu in the last fly-out, MAIN MENU, OK, and CONTINUE in the same run
    kCloseThenContinue,      // the window closed on the map (or in the trophy room), CONTINUE at the next start
    kMainMenuCloseContinue,  // the map's MENU, MAIN MENU, OK, the window closed, CONTINUE at the next start
};

// Every location end has its banner up, the cube's creature freed and the
// creatures celebrating; the case adds the rest.
struct LocationEnd {
    const char* name;
    bool bTrophy;  // no hint taken in the location: NO HINTS is won, its pop-up covers the map
    bool bBonus;   // a won bonus still flies to the panel when the board has flown out
    WayOn way;
};
void PrintTo(const LocationEnd& c, std::ostream* pOut) { *pOut << c.name; }

class LocationEndSession : public GameSessionTest {
protected:
    virtual const LocationEnd& Case() const = 0;

    void SetUp() override {
        GameSessionTest::SetUp();
        WriteLevels(MODE_QUEST, 2 * VKT_LEVELS_PER_LOCATION);
        UseTheRealScreens();
        for (const char* picture : {"gui\\trophy\\trophy_08", "gui\\trophy\\trophy_newtext"}) WriteSkin(picture);
        VKTProfile& p = Profile();
        p.m_QuestProgress = kLastLevel;
        p.m_QuestCreatures = kCreatures;
        VKTSavedGame& game = p.m_QuestGame;
        game.m_bSaved = 1;
        game.m_LevelIndex = kLastLevel;
        game.m_bHint = Case().bTrophy ? 0 : 1;
        for (int kind = 0; kind < VKT_BONUS_KINDS; ++kind) game.m_Bonuses[kind] = kStoredBonuses;
        // No three of a kind touch; the level's holes are empty.
        for (int place = 0; place < VKT_BOARD_CELLS; ++place) {
            game.m_Cells[place] = IsLevelHole(place) ? VKTSavedCell{VKT_KIND_EMPTY, 0, 0} : VKTSavedCell{place % 8, 0, 0};
        }
    }
    void TearDown() override {
        m_pWorld->SetFrontEnd(&m_FrontEnd);
        GameSessionTest::TearDown();
    }
    // The world map, the trophy room and the creatures of the game itself.
    void UseTheRealScreens() {
        m_Screens.onMapShow = [] { ::Dialog_GameMap_Show(*g_pGameWorld); };
        m_Screens.onMapClose = [] { ::Dialog_GameMap_Close(*g_pGameWorld); };
        m_Screens.onAchievements = [] { ::Dialog_Achievements_Show(*g_pGameWorld); };
        m_pWorld->SetFrontEnd(&m_Screens);
    }

    VKTGameField& Field() { return *m_pWorld->m_pField; }
    // START GAME's QUEST and CONTINUE GAME, up to the game at full black.
    void Continue() {
        Dialog_GameType_Show(*m_pWorld);
        Click("DLG_GAMETYPE_BTN_QUEST");
        ASSERT_TRUE(IsOpen("DLG_CONTINUE"));
        Click("DLG_CONTINUE_BTN_CONTINUE");
        RunFade();
        ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
    }
    // The stored last level continued; one group finishes it, and its board
    // flies out.
    void FlyOutOfTheLastLevel() {
        Continue();
        for (int place : {41, 42, 43}) Field().m_Cells[place]->m_Kind = 7;
        Field().m_Cells[42]->m_Ice = 1;
        Field().m_LevelTime = 1.0f;
        for (int frame = 0; frame < 100 && !Field().m_bFlyingOut; ++frame) PlayFor(0.05f);
        ASSERT_TRUE(Field().m_bLevelComplete && Field().m_bFlyingOut);
        PlayFor(0.5f);
        ASSERT_TRUE(Field().m_bFlyingOut);
        // A second's flight: it lands after the board.
        if (Case().bBonus) Field().AwardBonus(kFlyingBonus, 400, 400);
    }
    void AwaitTheMap() {
        for (int frame = 0; frame < 60 && !IsOpen("DLG_GAMEMAP"); ++frame) PlayFor(0.05f);
        ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
    }
    // A click on the pop-up once it has shown for a second: the trophy room.
    void EnterTheTrophyRoom() {
        PlayFor(1.8f);
        ASSERT_TRUE(m_pWorld->Trophies().IsPopupShowing());
        MoveTo(512, 384);
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80));
        PlayFor(0.05f);
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));
        PlayFor(0.05f);
        RunFade();
        ASSERT_EQ(m_pWorld->m_State, STATE_ACHIEVEMENTS);
    }
    // RETURN TO GAME of the trophy room: the map again.
    void ReturnToTheMap() {
        Click("DLG_ACHIEVEMENTS_BTN_CLOSE");
        RunFade();
        ASSERT_EQ(m_pWorld->m_State, STATE_GAME);
        ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
    }
    // MAIN MENU of the in-game menu, and GAME SAVED's OK, to the main menu.
    void LeaveThroughMainMenu() {
        Click("DLG_INGAMEMENU_BTN_MAINMENU");
        ASSERT_TRUE(IsOpen("DLG_GAMESAVED_BTN_OK"));
        Click("DLG_GAMESAVED_BTN_OK");
        RunFade();
        ASSERT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    }
    void CloseAndStartAgain() {
        CloseTheProgram();
        ReopenTheProgram();
        UseTheRealScreens();
    }
    void GoOn(WayOn way) {
        if (way == kFlyOutMenuThenContinue) {
            Dialog_InGameMenu_Show(*m_pWorld);
            LeaveThroughMainMenu();
            Continue();
            return;
        }
        AwaitTheMap();
        if (Case().bTrophy) EnterTheTrophyRoom();
        if (way == kCloseThenContinue) {
            CloseAndStartAgain();
            Continue();
            return;
        }
        if (Case().bTrophy) ReturnToTheMap();
        if (way == kPlay) {
            Click("DLG_GAMEMAP_BTN_CONTINUE");
            return;
        }
        Click("DLG_GAMEMAP_BTN_MENU");
        LeaveThroughMainMenu();
        if (way == kMainMenuCloseContinue) CloseAndStartAgain();
        Continue();
    }
    // What the next location shows in its first frame and once it is in
    // place: its first level with nothing over it, its creature in a whole
    // cube at rest, the creatures standing as a start spawns them.
    void ExpectAFreshLocation() {
        PlayFor(0.05f);
        EXPECT_FALSE(IsOpen("DLG_GAMEMAP"));
        EXPECT_FALSE(Field().HasEndState()) << "the last level's banner is up";
        EXPECT_EQ(Field().m_bBonusFlying, 0) << "the last level's bonus still flies";
        ASSERT_EQ(m_Screens.Penguins_Count(), kCreatures);
        for (const VKTPenguinSprite& creature : m_Screens.m_Creatures.Standing()) {
            EXPECT_NE(creature.m_State, VKTPenguins::STATE_CELEBRATE) << "the last level's celebration goes on";
        }
        PlayFor(2.0f);
        EXPECT_FALSE(Field().HasEndState()) << "the last level's banner is up";
        EXPECT_FALSE(Field().m_bFlyingIn || Field().m_bFlyingOut);
        EXPECT_EQ(Field().m_LevelIndex, kNextLevel);
        const VKTIceCube& cube = m_pWorld->IceCube();
        EXPECT_EQ(cube.Creature(), WorldMap_LocationOf(kNextLevel));
        EXPECT_EQ(cube.Stage(), 1);
        EXPECT_EQ(cube.X(), m_pWorld->Layout().ScreenScaleX(770)) << "the cube is not at its place";
        EXPECT_EQ(cube.Y(), m_pWorld->Layout().ScreenScaleY(60));
        EXPECT_EQ(cube.Effect(), nullptr) << "the last level's ice still breaks";
    }
    // The location counted once, its trophy the profile's, its bonus held.
    void ExpectNothingLost() {
        const VKTProfile& p = Profile();
        EXPECT_EQ(p.m_QuestProgress, kNextLevel);
        EXPECT_EQ(p.m_Trophies[TROPHY_NO_HINTS].m_bEarned, Case().bTrophy ? 1 : 0);
        EXPECT_EQ(p.m_Bonuses[kFlyingBonus], kStoredBonuses + (Case().bBonus ? 1 : 0));
    }

    CreaturesFrontEnd m_Screens;
};

class LocationEndTest : public LocationEndSession, public ::testing::WithParamInterface<LocationEnd> {
protected:
    const LocationEnd& Case() const override { return GetParam(); }
};

TEST_P(LocationEndTest, TheNextLocationStartsAsAFreshOneDoes) {
    ASSERT_NO_FATAL_FAILURE(FlyOutOfTheLastLevel());
    ASSERT_NO_FATAL_FAILURE(GoOn(Case().way));
    ExpectAFreshLocation();
    ExpectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LocationEndTest,
    ::testing::Values(LocationEnd{"Play", false, false, kPlay},
                      LocationEnd{"PlayAfterTheTrophy", true, false, kPlay},
                      LocationEnd{"PlayWithABonusInFlight", false, true, kPlay},
                      LocationEnd{"MapMenuThenContinue", false, false, kMapMenuThenContinue},
                      LocationEnd{"MapMenuThenContinueWithABonusInFlight", false, true, kMapMenuThenContinue},
                      LocationEnd{"FlyOutMenuThenContinue", false, false, kFlyOutMenuThenContinue},
                      LocationEnd{"FlyOutMenuThenContinueWithTheTrophyDue", true, true, kFlyOutMenuThenContinue},
                      LocationEnd{"CloseThenContinue", false, true, kCloseThenContinue},
                      LocationEnd{"CloseInTheTrophyRoomThenContinue", true, false, kCloseThenContinue},
                      LocationEnd{"MainMenuThenCloseThenContinue", false, false, kMainMenuCloseContinue}),
    [](const ::testing::TestParamInfo<LocationEnd>& info) { return std::string(info.param.name); });

// MAIN MENU while the last level of a location flies out, NO HINTS due, a
// chain's score pop-up, a bonus's effect and a piece of the last ice still
// running: the store finishes the location, and GAME SAVED stands over a
// play screen with nothing of the level left (no board, banner, cube,
// pop-up, effect or ice).
// Neither the map nor the trophy's pop-up opens under it, nor in the fade
// after its OK, which leaves to the main menu with the trophy kept.
class LocationLeftInTheFlyOut : public LocationEndSession {
protected:
    const LocationEnd& Case() const override {
        static const LocationEnd c{"MainMenuWithTheTrophyDue", true, false, kFlyOutMenuThenContinue};
        return c;
    }
};

TEST_F(LocationLeftInTheFlyOut, OpensNoMapAndNoPopupInTheFade) {
    ASSERT_NO_FATAL_FAILURE(FlyOutOfTheLastLevel());
    Field().m_ScorePopups.push_back(VKTScorePopup{200.0f, 300.0f, 64.0f, 64.0f, 0.0f, 2.0f, 1});
    Field().m_Effects.push_back(new VKTParticleSystem);
    Field().m_IcePieces.push_back(VKTLaunchIcePiece(400.0f, 300.0f, 71.0f, 71.0f, 1));
    Dialog_InGameMenu_Show(*m_pWorld);
    Click("DLG_INGAMEMENU_BTN_MAINMENU");
    ASSERT_TRUE(IsOpen("DLG_GAMESAVED_BTN_OK"));
    PlayFor(1.0f);
    EXPECT_FALSE(Field().HasEndState()) << "the banner stands under GAME SAVED";
    EXPECT_EQ(m_pWorld->IceCube().X(), m_pWorld->Layout().ScreenScaleX(1024)) << "the cube stands under GAME SAVED";
    EXPECT_TRUE(Field().m_ScorePopups.empty()) << "the score pop-up stands under GAME SAVED";
    EXPECT_TRUE(Field().m_Effects.empty()) << "the bonus's effect stands under GAME SAVED";
    EXPECT_TRUE(Field().m_IcePieces.empty()) << "a piece of the ice stands under GAME SAVED";
    Click("DLG_GAMESAVED_BTN_OK");
    ASSERT_TRUE(m_pWorld->Fade().IsFading());
    int shown = 0, leftOfTheLevel = 0;
    for (int frame = 0; frame < 200 && m_pWorld->Fade().IsFading(); ++frame) {
        PlayFor(0.05f);
        shown += IsOpen("DLG_GAMEMAP") || IsOpen("DLG_TROPHY_DUMMY") || m_pWorld->Trophies().IsPopupRunning();
        leftOfTheLevel +=
            !Field().m_ScorePopups.empty() || !Field().m_Effects.empty() || !Field().m_IcePieces.empty();
    }
    EXPECT_EQ(shown, 0) << "frames of the fade with the map or the pop-up";
    EXPECT_EQ(leftOfTheLevel, 0) << "frames of the fade with the score pop-up, the bonus's effect or the ice";
    EXPECT_EQ(m_pWorld->m_State, STATE_MAINMENU);
    EXPECT_EQ(Profile().m_Trophies[TROPHY_NO_HINTS].m_bEarned, 1);
}

}  // namespace
}  // namespace dialogtest
