// One of each game widget drawn with the default data set's skins through the
// OpenGL back end under Xvfb. Chosen points of each widget are compared with
// its skin picture at the same place (over the clear colour by the skin's
// alpha), and the frame is written as "widgets_gl.bmp" in the build folder.
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_globals.h"
#include "engine/image/zk_image.h"
#include "frontend/help/vkt_field_emulator.h"
#include "frontend/help/vkt_help_widgets.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "frontend/widgets/vkt_list_box.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"
#include "tests/support/gl_window.h"

namespace {

// At 1024 x 768 the layout factors are 1, so the coordinates in the test are screen pixels without
// scaling.
const int kWidth = 1024;
const int kHeight = 768;

using zktest::Rgb;

// A point of the screen that shows the skin's texel at (u, v).
struct Probe {
    // Used only in failure messages.
    std::string name;
    int x, y;
    std::string skin;   // base name of the picture pair, or a single picture with its extension
    float u, v;
};

// The probe's point inside a drawn rectangle and the texel the cell maps it to.
Probe At(const std::string& name, const std::string& skin, int x1, int y1, int x2, int y2, ZKTextureRect cell,
         float fx = 0.5f, float fy = 0.5f) {
    // The texel is taken for the pixel's centre, hence the + 0.5. For the big button, 10 to 265
    // across gives x = 137 and u = 127.5 / 255 = 0.5; 690 to 753 down with fy 0.2 gives y = 702
    // and v = 0.75 + 0.25 * 12.5 / 63, about 0.8. The rectangle must not be empty, since its width
    // and height are divisors.
    const int x = x1 + int((x2 - x1) * fx), y = y1 + int((y2 - y1) * fy);
    const float u = cell.u1 + (cell.u2 - cell.u1) * ((x + 0.5f - x1) / float(x2 - x1));
    const float v = cell.v1 + (cell.v2 - cell.v1) * ((y + 0.5f - y1) / float(y2 - y1));
    return Probe{name, x, y, skin, u, v};
}

// Owns the world for one test on top of the window, the font and the GUI manager supplied by the
// base class.
class WidgetsGL : public zktest::GLWindowTest {
protected:
    void SetUp() override {
        // A failure here ends SetUp at once, before a world is made without a window or a font.
        ASSERT_NO_FATAL_FAILURE(OpenWindow("Brindor widgets test", kWidth, kHeight, BRINDOR_DATA_ROOT));
        ASSERT_NO_FATAL_FAILURE(UseBaseFont());
        m_pWorld = new VKTGameWorld;
        g_pGameWorld = m_pWorld;
        m_pWorld->Init();
        // Current() needs a selected profile, so adding and selecting come before the bonus entry
        // is written.
        m_pWorld->Profiles().Add("GL");
        m_pWorld->Profiles().Select(0);
        m_pWorld->Profiles().Current()->m_Bonuses[1] = 2;
    }

    void TearDown() override {
        // Deleted before the base class takes the window down. If SetUp stopped early the pointer
        // is still null, and delete does nothing.
        delete m_pWorld;
        g_pGameWorld = nullptr;
        GLWindowTest::TearDown();
    }

    // Attaches a top-level widget and returns it, so that its setters can be chained after it is
    // attached. With w and h left at -1 the widget keeps its own size.
    template <class T>
    T* Place(T* pWidget, const char* id, int x, int y, int w = -1, int h = -1) {
        EXPECT_TRUE(m_GUI.AttachGUIWindow(id, "", x, y, w, h, nullptr, 0, pWidget)) << id;
        return pWidget;
    }

    // The skin's colour at the texel over the clear colour, as the frame blends it.
    Rgb Expected(const Probe& p) {
        // A name with a dot is a complete file name and has no alpha picture; otherwise the name
        // is the base of a .jpg and _alpha.png pair.
        const bool single = p.skin.find('.') != std::string::npos;
        std::unique_ptr<ZKImage> color(m_Codecs.LoadImage(single ? p.skin : p.skin + ".jpg"));
        std::unique_ptr<ZKImage> alpha(single ? nullptr : m_Codecs.LoadImage(p.skin + "_alpha.png"));
        EXPECT_TRUE(color && (single || alpha)) << p.skin;
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded above and a colour no pixel can have is returned.
        if (!color || (!single && !alpha)) return Rgb{-1, -1, -1};
        const int w = color->GetLevel(0).width, h = color->GetLevel(0).height;
        // A coordinate of exactly 1 would land one texel past the edge, so it is held at the last
        // column or row.
        const int tx = std::min(w - 1, int(p.u * w)), ty = std::min(h - 1, int(p.v * h));
        if (!single) {
            EXPECT_TRUE(color->SetAlphaFromImage(*alpha)) << p.skin;
        }
        const ZKPixelRGB c = color->GetPixel(tx, ty);
        const double a = single ? 1.0 : color->GetAlpha(tx, ty) / 255.0;
        // Must equal the colour the frame is cleared with. A red of 200 at alpha 128 over 0x60
        // gives 200 * 0.502 + 96 * 0.498, so 148; at alpha 0 the clear colour is expected
        // unchanged.
        const Rgb clear = {0x60, 0x80, 0x80};
        return Rgb{int(std::lround(c.r * a + clear.r * (1 - a))), int(std::lround(c.g * a + clear.g * (1 - a))),
                   int(std::lround(c.b * a + clear.b * (1 - a)))};
    }

