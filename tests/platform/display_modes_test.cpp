/*
 * Checks how the engine filters the host's display modes and when it passes mode and cursor
 * changes on to the host. The fake video host supplies the mode list and records each call it
 * gets. A test sets that list before it constructs the manager, then compares the manager's
 * answers with the recorded calls and the log. The render class and the full-screen flag come from
 * the shared startup parameters, so the table-driven tests set both in every row and clear the
 * recorded calls first.
 */
#include <string>
#include <vector>

#include "engine/core/zk_constants.h"
#include "engine/platform/zk_display_modes.h"
#include "host/video/fake/fake_video.h"
#include "tests/platform/platform_fixture.h"
#include "tests/support/test_env.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Compares the refresh as well, which HasMode ignores. Both operators stand outside the unnamed
// namespace so that GoogleMock finds them by the type's own namespace.
bool operator==(const ZKDisplayMode& a, const ZKDisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bpp == b.bpp && a.frequency == b.frequency;
}
std::ostream& operator<<(std::ostream& out, const ZKDisplayMode& m) {
    return out << m.width << "x" << m.height << "x" << m.bpp << "@" << m.frequency;
}

namespace {

using DisplayModesTest = PlatformTest;

// 1024x768 comes at 60, 85 and then 75 Hz: the 85 replaces the 60, the later 75 does not lower it,
// and the entry keeps its first place.
TEST_F(DisplayModesTest, EachResolutionKeepsItsHighestRefreshInFirstSeenOrder) {
    host::fake::SetDisplayModes({{1024, 768, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 85},
                                 {800, 600, 32, 72}, {1024, 768, 32, 75}});
    ZKDisplayModesManager modes;
    EXPECT_THAT(modes.GetModes(), ElementsAre(ZKDisplayMode{1024, 768, 32, 85}, ZKDisplayMode{800, 600, 32, 72}));
}

// The first row sits exactly on all four minimums, 640x480, 16 bits and 60 Hz, and is listed. Each
// other row falls short in one value only, so a failure names the check that broke.
TEST_F(DisplayModesTest, ModesBelowTheMinimumsAreNotListed) {
    struct Case {
        host::DisplayModeInfo mode;
        bool listed;
    };
    const Case cases[] = {
        {{640, 480, 16, 60}, true},  {{640, 480, 16, 59}, false}, {{1024, 768, 8, 60}, false},
        {{1024, 768, 32, 0}, false}, {{1024, 768, 32, 1}, false}, {{639, 480, 32, 60}, false},
        {{640, 479, 32, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode.width << "x" << c.mode.height << "x" << c.mode.bitsPerPixel
                                          << "@" << c.mode.frequency);
        host::fake::SetDisplayModes({c.mode});
        // A new manager for each row, built after the host's list is set, so no modes carry over.
        ZKDisplayModesManager modes;
        EXPECT_EQ(modes.GetModes().size(), c.listed ? 1u : 0u);
        EXPECT_EQ(modes.HasMode(c.mode.width, c.mode.height, c.mode.bitsPerPixel), c.listed ? 1 : 0);
    }
}

TEST_F(DisplayModesTest, HasModeMatchesAllThreeAndIgnoresTheRefresh) {
    host::fake::SetDisplayModes({{800, 600, 16, 75}, {1024, 768, 32, 60}});
    ZKDisplayModesManager modes;
    EXPECT_EQ(modes.HasMode(800, 600, 16), 1);
    EXPECT_EQ(modes.HasMode(800, 600, 32), 0);
    EXPECT_EQ(modes.HasMode(1024, 768, 32), 1);
    // Width and height are both listed, but in different modes; they must match within one entry.
    EXPECT_EQ(modes.HasMode(1024, 600, 32), 0);
    modes.Release();
    // Release empties the list, so a mode found a moment ago is no longer there.
    EXPECT_EQ(modes.HasMode(1024, 768, 32), 0);
}

// When there is nothing to switch, the answer is true without a host call. A mode that is not
// listed gives false before the host is asked, and no log line.
TEST_F(DisplayModesTest, SetDisplayModeSwitchesOnlyForOpenGLInFullScreen) {
    struct Case {
        const char* name;
        int renderClass, fullScreen, width;
        bool hostFails;
        bool result;
        std::vector<std::string> calls;
        const char* logLine;   // null: no line
    };
    const Case cases[] = {
        {"D3D8 full screen", ZK_CLASS_RENDER_D3D8, 1, 1024, false, true, {}, nullptr},
        {"GL windowed", ZK_CLASS_RENDER_GL, 0, 1024, false, true, {}, nullptr},
        {"GL, mode not listed", ZK_CLASS_RENDER_GL, 1, 1280, false, false, {}, nullptr},
        {"GL, switch works", ZK_CLASS_RENDER_GL, 1, 1024, false, true, {"SetDisplayMode(1024x768x32@85)"},
         "SetDisplayMode(1024x768x32 85Hz) - Ok"},
        {"GL, switch fails", ZK_CLASS_RENDER_GL, 1, 1024, true, false, {"SetDisplayMode(1024x768x32@85)"},
         "SetDisplayMode(1024x768x32 85Hz) - Failed"},
    };
    // Two refresh rates for one resolution: the caller names none, and the switch must ask for the
    // kept 85 Hz.
    host::fake::SetDisplayModes({{1024, 768, 32, 60}, {1024, 768, 32, 85}});
    ZKDisplayModesManager modes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::fake::ClearVideoCalls();
        Params().m_RenderClass = c.renderClass;
        Params().m_FullScreen = c.fullScreen;
        // Armed only in the row that reaches the host, so the failure is used up there.
        if (c.hostFails) host::fake::FailNextVideoCall("SetDisplayMode");
        EXPECT_EQ(modes.SetDisplayMode(c.width, 768, 32), c.result);
        EXPECT_EQ(host::fake::VideoCalls(), c.calls);
        const std::string log = zktest::TakeLogText();
        if (c.logLine) EXPECT_THAT(log, HasSubstr(c.logLine));
        else EXPECT_THAT(log, Not(HasSubstr("SetDisplayMode")));
    }
}

// No mode was switched beforehand: the render class and the full-screen flag alone decide whether
// the host is called.
TEST_F(DisplayModesTest, RestoreAndCursorGoToTheDesktop) {
    ZKDisplayModesManager modes;
    const struct {
        int renderClass, fullScreen;
        bool restores;
    } cases[] = {{ZK_CLASS_RENDER_GL, 1, true}, {ZK_CLASS_RENDER_GL, 0, false}, {ZK_CLASS_RENDER_D3D8, 1, false}};
    for (const auto& c : cases) {
        host::fake::ClearVideoCalls();
        Params().m_RenderClass = c.renderClass;
        Params().m_FullScreen = c.fullScreen;
        modes.RestoreDisplayMode();
        EXPECT_EQ(host::fake::VideoCalls().size(), c.restores ? 1u : 0u);
    }
    host::fake::ClearVideoCalls();
    modes.ShowCursor(0);
    modes.ShowCursor(1);
    EXPECT_THAT(host::fake::VideoCalls(), ElementsAre("ShowCursor(0)", "ShowCursor(1)"));
}

}  // namespace
