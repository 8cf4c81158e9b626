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

class GLRoad : public PlayerRoad {};

TEST_F(GLRoad, HelpPagesAndARelaxGameOnTheOpenGLBackEnd) {
    ASSERT_NO_FATAL_FAILURE(StartGame({"-render", "gl"}));
    ASSERT_NO_FATAL_FAILURE(LeaveTitleForFirstProfile({"g", "l"}));
    EXPECT_NE(m_pGame->Log().find("OpenGL"), std::string::npos) << "the game did not draw through OpenGL";
    const Picture menu = Screenshot("30_gl_main_menu");

    // HELP opens the LOGIC page; NEXT leads to QUEST, then RELAX.
    Click(kMenuHelp);
    std::vector<Picture> pages;
    const auto pageShown = [&](const Picture& page) {
        return MeanDifference(page, menu) > 10.0 && (pages.empty() || MeanDifference(page, pages.back()) > 2.0);
    };
    for (const char* shot : {"31_gl_help_logic", "32_gl_help_quest", "33_gl_help_relax"}) {
        if (!pages.empty()) Click(kHelpNext);
        Pause(kWatchHelpMs);
        pages.push_back(AwaitPicture(shot, pageShown));
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_GT(MeanDifference(pages[i], menu), 10.0) << "help page " << i << " looks like the menu";
        if (i > 0) {
            EXPECT_GT(MeanDifference(pages[i], pages[i - 1]), 2.0) << "NEXT left help page " << i - 1;
        }
    }
    Click(kHelpOk);
    EXPECT_TRUE(MainMenuShown(AwaitPicture("33_gl_main_menu_after_help", MainMenuShown)));

    Click(kMenuStart);
    Click(kGameTypeRelax);
    // A fresh profile's first RELAX game opens with its help page.
    EXPECT_TRUE(HelpPageShown(AwaitPicture("33_gl_help_of_relax_game", HelpPageShown)));
    Click(kHelpOk);
    AwaitBoard("34_gl_relax", 50);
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
    BackToTheMainMenu("36_gl_main_menu_after_the_save");
    Quit();
}

}  // namespace
