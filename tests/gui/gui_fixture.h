#pragma once
// The GUI over the fake input devices and the recording render system, with
// one bitmap font ("FONT_BASE_1", every glyph 4 font pixels wide) as the
// default font. Input reaches the manager the way a frame does: the devices
// get items, Update queues them, ProcessInput dispatches.
#include <string>
#include <vector>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/gui/zk_gui_font_manager.h"
#include "engine/gui/zk_gui_manager.h"
#include "engine/gui/zk_gui_window.h"
#include "engine/platform/zk_input.h"
#include "tests/support/recording_render_system.h"

namespace guitest {

// Every callback a test hangs on a window writes "<id>:<event>(a,b)" here.
extern std::vector<std::string> g_Events;
void Watch(ZKGUIWindow* pWindow);
int WatchKeyDown(ZKGUIWindow* pWindow, int a, int b);

class GUITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Input for one frame, then the frame's dispatch.
    void Frame();
    // Puts the cursor on a screen point through a zero mouse motion.
    void MoveTo(int x, int y);
    void Move(int dx, int dy);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(int x, int y);
    void Key(int code, bool down);
    void Type(int code);

    ZKGUIWindow* Create(ZKGUIWindowType type, const std::string& id, int x, int y, int w, int h,
                        ZKGUIWindow* pParent = nullptr, const std::string& caption = "");
    ZKGUIFont* Font();
    // Recorded calls of one draw of the window (the window's own Draw).
    std::vector<std::string> DrawCalls(ZKGUIWindow* pWindow);

    ZKRecordingRenderSystem m_Render;
    ZKGUIFontManager m_Fonts;
    ZKGUIManager m_Manager;
    ZKIInput m_Input;
};

}  // namespace guitest