    VKTGameWorld* m_pWorld = nullptr;
};

TEST_F(WidgetsGL, EveryWidgetShowsItsSkin) {
    // The positions are repeated in the probe table below, so a widget moved here has to be moved
    // there too. Widgets are spread out so that their probes do not land on a neighbour.
    Place(new VKTButtonBig, "BIG", 10, 690);
    Place(new VKTButtonSmall, "SMALL", 280, 690);
    Place(new VKTButtonArrow, "ARROW", 430, 700)->SetType(1);
    Place(new VKTButtonGameLogicMenu, "LOGICMENU", 470, 690);
    Place(new VKTButtonGameMenuHint, "HINT", 700, 690);
    Place(new VKTButtonMap, "MAP", 840, 690)->SetType(0);
    // The type counts from 0 and the picture names from 1: type 1 is checked against btn_bonus_02,
    // and type 2 of the flying bonus against bonus_03.
    Place(new VKTButtonBonus, "BONUS", 920, 670)->SetType(1);
    Place(new VKTButtonBonusFly, "BONUSFLY", 10, 610)->SetType(2);
    Place(new VKTCheckBox, "CHECK", 70, 610)->SetChecked(1);
    auto* pTrack = Place(new VKTTrackBar, "TRACK", 280, 610);
    pTrack->SetMax(100.0f);
    // Set to the middle of the range, while the probe samples the track at a fifth of its width.
    pTrack->SetValue(50.0f);
    Place(new VKTEditProfileName, "EDIT", 500, 610)->SetCaption("PLAYER");
    Place(new VKTNumberLabel, "NUMBER", 940, 620)->SetCaption("123");
    Place(new VKTMoneyCoins, "COINS", 960, 610);
    Place(new VKTButtonLogicLevel, "LEVEL", 10, 540)->SetMarked(1);
    auto* pLevel = Place(new VKTButtonLogicLevel, "LEVEL2", 10, 480);
    int layout[100];
    // Gives values from -1 to 7. Adding i / 10 shifts the pattern in each block of ten, so the
    // blocks differ: entry 0 is -1 and entry 10 is 7. The array stays in scope until the frames
    // are drawn, whether or not the button keeps the pointer.
    for (int i = 0; i < 100; ++i) layout[i] = (i * 7 + i / 10) % 9 - 1;
    pLevel->SetPreview(layout);
    auto* pTri = Place(new VKTButtonLogicTri, "TRI", 60, 480);
    pTri->SetPage(1);
    auto* pList = Place(new VKTListBox, "LIST", 280, 420);
    // Sixty rows cannot fit into a list 150 pixels high, so the scroll thumb that is probed below
    // has to appear.
    for (int i = 0; i < 60; ++i) pList->AddItem("PLAYER " + std::to_string(i));
    Place(new VKTButtonGameType, "GAMETYPE", 640, 40)->SetType(2);
    Place(new VKTDialogQuit, "DLG_QUIT", 10, 40);
    Place(new VKTDialogTimer, "DLG_TIMER", 430, 100);
    // The help demos find what the start-up loader would have made.
    m_pWorld->Textures().LoadWithAlpha(VKT_TEXTURES_GAME, "items\\game_item_01", "VKT_ITEM_01", ZKTextureParams());
    m_pWorld->Textures().LoadWithAlpha(VKT_TEXTURES_GAME, "gui\\cursor", "VKT_CURSOR_TEX", ZKTextureParams());
    auto* pField = Place(new VKTFieldEmulator, "FIELD", 440, 200);
    // Two columns and one row. The cells are 71 pixels wide, so the second one starts at 511,
    // where the ice probe looks.
    pField->SetGridSize(2, 1);
    pField->SetCell(0, 0, 0, 1);
    pField->SetCell(1, 0, 0, 0);
    // The probe expects the cursor picture above this point, from y 366 to 390.
    Place(new VKTHelpCursor, "CURSOR", 600, 390)->SetText("LEFT CLICK");

    // The pixels read back come from the second pass, when anything loaded during the first is
    // already in place.
    for (int frame = 0; frame < 2; ++frame) zktest::DrawGUIFrame(m_Render, m_GUI);

    const ZKTextureRect whole = {0, 0, 1, 1};
    // Rectangles are where the picture part is drawn, which need not be the widget's own bounds:
    // the level tick begins at x 7 although its button stands at 10. Points are moved off the
    // centre where something else may cover the skin, such as the crystal over the ice, which is
    // probed 3 percent in from the corner.
    const std::vector<Probe> probes = {
        At("big button", "gui\\btn_big", 10, 690, 265, 753, {0, 0.75f, 1, 1}, 0.5f, 0.2f),
        At("small button", "gui\\btn_small", 280, 690, 417, 753, {0, 0.75f, 0.5390625f, 1}, 0.5f, 0.2f),
        At("arrow", "gui\\btn_arrow", 430, 700, 461, 731, {0, 0.5f, 0.25f, 0.75f}),
        At("logic menu button", "gui\\btn_gamelogicmenu", 470, 690, 681, 754, {0.1015625f, 0.75f, 0.9296875f, 1}),
        At("hint button", "gui\\btn_gamemenuhint", 700, 690, 827, 753, {0.5f, 0.75f, 1, 1}),
        At("map button", "gui\\btn_map_yellow", 840, 690, 904, 754, {0, 0.5f, 0.5f, 1}, 0.5f, 0.2f),
        At("bonus button", "gui\\btn_bonus_02", 920, 670, 965, 750, {0.25f, 0.3671875f, 0.4296875f, 1}),
        At("flying bonus", "items\\bonuses\\bonus_03", 10, 610, 58, 658, whole),
        At("check box", "gui\\checkbox", 70, 610, 102, 638, {0.3828125f, 0.546875f, 0.640625f, 1}, 0.1f, 0.1f),
        At("track", "gui\\trackbar", 280, 617, 490, 633, {0, 0.5f, 0.8203125f, 1}, 0.2f, 0.5f),
        At("coin", "gui\\money", 960, 610, 992, 642, {0, 0.75f, 0.125f, 1}),
        At("level tick", "gui\\btn_logic1", 7, 540, 50, 575, {0.6875f, 0.4375f, 1, 0.984375f}, 0.5f, 0.8f),
        At("page ball", "gui\\btn_logic2", 118, 480, 213, 575, {0, 0.1796875f, 0.39453125f, 1}, 0.5f, 0.15f),
        At("scroll thumb", "gui\\scroll_slider", 591, 503, 622, 549, {0, 0.265625f, 0.25f, 1}),
        At("game type", "gui\\btn_gametype_relax", 640, 40, 895, 551, {0, 0, 0.5f, 1}, 0.5f, 0.8f),
        At("crystal", "items\\game_item_01", 440, 200, 511, 271, {0, 0.875f, 0.125f, 1}),
        At("ice under a crystal", "field_quad_states.bmp", 511, 200, 582, 271, {0.5f, 0.5f, 1, 1}, 0.03f, 0.03f),
        At("demo cursor", "gui\\cursor", 600, 366, 624, 390, {0, 0.75f, 0.25f, 1}, 0.25f, 0.55f),
        At("quit dialog", "gui\\dlg_quit", 10, 40, 418, 295,
           {59 / 512.0f, 0, 468 / 512.0f, 1}, 0.5f, 0.9f),
    };
    m_Render.EndFrame();
    std::vector<std::pair<Probe, Rgb>> seen;
    // All pixels are collected from the finished frame before any skin is loaded for comparison,
    // so a failing probe does not keep the others from being read or the picture from being
    // written.
    for (const Probe& p : probes) seen.push_back({p, zktest::ReadPixel(p.x, p.y)});
    // Written beside Data, not into it.
    ASSERT_TRUE(zktest::WriteBackBuffer("widgets_gl.bmp", kWidth, kHeight));

    for (const auto& [probe, got] : seen) {
        // Loads the skin afresh for this probe and picks the texel directly, without going through
        // the renderer under test.
        const Rgb expected = Expected(probe);
        // Filtering at scales near 1:1 and the art's gradients move a texel's colour by up to ~30.
        const int tolerance = 32;
        EXPECT_NEAR(got.r, expected.r, tolerance) << probe.name;
        EXPECT_NEAR(got.g, expected.g, tolerance) << probe.name;
        EXPECT_NEAR(got.b, expected.b, tolerance) << probe.name;
    }
}

}  // namespace
