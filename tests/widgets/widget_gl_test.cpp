// One of each game widget drawn with the default data set's skins through the
// OpenGL back end under Xvfb. Chosen points of each widget are compared with
// its skin picture at the same place (over the clear colour by the skin's
// alpha), and the frame is written as "widgets_gl.bmp" in the build folder.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_constants.h"
#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_startup_params.h"
#include "engine/files/zk_files_manager.h"
#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/image/zk_image.h"
#include "engine/image/zk_image_codec.h"
#include "engine/image/zk_image_codecs.h"
#include "engine/platform/zk_display_modes.h"
#include "engine/platform/zk_input.h"
#include "engine/platform/zk_window.h"
#include "engine/render/zk_gl_render_system.h"
#include "frontend/help/vkt_field_emulator.h"
#include "frontend/help/vkt_help_widgets.h"
#include "frontend/widgets/vkt_buttons.h"
#include "frontend/widgets/vkt_dialogs.h"
#include "frontend/widgets/vkt_inputs.h"
#include "frontend/widgets/vkt_list_box.h"
#include "frontend/widgets/vkt_logic_buttons.h"
#include "game/world/vkt_callbacks.h"
#include "game/world/vkt_game_world.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;

struct Rgb {
    int r, g, b;
};

// A point of the screen that shows the skin's texel at (u, v).
struct Probe {
    std::string name;
    int x, y;
    std::string skin;   // base name of the picture pair, or a single picture with its extension
    float u, v;
};

Rgb ReadPixel(int x, int y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgb{rgba[0], rgba[1], rgba[2]};
}

// The probe's point inside a drawn rectangle and the texel the cell maps it to.
Probe At(const std::string& name, const std::string& skin, int x1, int y1, int x2, int y2, ZKTextureRect cell,
         float fx = 0.5f, float fy = 0.5f) {
    const int x = x1 + int((x2 - x1) * fx), y = y1 + int((y2 - y1) * fy);
    const float u = cell.u1 + (cell.u2 - cell.u1) * ((x + 0.5f - x1) / float(x2 - x1));
    const float v = cell.v1 + (cell.v2 - cell.v1) * ((y + 0.5f - y1) / float(y2 - y1));
    return Probe{name, x, y, skin, u, v};
}

class WidgetsGL : public ::testing::Test {
protected:
    void SetUp() override {
        m_OldDir = std::filesystem::current_path().string();
        std::filesystem::current_path(WIDGETS_DATA_ROOT);
        ZKStartupParams& params = *GetStartupParams();
        params.m_Caption = "Brindor widgets test";
        params.m_Width = kWidth;
        params.m_Height = kHeight;
        params.m_FullScreen = 0;
        params.m_RenderClass = ZK_CLASS_RENDER_GL;
        params.m_StencilBits = 0;
        params.m_ExclusiveMouse = 0;
        g_ZKSingletons.pDisplayModesManager = &m_Modes;
        g_ZKSingletons.pWindow = &m_Window;
        g_ZKSingletons.pInput = &m_Input;
        g_ZKSingletons.pRenderSystem = &m_Render;
        g_ZKSingletons.pGUIFontManager = &m_Fonts;
        g_ZKSingletons.pGUIManager = &m_GUI;
        g_ZKSingletons.pFilesManager = &m_Files;
        g_ZKSingletons.pImageCodecManager = &m_Codecs;
        g_ZKGameHooks = {};
        for (ZKImageCodec* pCodec : std::initializer_list<ZKImageCodec*>{&m_Bmp, &m_Jpg, &m_Png, &m_Tga})
            m_Codecs.RegisterCodec(pCodec);
        m_Files.SetSearchPath("Data", 1);
        ASSERT_TRUE(m_Window.Create(&params, &params));
        ASSERT_TRUE(m_Render.Init());
        ASSERT_TRUE(m_Input.Init());
        ZKSetDefaultRenderStates(&m_Render);
        m_Window.Show();
        std::unique_ptr<ZKImage> font(m_Codecs.LoadImage("font_base_1.tga"));
        ASSERT_TRUE(font && m_Fonts.AddFont("FONT_BASE_1", font.get()));
        m_GUI.SetDefaultFontName("FONT_BASE_1");
        m_pWorld = new VKTGameWorld;
        g_pGameWorld = m_pWorld;
        m_pWorld->Init();
        m_pWorld->Profiles().Add("GL");
        m_pWorld->Profiles().Select(0);
        m_pWorld->Profiles().Current()->m_Bonuses[1] = 2;
    }

