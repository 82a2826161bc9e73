/*
 * Turns the command line into a GameArgs and prints the same flags as help text and as roff, all
 * from the one table kRows. ParseGameArgs builds a CLI11 parser, lets each row's binder add its
 * option, then parses; the binders keep references into the caller's GameArgs, so that struct has
 * to outlive the parser, a local there. A check that fails answers with a reason, which travels as
 * an exception out of the parse and comes back as false plus a message. HelpText and
 * ManPageOptions read only the rows' strings, so limits and defaults quoted in those strings must
 * be kept in step with the binders by hand.
 */
#include "app/GameFlags.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <functional>
#include <string_view>

#include "LocalizationTool/AppLanguage.h"
#include "engine/log/Log.h"

namespace App {
namespace {

// A whole-string number of type T, else nothing ("12x", "", out of range).
template <typename T>
std::optional<T> Number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    // std::from_chars skips no leading space and takes no plus sign, so " 5" and "+5" are refused
    // too. It ignores the locale, so a decimal point is a dot everywhere.
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end) return std::nullopt;
    return value;
}

// The field is bound by reference and written only when the flag occurs, so without the flag it
// keeps its default from GameArgs.
CLI::Option* Switch(CLI::App& parser, const FlagRow& row, bool& into) {
    return parser.add_flag(row.name, into);
}

