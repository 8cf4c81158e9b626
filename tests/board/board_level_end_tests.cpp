/*
 * Checks how a level, a game or a QUEST location ends and what follows. Some tests call the
 * end-state setters directly and look at banners, sounds and calls; others let frames or NextLevel
 * take the board through the fly-out, the level change and the fly-in. The levels are files
 * written by MakeLevels, in which the kind of the crystals tells which level was loaded. An end
 * state goes away with its banner, except a game over, which stays.
 */
#include <sys/stat.h>
#include "tests/board/board_fixture.h"

namespace {

class BoardLevelEndTest : public BoardTest {
protected:
    // A list of one-row levels of the mode, "L0", "L1", ..., each of kind i.
    void MakeLevels(int mode, int count) {
        mkdir("Levels", 0755);
        m_Host.m_Mode = mode;
        m_Host.m_Lists[mode].clear();
        for (int i = 0; i < count; ++i) {
            // i % 8 keeps the digit within the kinds 0 to 7, so level 11 is "333".
            Load(std::string(3, static_cast<char>('0' + i % 8)));
            const std::string name = "L" + std::to_string(i);
            ASSERT_EQ(m_Field.SaveLevel(name), 1);
            m_Host.m_Lists[mode].push_back(name);
        }
    }
    // A missing cell answers -2, which a level file may not hold as a kind, so it cannot match an
    // expected level.
    int LoadedKind() const { return Cell(0, 0) ? Cell(0, 0)->m_Kind : -2; }
};

TEST_F(BoardLevelEndTest, EachEndSetsItsStateAndTellsTheGame) {
    struct Case {
        int mode;
        void (VKTGameField::*set)();
        std::vector<std::string> calls;
        const char* sound;
    };
    const Case cases[] = {
        {MODE_QUEST, &VKTGameField::SetLevelComplete, {"Penguins_Celebrate", "IceCube_Break", "Background_Change"},
         "SND_LEVELCOMPLETE"},
        {MODE_RELAX, &VKTGameField::SetLevelComplete, {"Penguins_Celebrate"}, "SND_LEVELCOMPLETE"},
        {MODE_LOGIC, &VKTGameField::SetLevelComplete,
         {"Penguins_Celebrate", "UpdateLevels", "RefreshPages", "Dialog_LogicSolved_Show"}, "SND_LEVELCOMPLETE"},
        {MODE_QUEST, &VKTGameField::SetGameOver, {}, "SND_GAMEOVER"},
        {MODE_QUEST, &VKTGameField::SetTimeOut, {}, "SND_GAMEOVER"},
    };
    for (const Case& c : cases) {
        StartPlay(c.mode);
        m_Field.m_LevelIndex = 6;
        m_Host.m_Sounds.clear();
        // A value other than 0, so that the check below proves the setter restarts the banner.
        m_Field.m_BannerTime = 3.0f;
        (m_Field.*c.set)();
        // The whole list is compared, order included, which relies on StartPlay leaving m_Calls
        // empty between cases.
        EXPECT_EQ(m_Host.m_Calls, c.calls) << c.mode;
        EXPECT_EQ(m_Host.m_Sounds.front(), c.sound);
        EXPECT_EQ(m_Field.m_BannerTime, 0.0f);
        EXPECT_TRUE(m_Field.HasEndState());
    }
    EXPECT_EQ(m_Host.m_Solved, std::set<int>{6});
}

TEST_F(BoardLevelEndTest, NoMovesShufflesOnceWhileItsBannerIsUp) {
    StartPlay(MODE_QUEST);
    Load("012 345", "111 000");
    m_Field.SetNoMoves();
    // The second call finds the banner up and adds neither a sound nor a shuffle. Ice belongs to
    // the place, so it stays while the crystals are exchanged.
    m_Field.SetNoMoves();
    EXPECT_EQ(m_Host.m_Sounds, (std::vector<std::string>{"SND_GAMEOVER", "SND_BONUS_5"}));
    EXPECT_EQ(Ice(), "111 000");
    for (int row = 0; row < 2; ++row) EXPECT_EQ(Cell(1, row)->m_State, ITEM_POPPING);
    m_Field.ClearEffects();
}

TEST_F(BoardLevelEndTest, BannersEndAfterFourSeconds) {
    StartPlay(MODE_QUEST);
    m_Field.SetTimeOut();
    m_Field.SetNoMoves();
    m_Field.ClearEffects();
    // Serves as a marker: 200 frames make 4.0 s and leave it alone, then frame 201 ends the banner
    // and sets the play time to 0.
    m_Host.m_PlayTime = 99.0f;
    Step(200, 0.02f);
    EXPECT_EQ(m_Host.m_PlayTime, 99.0f);
    Step(1, 0.02f);
    EXPECT_EQ(m_Host.m_PlayTime, 0.0f);
    EXPECT_FALSE(m_Field.HasEndState());

    m_Field.SetLevelComplete();
    Step(201, 0.02f);
    EXPECT_FALSE(m_Field.HasEndState());

    // A game over asks for the fade in every frame after its banner.
    m_Host.m_Calls.clear();
    m_Field.SetGameOver();
    // The banner is over in frame 201, so frames 201, 202 and 203 make the three requests.
    Step(203, 0.02f);
    EXPECT_EQ(m_Host.m_Calls, std::vector<std::string>(3, "Game_LeaveWithFade"));
    EXPECT_EQ(m_Field.m_bGameOver, 1);
}

TEST_F(BoardLevelEndTest, TheBoardFliesOutChangesLevelAndFliesIn) {
    MakeLevels(MODE_RELAX, 2);
    StartPlay(MODE_RELAX);
    ASSERT_EQ(m_Field.LoadLevelByIndex(1), 1);
    const int rest = m_Field.m_OriginY;
    m_Field.m_bFlyingOut = 1;
    m_Host.m_Dt = 0.1f;
    int frames = 0;
    while (m_Field.m_bFlyingOut && frames < 100) {
        m_Field.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 14);  // 802 pixels at 60 a tenth of a second
    EXPECT_EQ(m_Field.m_LevelIndex, 0);  // the last RELAX level is followed by the first
    EXPECT_EQ(m_Host.m_LevelsDone, std::vector<int>{MODE_RELAX});
    ASSERT_EQ(m_Field.m_bFlyingIn, 1);
    EXPECT_EQ(m_Field.m_OriginY, 768 + 50);
    for (frames = 0; m_Field.m_bFlyingIn && frames < 100; ++frames) m_Field.Update();
    EXPECT_EQ(frames, 14);
    // 14 frames of 60 pixels could cover 840, which is 38 too many; the landing stops exactly at
    // the rest position.
    EXPECT_EQ(m_Field.m_OriginY, rest);
}

TEST_F(BoardLevelEndTest, QuestLevelChangeAndLocations) {
    struct Case {
        int index;
        int hintUsed;
        int nextIndex;          // after NextLevel
        int trophy;             // -1 none
        bool bMap;
    };
    // A location has five levels, so an index ends one when index + 1 divides by 5: 4, 9, 24 and
    // 49 lead to the map, while 2 goes on to 3. On the way to the map the level index stays, yet
    // the quest progress still moves up. A used hint keeps the no-hints trophy out of the later
    // cases.
    const Case cases[] = {
        {2, 0, 3, -1, false},
        {4, 0, 4, TROPHY_NO_HINTS, true},
        {9, 1, 9, -1, true},
        {24, 1, 24, TROPHY_HALF_GAME, true},
        {49, 1, 49, TROPHY_ALL_CREATURES, true},
    };
    MakeLevels(MODE_QUEST, 50);
    for (const Case& c : cases) {
        StartPlay(MODE_QUEST);
        m_Field.m_LevelIndex = c.index;
        m_Field.m_bLevelComplete = 1;
        m_Field.m_BannerTime = 1.0f;
        m_Host.m_QuestProgress = c.index;
        m_Host.m_bQuestHintUsed = c.hintUsed;
        m_Host.m_Trophies.clear();
        m_Host.m_PlayTime = 50.0f;
        m_Field.NextLevel();
        EXPECT_EQ(m_Field.m_LevelIndex, c.nextIndex) << c.index;
        EXPECT_EQ(m_Host.m_QuestProgress, c.index + 1) << c.index;
        EXPECT_EQ(m_Host.m_PlayTime, 0.0f);
        EXPECT_EQ(m_Host.m_Trophies, c.trophy < 0 ? std::vector<int>{} : std::vector<int>{c.trophy}) << c.index;
        // A location's end leaves no banner for the next location.
        EXPECT_EQ(m_Field.m_bLevelComplete, c.bMap ? 0 : 1) << c.index;
        EXPECT_EQ(m_Field.m_BannerTime, c.bMap ? 0.0f : 1.0f) << c.index;
        const std::vector<std::string> map = {"Location_Finish"};
        EXPECT_EQ(m_Host.m_Calls, c.bMap ? map : std::vector<std::string>{}) << c.index;
        if (!c.bMap) {
            EXPECT_EQ(LoadedKind(), c.nextIndex % 8);
        }
    }
    // An empty list never loads element 0.
    m_Host.m_Lists[MODE_QUEST].clear();
    StartPlay(MODE_QUEST);
    m_Field.m_LevelIndex = 0;
    m_Field.NextLevel();
    EXPECT_EQ(m_Field.m_LevelIndex, 0);
}

TEST_F(BoardLevelEndTest, TheFirstQuestLandingShowsAHintOnce) {
    StartPlay(MODE_QUEST);
    Load("0010 2345");
    // 0 means that the first hint is still to come. Sliding 0010 to the right makes 0001, so there
    // is a move to show.
    m_Host.m_bFirstHint = 0;
    m_Field.m_bFlyingIn = 1;
    // A frame of 0.1 s covers up to 60 pixels, so from 5 pixels above rest the board lands in a
    // single frame.
    m_Field.m_OriginY += 5;
    Step(1, 0.1f);
    EXPECT_EQ(m_Field.m_bHintShown, 1);
    EXPECT_EQ(m_Host.m_bFirstHint, 1);
}

}  // namespace
