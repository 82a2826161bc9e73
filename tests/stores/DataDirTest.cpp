/*
 * Checks which folder Engine::DataDir returns as its inputs change: the --data-dir flag, then
 * WASH_DATA_DIR, then XDG_DATA_HOME, then HOME. The fixture starts each test with these variables
 * unset and no override, and each test then sets just the inputs it needs inside a temporary
 * folder. Environment and override belong to the whole process, so both are put back after each
 * test.
 */
#include "engine/platform/DataDir.h"

#include "TempDir.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using StoresTest::TempDir;

// Saves and restores the variables the data folder depends on, and drops any override.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVars) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate getenv's pointer. nullopt
            // keeps "was unset" apart from "was set to an empty string".
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        Engine::SetDataDir({});
    }
    void TearDown() override {
        for (auto& [name, value] : _saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        Engine::SetDataDir({});
    }

    static constexpr const char* kVars[] = {"WASH_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
    TempDir _tmp;
};

TEST_F(DataDirTest, FlagWinsOverEnvironmentWhichWinsOverDefault) {
    setenv("XDG_DATA_HOME", (_tmp / "xdg").c_str(), 1);
    EXPECT_EQ(Engine::DataDir(), _tmp / "xdg" / "washgame");

    setenv("WASH_DATA_DIR", (_tmp / "env").c_str(), 1);
    // No reset comes between the two lookups, so a changed variable must take effect on the next
    // call.
    EXPECT_EQ(Engine::DataDir(), _tmp / "env");

    const std::string flagDir = (_tmp / "flag" / "nested").string();
    const char* argv[] = {"prog", "--frames", "3", "--data-dir", flagDir.c_str(), nullptr};
    EXPECT_TRUE(Engine::ApplyDataDirArgs(5, argv));
    EXPECT_EQ(Engine::DataDir(), _tmp / "flag" / "nested");
    // The test itself creates neither level of this folder.
    EXPECT_TRUE(std::filesystem::is_directory(_tmp / "flag" / "nested"));

    // An empty path drops the override, and the environment variable counts again.
    Engine::SetDataDir({});
    EXPECT_EQ(Engine::DataDir(), _tmp / "env");
}

TEST_F(DataDirTest, DefaultFallsBackToHomeWithoutXdg) {
    setenv("HOME", _tmp.Path().c_str(), 1);
    EXPECT_EQ(Engine::DataDir(), _tmp / ".local" / "share" / "washgame");
    EXPECT_TRUE(std::filesystem::is_directory(_tmp / ".local" / "share" / "washgame"));
}

TEST_F(DataDirTest, ArgumentForms) {
    const std::string a = (_tmp / "a").string();
    const std::string eq = "--data-dir=" + (_tmp / "b").string();
    {
        const char* argv[] = {"prog", eq.c_str()};
        EXPECT_TRUE(Engine::ApplyDataDirArgs(2, argv));
        EXPECT_EQ(Engine::DataDir(), _tmp / "b");
    }
    {
        // The last occurrence wins; a flag missing its folder is reported and leaves the rest.
        Engine::LogCapture log;
        // With a count of 4, the second flag is the last argument and has no value, so the folder
        // from the first one stays.
        const char* argv[] = {"prog", "--data-dir", a.c_str(), "--data-dir"};
        EXPECT_TRUE(Engine::ApplyDataDirArgs(4, argv));
        EXPECT_EQ(Engine::DataDir(), _tmp / "a");
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "--data-dir needs a folder; ignored"), 1);
    }
    {
        // A longer name that merely starts like the flag must not match.
        const char* argv[] = {"prog", "--data-directory", "x", "--frames", "2"};
        EXPECT_FALSE(Engine::ApplyDataDirArgs(5, argv));
    }
}

}  // namespace
