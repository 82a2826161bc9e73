// The game's flag table against everything that describes it: the parser accepts each flag with
// its meaning, --help, the man page and the README list the same flags, and the README's program
// table names every program the build puts in build/bin/.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameFlags.h"
#include "engine/log/Log.h"
#include "support/TestAssets.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Runs the game's parser on args as if they were a command line. The program name goes in front
// because argv[0] is not an argument. argv points into the strings of args, so it is filled after
// the insert, which may move them. The parser's message is copied out on success too; a caller
// that passes no pointer for it gets only the result.
bool Parse(std::vector<std::string> args, App::GameArgs& out, std::string* error = nullptr) {
    args.insert(args.begin(), "washgame");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::string why;
    const bool ok = App::ParseGameArgs(static_cast<int>(argv.size()), argv.data(), out, why);
    if (error) *error = why;
    return ok;
}

// A file that cannot be opened gives an empty string and no failure, so callers have to check that
// the file exists or treat empty text as a result of its own.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every "--name" in `text` (a roff escape "\-" read as "-").
Names FlagsIn(std::string text) {
    // Roff text writes the flag as \-\-help, which the pattern matches only after this
    // replacement. The pattern wants a small letter right after two dashes, so a table rule such
    // as |---| gives nothing, and neither does the short form -h.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    Names out;
    const std::regex flag(R"(--[a-z][a-z0-9-]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), flag);
         it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// The backticked names in the first column of the README table whose header starts with
// `header`.
Names FirstColumnOf(const std::string& readme, const std::string& header) {
    // The header line switches collecting on, and the first later line without a leading bar ends
    // it, so one table is read even if others follow. If no line starts with the header, the
    // result is an empty set, which the comparisons in the callers then show.
    Names out;
    std::istringstream lines(readme);
    std::string line;
    bool inTable = false;
    const std::regex ticked("`([^`]+)`");
    while (std::getline(lines, line)) {
        if (line.starts_with(header)) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (!line.starts_with("|")) break;
        // For the row "| name | text |" the search finds " |" at 6, and substr(1, 6) gives " name
        // " with its spaces. Only what stands between backticks is then taken from it, so a rule
        // row of dashes adds nothing.
        const std::string first = line.substr(1, line.find(" |", 1));
        for (auto it = std::sregex_iterator(first.begin(), first.end(), ticked);
             it != std::sregex_iterator(); ++it)
            out.insert((*it)[1].str());
    }
    return out;
}

Names TableFlags() {
    Names out;
    for (const App::FlagRow& row : App::GameFlags()) out.insert(row.name);
    return out;
}

std::string Readme() {
    return ReadFile(TestSupport::AssetsDir().parent_path() / "README.md");
}

// The README's flags: its game table, and the sentence on what every windowed program takes.
Names ReadmeFlags() {
    const std::string readme = Readme();
    Names out;
    // The cells go through FlagsIn as well, so a cell that names a value beside its flag still
    // gives just the flag.
    for (const std::string& cell : FirstColumnOf(readme, "| flag |"))
        for (const std::string& flag : FlagsIn(cell)) out.insert(flag);
    // The sentence is read from these words up to the next opening parenthesis, so flags named
    // inside the parentheses do not count. If the sentence has gone, the expectation fails but the
    // flags of the table are still returned.
    const size_t common = readme.find("Every program with a window takes");
    EXPECT_NE(common, std::string::npos);
    if (common != std::string::npos)
        for (const std::string& flag :
             FlagsIn(readme.substr(common, readme.find('(', common) - common)))
            out.insert(flag);
    return out;
}

TEST(GameFlags, HelpManPageAndReadmeListExactlyTheTablesFlags) {
    const Names table = TableFlags();
    // TableFlags returns a set, which drops repeats: two rows with the same name would make a set
    // of one. Comparing the sizes shows what the set alone would hide.
    EXPECT_EQ(table.size(), App::GameFlags().size()) << "a flag has two rows";
    // --help lists each flag at the start of its entry.
    Names help;
    // For the line "  --frames N" the space after the name is at 10, so substr(2, 8) gives
    // "--frames". Lines that do not begin with two spaces and two dashes are passed over as the
    // text of an entry.
    std::istringstream lines(App::HelpText());
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  --")) help.insert(line.substr(2, line.find(' ', 2) - 2));
    EXPECT_EQ(help, table);
    EXPECT_EQ(FlagsIn(App::ManPageOptions()), table);
    EXPECT_EQ(ReadmeFlags(), table);
}

TEST(GameFlags, TheBuiltManPageHoldsTheTable) {
    // Without WASH_BUILD_DIR the path is the relative "build", so the test then has to run from
    // the folder that holds it. The program table test at the end finds its folder in the same
    // way.
    const char* build = std::getenv("WASH_BUILD_DIR");
    const fs::path page = fs::path(build ? build : "build") / "package" / "washgame.6";
    if (!fs::exists(page)) GTEST_SKIP() << page << " is not built in this build";
    const std::string text = ReadFile(page);
    // The whole options text has to appear in the page unchanged, so a page built before the last
    // change to the table fails. A leftover @OPTIONS@ would mean that a placeholder was not filled
    // in.
    EXPECT_NE(text.find(App::ManPageOptions()), std::string::npos)
        << "the man page's OPTIONS are not the table's";
    EXPECT_EQ(text.find("@OPTIONS@"), std::string::npos);
}

// Every flag, with a value where it takes one, and what it must set.
TEST(GameFlags, EveryFlagIsAcceptedWithItsMeaning) {
    using Settings = App::AutoplayOptions::Settings;
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const App::GameArgs&)> holds;
    };
    // Values such as 0 for --autoplay-back, 600x800 and 1000 differ from the defaults tested below
    // (3, 540x960 and 1), so a flag that is accepted but changes nothing fails. --stats-from has
    // to switch the statistics on by itself. 4294967295 is the largest unsigned 32-bit number; one
    // more is refused in the test of bad arguments.
    const std::vector<Case> cases = {
        {{"--help"}, [](const App::GameArgs& a) { return a.help; }},
        {{"-h"}, [](const App::GameArgs& a) { return a.help; }},
        {{"--man-page"}, [](const App::GameArgs& a) { return a.manPage; }},
        {{"--window", "600x800"},
         [](const App::GameArgs& a) { return a.app.width == 600 && a.app.height == 800; }},
        {{"--frames", "120"}, [](const App::GameArgs& a) { return a.app.frames == 120; }},
        {{"--screenshot", "s.png"},
         [](const App::GameArgs& a) { return a.app.screenshot == "s.png"; }},
        {{"--fixed-dt", "0.0166"},
         [](const App::GameArgs& a) { return a.app.fixedDt > 0.0165f && a.app.fixedDt < 0.0167f; }},
        {{"--data-dir", "/tmp/d"}, [](const App::GameArgs& a) { return a.dataDir == "/tmp/d"; }},
        {{"--autoplay"}, [](const App::GameArgs& a) { return a.autoplay; }},
        {{"--autoplay-back", "0"},
         [](const App::GameArgs& a) { return a.autoplayOptions.backEvery == 0; }},
        {{"--autoplay-settings", "open"},
         [](const App::GameArgs& a) { return a.autoplayOptions.settings == Settings::Open; }},
        {{"--autoplay-settings", "toggle"},
         [](const App::GameArgs& a) { return a.autoplayOptions.settings == Settings::Toggle; }},
        {{"--autoplay-shop"}, [](const App::GameArgs& a) { return a.autoplayOptions.shop; }},
        {{"--autoplay-hold", "LuckyBoxUI:2"},
         [](const App::GameArgs& a) {
             // The value is split at the colon into a screen name and a count.
             return a.autoplayOptions.holdScreen == "LuckyBoxUI" &&
                    a.autoplayOptions.holdCount == 2;
         }},
        {{"--reward-seed", "4294967295"},
         [](const App::GameArgs& a) { return a.rewardSeed == 4294967295u; }},
        {{"--sync-frames"}, [](const App::GameArgs& a) { return a.syncFrames; }},
        {{"--script", "in.txt"}, [](const App::GameArgs& a) { return a.script == "in.txt"; }},
        {{"--record", "out.txt"}, [](const App::GameArgs& a) { return a.record == "out.txt"; }},
        {{"--stats"}, [](const App::GameArgs& a) { return a.stats && a.statsFrom == 0; }},
        {{"--stats-from", "300"},
         [](const App::GameArgs& a) { return a.stats && a.statsFrom == 300; }},
        {{"--report-dirt-in-view"}, [](const App::GameArgs& a) { return a.dirtInView; }},
        {{"--report-layout"}, [](const App::GameArgs& a) { return a.layoutReport; }},
        {{"--dirt-scale", "1000"}, [](const App::GameArgs& a) { return a.dirtScale == 1000; }},
        {{"--log-debug"}, [](const App::GameArgs& a) { return a.logDebug; }},
        {{"--language", "zh"}, [](const App::GameArgs& a) { return a.language == "zh"; }},
        {{"--sdk-config", "sdk.json"},
         [](const App::GameArgs& a) { return a.sdkConfig == "sdk.json"; }},
        {{"--sdk-trace", "t.jsonl"},
         [](const App::GameArgs& a) { return a.sdkTrace == "t.jsonl"; }},
        {{"--java-backend", "jni"}, [](const App::GameArgs& a) { return a.javaBackend == "jni"; }},
    };
    // Collects the flag of each case, to be held against the table at the end: a flag added to the
    // table without a case here fails. The check runs from table to cases only, so the short form
    // -h in the set does no harm.
    Names covered;
    for (const Case& c : cases) {
        App::GameArgs args;
        std::string error;
        EXPECT_TRUE(Parse(c.args, args, &error)) << c.args[0] << ": " << error;
        EXPECT_TRUE(c.holds(args)) << c.args[0];
        covered.insert(c.args[0]);
        // The same with the value joined by '='.
        if (c.args.size() == 2) {
            // A fresh GameArgs, so values left by the first parse cannot make the joined form
            // pass. Here "--frames", "120" becomes "--frames=120"; flags without a value have no
            // such form.
            App::GameArgs joined;
            EXPECT_TRUE(Parse({c.args[0] + "=" + c.args[1]}, joined)) << c.args[0];
            EXPECT_TRUE(c.holds(joined)) << c.args[0] << "=";
        }
    }
    for (const std::string& flag : TableFlags())
        EXPECT_TRUE(covered.count(flag)) << flag << " has no case here";
}

