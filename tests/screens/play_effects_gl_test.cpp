// What the play screen shows where the player must see it, drawn with the
// default data set through the OpenGL back end under Xvfb: the glow around a
// won bonus flying to the side panel, the LOGIC panel's sparkle at the next
// page's ball while a new page waits, and the level editor's window beside
// the LOGIC goal and QUEST's HINT and MENU. Each frame is written beside Data
// ("play_bonus_glow.bmp", "play_logic_new_page.bmp", "play_editor_logic.bmp",
// "play_editor_quest.bmp") with the same moment drawn once more without the
// effect or the window ("..._bare.bmp"); the two differ only where it is.
// The game runs on a fixed clock, a 60th of a second a frame, so the pictures
// are those of a game drawn at 60 frames a second however late the frames
// of a busy machine come.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image.h"
#include "frontend/dialogs/vkt_game_start.h"
#include "frontend/screens/vkt_game_front_end.h"
#include "game/board/vkt_game_field.h"
#include "game/particles/vkt_particle_manager.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "host/system/fake/fake_system.h"
#include "tests/support/gl_window.h"
#include "tests/support/play_world.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;

const int kFramesASecond = 60;

zktest::FrameScript s_Script;
// While set, frames draw without moving anything, so two frames in a row
// show the same moment.
bool s_bFrozen = false;
int s_Frame = 0;

// The clock moves on by one frame's share of a second, in whole milliseconds.
void AdvanceOneFrame() {
    ++s_Frame;
    host::fake::AdvanceTimeMs(uint32_t(s_Frame * 1000 / kFramesASecond - (s_Frame - 1) * 1000 / kFramesASecond));
}

int PlayFrame(ZKApplication*, ZKIRenderSystem*) {
    if (!s_bFrozen) {
        AdvanceOneFrame();
        g_pGameWorld->State_Update();
    }
    g_pGameWorld->State_Render();
    return s_Script.Advance() ? 1 : 0;
}

struct Point {
    int x, y;  // pixels, y up
};

class PlayEffectsGL : public zktest::GLWindowTest {
protected:
    void SetUp() override {
        g_pParticleManager = &m_Particles;
        ASSERT_NO_FATAL_FAILURE(OpenWindow("Brindor play effects test", kWidth, kHeight, BRINDOR_DATA_ROOT));
        // Without a profiles file the load asks for a first player; the
        // logging front end takes that, the game's own the rest.
        m_pWorld = zktest::NewPlayWorld();
        m_FrontEnd.Install(*m_pWorld);
        VKTProfile& player = *m_pWorld->Profiles().Current();
        // No help page stands over the board.
        player.m_bLogicHelp = player.m_bQuestHelp = player.m_bRelaxHelp = 0;
        m_pWorld->m_State = STATE_MAINMENU;
        s_bFrozen = false;
    }

    void TearDown() override {
        s_bFrozen = false;
        g_bEditorMode = 0;
        zktest::DeletePlayWorld(m_pWorld, m_Particles);
        g_pParticleManager = nullptr;
        GLWindowTest::TearDown();
    }

    // A new game of the mode as the game-type page starts it, its board at
    // rest; the menu's snow is gone, so only the effect under test moves.
    void StartGame(int mode) {
        m_pWorld->m_Mode = mode;
        m_pWorld->m_bNewGame = 1;
        Game_Start();
        if (mode == MODE_QUEST) {
            m_pWorld->FrontEnd().Dialog_GameMap_Close();
            m_pWorld->Run().SetPlace(RUN_IN_LEVEL);
        }
        m_Particles.DestroyAll();
        Run({[this] {
            const VKTGameField& field = *m_pWorld->m_pField;
            return !field.m_bFlyingIn && field.AllCellsIdle() && field.m_LevelTime > 0.5f;
        }});
    }

    void Run(std::vector<std::function<bool()>> steps) { RunScript(s_Script, steps, PlayFrame); }

