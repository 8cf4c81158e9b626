// The real game on its OpenGL back end (-render gl), driven like a player:
// the main menu, the three help pages from its HELP, each watched for longer
// than its demonstrations take to come round again, and a RELAX game with
// moves, saved through the in-game menu. The sanitizer stage plays it on the
// game built with the sanitizers, so undefined behaviour in this back end's
// drawing fails it as it does in the default one's.
#include "tests/app/player_road.h"

namespace {

using namespace playerroad;

const GamePoint kMenuHelp = MainMenuButton(230);
// NEXT of a help page opened from the main menu, a small button at (550, 5).
const GamePoint kHelpNext = {550 + kSmallW / 2, 5 + kSmallH / 2};
// The longest demonstration loop of a page runs 5.5 s.
const int kWatchHelpMs = 8000;

// The mean difference of the colour channels of two pictures of a window, 0 to 255.
double MeanDifference(const Picture& a, const Picture& b) {
    if (a.empty() || a.size() != b.size()) return 255.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
    return sum / double(a.size());
}

class GLRoad : public PlayerRoad {};

TEST_F(GLRoad, HelpPagesAndARelaxGameOnTheOpenGLBackEnd) {
    ASSERT_NO_FATAL_FAILURE(StartGame({"-render", "gl"}));
    ASSERT_NO_FATAL_FAILURE(LeaveTitleForFirstProfile({"g", "l"}));
    EXPECT_NE(m_pGame->Log().find("OpenGL"), std::string::npos) << "the game did not draw through OpenGL";
    const Picture menu = Screenshot("30_gl_main_menu");

    // HELP opens the LOGIC page; NEXT leads to QUEST, then RELAX.
    Click(kMenuHelp);
    std::vector<Picture> pages;
    for (const char* shot : {"31_gl_help_logic", "32_gl_help_quest", "33_gl_help_relax"}) {
        if (!pages.empty()) Click(kHelpNext);
        Pause(kWatchHelpMs);
        pages.push_back(Screenshot(shot));
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_GT(MeanDifference(pages[i], menu), 10.0) << "help page " << i << " looks like the menu";
        if (i > 0) {
            EXPECT_GT(MeanDifference(pages[i], pages[i - 1]), 2.0) << "NEXT left help page " << i - 1;
        }
    }
    Click(kHelpOk);
    Pause(1000);

    Click(kMenuStart);
    Click(kGameTypeRelax);
    Pause(2500);  // the fade and the board's fly-in
    Click(kHelpOk);  // a fresh profile's first RELAX game opens with its help page
    Pause(4000);  // the crystals fly in
    Screenshot("34_gl_relax");
    // Each row slid one cell left: any that lines up three crystals scores.
    for (int row = 0; row < 10; ++row) {
        Drag(Cell(5, row), Cell(4, row));
        Pause(700);
    }
    BoardAfterMoves("35_gl_relax_after_moves");
    Click(kPanelMenu);
    Click(kInGameMainMenu);
    Screenshot("35_gl_game_saved");
    const VKTProfile saved = SavedProfile();
    EXPECT_EQ(saved.m_RelaxGame.m_bSaved, 1) << m_pGame->Log();
    EXPECT_GT(saved.m_RelaxGroups, 0) << "no slide made a group";
    ExpectTrophiesEarned(saved);
    Click(kGameSavedOk);
    Pause(1500);
    Quit();
}

}  // namespace