TEST(GameFlags, WithoutFlagsTheGameHasItsDefaults) {
    App::GameArgs args;
    ASSERT_TRUE(Parse({}, args));
    EXPECT_EQ(args.app.width, 540);
    EXPECT_EQ(args.app.height, 960);
    EXPECT_EQ(args.app.frames, 0);
    EXPECT_EQ(args.autoplayOptions.backEvery, 3);
    EXPECT_EQ(args.dirtScale, 1);
    EXPECT_EQ(args.javaBackend, "desktop");
    // Having no seed is a state of its own, apart from every number that could be given.
    EXPECT_FALSE(args.rewardSeed.has_value());
    EXPECT_FALSE(args.autoplay || args.stats || args.help);
}

TEST(GameFlags, HelpWinsOverAnyOtherArgument) {
    // Both rows begin with something that is refused on its own, as the test of bad arguments
    // shows for --bogus and for --dirt-scale 0. The parser therefore may not give up at the first
    // fault before it has looked for a help flag.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus", "--help"}, {"--dirt-scale", "0", "-h"}}) {
        App::GameArgs parsed;
        EXPECT_TRUE(Parse(args, parsed)) << args[0];
        EXPECT_TRUE(parsed.help) << args[0];
    }
}

TEST(GameFlags, TheLastOfARepeatedFlagWins) {
    App::GameArgs args;
    // The two spellings are mixed on purpose: "--dirt-scale 2" and then "--dirt-scale=5" must
    // count as the same flag and leave 5.
    ASSERT_TRUE(Parse(
        {"--dirt-scale", "2", "--dirt-scale=5", "--window", "10x10", "--window", "20x30"}, args));
    EXPECT_EQ(args.dirtScale, 5);
    EXPECT_EQ(args.app.width, 20);
    EXPECT_EQ(args.app.height, 30);
}