// A flag with one value: `apply` reads it into the arguments and answers "" or why it is wrong.
// The last of repeated flags wins, as it does for every flag.
CLI::Option* Value(CLI::App& parser, const FlagRow& row,
                   std::function<std::string(const std::string&)> apply) {
    // The lambda below outlives this call inside the parser, so it owns a copy of the name along
    // with `apply`.
    const std::string name = row.name;
    return parser
        .add_option_function<std::string>(
            row.name,
            [apply = std::move(apply), name](const std::string& text) {
                // ValidationError is a CLI::ParseError, so throwing here ends the whole parse and
                // lands in the catch of ParseGameArgs.
                if (std::string why = apply(text); !why.empty())
                    throw CLI::ValidationError(name, why + ", got \"" + text + "\"");
            })
        ->type_name(row.value)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CLI::Option* Text(CLI::App& parser, const FlagRow& row, std::string& into) {
    return Value(parser, row, [&into](const std::string& text) {
        // An empty value is refused because an empty string already has a meaning in fields such
        // as dataDir and sdkConfig: the flag was not given and the environment variable may
        // decide.
        if (text.empty()) return std::string("wants a value");
        into = text;
        return std::string();
    });
}

// Whole numbers from `low` to `high` into `into`.
template <typename T>
CLI::Option* Count(CLI::App& parser, const FlagRow& row, T& into, T low, T high) {
    // The limits are captured by value, since they are parameters gone by the time the parser runs
    // this; `into` refers to the caller's field and stays valid.
    return Value(parser, row, [&into, low, high](const std::string& text) {
        const std::optional<T> n = Number<T>(text);
        // The test for a missing number comes first, as reading an empty optional is undefined.
        // Both limits are allowed values: with 1 to 1000, "1" and "1000" pass while "0" and "1001"
        // do not.
        if (!n || *n < low || *n > high)
            return "wants a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high);
        into = *n;
        return std::string();
    });
}

// Upper limit for the frame and repeat counts. It fits a 32-bit int with room to spare: even two
// such values add up to 1,999,999,998, below 2,147,483,647.
constexpr int kMaxInt = 999'999'999;

// The binders must stay free of captures, because FlagRow::bind is a plain function pointer. An
// absent value name or variable is "", not null: the text functions look at its first character.
// The env column is only printed; no binder reads it, so the code that uses the field has to do
// the fallback, as InstallJavaPlatform does for the SDK files.
const FlagRow kRows[] = {
    {"--help", "", "print this help and exit", "",
     [](CLI::App& p, const FlagRow&, GameArgs& a) { return p.add_flag("-h,--help", a.help); }},
    {"--man-page", "", "print the man page's OPTIONS section (roff) and exit", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Switch(p, r, a.manPage); }},
    {"--window", "WxH", "window size in points (default 540x960)", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Value(p, r, [&a](const std::string& text) {
             // "800x600" splits at index 3 into "800" and "600". In "800x600x2" the second part is
             // "600x2", which Number refuses.
             const size_t x = text.find_first_of("xX");
             const auto w = Number<int>(text.substr(0, x));
             // Without an x, adding 1 to npos would wrap to 0 and the whole text would be read
             // again as the height, making "800" pass as 800 by 800.
             const auto h = x == std::string::npos ? std::nullopt : Number<int>(text.substr(x + 1));
             if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
                 return std::string("wants WIDTHxHEIGHT, each from 1 to 16384");
             // Both fields are written only after both numbers have passed, so a half-valid size
             // changes neither.
             a.app.width = *w;
             a.app.height = *h;
             return std::string();
         });
     }},
    {"--frames", "N", "run N frames, then quit (0: until quit)", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Count(p, r, a.app.frames, 0, kMaxInt);
     }},
    {"--screenshot", "FILE", "save the last frame as PNG when the game ends", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Text(p, r, a.app.screenshot); }},
    {"--fixed-dt", "SECONDS", "deterministic time: every frame advances game time by this much", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Value(p, r, [&a](const std::string& text) {
             const std::optional<float> dt = Number<float>(text);
             // Written as "not above 0" rather than "at most 0" because from_chars also reads
             // "nan", and every ordering comparison with NaN is false. Infinity is caught by the
             // upper limit.
             if (!dt || !(*dt > 0.0f) || *dt > 10.0f)
                 return std::string("wants seconds above 0 and at most 10");
             a.app.fixedDt = *dt;
             return std::string();
         });
     }},
    {"--data-dir", "DIR",
     "where progress is kept; default $XDG_DATA_HOME/washgame, i.e. ~/.local/share/washgame",
     "WASH_DATA_DIR",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Text(p, r, a.dataDir); }},
    {"--autoplay", "", "a scripted player presses the buttons and washes the levels", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Switch(p, r, a.autoplay); }},
    {"--autoplay-back", "N",
     "the scripted player presses Back instead of Next on every N-th result (default 3, 0: never)",
     "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Count(p, r, a.autoplayOptions.backEvery, 0, kMaxInt);
     }},
    {"--autoplay-settings", "toggle|open",
     "the scripted player also flips the music and vibration switches (toggle), or opens the "
     "settings overlay and stops there (open)",
     "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Value(p, r, [&a](const std::string& text) {
             using Settings = AutoplayOptions::Settings;
             // The match is exact and case-sensitive; any other word leaves the setting as it was
             // and is reported.
             if (text == "toggle")
                 a.autoplayOptions.settings = Settings::Toggle;
             else if (text == "open")
                 a.autoplayOptions.settings = Settings::Open;
             else
                 return std::string("is toggle or open");
             return std::string();
         });
     }},
    {"--autoplay-shop", "",
     "the scripted player also buys skins with its coins and unlocks one by video", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Switch(p, r, a.autoplayOptions.shop);
     }},
    {"--autoplay-hold", "SCREEN[:N]",
     "the scripted player stops once SCREEN has shown N times (default 1), leaving it open for a "
     "screenshot; TurnHint: it washes one side of the model, turns it to the player and lets go "
     "until the turn hint shows",
     "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Value(p, r, [&a](const std::string& text) {
             // ParseHold decides what is valid, and this binder only turns its false into a
             // message. The range named there is plain text, to be changed together with
             // ParseHold.
             if (!a.autoplayOptions.ParseHold(text))
                 return std::string("is SCREEN or SCREEN:N with N from 1 to 999999");
             return std::string();
         });
     }},
    {"--reward-seed", "N",
     "the reward windows' picks from a generator seeded with N, so a run meets the same windows "
     "again",
     "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Value(p, r, [&a](const std::string& text) {
             // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
             // wrapping to 4294967295, and 4294967296 is out of range.
             const std::optional<uint32_t> n = Number<uint32_t>(text);
             if (!n) return std::string("wants a whole number from 0 to 4294967295");
             // The field is an optional, so a seed of 0 is a real seed and differs from a run
             // without the flag.
             a.rewardSeed = *n;
             return std::string();
         });
     }},
    {"--sync-frames", "",
     "wait for each frame's drawing before the next (steady off-screen timing)", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Switch(p, r, a.syncFrames); }},
    {"--script", "FILE", "replay touches, one \"FRAME down|move|up X Y\" per line", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Text(p, r, a.script); }},
    {"--record", "FILE", "record touches in the same form", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Text(p, r, a.record); }},
    {"--stats", "",
     "print each level's start and frames to completion, the saved progress at start and exit, "
     "the median frame time and the CPU time per frame outside drawing, and where a run stands "
     "that goes 20 s without a piece coming off or 60 s without a level in play",
     "", [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Switch(p, r, a.stats); }},
    {"--stats-from", "F",
     "the same, with the frame times over frame F and the frames after it only", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         // The extra callback switches the statistics on, so --stats need not be given as well.
         // The number alone could not tell: statsFrom is 0 by default, and 0 is also an allowed F.
         return Count(p, r, a.statsFrom, 0, kMaxInt)->each([&a](const std::string&) {
             a.stats = true;
         });
     }},
    {"--report-dirt-in-view", "",
     "print twice a second where the dirt in view lies on the screen (for players scripted from "
     "outside the game)",
     "", [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Switch(p, r, a.dirtInView); }},
    {"--report-layout", "",
     "print the shown screens' buttons with their rectangles on the window whenever they change "
     "(for players scripted from outside the game)",
     "", [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Switch(p, r, a.layoutReport); }},
    {"--dirt-scale", "K",
     "every level's dirt K times over (1..1000), each copy of its points moved a little: the "
     "levels at scale",
     "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Count(p, r, a.dirtScale, 1, 1000); }},
    {"--language", "en|zh",
     "the language of every text on screen, chosen once at start; without it the locale decides "
     "(LC_ALL, LC_MESSAGES, LANG: zh_* is Chinese), else English",
     "WASH_LANGUAGE",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Value(p, r, [&a](const std::string& text) {
             // The lookup serves only as a check; what is kept is the code itself, so that an
             // empty string can go on meaning "not chosen".
             if (!LocalizationTool::LanguageFromCode(text)) return std::string("is en or zh");
             a.language = text;
             return std::string();
         });
     }},
    {"--log-debug", "", "also print the debug lines (every vibration pulse, say)", "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Switch(p, r, a.logDebug); }},
    {"--sdk-config", "FILE",
     "the desktop SDK stand-in's remote values, channel and ad answers (JSON)", "WASH_SDK_CONFIG",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Text(p, r, a.sdkConfig); }},
    {"--sdk-trace", "FILE", "append every SDK call as one JSON line", "WASH_SDK_TRACE",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) { return Text(p, r, a.sdkTrace); }},
    {"--java-backend", "desktop|jni",
     "who answers the game's Java calls: the built-in stand-ins (default), or the plugins' Java "
     "classes on a Java VM (needs a JDK and washgame-java.jar beside the program)",
     "",
     [](CLI::App& p, const FlagRow& r, GameArgs& a) {
         return Value(p, r, [&a](const std::string& text) {
             if (text != kJavaBackendDesktop && text != kJavaBackendJni)
                 return std::string("is desktop or jni");
             a.javaBackend = text;
             return std::string();
         });
     }},
};

