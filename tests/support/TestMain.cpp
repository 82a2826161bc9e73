// Entry point of every test program. It gives the process the environment the tests expect
// (no display, no sound card, the repository's assets and this build's generated content) unless
// the caller already set those variables, so a test program behaves the same under ctest and
// when started by hand.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("WASH_ASSETS_DIR", WASH_SOURCE_DIR "/assets", 0);
    setenv("WASH_BUILD_DIR", WASH_BINARY_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
