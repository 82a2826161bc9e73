/*
 * Exercises the resource store against real files in a temporary folder: lookup by extension and
 * root order, language overrides, path checks, zip packs, raw files and the default roots. The
 * store is one shared instance, so mounts and the language folder outlive a test unless they are
 * cleared; SetUp and TearDown do that, and some tests unmount again to mount their own roots. Most
 * tests also count logged errors, because a failed load must report itself while a mere question
 * about a missing resource must stay quiet.
 */
#include "engine/resources/ResourceStore.h"

#include "TempDir.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::ResourceKind;
using Engine::ResourceStore;
using StoresTest::TempDir;
using StoresTest::WriteFile;
namespace fs = std::filesystem;

// Two folder roots, mounted in order: "high" first (wins), then "low".
class ResourceStoreTest : public ::testing::Test {
protected:
    // Unmounting comes first because the shared store may still hold roots from an earlier user.
    // The files are chosen to collide: Both exists as .txt and .json in one root, and Which.txt
    // exists in both roots. The outside folder is a sibling that is not mounted, so reading its
    // secret would prove an escape.
    void SetUp() override {
        Store().UnmountAll();
        WriteFile(_tmp / "high/LvConfig/Lv1.txt", "0,0,0;");
        WriteFile(_tmp / "high/Config/Table.json", R"({"m_Datas":[]})");
        WriteFile(_tmp / "high/Config/Both.txt", "txt");
        WriteFile(_tmp / "high/Config/Both.json", "json");
        WriteFile(_tmp / "high/Prefabs/UI/MenuUI.prefab", R"({"name":"MenuUI"})");
        WriteFile(_tmp / "high/Prefabs/Level/Car.glb", "glTF");
        // The explicit length 9 keeps the trailing zero byte, which a plain C string would drop.
        // It shows that loading is binary-clean.
        WriteFile(_tmp / "high/Image/LvIcon/1.png", std::string("\x89PNG\r\n\x1a\n\0", 9));
        WriteFile(_tmp / "high/Fonts/Main.ttf", "font");
        WriteFile(_tmp / "high/Data/blob.bin", "raw");
        WriteFile(_tmp / "high/Shared/Which.txt", "high");
        WriteFile(_tmp / "low/Shared/Which.txt", "low");
        WriteFile(_tmp / "low/Only/Low.txt", "only low");
        WriteFile(_tmp / "outside/secret.txt", "secret");
        ASSERT_TRUE(Store().Mount(_tmp / "high"));
        ASSERT_TRUE(Store().Mount(_tmp / "low"));
    }
    // The language folder belongs to the shared store, so it has to be reset along with the mounts
    // or the next test would search it too.
    void TearDown() override {
        Store().SetLanguageFolder("");
        Store().UnmountAll();
    }

    static ResourceStore& Store() { return ResourceStore::Instance(); }
    TempDir _tmp;
};

