/*
 * Runs GUI tests without a real window, mouse or keyboard. SetUp points the global singletons at
 * the fixture's own members, so engine code that looks them up reaches these objects, and TearDown
 * takes them out again. The input helpers put items or key states into the fake devices and end in
 * Frame, so one call such as Press is one whole frame and Click is three. What comes out is read
 * from g_Events, filled by the watcher callbacks, or from the render system's recorded calls.
 */
#include "tests/gui/gui_fixture.h"

#include <cstdlib>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "engine/core/zk_startup_params.h"
#include "engine/image/zk_image.h"
#include "host/input/fake/fake_input.h"
#include "tests/support/test_env.h"

namespace guitest {

// Shared by all tests in the process; SetUp empties it so that one test's events don't show up in
// the next.
std::vector<std::string> g_Events;

namespace {

void Note(ZKGUIWindow* pWindow, const char* pEvent, int a, int b) {
    // A window "DLG" with a=30, b=0 and event KeyDown gives "DLG:KeyDown(30,0)".
    g_Events.push_back(pWindow->m_Name + ":" + pEvent + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
}

// The macro's argument serves twice: pasted into the function name and, as a string, into the
// event text.
#define ZK_WATCHER(name)                                   \
    int Watch##name(ZKGUIWindow* pWindow, int a, int b) { \
        Note(pWindow, #name, a, b);                        \
        return 0;                                          \
    }
ZK_WATCHER(KeyUp)
ZK_WATCHER(LDown)
ZK_WATCHER(LUp)
ZK_WATCHER(RDown)
ZK_WATCHER(RUp)
ZK_WATCHER(Move)
ZK_WATCHER(Enter)
ZK_WATCHER(Leave)
ZK_WATCHER(Create)
ZK_WATCHER(Close)
#undef ZK_WATCHER

// A 64 by 64 picture with ink in every pixel: cells of 4, glyphs 4 wide.
ZKImage* NewFontPicture() {
    auto* pImage = new ZKImage();
    pImage->GetFormat() = ZK_FORMAT_RGBA;
    auto* pPixels = static_cast<unsigned char*>(std::malloc(64 * 64 * 4));
    for (int i = 0; i < 64 * 64 * 4; ++i) pPixels[i] = 0xFF;
    pImage->GetLevels().push_back(ZKImageLevel{64, 64, pPixels});
    return pImage;
}

}  // namespace

int WatchKeyDown(ZKGUIWindow* pWindow, int a, int b) {
    Note(pWindow, "KeyDown", a, b);
    return 0;
}

// Replaces whatever callbacks the window already had in these slots, so a test's own handler must
// be set afterwards.
void Watch(ZKGUIWindow* pWindow) {
    pWindow->m_Callbacks[ZK_GUI_CB_KEYDOWN] = WatchKeyDown;
    pWindow->m_Callbacks[ZK_GUI_CB_KEYUP] = WatchKeyUp;
    pWindow->m_Callbacks[ZK_GUI_CB_LBUTTONDOWN] = WatchLDown;
    pWindow->m_Callbacks[ZK_GUI_CB_LBUTTONUP] = WatchLUp;
    pWindow->m_Callbacks[ZK_GUI_CB_RBUTTONDOWN] = WatchRDown;
    pWindow->m_Callbacks[ZK_GUI_CB_RBUTTONUP] = WatchRUp;
    pWindow->m_Callbacks[ZK_GUI_CB_MOUSEMOVE] = WatchMove;
    pWindow->m_Callbacks[ZK_GUI_CB_MOUSEENTER] = WatchEnter;
    pWindow->m_Callbacks[ZK_GUI_CB_MOUSELEAVE] = WatchLeave;
    pWindow->m_Callbacks[ZK_GUI_CB_CREATE] = WatchCreate;
    pWindow->m_Callbacks[ZK_GUI_CB_CLOSE] = WatchClose;
}

// A failed ASSERT here makes googletest skip the test body, but TearDown still runs.
void GUITest::SetUp() {
    host::fake::ResetInput();
    g_ZKGameHooks = {};
    g_Events.clear();
    ZKStartupParams* pParams = GetStartupParams();
    pParams->m_Width = 800;
    pParams->m_Height = 600;
    pParams->m_ExclusiveMouse = 0;
    g_ZKSingletons.pRenderSystem = &m_Render;
    g_ZKSingletons.pGUIFontManager = &m_Fonts;
    g_ZKSingletons.pGUIManager = &m_Manager;
    g_ZKSingletons.pInput = &m_Input;
    ASSERT_TRUE(m_Input.Init());
    ZKImage* pPicture = NewFontPicture();
    ASSERT_TRUE(m_Fonts.AddFont("FONT_BASE_1", pPicture));
    delete pPicture;
    m_Manager.SetDefaultFontName("FONT_BASE_1");
    // Making the font binds nothing; the draws under test start, as in a
    // running game, with its texture already current.
    m_Render.SetTexture(Font()->GetTexture());
    // Drops the calls and log text produced by the setup itself, so that a test sees just its own.
    m_Render.ClearCalls();
    zktest::TakeLogText();
}

void GUITest::TearDown() {
    // The windows go first, while the fonts, the input and the global pointers are still in place.
    m_Manager.Release();
    m_Fonts.Release();
    m_Input.Release();
    g_ZKSingletons.pRenderSystem = nullptr;
    g_ZKSingletons.pGUIFontManager = nullptr;
    g_ZKSingletons.pGUIManager = nullptr;
    g_ZKSingletons.pInput = nullptr;
    g_ZKGameHooks = {};
    *GetStartupParams() = ZKStartupParams();
}

void GUITest::Frame() {
    // Update must come first: ProcessInput would otherwise not see this frame's items.
    m_Input.Update();
    m_Manager.ProcessInput(true);
}

void GUITest::MoveTo(int x, int y) {
    m_Manager.SetCursorPos(x, y);
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_X, 0));
    Frame();
}

