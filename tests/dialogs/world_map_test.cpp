/*
 * Drives the quest's map dialog the way a player does and reads the outcome from the game world. A
 * quest started with a chosen progress in the profile opens the map; clicking PLAY or a location
 * closes it and starts a level, whose index, creature and stage are then compared. The tests share
 * the fixture's profile and world, so progress and screen size are set before the quest starts.
 */
#include <string>

#include "frontend/dialogs/vkt_world_map.h"
#include "frontend/widgets/vkt_buttons.h"
#include "game/board/vkt_game_field.h"
#include "host/input/fake/fake_input.h"
#include "tests/dialogs/maps_session.h"

namespace dialogtest {
namespace {

struct ProgressCase {
    int progress;
    int buttons;      // locations shown; the last is the red one
    int playLevel;    // PLAY's level and creature
    int playCreature;
};

// GetParam() works only inside TEST_P; a TEST_F on this fixture has no parameter and gives OpenMap
// its progress directly.
class WorldMapTest : public MapsSessionTest, public ::testing::WithParamInterface<ProgressCase> {
protected:
    void OpenMap(int progress) {
        Profile().m_QuestProgress = progress;
        // Set to 1 first, so the 0 checked by ExpectStarted shows that starting the level cleared
        // it.
        Profile().m_QuestGame.m_bHint = 1;
        StartGame(MODE_QUEST, false);
        ASSERT_TRUE(IsOpen("DLG_GAMEMAP"));
    }
    VKTSkinnedButton* Location(int n) {
        return dynamic_cast<VKTSkinnedButton*>(Find("DLG_GAMEMAP_BTN_BTN" + std::to_string(n)));
    }
    // The location's first level started with its creature sliding in, the
    // map gone and the location's hint flag clear.
    void ExpectStarted(int level, int creature) {
        EXPECT_FALSE(IsOpen("DLG_GAMEMAP"));
        EXPECT_EQ(LevelIndex(), level);
        EXPECT_EQ(m_pWorld->IceCube().Creature(), creature);
        EXPECT_EQ(m_pWorld->IceCube().Stage(), 1);
        EXPECT_TRUE(m_pWorld->IceCube().IsSlidingIn());
        EXPECT_EQ(Profile().m_QuestGame.m_bHint, 0);
    }
};

TEST_P(WorldMapTest, ShowsTheReachedLocationsAndPlayStartsTheNewest) {
    const ProgressCase& c = GetParam();
    OpenMap(c.progress);
    // Goes past the reached locations too, so a button that is shown too early also fails.
    for (int n = 1; n <= VKT_MAP_LOCATIONS; ++n) {
        VKTSkinnedButton* pButton = Location(n);
        ASSERT_EQ(pButton != nullptr, n <= c.buttons) << n;
        if (!pButton) continue;
        EXPECT_EQ(pButton->GetCaption(), std::to_string(n));
        EXPECT_EQ(pButton->GetType(), n == c.buttons ? 1 : 0) << n;
    }
    Click("DLG_GAMEMAP_BTN_CONTINUE");
    ExpectStarted(c.playLevel, c.playCreature);
}

// A location covers five levels: progress 23 gives 23 / 5 + 1 = 5 buttons, and PLAY starts level
// (5 - 1) * 5 = 20. Progress above 49 stays at location 10, and a negative progress acts like 0.
INSTANTIATE_TEST_SUITE_P(Progress, WorldMapTest,
                         ::testing::Values(ProgressCase{0, 1, 0, 1}, ProgressCase{23, 5, 20, 5},
                                           ProgressCase{49, 10, 45, 10}, ProgressCase{50, 10, 45, 10},
                                           ProgressCase{120, 10, 45, 10}, ProgressCase{-7, 1, 0, 1}));

TEST_F(WorldMapTest, ALocationReplaysItsFirstLevel) {
    OpenMap(23);
    Click("DLG_GAMEMAP_BTN_BTN2");
    ExpectStarted(5, 2);
}

TEST_F(WorldMapTest, FirstLocationSitsAtItsPlaceOnTheScreen) {
    SetScreen(800, 600);
    OpenMap(0);
    const ZKPoint at = Location(1)->GetAbsolutePosition();
    EXPECT_EQ(at.x, m_pWorld->Layout().ScreenScaleX(190));
    EXPECT_EQ(at.y, m_pWorld->Layout().ScreenScaleY(365));
    EXPECT_EQ(Find("DLG_GAMEMAP")->GetSize().x, 800);
}

// MENU of the map leads to the in-game menu, which Escape does not close
// there; leaving from it closes the map and enters no score.
TEST_F(WorldMapTest, MenuLeavesWithoutAScore) {
    OpenMap(0);
    Profile().m_QuestScore = 4321;
    Click("DLG_GAMEMAP_BTN_MENU");
    ASSERT_TRUE(IsOpen("DLG_INGAMEMENU"));
    PlayFor(0.3f);
    // The game runs for a moment with the key down and again with it up, so it can see a whole key
    // press.
    host::fake::SetKey(1, true);  // Escape
    PlayFor(0.05f);
    host::fake::SetKey(1, false);
    PlayFor(0.05f);
    ASSERT_TRUE(IsOpen("DLG_INGAMEMENU")) << "Escape closed the menu on the map";
    Click("DLG_INGAMEMENU_BTN_MAINMENU");
    RunFade();
    EXPECT_FALSE(IsOpen("DLG_GAMEMAP"));
    EXPECT_FALSE(HasScore(4321));
}

}  // namespace
}  // namespace dialogtest