TEST_F(ResourceStoreTest, KindPicksTheExtension) {
    struct Case {
        std::string_view path;
        ResourceKind kind;
        std::string_view resolved;
        std::string_view content;
    };
    // Text tries .txt before .json, so Table falls through to .json while Both stops at .txt.
    // Bytes adds no extension, so its path must name the whole file. Which is found in the first
    // root, and Low only in the second.
    const Case cases[] = {
        {"LvConfig/Lv1", ResourceKind::Text, "LvConfig/Lv1.txt", "0,0,0;"},
        {"Config/Table", ResourceKind::Text, "Config/Table.json", R"({"m_Datas":[]})"},
        {"Config/Both", ResourceKind::Text, "Config/Both.txt", "txt"},
        {"Prefabs/UI/MenuUI", ResourceKind::Template, "Prefabs/UI/MenuUI.prefab",
         R"({"name":"MenuUI"})"},
        {"Prefabs/Level/Car", ResourceKind::Mesh, "Prefabs/Level/Car.glb", "glTF"},
        {"Image/LvIcon/1", ResourceKind::Sprite, "Image/LvIcon/1.png",
         std::string_view("\x89PNG\r\n\x1a\n\0", 9)},
        {"Fonts/Main", ResourceKind::Font, "Fonts/Main.ttf", "font"},
        {"Data/blob.bin", ResourceKind::Bytes, "Data/blob.bin", "raw"},
        {"Shared/Which", ResourceKind::Text, "Shared/Which.txt", "high"},
        {"Only/Low", ResourceKind::Text, "Only/Low.txt", "only low"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_TRUE(Store().Exists(c.path, c.kind));
        // The resolved path is relative to its root and includes the extension that matched; it
        // does not tell which root supplied the file.
        EXPECT_EQ(Store().ResolvedPath(c.path, c.kind), c.resolved);
        std::optional<std::vector<uint8_t>> bytes = Store().LoadBytes(c.path, c.kind);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.content);
        EXPECT_EQ(Store().LoadText(c.path, c.kind).value_or("<none>"), c.content);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ResourceStoreTest, MissingResourceLogsItsPath) {
    LogCapture log;
    EXPECT_FALSE(Store().LoadText("Config/Nope").has_value());
    EXPECT_FALSE(Store().LoadBytes("Prefabs/UI/NoUI", ResourceKind::Template).has_value());
    // Data/blob.bin exists, but Bytes looks for the path exactly as given.
    EXPECT_FALSE(Store().LoadBytes("Data/blob", ResourceKind::Bytes).has_value());
    // A folder is not a resource, and a kind only finds its own extension.
    EXPECT_FALSE(Store().LoadBytes("Config", ResourceKind::Bytes).has_value());
    EXPECT_FALSE(Store().LoadText("LvConfig/Lv1", ResourceKind::Template).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "Resource not found: Config/Nope (.txt, .json)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Resource not found: Prefabs/UI/NoUI (.prefab)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Resource not found: Data/blob"), 1);
    // A count of 1 needs whole messages to be compared: as a prefix, this text would also match
    // the Config/Nope error and give 2.
    EXPECT_EQ(log.Count(LogLevel::Error, "Resource not found: Config"), 1);
    // The fifth error is LvConfig/Lv1 asked for as a Template, where only a .txt exists.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);

    // Asking first stays quiet.
    log.Clear();
    EXPECT_FALSE(Store().Exists("Config/Nope"));
    EXPECT_EQ(Store().ResolvedPath("Config/Nope"), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A language's folder is searched first in every root, and only holds what differs: a .json in
// it wins over a .txt outside (the folder comes before the extension order), and everything it
// lacks comes from the shared resources.
TEST_F(ResourceStoreTest, LanguageFolderIsSearchedFirstAndFallsBackToTheSharedResources) {
    // This file sits in the second root, while the first root has the shared Which.txt. Expecting
    // "zh" shows that the language folder is tried in all roots before any shared file is
    // considered.
    WriteFile(_tmp / "low/Lang/zh/Shared/Which.json", "zh");
    WriteFile(_tmp / "high/Lang/zh/Fonts/Main.ttf", "zh font");
    struct Case {
        std::string_view path;
        ResourceKind kind;
        std::string_view shared, zh;
    };
    const Case cases[] = {
        {"Shared/Which", ResourceKind::Text, "high", "zh"},
        {"Fonts/Main", ResourceKind::Font, "font", "zh font"},
        {"Only/Low", ResourceKind::Text, "only low", "only low"},
    };
    LogCapture log;
    // Going back to the empty folder at the end checks that switching takes effect at once in both
    // directions, with no earlier result left over.
    for (const char* folder : {"", "Lang/zh", ""}) {
        Store().SetLanguageFolder(folder);
        EXPECT_EQ(Store().LanguageFolder(), folder);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(folder) + " " + std::string(c.path));
            EXPECT_EQ(Store().LoadText(c.path, c.kind).value_or("<none>"),
                      *folder ? c.zh : c.shared);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A folder that could leave the roots is refused and leaves none set.
    Store().SetLanguageFolder("Lang/zh");
    // Only the first bad folder replaces a set one; the others start from none and must still log
    // their own error, which makes 3 below.
    for (const char* bad : {"../outside", "/etc", "Lang/../.."}) {
        Store().SetLanguageFolder(bad);
        EXPECT_EQ(Store().LanguageFolder(), "") << bad;
        EXPECT_EQ(Store().LoadText("Shared/Which").value_or("<none>"), "high") << bad;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Language folder refused: ../outside"));
}

TEST_F(ResourceStoreTest, PathsCannotLeaveTheRoots) {
    std::error_code ec;
    // Both links point at things that exist, so the failures at the end of this test come from the
    // link itself and not from a missing target.
    fs::create_directory_symlink(_tmp / "outside", _tmp / "high/Linked", ec);
    ASSERT_FALSE(ec);
    fs::create_symlink(_tmp / "outside/secret.txt", _tmp / "high/Config/Secret.txt", ec);
    ASSERT_FALSE(ec);

    const std::string outsideAbs = (_tmp / "outside/secret").string();
    // Besides climbing out, the list covers paths that would stay inside but are not in plain
    // form: dot segments, doubled or trailing slashes, backslashes, a drive letter and the empty
    // path. The zero byte needs the explicit length 17 (12 + 1 + 4), or the string would end at
    // the valid Config/Table.
    const std::vector<std::string> refused = {
        "../outside/secret",
        "Config/../../outside/secret",
        "./Config/Table",
        "Config/./Table",
        outsideAbs,
        "/Config/Table",
        "Config\\Table",
        "..\\outside\\secret",
        std::string("Config/Table\0.png", 17),
        "C:/Windows/win",
        "Config//Table",
        "Config/",
        "",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Store().Exists(path));
        EXPECT_FALSE(Store().LoadText(path).has_value());
        EXPECT_FALSE(Store().LoadBytes(path, ResourceKind::Bytes).has_value());
        EXPECT_EQ(Store().ResolvedPath(path), "");
        // Each of the four calls logs one error. Here Exists and ResolvedPath report too, unlike
        // for a well-formed path that is merely missing.
        EXPECT_EQ(log.Count(LogLevel::Error), 4);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Resource path refused: "));
    }
    // Links inside a root are not followed, so they cannot lead out of it either.
    LogCapture log;
    // These paths are well-formed, so they pass the path check and fail at the lookup, with "not
    // found" instead of "refused".
    EXPECT_FALSE(Store().LoadText("Linked/secret").has_value());
    EXPECT_FALSE(Store().LoadText("Config/Secret").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "Resource not found: Linked/secret (.txt, .json)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Resource not found: Config/Secret (.txt, .json)"), 1);
}

TEST_F(ResourceStoreTest, ZipPackMountsLikeAFolder) {
    WriteFile(_tmp / "pack/Config/Packed.json", R"({"packed":true})");
    WriteFile(_tmp / "pack/Prefabs/Dirt/Cube.prefab", "cube");
    const fs::path pak = _tmp / "washgame.pak";
    // Zipping "." from inside the folder makes the entry names relative to it, so
    // Config/Packed.json sits at the top of the archive as it would in a mounted folder. The test
    // needs a zip command on the machine.
    const std::string cmd =
        "cd '" + (_tmp / "pack").string() + "' && zip -q -r '" + pak.string() + "' .";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // Drops the folder roots so that only the archive can answer.
    Store().UnmountAll();
    ASSERT_TRUE(Store().Mount(pak));
    LogCapture log;
    EXPECT_EQ(Store().LoadText("Config/Packed").value_or(""), R"({"packed":true})");
    EXPECT_EQ(Store().LoadText("Prefabs/Dirt/Cube", ResourceKind::Template).value_or(""), "cube");
    EXPECT_EQ(Store().ResolvedPath("Config/Packed"), "Config/Packed.json");
    EXPECT_FALSE(Store().LoadText("../high/LvConfig/Lv1").has_value());
    // The single error is the refused "../" path: archives go through the same path check as
    // folders.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // A file that is not an archive is refused with an error naming it.
    WriteFile(_tmp / "broken.pak", "not a zip at all");
    EXPECT_FALSE(Store().Mount(_tmp / "broken.pak"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, (_tmp / "broken.pak").string()));
}

// Raw roots are searched in the order they were added, so common2.mp3 comes from raw1 although
// raw2 has one too, and loop.ogg falls through to raw2. The result is a path on disk instead of
// file contents.
TEST_F(ResourceStoreTest, RawAssetPathFindsRealFilesInsideTheRawRoots) {
    WriteFile(_tmp / "raw1/Sound/common2.mp3", "mp3");
    WriteFile(_tmp / "raw2/Sound/common2.mp3", "other");
    WriteFile(_tmp / "raw2/Sound/loop.ogg", "ogg");
    std::error_code ec;
    fs::create_symlink(_tmp / "outside/secret.txt", _tmp / "raw1/Sound/secret.txt", ec);
    ASSERT_FALSE(ec);
    ASSERT_TRUE(Store().AddRawRoot(_tmp / "raw1"));
    ASSERT_TRUE(Store().AddRawRoot(_tmp / "raw2"));

    LogCapture log;
    // The expected path is made canonical because the store returns canonical paths, which would
    // differ if the temporary folder is itself reached through a link.
    EXPECT_EQ(Store().RawAssetPath("Sound/common2.mp3"),
              fs::weakly_canonical(_tmp / "raw1/Sound/common2.mp3"));
    EXPECT_EQ(Store().RawAssetPath("Sound/loop.ogg"),
              fs::weakly_canonical(_tmp / "raw2/Sound/loop.ogg"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_FALSE(Store().RawAssetPath("Sound/none.mp3").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "Raw asset not found: Sound/none.mp3"), 1);
    // The link sits inside the raw root but leads out of it, so it is reported exactly like a
    // missing file.
    EXPECT_FALSE(Store().RawAssetPath("Sound/secret.txt").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "Raw asset not found: Sound/secret.txt"), 1);
    for (const char* path : {"../outside/secret.txt", "/etc/passwd", "Sound\\common2.mp3"}) {
        EXPECT_FALSE(Store().RawAssetPath(path).has_value()) << path;
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("Raw asset path refused: ") + path), 1);
    }
}

