// Linked into every test that opens windows: without a display the whole run
// fails at once with a message saying so, rather than a test failing for an
// unclear reason or skipping and counting as passed.
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class DisplayCheck : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER")) return;
        FAIL() << "This test opens windows and needs a display, but DISPLAY is not set. "
                  "Run it under X (xvfb-run -a -s \"-screen 0 1280x1024x24\" ctest ...), "
                  "or run bash scripts/test.sh, which starts one.";
    }
};

::testing::Environment* const s_pDisplayCheck = ::testing::AddGlobalTestEnvironment(new DisplayCheck);

}  // namespace
