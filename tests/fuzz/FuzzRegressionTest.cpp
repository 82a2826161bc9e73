// Every committed input of every fuzz target runs through the target's function: the seeds, and
// the inputs a fuzzing run found (each once crashed, hung or failed a check there). A crash or
// an abort fails the test program; the name of the input is printed before it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

namespace WashFuzz {
int PointList(const uint8_t* data, size_t size);
int ConfigTables(const uint8_t* data, size_t size);
int MeshLoader(const uint8_t* data, size_t size);
int Templates(const uint8_t* data, size_t size);
int SettingsStore(const uint8_t* data, size_t size);
int SdkMessages(const uint8_t* data, size_t size);
}  // namespace WashFuzz

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* folder;
    int (*run)(const uint8_t*, size_t);
    // The folder names the test case.
    friend void PrintTo(const Target& target, std::ostream* out) { *out << target.folder; }
};

const Target kTargets[] = {
    {"point_list", WashFuzz::PointList},         {"config_tables", WashFuzz::ConfigTables},
    {"mesh_loader", WashFuzz::MeshLoader},       {"templates", WashFuzz::Templates},
    {"settings_store", WashFuzz::SettingsStore}, {"sdk_messages", WashFuzz::SdkMessages},
};

std::vector<fs::path> Inputs(const char* folder) {
    std::vector<fs::path> files;
    for (const char* kind : {"seeds", "regressions"}) {
        const fs::path dir = fs::path(WASH_FUZZ_DIR) / kind / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, EveryCommittedInputRunsClean) {
    const std::vector<fs::path> files = Inputs(GetParam().folder);
    EXPECT_FALSE(files.empty()) << "no seeds for " << GetParam().folder;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(kTargets),
                         [](const auto& target) { return std::string(target.param.folder); });

}  // namespace
