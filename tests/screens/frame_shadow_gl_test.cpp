// Every frame of a road through the game, drawn on each back end only where
// it changed as the game draws it, then drawn again whole over that
// (host::FrameShadow): the two must be the same frame, on the Direct3D 8
// device pixel for pixel, on OpenGL within one level a channel (its
// rasteriser may round a shape drawn under a scissor one level apart). The
// road, on the fixed clock and seed: the title fading in, the main menu and
// its dialogs, the three help pages each longer than its demonstrations'
// loop, the achievements, a RELAX game with bonuses that break ice into
// shards, a trophy's pop-up, the in-game menu, the QUEST world map and a
// QUEST level, and the level editor. A frame that differs more is written
// with the whole one and their difference under frame_shadow/.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/render/zk_d3d8_render_system.h"
#include "engine/render/zk_gl_render_system.h"
#include "frontend/dialogs/vkt_achievements_dialog.h"
#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/dialogs/vkt_game_type.h"
#include "frontend/dialogs/vkt_help_pages.h"
#include "frontend/dialogs/vkt_options_dialogs.h"
#include "frontend/dialogs/vkt_profile_dialogs.h"
#include "frontend/dialogs/vkt_quit_dialog.h"
#include "frontend/dialogs/vkt_scores_dialog.h"
#include "frontend/screens/vkt_game_front_end.h"
#include "game/board/vkt_game_field.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "game/world/vkt_profiles.h"
#include "host/video/common/damage_grid.h"
#include "tests/screens/game_window_fixture.h"

namespace {

using namespace screenstest;

// The frame in the draw target, rows from the bottom, RGB or RGBA.
std::vector<unsigned char> ReadTarget(int width, int height, GLenum format = GL_RGB) {
    std::vector<unsigned char> pixels(size_t(width) * height * (format == GL_RGBA ? 4 : 3));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    return pixels;
}

// Writes RGBA pixels read by ReadTarget back as they were, leaving every
// state as it was.
void PutBack(const std::vector<unsigned char>& rgba, int width, int height) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (GLenum cap : {GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_SCISSOR_TEST, GL_LIGHTING})
        glDisable(cap);
    glViewport(0, 0, width, height);
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// Compares each frame drawn where it changed with the same frame drawn whole.
class ShadowCheck : public host::FrameShadow {
public:
    ShadowCheck(std::string backEnd, int tolerance) : m_BackEnd(std::move(backEnd)), m_Tolerance(tolerance) {}

    void SetStep(const std::string& step) { m_Step = step; }
    void FrameStarts(int width, int height) override { m_Last = ReadTarget(width, height, GL_RGBA); }
    void PartialDrawn(int width, int height) override {
        m_Partial = ReadTarget(width, height);
        PutBack(m_Last, width, height);
    }
    void WholeDrawn(int width, int height) override {
        const std::vector<unsigned char> whole = ReadTarget(width, height);
        ++m_Frames;
        int largest = 0;
        for (size_t i = 0; i < whole.size(); ++i) largest = std::max(largest, std::abs(int(whole[i]) - int(m_Partial[i])));
        if (largest > 0) ++m_Differing;
        if (largest > m_Largest) {
            m_Largest = largest;
            m_LargestAt = m_Step + " frame " + std::to_string(m_Frames);
        }
        if (largest > m_Tolerance) {
            std::printf("%s frame %d: %s differs by %d levels within %s\n", m_BackEnd.c_str(), m_Frames, m_Step.c_str(),
                        largest, Where(whole).c_str());
            if (++m_Failures <= 3) WriteFrames(whole, largest);
        }
    }

