// A level of each mode from the default data set played in the play state
// through the OpenGL back end under Xvfb: a drag is fed to the input layer as
// SDL events, one per frame, the board's answer is checked, and a screenshot of
// each play screen is written beside Data as "play_<mode>.bmp".
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "game/board/vkt_game_field.h"
#include "game/board/vkt_game_rules.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "tests/support/gl_window.h"
#include "tests/support/play_world.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;

void PushMotion(int xrel, int yrel) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    SDL_PushEvent(&event);
}

void PushButton(bool bDown) {
    SDL_Event event = {};
    event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// The script the frames run.
zktest::FrameScript s_Script;

int PlayFrame(ZKApplication*, ZKIRenderSystem*) {
    g_pGameWorld->State_Update();
    g_pGameWorld->State_Render();
    return s_Script.Advance() ? 1 : 0;
}

class PlayGL : public zktest::GLWindowTest {
protected:
    void SetUp() override {
        g_pParticleManager = &m_Particles;
        ASSERT_NO_FATAL_FAILURE(OpenWindow("Brindor play test", kWidth, kHeight, BRINDOR_DATA_ROOT));
        // A long opening chain of a RELAX level can earn a trophy, whose pop-up
        // holds the board until it is clicked: the player has them all already.
        m_pWorld = zktest::NewPlayWorld();
    }

    void TearDown() override {
        zktest::DeletePlayWorld(m_pWorld, m_Particles);
        g_pParticleManager = nullptr;
        GLWindowTest::TearDown();
    }

    VKTGameField& Field() { return *m_pWorld->m_pField; }
    int CentreX(int column) { return Field().m_OriginX + column * Field().m_CellW + Field().m_CellW / 2; }
    int CentreY(int row) { return Field().m_OriginY + row * Field().m_CellH + Field().m_CellH / 2; }

    // The mode's first level in the play state, the board at rest in place.
    void StartLevel(int mode) {
        m_pWorld->m_Mode = mode;
        m_pWorld->m_State = STATE_GAME;
        ASSERT_FALSE(m_pWorld->m_LevelLists[mode].empty()) << mode;
        Field().StartGame(0, VKTGameRules_Choose(mode, 0));
        ASSERT_EQ(Field().LoadLevelByIndex(0), 1) << mode;
        Field().m_bFlyingIn = 0;
        Field().m_OriginY = Field().Screen_ScaleY(Field().m_LayoutY);
    }

    // The GUI cursor steered onto a point by relative motion, as a mouse moves it.
    static std::function<bool()> CursorTo(int x, int y) {
        return [x, y] {
            const ZKPoint at = GetGUIManager()->GetCursorPos();
            if (at.x == x && at.y == y) return true;
            const auto step = [](int remaining) {
                const int motion = static_cast<int>(std::lround(remaining / 1.1));
                return motion == 0 ? (remaining > 0 ? 1 : -1) * (remaining != 0) : std::max(-12, std::min(12, motion));
            };
            PushMotion(step(x - at.x), -step(y - at.y));
            return false;
        };
    }
    static std::function<bool()> Wait(int frames) {
        return [frames] { return s_Script.FramesInStep() + 1 >= frames; };
    }
    static std::function<bool()> Button(bool bDown) {
        return [bDown] {
            if (s_Script.FramesInStep() == 0) PushButton(bDown);
            return s_Script.FramesInStep() >= 2;
        };
    }
    std::function<bool()> AtRest() {
        return [this] { return Field().AllCellsIdle() && !Field().m_bMoving && Field().m_LevelTime > 1.0f; };
    }
    void Run(std::vector<std::function<bool()>> steps) { RunScript(s_Script, steps, PlayFrame); }
    // Press on the start cell, drag to the target cell, release.
    void PlayMove(int fromCol, int fromRow, int toCol, int toRow) {
        Run({AtRest(), CursorTo(CentreX(fromCol), CentreY(fromRow)), Wait(2), Button(true),
             CursorTo(CentreX(toCol), CentreY(toRow)), Button(false), Wait(2)});
    }

    // The next frame is written as a screenshot.
    void WriteScreenshot(const std::string& name) {
        m_Render.ShootNextFrame(name);
        Run({Wait(2)});
        ASSERT_TRUE(std::filesystem::exists(name)) << name;
    }

    VKTParticleManager m_Particles;
    VKTGameWorld* m_pWorld = nullptr;
};

// LOGIC keeps any slide: the grabbed row turns by one cell.
TEST_F(PlayGL, ALogicSlideTurnsTheRow) {
    StartLevel(MODE_LOGIC);
    int column = -1, row = -1;
    for (int r = 0; r < VKT_FIELD_SIZE && column < 0; ++r) {
        for (int c = 0; c + 1 < VKT_FIELD_SIZE; ++c) {
            if (Field().GetItem(c, r) && Field().GetItem(c + 1, r)) {
                column = c;
                row = r;
                break;
            }
        }
    }
    ASSERT_GE(column, 0);
    const int left = Field().GetRunLeft(column, row);
    std::vector<int> before;
    for (int c = left; Field().GetItem(c, row); ++c) before.push_back(Field().GetItem(c, row)->m_Kind);
    PlayMove(column, row, column + 1, row);
    Run({AtRest()});
    std::vector<int> turned(before.size());
    for (size_t i = 0; i < before.size(); ++i) turned[(i + 1) % before.size()] = before[i];
    std::vector<int> after;
    for (int c = left; Field().GetItem(c, row); ++c) after.push_back(Field().GetItem(c, row)->m_Kind);
    EXPECT_EQ(after, turned);
    WriteScreenshot("play_logic.bmp");
}

// QUEST and RELAX keep a slide that makes a group: the hinted move pops crystals.
TEST_F(PlayGL, AQuestAndARelaxMovePopTheirGroup) {
    for (int mode : {MODE_QUEST, MODE_RELAX}) {
        StartLevel(mode);
        Run({AtRest()});
        ASSERT_EQ(Field().FindMoves(0), 1) << mode;
        Field().m_bHintShown = 0;
        Field().m_HintAlpha = 0.0f;
        const int fromCol = Field().m_HintFromCol, fromRow = Field().m_HintFromRow;
        const int toCol = Field().m_HintToCol, toRow = Field().m_HintToRow;
        int popped = 0;
        PlayMove(fromCol, fromRow, toCol, toRow);
        Run({[&] {
            for (const VKTFieldItem* pCell : Field().m_Cells) popped += pCell && pCell->m_State == ITEM_POPPING;
            return popped > 0;
        }});
        EXPECT_GT(popped, 0) << mode;
        WriteScreenshot(mode == MODE_QUEST ? "play_quest.bmp" : "play_relax.bmp");
    }
}

}  // namespace
