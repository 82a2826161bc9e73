#pragma once
// The game's flags as `washgame --help` prints them (the man page, packaging/washgame.6, says the
// same at more length).

#include <string_view>

namespace App {

// True when the arguments ask for the help text (--help or -h anywhere).
bool WantsHelp(int argc, const char* const* argv);
std::string_view UsageText();

}  // namespace App
