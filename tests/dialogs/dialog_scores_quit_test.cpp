/*
 * Checks the score table and the quit dialog as the player sees them. The score tests load a
 * table, open the dialog and read each row's caption and the colour it is drawn in. The quit tests
 * open the dialog over a main menu and put a counting window in the engine's global slot, so that
 * a request to quit is recorded and the test goes on.
 */
#include <filesystem>

#include "engine/platform/zk_window.h"
#include "frontend/dialogs/vkt_quit_dialog.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "host/fs/fs.h"
#include "tests/dialogs/dialog_player.h"

namespace dialogtest {
namespace {

const std::string kWhite = "SetColor(#FFFFFFFF)";
const std::string kYellow = "SetColor(#FFFF00FF)";

class ScoresDialogTest : public DialogPlayerTest {
protected:
    void SetUp() override {
        DialogPlayerTest::SetUp();
        m_pWorld->Scores().Load();
    }
    // The colour each of the ten rows is drawn in, name and score alike.
    std::vector<std::string> RowColours() {
        std::vector<std::string> colours;
        for (int row = 0; row < 10; ++row) {
            // Takes the first draw call of each text as its colour; front() needs at least one
            // call, so both texts must draw something.
            const std::string name = DrawCalls(Find("DLG_NAME_STR" + std::to_string(row))).front();
            const std::string score = DrawCalls(Find("DLG_SCORE_STR" + std::to_string(row))).front();
            EXPECT_EQ(name, score) << row;
            colours.push_back(score);
        }
        return colours;
    }
};

TEST_F(ScoresDialogTest, FreshTableShowsTheBestOnTopAllWhite) {
    Dialog_Scores_Show(*m_pWorld);
    EXPECT_EQ(Caption("DLG_SCORE_STR0"), "9000");
    EXPECT_EQ(Caption("DLG_SCORE_STR9"), "0");
    EXPECT_EQ(Caption("DLG_NAME_STR0"), "Anonymous");
    EXPECT_EQ(RowColours(), std::vector<std::string>(10, kWhite));
    // Rows stand 28 units apart, the best at the top.
    EXPECT_EQ(Find("DLG_NAME_STR0")->GetPosition().y - Find("DLG_NAME_STR1")->GetPosition().y, 28);
}

// The expected row is the number of better scores: 20000 beats the top 9000 and takes row 0, while
// 4500 has five above it and takes row 5.
TEST_F(ScoresDialogTest, TheScoreOfTheLastGameIsYellowUntilTheTableCloses) {
    struct Case {
        int score;
        int row;
    };
    for (const Case& c : {Case{20000, 0}, Case{4500, 5}, Case{1500, 8}}) {
        SCOPED_TRACE(c.score);
        // Without the file, Load cannot bring back a score that an earlier case may have stored,
        // which would shift the expected rows.
        std::filesystem::remove(host::NativePath(VKT_SCORES_FILE));
        m_pWorld->Scores().Load();
        VKTProfile player("ann");
        ASSERT_TRUE(m_pWorld->Scores().Add(c.score, &player));
        Dialog_Scores_Show(*m_pWorld);
        EXPECT_EQ(Caption("DLG_SCORE_STR" + std::to_string(c.row)), std::to_string(c.score));
        EXPECT_EQ(Caption("DLG_NAME_STR" + std::to_string(c.row)), "ann");
        std::vector<std::string> expected(10, kWhite);
        expected[c.row] = kYellow;
        EXPECT_EQ(RowColours(), expected);

        ClickOn("DLG_SCORES_BTN_OK");
        EXPECT_FALSE(IsOpen("DLG_SCORES"));
        EXPECT_FALSE(IsOpen("DLG_SCORES_DUMMY"));
        // The table is shown again without a new Load, so the mark itself must have been cleared
        // on closing.
        Dialog_Scores_Show(*m_pWorld);
        EXPECT_EQ(RowColours(), std::vector<std::string>(10, kWhite));
        Dialog_Scores_Close(*m_pWorld);
    }
}

class CountingWindow : public ZKIWindow {
public:
    void Quit() override { ++quits; }
    int quits = 0;
};

class QuitDialogTest : public DialogPlayerTest {
protected:
    void SetUp() override {
        DialogPlayerTest::SetUp();
        g_ZKSingletons.pWindow = &m_Window;
        WriteSkin("gui\\dlg_mainmenu");
        m_pMenu = Attach(new VKTDialogMainMenu, "DLG_MAINMENU", 100, 100);
        Dialog_Quit_Show(*m_pWorld);
    }
    void TearDown() override {
        // The global slot points at a member of this fixture and must not keep its address once
        // the test is over.
        g_ZKSingletons.pWindow = nullptr;
        DialogPlayerTest::TearDown();
    }
    CountingWindow m_Window;
    ZKGUIWindow* m_pMenu = nullptr;
};

TEST_F(QuitDialogTest, NoGoesBackToTheMenuAsItWas) {
    ClickOn("DLG_QUIT_BTN_NO");
    EXPECT_FALSE(IsOpen("DLG_QUIT"));
    EXPECT_FALSE(IsOpen("DLG_QUIT_DUMMY"));
    // Comparing pointers shows that the menu is the same object, not one built anew.
    EXPECT_EQ(Find("DLG_MAINMENU"), m_pMenu);
    EXPECT_TRUE(m_pMenu->IsVisible());
    EXPECT_EQ(m_Window.quits, 0);
}

TEST_F(QuitDialogTest, YesClosesTheDialogAndAsksTheWindowToQuit) {
    ClickOn("DLG_QUIT_BTN_YES");
    EXPECT_FALSE(IsOpen("DLG_QUIT"));
    EXPECT_FALSE(IsOpen("DLG_QUIT_DUMMY"));
    // The count must be exactly one: a YES that closed the dialog without asking, or asked twice,
    // would fail here.
    EXPECT_EQ(m_Window.quits, 1);
}

}  // namespace
}  // namespace dialogtest