    int Frames() const { return m_Frames; }
    int Differing() const { return m_Differing; }
    int Largest() const { return m_Largest; }
    const std::string& LargestAt() const { return m_LargestAt; }
    int Failures() const { return m_Failures; }
    const std::string& FirstFailure() const { return m_FirstFailure; }

private:
    // Both frames and their difference, each channel's levels times 32.
    void WriteFrames(const std::vector<unsigned char>& whole, int largest) {
        std::vector<unsigned char> difference(whole.size());
        for (size_t i = 0; i < whole.size(); ++i)
            difference[i] = (unsigned char)std::min(255, 32 * std::abs(int(whole[i]) - int(m_Partial[i])));
        const std::string stem = std::string(ZK_TEST_OUTPUT_DIR) + "/frame_shadow/" + m_BackEnd + "_" +
                                 std::to_string(m_Frames) + "_";
        GameWindowTest::WritePicture(stem + "partial.png", m_Partial);
        GameWindowTest::WritePicture(stem + "whole.png", whole);
        GameWindowTest::WritePicture(stem + "difference.png", difference);
        if (m_FirstFailure.empty())
            m_FirstFailure = m_Step + " frame " + std::to_string(m_Frames) + " differs by " + std::to_string(largest) +
                             " levels within " + Where(whole) + " (" + stem + "*.png)";
    }

    // The box of the pixels that differ by more than the tolerance, y up.
    std::string Where(const std::vector<unsigned char>& whole) const {
        int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (std::abs(int(whole[i]) - int(m_Partial[i])) <= m_Tolerance) continue;
            const int pixel = int(i / 3), x = pixel % kWidth, y = pixel / kWidth;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        return "(" + std::to_string(x0) + ", " + std::to_string(y0) + ") to (" + std::to_string(x1) + ", " +
               std::to_string(y1) + ")";
    }

