// One window with a control of each kind, drawn through the OpenGL back end
// under Xvfb and compared with the expected colours at chosen points, then
// driven by real X input from xdotool (one command, then frames before the
// next): a click on the button and two keys typed into the edit.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/zk_globals.h"
#include "engine/gui/zk_gui_button.h"
#include "engine/gui/zk_gui_listbox.h"
#include "engine/gui/zk_gui_static.h"
#include "engine/image/zk_image.h"
#include "host/system/system.h"
#include "tests/support/gl_window.h"

namespace {

const int kWidth = 320;
const int kHeight = 240;
const char* kCaption = "Brindor GUI test";

using zktest::Rgb;

// Source over destination with the source's alpha, as the frame blends.
Rgb Over(ZKColor src, Rgb dst) {
    const double a = src.a / 255.0;
    return Rgb{int(std::lround(src.r * a + dst.r * (1 - a))), int(std::lround(src.g * a + dst.g * (1 - a))),
               int(std::lround(src.b * a + dst.b * (1 - a)))};
}

std::string Xdotool(const std::string& args) {
    std::string out;
    // Bounded: a --sync wait may be for a change that never comes.
    FILE* pipe = popen(("timeout 10 xdotool " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe)) out += buffer;
    pclose(pipe);
    return out;
}

int s_Clicks = 0;

// What the frames saw for the test to check afterwards.
struct Scene {
    ZKGUIManager* pGUI = nullptr;
    ZKIInput* pInput = nullptr;
    ZKIRenderSystem* pRender = nullptr;
    std::string window;
    int pointerX = 0, pointerY = 0;   // the X pointer in window coordinates (y down)
    std::map<std::string, Rgb> pixels;
    std::vector<float> values;
    int framesWithWholeClick = 0;   // frames whose input held a left press and its release
};
Scene s_Scene;
// The scene's script: one step a frame until it answers true, then the next.
zktest::FrameScript s_Script;

bool HoldsWholeLeftClick(ZKIInput* pInput) {
    bool down = false, up = false;
    ZKInputEvent event;
    for (int i = 0; pInput->PeekEvent(&event, i); ++i) {
        if (event.m_Code != ZK_MOUSE_LEFT) continue;
        down = down || event.m_Type == ZK_EVENT_MOUSE_DOWN;
        up = up || event.m_Type == ZK_EVENT_MOUSE_UP;
    }
    return down && up;
}

int Frame(ZKApplication*, ZKIRenderSystem*) {
    Scene& s = s_Scene;
    s.pInput->Update();
    if (HoldsWholeLeftClick(s.pInput)) ++s.framesWithWholeClick;
    s.pGUI->ProcessInput(true);
    zktest::DrawGUIFrame(*s.pRender, *s.pGUI);
    s.pRender->EndFrame();
    // After the frame has ended, so that a step reads this frame's pixels.
    return s_Script.Advance() ? 1 : 0;
}

// --- Script steps ---

std::function<bool()> WaitFrames(int count) {
    return [count] { return s_Script.FramesInStep() + 1 >= count; };
}

// One xdotool command, then two frames for the X server and SDL to pass it on.
std::function<bool()> Xdo(const std::string& args) {
    return [args] {
        if (s_Script.FramesInStep() == 0) Xdotool(args);
        return s_Script.FramesInStep() >= 2;
    };
}

// The press and the release both reach the window while this frame runs, so
// the next frame reads them together.
std::function<bool()> ClickWithinOneFrame() {
    return [] {
        if (s_Script.FramesInStep() == 0) {
            Xdotool("click 1");
            host::SleepMs(100);
        }
        return s_Script.FramesInStep() >= 2;
    };
}

std::function<bool()> PointerTo(int x, int y) {
    return [x, y] {
        Scene& s = s_Scene;
        if (s_Script.FramesInStep() == 0) {
            Xdotool("mousemove --window " + s.window + " " + std::to_string(x) + " " + std::to_string(y));
            s.pointerX = x;
            s.pointerY = y;
        }
        return s_Script.FramesInStep() >= 3;
    };
}

// The GUI cursor moves by 1.1 times the pointer's motion, y up: steer the X
// pointer with absolute moves until the cursor stands on the target.
std::function<bool()> CursorTo(int tx, int ty) {
    return [tx, ty] {
        Scene& s = s_Scene;
        const ZKPoint at = s.pGUI->GetCursorPos();
        if (at.x == tx && at.y == ty) return true;
        if (s_Script.FramesInStep() % 3 != 0) return false;
        const int dx = int(std::lround((tx - at.x) / 1.1)), dy = -int(std::lround((ty - at.y) / 1.1));
        s.pointerX += dx;
        s.pointerY += dy;
        Xdotool("mousemove --window " + s.window + " " + std::to_string(s.pointerX) + " " +
                std::to_string(s.pointerY));
        return false;
    };
}

std::function<bool()> Capture(const std::string& name, int x, int y) {
    return [name, x, y] {
        s_Scene.pixels[name] = zktest::ReadPixel(x, y);
        return true;
    };
}

// --- The window ---

ZKImage* NewSolidFontPicture() {
    auto* pImage = new ZKImage();
    pImage->GetFormat() = ZK_FORMAT_RGBA;
    auto* pPixels = static_cast<unsigned char*>(std::malloc(64 * 64 * 4));
    for (int i = 0; i < 64 * 64 * 4; ++i) pPixels[i] = 0xFF;
    pImage->GetLevels().push_back(ZKImageLevel{64, 64, pPixels});
    return pImage;
}

template <class T>
T* Make(ZKGUIManager& gui, ZKGUIWindowType type, const char* id, int x, int y, int w, int h, ZKGUIWindow* pParent,
        const char* caption = "") {
    return static_cast<T*>(gui.CreateGUIWindow(type, id, caption, x, y, w, h, pParent, 0));
}

void BuildWindows(ZKGUIManager& gui) {
    gui.CreateGUIWindow(ZK_GUI_WINDOW, "GL_OTHER", "", 0, 0, 5, 5, nullptr, 0);   // keys need two windows
    ZKGUIWindow* pDialog = gui.CreateGUIWindow(ZK_GUI_WINDOW, "GL_DLG", "Controls", 0, 0, kWidth, kHeight, nullptr, 0);
    Make<ZKGUIButton>(gui, ZK_GUI_BUTTON, "GL_OK", 10, 190, 80, 20, pDialog, "OK")
        ->SetOnClick([](ZKGUIWindow*, int, int) { return ++s_Clicks; });
    Make<ZKGUICheckBox>(gui, ZK_GUI_CHECKBOX, "GL_CHECK", 100, 190, 100, 20, pDialog, "Check")->SetChecked(1);
    Make<ZKGUIEdit>(gui, ZK_GUI_EDIT, "GL_EDIT", 10, 160, 160, 20, pDialog);
    Make<ZKGUIStatic>(gui, ZK_GUI_STATIC, "GL_TEXT", 200, 160, -1, -1, pDialog, "Red")
        ->SetColor(ZKColor(255, 0, 0, 255));
    Make<ZKGUIHyperlink>(gui, ZK_GUI_HYPERLINK, "GL_LINK", 200, 130, -1, -1, pDialog, "mailto:a@b")->SetTextSize(8);
    Make<ZKGUIProgressBar>(gui, ZK_GUI_PROGRESSBAR, "GL_PROGRESS", 10, 130, 150, 20, pDialog)->SetValue(50);
    Make<ZKGUISlider>(gui, ZK_GUI_SLIDER, "GL_SLIDER", 10, 100, 150, 20, pDialog)->SetValue(50);
    Make<ZKGUIScrollBar>(gui, ZK_GUI_SCROLLBAR, "GL_BAR", 10, 70, 150, 20, pDialog);
    auto* pList = Make<ZKGUIListBox>(gui, ZK_GUI_LISTBOX, "GL_LIST", 170, 10, 140, 110, pDialog);
    for (const char* item : {"a", "b", "c"}) pList->AddItem(item);
    pList->SetSelectedIndex(1);
    gui.ActivateWindow(pDialog);
}

void Expect(const char* name, Rgb expected, int tolerance = 2) {
    const auto found = s_Scene.pixels.find(name);
    ASSERT_NE(found, s_Scene.pixels.end()) << name;
    const Rgb got = found->second;
    EXPECT_NEAR(got.r, expected.r, tolerance) << name;
    EXPECT_NEAR(got.g, expected.g, tolerance) << name;
    EXPECT_NEAR(got.b, expected.b, tolerance) << name;
}

// The OpenGL window with the controls, the real input devices and a script
// of X input; Run plays the script one step a frame.
class GUIGL : public zktest::GLWindowTest {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "xdotool needs an X display";
        ASSERT_EQ(std::system("xdotool version >/dev/null 2>&1"), 0) << "xdotool is needed";
        ASSERT_NO_FATAL_FAILURE(OpenWindow(kCaption, kWidth, kHeight));
        ZKImage* pPicture = NewSolidFontPicture();
        ASSERT_TRUE(m_Fonts.AddFont("FONT_BASE_1", pPicture));
        delete pPicture;
        m_GUI.SetDefaultFontName("FONT_BASE_1");
        BuildWindows(m_GUI);
        ASSERT_EQ(m_Window.IsActive(), 1);

