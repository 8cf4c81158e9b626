/*
 * Puts the fixture's own objects in place of the engine's global singletons for one test, and
 * turns mouse and key actions into fake device events, each followed by a call of InputFrame so
 * that the frame code sees them one at a time.
 */
#include "tests/support/fake_gui_test.h"

#include "engine/core/zk_hooks.h"
#include "engine/core/zk_startup_params.h"
#include "host/input/fake/fake_input.h"
#include "host/input/input.h"

namespace zktest {

void FakeGUITest::SetUp() {
    TempDirTest::SetUp();
    host::fake::ResetInput();
    g_ZKGameHooks = {};
    // Copied before the first pointer changes, because TearDown puts this copy back whole.
    m_Saved = g_ZKSingletons;
    g_ZKSingletons.pRenderSystem = &m_Render;
    g_ZKSingletons.pGUIFontManager = &m_Fonts;
    g_ZKSingletons.pGUIManager = &m_Manager;
    g_ZKSingletons.pInput = &m_Input;
    g_ZKSingletons.pFilesManager = &m_Files;
    g_ZKSingletons.pImageCodecManager = &m_Codecs;
    GetStartupParams()->m_ExclusiveMouse = 0;
    ASSERT_TRUE(m_Input.Init());
}

void FakeGUITest::TearDown() {
    // Released while the singletons still point at these members; the saved set returns
    // afterwards.
    m_Manager.Release();
    m_Fonts.Release();
    m_Input.Release();
    g_ZKSingletons = m_Saved;
    g_ZKGameHooks = {};
    *GetStartupParams() = ZKStartupParams();
    TempDirTest::TearDown();
}

void FakeGUITest::MoveTo(int x, int y) {
    m_Manager.SetCursorPos(x, y);
    // SetCursorPos does the placing; the queued movement is 0, so it adds an event but no offset.
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_X, 0));
    InputFrame();
}

void FakeGUITest::Press() {
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0x80));
    InputFrame();
}

void FakeGUITest::Release() {
    ASSERT_TRUE(host::fake::PushMouseItem(host::DIMOFS_BUTTON0, 0));
    InputFrame();
}

void FakeGUITest::Key(int code) {
    // Down and up need a frame each, or the frame would find the key already up.
    host::fake::SetKey(uint8_t(code), true);
    InputFrame();
    host::fake::SetKey(uint8_t(code), false);
    InputFrame();
}

}  // namespace zktest