    const std::string m_BackEnd;
    const int m_Tolerance;
    std::string m_Step;
    std::vector<unsigned char> m_Last, m_Partial;
    int m_Frames = 0, m_Differing = 0, m_Largest = 0, m_Failures = 0;
    std::string m_LargestAt, m_FirstFailure;
};

// A step of the road: what it does to the world, then frames on the clock.
struct Step {
    const char* name;
    std::function<void(VKTGameWorld&)> action;
    int frames;
};

// Frames enough for a help page's longest demonstration loop (5.5 s) and more.
const int kHelpFrames = 400;

VKTGameField& Field(VKTGameWorld& world) { return *world.m_pField; }

// A bonus dropped on the board's cell, as the player's click applies it.
void DropBonus(VKTGameWorld& world, int kind, int column, int row) {
    VKTGameField& field = Field(world);
    const int x = field.m_OriginX + column * field.m_CellW + field.m_CellW / 2;
    const int y = field.m_OriginY + row * field.m_CellH + field.m_CellH / 2;
    EXPECT_EQ(field.ApplyBonus(kind, x, y), 1);
}

const std::vector<Step>& Road() {
    static const std::vector<Step> s_Road = {
        {"title", [](VKTGameWorld&) {}, 240},
        {"main menu", [](VKTGameWorld& w) { GameWindowTest::EnterMenu(w); }, 60},
        {"options", [](VKTGameWorld& w) { Dialog_Options_Show(w); }, 40},
        {"information", [](VKTGameWorld& w) { Dialog_Options_Close(w); Dialog_Information_Show(w); }, 40},
        {"scores", [](VKTGameWorld& w) { Dialog_Information_Close(w); Dialog_Scores_Show(w); }, 40},
        {"profiles", [](VKTGameWorld& w) { Dialog_Scores_Close(w); Dialog_Profile_Show(w); }, 40},
        {"quit", [](VKTGameWorld& w) { Dialog_Profile_Close(w); Dialog_Quit_Show(w); }, 30},
        {"help logic", [](VKTGameWorld& w) { Dialog_Quit_Close(w); Dialog_HelpLogic_Show(w); }, kHelpFrames},
        {"help quest", [](VKTGameWorld& w) { Dialog_Help_Close(w); Dialog_HelpQuest_Show(w); }, kHelpFrames},
        {"help relax", [](VKTGameWorld& w) { Dialog_Help_Close(w); Dialog_HelpRelax_Show(w); }, kHelpFrames},
        {"achievements", [](VKTGameWorld& w) { Dialog_Help_Close(w); w.FrontEnd().Dialog_Achievements_Show(); }, 90},
        {"game type", [](VKTGameWorld& w) { Dialog_Achievements_Close(w); Dialog_GameType_Show(w); }, 40},
        {"relax", [](VKTGameWorld& w) { Dialog_GameType_Close(w); GameWindowTest::StartLevel(w, MODE_RELAX); }, 240},
        {"dynamite", [](VKTGameWorld& w) { DropBonus(w, BONUS_DYNAMIT, 4, 4); }, 150},
        {"line remove", [](VKTGameWorld& w) { DropBonus(w, BONUS_LINEREMOVE, 2, 7); }, 150},
        {"colour burn", [](VKTGameWorld& w) { DropBonus(w, BONUS_COLORBURN, 6, 2); }, 150},
        {"trophy", [](VKTGameWorld& w) { w.Trophy_GetStart(0); }, 150},
        {"in-game menu", [](VKTGameWorld& w) { w.FrontEnd().Dialog_InGameMenu_Show(); }, 40},
        {"world map",
         [](VKTGameWorld& w) {
             w.FrontEnd().Dialog_InGameMenu_Close();
             Game_Leave();
             w.m_Mode = MODE_QUEST;
             w.m_bNewGame = 1;
             Game_Start();
         },
         120},
        {"quest",
         [](VKTGameWorld& w) {
             w.FrontEnd().Dialog_GameMap_Close();
             w.Run().SetPlace(RUN_IN_LEVEL);
         },
         200},
        {"level editor",
         [](VKTGameWorld& w) {
             Game_Leave();
             g_bEditorMode = 1;
             GameWindowTest::StartLevel(w, MODE_LOGIC);
         },
         120},
    };
    return s_Road;
}

class FrameShadowTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        // A player with no trophy yet, who asks for no help page at the start
        // of a game.
        VKTProfile player("SHADOW");
        player.m_bLogicHelp = player.m_bQuestHelp = player.m_bRelaxHelp = 0;
        WritePlayer(player);
    }

    void TearDown() override {
        host::SetFrameShadow(nullptr);
        g_bEditorMode = 0;
        GameWindowTest::TearDown();
    }

    // Plays the road on a new render system of the back end under the check.
    void PlayRoad(ZKIRenderSystem* pRender, ShadowCheck& check) {
        StartRender(pRender);
        host::SetFrameShadow(&check);
        VKTGameFrontEnd frontEnd;
        std::unique_ptr<VKTGameWorld> pWorld(new VKTGameWorld);
        g_pGameWorld = pWorld.get();
        frontEnd.Install(*pWorld);
        pWorld->Init();
        for (const Step& step : Road()) {
            check.SetStep(step.name);
            const int before = check.Frames();
            step.action(*pWorld);
            for (int frame = 0; frame < step.frames && !HasFatalFailure(); ++frame) RunFrame(*pWorld);
            EXPECT_GT(check.Frames(), before) << step.name << " drew no frame only where it changed";
        }
        EXPECT_EQ(pWorld->m_State, STATE_GAME) << "the road ends in the level editor";
        EXPECT_NE(GetGUIManager()->FindWindow("EDITOR_MAINWND"), nullptr);
        host::SetFrameShadow(nullptr);
        g_bEditorMode = 0;
        pWorld->Release();
        pWorld.reset();
        ForgetWorld();
        pRender->Release();
        g_ZKSingletons.pRenderSystem = nullptr;
        std::printf("%s: %d frames drawn both ways, %d differ, by up to %d levels (%s)\n", "frame shadow",
                    check.Frames(), check.Differing(), check.Largest(), check.LargestAt().c_str());
        EXPECT_EQ(check.Failures(), 0) << check.FirstFailure();
    }
};

TEST_F(FrameShadowTest, Direct3D8FramesDrawnWhereTheyChangedAreTheWholeFrames) {
    ZKD3D8RenderSystem render;
    ShadowCheck check("direct3d8", 0);
    PlayRoad(&render, check);
}

TEST_F(FrameShadowTest, OpenGLFramesDrawnWhereTheyChangedAreWithinALevelOfTheWholeFrames) {
    ZKGLRenderSystem render;
    ShadowCheck check("opengl", 1);
    PlayRoad(&render, check);
}

}  // namespace
