/*
 * Checks how VKTLayout turns 1024x768 design coordinates into pixels at three screen sizes, and
 * how it centres a dialog.
 */
#include <gtest/gtest.h>

#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_window.h"
#include "game/world/vkt_layout.h"
#include "tests/world/world_fixture.h"

namespace {

using worldtest::WorldTest;

TEST_F(WorldTest, ScalingTables) {
    const struct {
        int width, height;
        // Layout scaling shrinks below 1024x768 but stops at 1:1 above it, while screen scaling
        // keeps growing. Fractions are dropped: 770 * 800 / 1024 = 601.56 gives 601, and 60 * 600
        // / 768 = 46.875 gives 46.
        int layoutX1024, layoutY768, screenX1024, screenY768, screenX770, screenY60;
    } cases[] = {
        {800, 600, 800, 600, 800, 600, 601, 46},
        {1024, 768, 1024, 768, 1024, 768, 770, 60},
        {1280, 1024, 1024, 768, 1280, 1024, 962, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SetScreen(c.width, c.height);
        VKTLayout layout;
        layout.Init();
        EXPECT_EQ(layout.ScaleX(1024), c.layoutX1024);
        EXPECT_EQ(layout.ScaleY(768), c.layoutY768);
        EXPECT_EQ(layout.ScreenScaleX(1024), c.screenX1024);
        EXPECT_EQ(layout.ScreenScaleY(768), c.screenY768);
        EXPECT_EQ(layout.ScreenScaleX(770), c.screenX770);
        EXPECT_EQ(layout.ScreenScaleY(60), c.screenY60);
        EXPECT_FLOAT_EQ(layout.ScaleSize(), c.width < 1024 ? c.width / 1024.0f : 1.0f);
    }
}

TEST_F(WorldTest, DialogsAreCentred) {
    ZKGUIManager gui;
    g_ZKSingletons.pGUIManager = &gui;
    SetScreen(800, 600);
    ZKGUIWindow* pDialog = new ZKGUIWindow;
    ASSERT_TRUE(gui.AttachGUIWindow("DLG_TEST", "DLG_TEST", 0, 0, 301, 201, nullptr, 0, pDialog));
    VKTLayout().DialogCenter(pDialog);
    // Odd sizes halve downwards, 301 to 150 and 201 to 100, so the corner lands at 250, 200.
    EXPECT_EQ(pDialog->GetPosition().x, 400 - 150);
    EXPECT_EQ(pDialog->GetPosition().y, 300 - 100);
    gui.Release();
    // gui is a local and dies before TearDown deletes the world, so the global must not keep its
    // address.
    g_ZKSingletons.pGUIManager = nullptr;
}

}  // namespace
