/*
 * Fills the engine's singletons before GoogleTest runs the tests.
 */
#include <gtest/gtest.h>

namespace zktest { void InstallSingletons(); }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zktest::InstallSingletons();
    return RUN_ALL_TESTS();
}