// `text` broken into lines of at most `width` characters at spaces.
std::vector<std::string> Wrap(const std::string& text, size_t width) {
    // Starting with one empty line keeps lines.back() valid, and gives empty text one empty line,
    // so HelpText still prints that row's name.
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 counts the joining space. With width 10, "aaaa bbbb cc" gives 4+1+4 = 9, which
        // fits, then 9+1+2 = 12, which starts a new line. A word longer than the width stays whole
        // on its own line, and the test for an empty line avoids a blank one before it.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
            lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        // After the last word `end` is the text's size, so `start` moves past it and the loop
        // ends.
        start = end + 1;
    }
    return lines;
}

// Roff text: a backslash and a minus sign need escapes, a leading dot or quote a zero-width
// guard.
std::string Roff(const std::string& text) {
    std::string out;
    // One pass over the input, so the backslashes added for a minus sign are not escaped again:
    // "--window" becomes "\-\-window".
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Roff takes a line that begins with a dot or a quote as a request and would not print it as
    // text.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::span<const FlagRow> GameFlags() {
    // The span views the static table, so it stays valid for the whole run and copies nothing.
    return kRows;
}

bool ParseGameArgs(int argc, const char* const* argv, GameArgs& into, std::string& error) {
    // Asking for help wins over every other argument, a wrong one included.
    for (int i = 1; i < argc; ++i) {
        // The scan compares whole arguments and does not know which ones are values, so -h after
        // --script asks for help as well. It returns before a parser exists, leaving the other
        // fields and `error` untouched.
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            into.help = true;
            return true;
        }
    }
    CLI::App parser("washgame");
    // CLI11 adds its own -h,--help to a new parser; unless it is removed, the row with the same
    // names would make add_flag throw.
    parser.set_help_flag();  // --help is a row of the table like any other flag
    parser.allow_extras(false);
    // This loop stands outside the try block, so a flag name used twice in the table is not
    // reported as a user's error: CLI11's exception leaves the function.
    for (const FlagRow& row : kRows) row.bind(parser, row, into);
    try {
        // Fields are filled while the options are processed, so after a failure `into` may hold
        // some of the new values and should not be used.
        parser.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // For "--dirt-scale 0" the message reads: washgame: --dirt-scale: wants a whole number
        // from 1 to 1000, got "0".
        error = std::string("washgame: ") + e.what();
        Engine::Log::Error(error);
        return false;
    }
    return true;
}