// Malformed values, missing values and unknown arguments are errors that name the argument;
// numbers too large for their field are refused, not wrapped or thrown.
TEST(GameFlags, BadArgumentsAreRefusedWithTheirName) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Some rows lie just past a limit: 1001 where 1000 is accepted, and 4294967296 where
    // 4294967295 is. The value for --autoplay-back does not even fit in 64 bits. "nan" needs a row
    // because it is neither below nor above any bound, so a check that only refuses values too
    // small or too large would let it in. "--screenshot=" shows that an empty value counts as
    // none.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"level1"}, "level1"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x99999"}, "--window"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "11"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--screenshot="}, "--screenshot"},
        {{"--autoplay-back", "99999999999999999999"}, "--autoplay-back"},
        {{"--autoplay-settings", "close"}, "--autoplay-settings"},
        {{"--autoplay-hold", ":2"}, "--autoplay-hold"},
        {{"--autoplay-hold", "MenuUI:0"}, "--autoplay-hold"},
        {{"--reward-seed", "4294967296"}, "--reward-seed"},
        {{"--reward-seed", "-3"}, "--reward-seed"},
        {{"--stats-from", "x"}, "--stats-from"},
        {{"--dirt-scale", "0"}, "--dirt-scale"},
        {{"--dirt-scale", "1001"}, "--dirt-scale"},
        {{"--java-backend", "jvm"}, "--java-backend"},
        {{"--language", "fr"}, "--language"},
        {{"--data-dir"}, "--data-dir"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        App::GameArgs args;
        std::string error;
        EXPECT_FALSE(Parse(c.args, args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // The message handed back to the caller must be in the error log too, which is why the
        // capture is set up before Parse runs.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, error)) << error;
    }
}

// Every program the build puts in build/bin/ (tests, benchmarks and fuzz targets aside) has a row
// in the README's program table, and, in a build with everything on (the benchmarks' folder
// holds dirt-draw-bench), every program there is built.
TEST(ReadmePrograms, TheProgramTableNamesExactlyTheBuiltPrograms) {
    const char* build = std::getenv("WASH_BUILD_DIR");
    const fs::path bin = fs::path(build ? build : "build") / "bin";
    // An ASSERT, because directory_iterator throws when the folder does not exist.
    ASSERT_TRUE(fs::is_directory(bin)) << bin;
    Names built;
    for (const fs::directory_entry& entry : fs::directory_iterator(bin)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("test_") || name.starts_with("bench_") || name.starts_with("fuzz_") ||
            !entry.is_regular_file())
            continue;
        // A jar counts even without the execute bit, since it is Java that opens it. Any other
        // file has to be executable by its owner, which keeps plain data files out of the
        // comparison.
        const bool jar = name.ends_with(".jar");
        const bool executable =
            (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (jar || executable) built.insert(name);
    }
    Names listed;
    for (const std::string& cell : FirstColumnOf(Readme(), "| program |")) listed.insert(cell);
    // This direction holds in every build, whatever was switched on: what is built has to be
    // listed. The reverse holds only in a full build, so it waits until the cache has been read.
    for (const std::string& name : built)
        EXPECT_TRUE(listed.count(name))
            << name << " is built but not in the README's program table";
    const std::string cache = ReadFile(bin.parent_path() / "CMakeCache.txt");
    // GTEST_SKIP returns from the test, so the reverse check below does not run, while failures
    // already recorded above still count. If CMakeCache.txt cannot be read, its text is empty and
    // the test ends here too.
    if (cache.find("WASH_BUILD_BENCH:BOOL=ON") == std::string::npos)
        GTEST_SKIP() << "the benchmarks' programs are not built here: only built => listed checked";
    for (const std::string& name : listed)
        EXPECT_TRUE(built.count(name)) << name << " is in the README's program table but not built";
}

}  // namespace