// A zero step pushes no item, so Move(0, 0) is a frame without motion; a negative step travels as
// its unsigned wraparound.
void GUITest::Move(int dx, int dy) {
    if (dx) {
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_X, host::DWORD(dx)));
    }
    if (dy) {
        ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_Y, host::DWORD(dy)));
    }
    Frame();
}

void GUITest::Press(int button) {
    // Buttons count from 1, so button 1 maps to offset BUTTON0; the high bit 0x80 means pressed.
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0 + (button - 1), 0x80));
    Frame();
}

void GUITest::Release(int button) {
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0 + (button - 1), 0));
    Frame();
}

void GUITest::Click(int x, int y) {
    MoveTo(x, y);
    Press();
    Release();
}

void GUITest::Key(int code, bool down) {
    // A key state holds over later frames until it is set again, so a key pressed with Key needs
    // its own release.
    host::fake::SetKey(uint8_t(code), down);
    Frame();
}

void GUITest::Type(int code) {
    Key(code, true);
    Key(code, false);
}

ZKGUIWindow* GUITest::Create(ZKGUIWindowType type, const std::string& id, int x, int y, int w, int h,
                             ZKGUIWindow* pParent, const std::string& caption) {
    ZKGUIWindow* pWindow = m_Manager.CreateGUIWindow(type, id, caption, x, y, w, h, pParent, 0);
    // EXPECT, as ASSERT can't be used in a function that returns a value; after a failure the
    // caller still gets the null pointer.
    EXPECT_NE(pWindow, nullptr) << id;
    return pWindow;
}

ZKGUIFont* GUITest::Font() { return m_Fonts.GetFont("FONT_BASE_1"); }

std::vector<std::string> GUITest::DrawCalls(ZKGUIWindow* pWindow) {
    m_Render.ClearCalls();
    pWindow->Draw();
    return m_Render.TakeCalls();
}

}  // namespace guitest