std::string HelpText() {
    // Help text starts at column 28 and has 96 - 28 = 68 characters a line.
    constexpr size_t kColumn = 28, kWidth = 96;
    std::string out =
        "Usage: washgame [OPTION]...\n"
        "A casual 3D washing game: drag to aim the water gun and wash the dirt off the model.\n\n";
    for (const FlagRow& row : kRows) {
        std::string head = std::string("  ") + row.name;
        if (*row.value) head += std::string(" ") + row.value;
        std::string help = row.help;
        if (*row.env) help += std::string(" (") + row.env + ")";
        // The 2 keeps a gap of at least two spaces. "  --fixed-dt SECONDS" has 20 characters and
        // shares its line with the help; "  --autoplay-settings toggle|open" has 33 and gets a
        // line of its own, after which the emptied head is padded to 28 spaces.
        if (head.size() + 2 > kColumn) {
            out += head + "\n";
            head.clear();
        }
        head.resize(kColumn, ' ');
        for (const std::string& line : Wrap(help, kWidth - kColumn)) {
            out += head + line + "\n";
            // Only the first line carries the flag's name; the following ones are indented by
            // blanks.
            head.assign(kColumn, ' ');
        }
    }
    out += "\nWithout a display: SDL_VIDEODRIVER=offscreen washgame --frames N --screenshot FILE\n";
    return out;
}

std::string ManPageOptions() {
    std::string out;
    for (const FlagRow& row : kRows) {
        out += ".TP\n";
        // .TP takes the next line as the entry's tag. .BI sets its arguments in turn bold and
        // italic and joins them without a space, so the space before the value name has to be
        // inside the quotes.
        if (*row.value)
            out += ".BI " + Roff(row.name) + " \" " + Roff(row.value) + "\"\n";
        else
            out += ".B " + Roff(row.name) + "\n";
        std::string help = row.help;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
        out += Roff(help) + ".";
        // Added after Roff has run, since escaping would turn the font changes \fB and \fR into
        // visible text.
        if (*row.env) out += std::string(" Also \\fB") + row.env + "\\fR.";
        // The line break lets the next .TP start a line, the only place where roff recognises a
        // request.
        out += "\n";
    }
    return out;
}

}  // namespace App
