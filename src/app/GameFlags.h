#pragma once
// The game's command line: one table of flags (GameFlags) that the parser, `washgame --help` and
// the man page's OPTIONS section (`washgame --man-page`, filled into packaging/washgame.6.in) are
// all made from, so the three cannot drift apart. A new flag is one row: its name, the name of its
// value ("" for a switch), one line of help, and a binder that adds it to the CLI11 parser with
// its checks and the field of GameArgs it fills.
//
// The same parser serves every platform: the browser build hands its URL parameters over as argv.
// Both "--flag value" and "--flag=value" are accepted; a value that fails its check, a flag
// without its value and any argument that is no flag are errors. Parsing is a few microseconds
// per flag and allocates; it runs once, before the window opens.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/JavaPlatform.h"
#include "autoplay/Autoplay.h"
#include "engine/platform/AppOptions.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace App {

// Everything the command line can set, with the values the game has without it.
struct GameArgs {
    Engine::AppOptions app;  // --window, --frames, --screenshot, --fixed-dt
    std::string dataDir;     // empty: WASH_DATA_DIR, else the default folder
    bool help = false;       // print the flags and exit
    bool manPage = false;    // print the man page's OPTIONS section and exit
    bool autoplay = false;
    AutoplayOptions autoplayOptions;
    bool stats = false;
    int statsFrom = 0;  // frames before this one are left out of the frame times
    bool syncFrames = false;
    bool dirtInView = false;
    bool layoutReport = false;
    bool logDebug = false;
    std::string script;
    std::string record;
    std::string javaBackend{kJavaBackendDesktop};
    std::string sdkConfig;  // empty: WASH_SDK_CONFIG, else none
    std::string sdkTrace;   // empty: WASH_SDK_TRACE, else none
    std::optional<uint32_t> rewardSeed;
    int dirtScale = 1;
    std::string language;  // "en" or "zh"; empty: WASH_LANGUAGE or the locale decides
};

struct FlagRow {
    const char* name;   // "--dirt-scale"
    const char* value;  // "K"; "" for a switch
    const char* help;   // one line, lower case, no full stop (the man page adds them)
    const char* env;    // the environment variable that stands in for the flag, or ""
    CLI::Option* (*bind)(CLI::App& parser, const FlagRow& row, GameArgs& into);
};

// The rows, in the order --help and the man page list them.
std::span<const FlagRow> GameFlags();

// Fills `into` from the arguments. False on any error; `error` then says which argument and why
// (also logged). --help or -h anywhere only sets `help`, whatever else is given.
bool ParseGameArgs(int argc, const char* const* argv, GameArgs& into, std::string& error);

// `washgame --help`: usage line, one entry per row, a headless example.
std::string HelpText();

// The man page's OPTIONS section in roff, one .TP entry per row.
std::string ManPageOptions();

}  // namespace App
