// The jar check before the VM starts: a missing, damaged or incomplete jar is named with what it
// should hold; the game's own jar passes.

#include "java/jni/JarCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "java/jni/JniBackend.h"

namespace {

namespace fs = std::filesystem;
using Engine::Java::Jni::CheckJar;

constexpr std::string_view kGameClasses[] = {Engine::Java::Jni::kNativeBridgeClass,
                                             "com.plugins.lumo.vibrator.AudioCenter",
                                             "com.plugins.lumo.vibrator.VibratorActivity"};

// A file that can't be opened reads as an empty string, which is why the test checks the size
// before using the bytes.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(JarCheck, NamesTheJarAndTheClassesWhenItCannotServeThem) {
    const fs::path dir = fs::temp_directory_path() / ("wash-jarcheck-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string game = Bytes(WASH_JAVA_GAME_JAR);
    // Also keeps the cuts below meaningful: size() - 5 would wrap around on an empty string.
    ASSERT_GT(game.size(), 100u);
    struct Case {
        const char* what;
        std::string bytes;  // written to the jar; "-" writes no file
        const char* error;  // a piece of the message, empty when the jar passes
    };
    // A zip keeps its directory at the end of the file, so cutting the jar in half loses it
    // although the first entries are intact. Losing just 5 bytes breaks the closing record, and
    // there only the word "damaged" is required. The fixtures jar is readable but has none of the
    // classes, so all three must be listed, in the order of kGameClasses.
    const Case cases[] = {
        {"the game's own jar", game, ""},
        {"no file", "-", "does not exist"},
        {"an empty file", "", "is damaged: no readable zip directory"},
        {"not a zip", std::string(4096, 'x'), "is damaged: no readable zip directory"},
        {"cut short", game.substr(0, game.size() / 2), "is damaged: no readable zip directory"},
        {"last bytes lost", game.substr(0, game.size() - 5), "is damaged"},
        {"another program's jar", Bytes(WASH_JAVA_FIXTURES_JAR),
         "lacks org.washgame.host.NativeBridge, com.plugins.lumo.vibrator.AudioCenter, "
         "com.plugins.lumo.vibrator.VibratorActivity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path jar = dir / "washgame-java.jar";
        // All cases share one path, so the previous jar must go or the "no file" case would find
        // it.
        fs::remove(jar);
        if (c.bytes != "-") std::ofstream(jar, std::ios::binary) << c.bytes;
        const std::string problem = CheckJar(jar, kGameClasses);
        // An empty piece means the jar passes, and then the whole message must be empty; find("")
        // would match any text.
        if (*c.error == '\0') {
            EXPECT_EQ(problem, "");
            continue;
        }
        EXPECT_NE(problem.find(c.error), std::string::npos) << problem;
        // Every failure, whatever its cause, must also name the jar's path and the classes it
        // should hold.
        EXPECT_NE(problem.find(jar.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find("expected a jar with the classes org.washgame.host.NativeBridge, "
                               "com.plugins.lumo.vibrator.AudioCenter"),
                  std::string::npos)
            << problem;
    }
    fs::remove_all(dir);
}

}  // namespace
