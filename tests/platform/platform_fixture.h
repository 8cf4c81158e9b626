#pragma once
#include <string>
#include <vector>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/zk_startup_params.h"

// Every platform test starts from a clean fake desktop and fake input, no game
// hooks, default settings, and an empty log; it leaves the singletons as found.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ZKStartupParams& Params();
    // The fake desktop's record, without the calls a test does not look at.
    static std::vector<std::string> Calls();

private:
    ZKStartupParams m_SavedParams;
};

// A window resize handler that notes each resize in the desktop record, with
// the size the settings hold at that moment.
void NoteResize(void* pContext);
