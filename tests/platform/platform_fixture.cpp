/*
 * Resets the fakes and the global engine state around each platform test, and gives tests one
 * ordered list of desktop calls to compare.
 */
#include "tests/platform/platform_fixture.h"

#include "engine/core/zk_globals.h"
#include "engine/core/zk_hooks.h"
#include "host/input/fake/fake_input.h"
#include "host/video/fake/fake_video.h"
#include "tests/support/test_env.h"

void PlatformTest::SetUp() {
    host::fake::ResetVideo();
    host::fake::ResetInput();
    m_SavedParams = Params();
    g_ZKGameHooks = {};
    zktest::TakeLogText();
}

void PlatformTest::TearDown() {
    // Params() refers to the global settings, so assigning through it undoes whatever the test
    // changed.
    Params() = m_SavedParams;
    g_ZKGameHooks = {};
    g_ZKSingletons.pWindow = nullptr;
    g_ZKSingletons.pInput = nullptr;
    g_ZKSingletons.pDisplayModesManager = nullptr;
}

ZKStartupParams& PlatformTest::Params() { return *GetStartupParams(); }

std::vector<std::string> PlatformTest::Calls() {
    std::vector<std::string> calls;
    for (const std::string& call : host::fake::VideoCalls())
        if (call != "GetDC" && call != "CreateWindow") calls.push_back(call);
    return calls;
}

void NoteResize(void*) {
    const ZKStartupParams* pParams = GetStartupParams();
    // Shares the record with the desktop's own calls, so Calls() shows where the resize fell among
    // them, e.g. "OnWndResize(640x480)".
    host::fake::NoteVideoCall("OnWndResize(" + std::to_string(pParams->m_Width) + "x" +
                              std::to_string(pParams->m_Height) + ")");
}
