#pragma once
// Tests in a temporary folder of their own whose suite shares one display with
// a window manager, started before the suite's first test and stopped after
// its last. Every test fails at once when the display did not come up.
#include <gtest/gtest.h>

#include "tests/app/x_session.h"
#include "tests/support/test_env.h"

class WindowManagerSuite : public zktest::TempDirTest {
protected:
    static void SetUpTestSuite() { StartSession(); }
    static void TearDownTestSuite() {
        delete s_pSession;
        s_pSession = nullptr;
    }
    // False when the server or the manager did not come up.
    static bool StartSession(const std::string& screen = "1280x1024x24",
                             WindowManagerSession::Manager manager = WindowManagerSession::OPENBOX) {
        s_pSession = new WindowManagerSession(screen, manager);
        return s_pSession->Start();
    }

    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(s_pSession->Error().empty()) << s_pSession->Error();
    }

    static inline WindowManagerSession* s_pSession = nullptr;
};