        s_Scene = Scene();
        s_Scene.pGUI = &m_GUI;
        s_Scene.pInput = &m_Input;
        s_Scene.pRender = &m_Render;
        s_Scene.window = Xdotool("search --sync --name '^" + std::string(kCaption) + "$'");
        s_Scene.window = s_Scene.window.substr(0, s_Scene.window.find_first_of(" \n"));
        ASSERT_FALSE(s_Scene.window.empty()) << "the window was not found";
        s_Clicks = 0;
    }

    // The focused window, the X pointer in its middle and the cursor on it, then the test's steps.
    void Run(std::vector<std::function<bool()>> steps) {
        std::vector<zktest::FrameScript::Step> all = {
            WaitFrames(3),
            Xdo("windowfocus --sync " + s_Scene.window),
            PointerTo(160, 120),
            [] {
                s_Scene.pGUI->SetCursorPos(160, kHeight - 120);
                return true;
            },
        };
        all.insert(all.end(), steps.begin(), steps.end());
        RunScript(s_Script, all, Frame);
    }
};

TEST_F(GUIGL, ControlsDrawAndAnswerRealMouseAndKeys) {
    Run({
        // Still pictures, with the cursor on an empty part of the dialog.
        CursorTo(100, 40),
        WaitFrames(2),
        Capture("dialog", 100, 40),
        Capture("progress bar", 20, 140),
        Capture("static text", 208, 168),
        Capture("hyperlink", 204, 134),
        Capture("slider thumb", 85, 110),
        Capture("selected row", 250, 95),
        Capture("row text", 180, 110),
        Capture("check box caption", 123, 200),
        Capture("scroll bar track", 40, 80),
        // A click on the button: move, press, release, a frame or more between each.
        CursorTo(50, 200),
        WaitFrames(2),
        Capture("button under the mouse", 20, 195),
        Xdo("mousedown 1"),
        Xdo("mouseup 1"),
        // Two keys into the edit.
        CursorTo(30, 170),
        Xdo("keydown h"),
        Xdo("keyup h"),
        Xdo("keydown i"),
        Xdo("keyup i"),
        WaitFrames(2),
        Capture("edit under the mouse", 15, 170),
        Capture("edit text", 78, 170),
    });

    const Rgb clear = {0x60, 0x80, 0x80};
    const Rgb dialog = Over(m_GUI.GetColor("COLOR_WND_BACK"), clear);
    const ZKColor hover = m_GUI.GetColor("COLOR_WND_BACK_MOUSE_OVER");
    Expect("dialog", dialog);
    Expect("progress bar", Rgb{128, 128, 128});
    Expect("static text", Rgb{255, 0, 0});
    Expect("hyperlink", Rgb{0, 0, 128});
    Expect("slider thumb", Over(hover, dialog));
    Expect("selected row", Over(hover, Over(m_GUI.GetColor("COLOR_WND_BACK"), dialog)));
    Expect("row text", Rgb{0, 0, 0});
    Expect("check box caption", Rgb{0, 0, 0});
    Expect("scroll bar track", Over(m_GUI.GetColor("COLOR_WND_BACK"), dialog));
    Expect("button under the mouse", Over(hover, dialog));
    Expect("edit under the mouse", Rgb{255, 255, 255});
    Expect("edit text", Rgb{0, 0, 0});

    EXPECT_EQ(s_Clicks, 1);
    EXPECT_EQ(m_GUI.FindWindow("GL_EDIT")->GetCaption(), "hi");

}