    // The moment drawn twice, frozen: as it is, then with `take` done (undone
    // by `give` after the shot).
    void ShootTwice(const std::string& with, const std::string& without, const std::function<void()>& take,
                    const std::function<void()>& give) {
        s_bFrozen = true;
        Run({[&] {
                 m_Render.ShootNextFrame(with);
                 return true;
             },
             [&] {
                 take();
                 m_Render.ShootNextFrame(without);
                 return true;
             },
             [&] {
                 give();
                 return true;
             }});
        s_bFrozen = false;
        ASSERT_TRUE(std::filesystem::exists(with) && std::filesystem::exists(without));
    }

    // Without particles: an emitter whose texture the manager lacks is not drawn.
    void ShootWithAndWithoutParticles(const std::string& with, const std::string& without) {
        std::map<std::string, ZKRenderTexture*> textures;
        const auto swap = [&] { textures.swap(m_Particles.m_Textures); };
        ShootTwice(with, without, swap, swap);
    }

    // Whether the two pictures agree on every pixel of the window.
    bool SameUnder(const std::string& a, const std::string& b, ZKGUIWindow* pWindow) {
        std::unique_ptr<ZKImage> p(m_Codecs.LoadImage(a)), q(m_Codecs.LoadImage(b));
        if (!p || !q || !pWindow) return false;
        const ZKPoint at = pWindow->GetAbsolutePosition();
        const ZKPoint size = pWindow->GetSize();
        int differing = 0;
        for (int y = at.y; y < at.y + size.y; ++y) {
            for (int x = at.x; x < at.x + size.x; ++x) {
                const ZKPixelRGB c = p->GetPixel(x, y), d = q->GetPixel(x, y);
                differing += c.r != d.r || c.g != d.g || c.b != d.b;
            }
        }
        return differing == 0;
    }

    // Pixels that differ by more than a faint blend: how many lie within
    // nearRadius of the point, and how many farther than farRadius from the
    // path that led there (the point itself when the effect stood still).
    struct Differences {
        int near = 0, far = 0;
    };
    Differences Compare(const std::string& with, const std::string& without, Point from, Point at, int nearRadius,
                        int farRadius) {
        Differences found;
        std::unique_ptr<ZKImage> a(m_Codecs.LoadImage(with)), b(m_Codecs.LoadImage(without));
        EXPECT_TRUE(a && b);
        if (!a || !b) return found;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const ZKPixelRGB p = a->GetPixel(x, y), q = b->GetPixel(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24) continue;
                if (std::hypot(x - at.x, y - at.y) <= nearRadius) ++found.near;
                if (DistanceToPath(x, y, from, at) > farRadius) ++found.far;
            }
        }
        return found;
    }

    static double DistanceToPath(int x, int y, Point from, Point to) {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::max(0.0, std::min(1.0, ((x - from.x) * dx + (y - from.y) * dy) / length2)) : 0;
        return std::hypot(x - (from.x + t * dx), y - (from.y + t * dy));
    }

    static Point CentreOf(ZKGUIWindow* pWindow) {
        const ZKPoint at = pWindow->GetAbsolutePosition();
        const ZKPoint size = pWindow->GetSize();
        return Point{at.x + size.x / 2, at.y + size.y / 2};
    }

    VKTParticleManager m_Particles;
    VKTGameFrontEnd m_FrontEnd;
    VKTGameWorld* m_pWorld = nullptr;
};

