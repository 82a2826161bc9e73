/*
 * Answers a request for help from two stateless functions: one scans the raw arguments, the other
 * hands out a fixed text. Neither prints, exits or checks other flags, so acting on the answer is
 * left to the caller.
 */
#include "app/Usage.h"

namespace App {

// Needs no parsed options, just `argc` readable, non-null strings in `argv`.
bool WantsHelp(int argc, const char* const* argv) {
    // Starts at 1 because `argv[0]` is by convention the program's name; with `argc` 0 or 1
    // nothing is read and the answer is false.
    for (int i = 1; i < argc; ++i) {
        // The view makes the `==` below compare characters; two `const char*` would compare
        // addresses.
        const std::string_view a = argv[i];
        // Whole, case-sensitive matches, with no regard to position: in `washgame --script -h` the
        // `-h` at index 2 counts, though it stands where a file name would.
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

// The view points into a string literal, so it stays valid for the whole run and nobody frees it.
std::string_view UsageText() {
    // Defaults such as 540x960 are plain text here and don't follow a change made elsewhere. The
    // raw literal keeps quotes and line breaks as typed, and ends at the first `)"`.
    return R"(Usage: washgame [OPTION]...
A casual 3D washing game: drag to aim the water gun and wash the dirt off the model.

  --help                    print this help and exit
  --window WxH              window size in points (default 540x960)
  --frames N                run N frames, then quit
  --screenshot FILE         save the last frame as PNG when the game ends
  --fixed-dt SECONDS        every frame advances game time by this much
  --data-dir DIR            where progress is kept (WASH_DATA_DIR; default
                            $XDG_DATA_HOME/washgame, i.e. ~/.local/share/washgame)
  --autoplay                a scripted player presses the buttons and washes the levels
  --autoplay-back N         it presses Back instead of Next on every N-th result (default 3,
                            0: never)
  --autoplay-settings toggle|open
                            it also works the settings overlay
  --autoplay-shop           it also buys skins with its coins and unlocks one by video
  --sync-frames             wait for each frame's drawing before the next (steady off-screen
                            timing)
  --script FILE             replay touches, one "FRAME down|move|up X Y" per line
  --record FILE             record touches in the same form
  --stats                   print the median frame time and CPU time per frame
  --stats-from F            the same, over frame F and the frames after it only
  --report-dirt-in-view     print twice a second where the dirt in view lies on the screen
                            (for players scripted from outside the game)
  --dirt-scale K            every level's dirt K times over (1..1000), each copy of its
                            points moved a little: the levels at scale
  --language en|zh          the language of the game's texts (WASH_LANGUAGE; default: the
                            locale's, from LC_ALL, LC_MESSAGES or LANG, else English)
  --log-debug               also print the debug lines (every vibration pulse, say)
  --sdk-config FILE         the desktop SDK stand-in's answers, JSON (WASH_SDK_CONFIG)
  --sdk-trace FILE          append every SDK call as one JSON line (WASH_SDK_TRACE)
  --java-backend desktop|jni
                            who answers the game's Java calls: the built-in stand-ins
                            (default) or the plugins' Java classes on a Java VM (needs a
                            JDK and washgame-java.jar beside the program)

Without a display: SDL_VIDEODRIVER=offscreen washgame --frames N --screenshot FILE
)";
}

}  // namespace App