// Sets the variables MountDefault reads for the life of the object, restoring them after.
class ScopedEnv {
public:
    // All three variables are saved and unset before the given ones are set. A variable the test
    // does not name is therefore absent, and the developer's own environment cannot change the
    // result.
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : {"WASH_GENERATED_DIR", "WASH_BUILD_DIR", "WASH_ASSETS_DIR"}) {
            const char* old = std::getenv(name);
            // The value is copied before unsetenv, since the pointer from getenv may not survive a
            // change to the environment. An unset variable is kept as nullopt, apart from one set
            // to an empty string.
            _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name, value, 1);
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : _saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

private:
    // Holds one entry per variable, where nullopt means it was unset and has to be unset again.
    std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

TEST_F(ResourceStoreTest, DefaultRootsFromTheEnvironmentGeneratedFirst) {
    WriteFile(_tmp / "gen/Resources/Config/Shared.json", "generated");
    WriteFile(_tmp / "gen/Raw/Sound/gen.mp3", "g");
    WriteFile(_tmp / "src/Resources/Config/Shared.json", "hand-written");
    WriteFile(_tmp / "src/Resources/Config/Own.txt", "own");
    WriteFile(_tmp / "src/Raw/Sound/common2.mp3", "m");
    const std::string gen = (_tmp / "gen").string();
    const std::string src = (_tmp / "src").string();
    // WASH_BUILD_DIR stays unset here, so the roots come from these two folders alone.
    ScopedEnv env({{"WASH_GENERATED_DIR", gen.c_str()}, {"WASH_ASSETS_DIR", src.c_str()}});

    Store().UnmountAll();
    ASSERT_TRUE(Store().MountDefault());
    // Only the Resources folders count as mounted roots. The Raw folders next to them are
    // registered separately, which the RawAssetPath checks below rely on.
    const std::vector<fs::path> expected = {fs::weakly_canonical(_tmp / "gen/Resources"),
                                            fs::weakly_canonical(_tmp / "src/Resources")};
    EXPECT_EQ(Store().MountedRoots(), expected);
    LogCapture log;
    // Shared.json exists in both trees; the generated copy wins because its root is mounted first.
    EXPECT_EQ(Store().LoadText("Config/Shared").value_or(""), "generated");
    EXPECT_EQ(Store().LoadText("Config/Own").value_or(""), "own");
    EXPECT_TRUE(Store().RawAssetPath("Sound/gen.mp3").has_value());
    EXPECT_TRUE(Store().RawAssetPath("Sound/common2.mp3").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Unlike the other tests, this one reads the project's real assets, so it depends on where the
// test program is run from and on LevelDataConfig being there.
TEST_F(ResourceStoreTest, DefaultRootsFoundAboveTheExecutable) {
    // Without any variable the source tree's assets are found from the build tree's bin folder.
    ScopedEnv env({});
    Store().UnmountAll();
    ASSERT_TRUE(Store().MountDefault());
    LogCapture log;
    std::optional<std::string> table = Store().LoadText("Config/LevelDataConfig");
    // Has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(table.has_value());
    EXPECT_NE(table->find("m_Datas"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