// A click whose press and release the window gets before one frame reads its
// input (a touchpad tap), and a slider dragged with the cursor off it.
TEST_F(GUIGL, AClickWithinOneFrameClicksAndASliderDragFollowsTheCursorOffIt) {
    auto* pSlider = static_cast<ZKGUISlider*>(m_GUI.FindWindow("GL_SLIDER"));
    Run({
        CursorTo(50, 200),
        WaitFrames(2),
        ClickWithinOneFrame(),
        // The slider (10..160, 100..120) has its thumb at 85: press it, leave it
        // downwards with the button held and move along below it.
        CursorTo(85, 110),
        WaitFrames(2),
        Xdo("mousedown 1"),
        CursorTo(85, 40),
        CursorTo(150, 40),
        [pSlider] {
            s_Scene.values.push_back(pSlider->GetValue());
            return true;
        },
        CursorTo(40, 40),
        Xdo("mouseup 1"),
        CursorTo(120, 110),   // back over it with the button up: no drag any more
        WaitFrames(2),
    });

    EXPECT_GE(s_Scene.framesWithWholeClick, 1) << "press and release never came in one frame";
    EXPECT_EQ(s_Clicks, 1);
    ASSERT_EQ(s_Scene.values.size(), 1u);
    EXPECT_FLOAT_EQ(s_Scene.values[0], 100.0f * (140 - 8) / 134);
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 100.0f * (30 - 8) / 134);
}

}  // namespace