    void TearDown() override {
        delete m_pWorld;
        g_pGameWorld = nullptr;
        m_GUI.Release();
        m_Fonts.Release();
        m_Input.Release();
        m_Render.Release();
        m_Window.Release();
        g_ZKSingletons = ZKEngineSingletons{GetLog(), nullptr, nullptr, GetStartupParams(), nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        std::filesystem::current_path(m_OldDir);
    }

    template <class T>
    T* Place(T* pWidget, const char* id, int x, int y, int w = -1, int h = -1) {
        EXPECT_TRUE(m_GUI.AttachGUIWindow(id, "", x, y, w, h, nullptr, 0, pWidget)) << id;
        return pWidget;
    }

    void DrawFrame() {
        m_Render.ClearColorBuffer();
        m_Render.ClearDepthBuffer();
        m_Render.BeginFrame();
        m_Render.SetProjectionMode(ZK_PROJECTION_2D);
        m_Render.SetColor(ZKColor(255, 255, 255, 255));
        m_Render.EnableTexturing();
        m_GUI.Draw();
        m_Render.DisableTexturing();
        m_Render.SetProjectionMode(ZK_PROJECTION_END_2D);
    }

    // The skin's colour at the texel over the clear colour, as the frame blends it.
    Rgb Expected(const Probe& p) {
        const bool single = p.skin.find('.') != std::string::npos;
        std::unique_ptr<ZKImage> color(m_Codecs.LoadImage(single ? p.skin : p.skin + ".jpg"));
        std::unique_ptr<ZKImage> alpha(single ? nullptr : m_Codecs.LoadImage(p.skin + "_alpha.png"));
        EXPECT_TRUE(color && (single || alpha)) << p.skin;
        if (!color || (!single && !alpha)) return Rgb{-1, -1, -1};
        const int w = color->GetLevel(0).width, h = color->GetLevel(0).height;
        const int tx = std::min(w - 1, int(p.u * w)), ty = std::min(h - 1, int(p.v * h));
        if (!single) {
            EXPECT_TRUE(color->SetAlphaFromImage(*alpha)) << p.skin;
        }
        const ZKPixelRGB c = color->GetPixel(tx, ty);
        const double a = single ? 1.0 : color->GetAlpha(tx, ty) / 255.0;
        const Rgb clear = {0x60, 0x80, 0x80};
        return Rgb{int(std::lround(c.r * a + clear.r * (1 - a))), int(std::lround(c.g * a + clear.g * (1 - a))),
                   int(std::lround(c.b * a + clear.b * (1 - a)))};
    }

    // A 24-bit BMP of the back buffer, rows bottom-up as both store them;
    // written beside Data, not into it.
    void WriteScreenshot(const char* name) {
        const int rowBytes = kWidth * 3;
        std::vector<unsigned char> rgb(size_t(rowBytes) * kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_BGR, GL_UNSIGNED_BYTE, rgb.data());
        const uint32_t fileSize = 54 + uint32_t(rgb.size());
        unsigned char header[54] = {'B', 'M'};
        auto put32 = [&header](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
        };
        put32(2, fileSize);
        put32(10, 54);
        put32(14, 40);
        put32(18, kWidth);
        put32(22, kHeight);
        header[26] = 1;
        header[28] = 24;
        std::FILE* pFile = std::fopen(name, "wb");
        ASSERT_NE(pFile, nullptr) << name;
        std::fwrite(header, 1, sizeof(header), pFile);
        std::fwrite(rgb.data(), 1, rgb.size(), pFile);
        std::fclose(pFile);
        std::printf("screenshot: %s/%s\n", std::filesystem::current_path().c_str(), name);
    }

    std::string m_OldDir;
    ZKDisplayModesManager m_Modes;
    ZKIWindow m_Window;
    ZKIInput m_Input;
    ZKGLRenderSystem m_Render;
    ZKGUIFontManager m_Fonts;
    ZKGUIManager m_GUI;
    ZKFilesManager m_Files;
    ZKImageCodecBMP m_Bmp;
    ZKImageCodecJPG m_Jpg;
    ZKImageCodecPNG m_Png;
    ZKImageCodecTGA m_Tga;
    ZKImageCodecManager m_Codecs;
    VKTGameWorld* m_pWorld = nullptr;
};

TEST_F(WidgetsGL, EveryWidgetShowsItsSkin) {
    Place(new VKTButtonBig, "BIG", 10, 690);
    Place(new VKTButtonSmall, "SMALL", 280, 690);
    Place(new VKTButtonArrow, "ARROW", 430, 700)->SetType(1);
    Place(new VKTButtonGameLogicMenu, "LOGICMENU", 470, 690);
    Place(new VKTButtonGameMenuHint, "HINT", 700, 690);
    Place(new VKTButtonMap, "MAP", 840, 690)->SetType(0);
    Place(new VKTButtonBonus, "BONUS", 920, 670)->SetType(1);
    Place(new VKTButtonBonusFly, "BONUSFLY", 10, 610)->SetType(2);
    Place(new VKTCheckBox, "CHECK", 70, 610)->SetChecked(1);
    auto* pTrack = Place(new VKTTrackBar, "TRACK", 280, 610);
    pTrack->SetMax(100.0f);
    pTrack->SetValue(50.0f);
    Place(new VKTEditProfileName, "EDIT", 500, 610)->SetCaption("PLAYER");
    Place(new VKTNumberLabel, "NUMBER", 940, 620)->SetCaption("123");
    Place(new VKTMoneyCoins, "COINS", 960, 610);
    Place(new VKTButtonLogicLevel, "LEVEL", 10, 540)->SetMarked(1);
    auto* pLevel = Place(new VKTButtonLogicLevel, "LEVEL2", 10, 480);
    int layout[100];
    for (int i = 0; i < 100; ++i) layout[i] = (i * 7 + i / 10) % 9 - 1;
    pLevel->SetPreview(layout);
    auto* pTri = Place(new VKTButtonLogicTri, "TRI", 60, 480);
    pTri->SetPage(1);
    auto* pList = Place(new VKTListBox, "LIST", 280, 420);
    for (int i = 0; i < 60; ++i) pList->AddItem("PLAYER " + std::to_string(i));
    Place(new VKTButtonGameType, "GAMETYPE", 640, 40)->SetType(2);
    Place(new VKTDialogQuit, "DLG_QUIT", 10, 40);
    Place(new VKTDialogTimer, "DLG_TIMER", 430, 100);
    // The help demos find what the start-up loader would have made.
    m_pWorld->Textures().LoadWithAlpha(VKT_TEXTURES_GAME, "items\\game_item_01", "VKT_ITEM_01", ZKTextureParams());
    m_pWorld->Textures().LoadWithAlpha(VKT_TEXTURES_GAME, "gui\\cursor", "VKT_CURSOR_TEX", ZKTextureParams());
    auto* pField = Place(new VKTFieldEmulator, "FIELD", 440, 200);
    pField->SetGridSize(2, 1);
    pField->SetCell(0, 0, 0, 1);
    pField->SetCell(1, 0, 0, 0);
    Place(new VKTHelpCursor, "CURSOR", 600, 390)->SetText("LEFT CLICK");

    for (int frame = 0; frame < 2; ++frame) DrawFrame();

    const ZKTextureRect whole = {0, 0, 1, 1};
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
    std::vector<std::pair<Probe, Rgb>> seen;
    for (const Probe& p : probes) seen.push_back({p, ReadPixel(p.x, p.y)});
    WriteScreenshot("widgets_gl.bmp");
    m_Render.EndFrame();

    for (const auto& [probe, got] : seen) {
        const Rgb expected = Expected(probe);
        // Filtering at scales near 1:1 and the art's gradients move a texel's colour by up to ~30.
        const int tolerance = 32;
        EXPECT_NEAR(got.r, expected.r, tolerance) << probe.name;
        EXPECT_NEAR(got.g, expected.g, tolerance) << probe.name;
        EXPECT_NEAR(got.b, expected.b, tolerance) << probe.name;
    }
}

}  // namespace