// A bonus won in QUEST flies from the board to its slot with a glow around
// it, halfway there after half a second.
TEST_F(PlayEffectsGL, TheFlyingBonusGlows) {
    ASSERT_NO_FATAL_FAILURE(StartGame(MODE_QUEST));
    VKTGameField& field = *m_pWorld->m_pField;
    ZKGUIWindow* pFly = GetGUIManager()->FindWindow("DLG_GAMEMENU_BTN_BONUS_FLY");
    ASSERT_NE(pFly, nullptr);
    Point start = {0, 0};
    Run({[&] {
             field.AwardBonus(BONUS_DYNAMIT, field.m_OriginX + 5 * field.m_CellW, field.m_OriginY + 5 * field.m_CellH);
             start = CentreOf(pFly);
             return true;
         },
         [&] { return field.m_BonusFlyTime >= 0.5f; }});
    ASSERT_EQ(field.m_bBonusFlying, 1);
    ASSERT_NE(field.m_pBonusButtonEffect, nullptr) << "the glow started with the flight";
    ASSERT_NO_FATAL_FAILURE(ShootWithAndWithoutParticles("play_bonus_glow.bmp", "play_bonus_glow_bare.bmp"));
    const Point centre = CentreOf(pFly);
    // The glow's sparks stay behind where they were emitted: a trail along the flight.
    const Differences glow = Compare("play_bonus_glow.bmp", "play_bonus_glow_bare.bmp", start, centre, 40, 80);
    EXPECT_GT(glow.near, 300) << "around the icon at (" << centre.x << ", " << centre.y << ")";
    EXPECT_EQ(glow.far, 0) << "the glow follows the icon from (" << start.x << ", " << start.y << ")";

    // At the end of the flight the glow runs out and the board lets it go.
    Run({[&] { return !field.m_bBonusFlying && field.m_pBonusButtonEffect == nullptr; }});
}

// With a new page to look at, the LOGIC panel's page selector sparkles at
// its right ball, the next page.
TEST_F(PlayEffectsGL, TheLogicNewPageSparklesAtTheNextPagesBall) {
    m_pWorld->Profiles().Current()->m_bLogicNewPage = 1;
    ASSERT_NO_FATAL_FAILURE(StartGame(MODE_LOGIC));
    int frames = 0;
    Run({[&] { return ++frames > kFramesASecond * 7 / 10; }});
    ASSERT_NO_FATAL_FAILURE(ShootWithAndWithoutParticles("play_logic_new_page.bmp", "play_logic_new_page_bare.bmp"));
    ZKGUIWindow* pSelector = GetGUIManager()->FindWindow("DLG_GAMEMENULOGIC2_BUTTONTRI");
    ASSERT_NE(pSelector, nullptr);
    const Point ball = {970, 244};
    const ZKPoint at = pSelector->GetAbsolutePosition();
    EXPECT_TRUE(ball.x > at.x + 147 && ball.x < at.x + 207 && ball.y > at.y + 5 && ball.y < at.y + 65)
        << "the sparkle's point lies in the selector's right ball, at (" << at.x << ", " << at.y << ") + (147..207, 5..65)";
    const Differences sparkle =
        Compare("play_logic_new_page.bmp", "play_logic_new_page_bare.bmp", ball, ball, 70, 110);
    EXPECT_GT(sparkle.near, 150);
    EXPECT_EQ(sparkle.far, 0);
}

// The level editor's window beside the board leaves the LOGIC goal and
// QUEST's HINT and MENU as they are without it.
TEST_F(PlayEffectsGL, TheEditorWindowLeavesTheGoalAndHintAndMenuInSight) {
    const struct {
        int mode;
        const char* picture;
        std::vector<const char*> kept;
    } cases[] = {{MODE_LOGIC, "play_editor_logic", {"DLG_GAMEMENULOGIC_PREVIEW"}},
                 {MODE_QUEST, "play_editor_quest", {"DLG_GAMEMENU_BTN_HINT", "DLG_GAMEMENU_BTN_MENU"}}};
    g_bEditorMode = 1;
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(StartGame(c.mode));
        ZKGUIWindow* pEditor = GetGUIManager()->FindWindow("EDITOR_MAINWND");
        ASSERT_NE(pEditor, nullptr);
        const std::string with = std::string(c.picture) + ".bmp", without = std::string(c.picture) + "_bare.bmp";
        ASSERT_NO_FATAL_FAILURE(ShootTwice(with, without, [&] { pEditor->Hide(); }, [&] { pEditor->Show(); }));
        EXPECT_FALSE(SameUnder(with, without, pEditor)) << "the window is drawn";
        for (const char* id : c.kept) EXPECT_TRUE(SameUnder(with, without, GetGUIManager()->FindWindow(id))) << id;
        Game_Leave();
    }
}

}  // namespace
