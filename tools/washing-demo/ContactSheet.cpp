/*
 * Draws one picture per configured level by spawning the program itself, then tiles the halved
 * pictures into a single PNG. WriteContactSheet drives the flow: ReadTable gathers the levels of
 * both tables in one list, DrawLevel runs a child that writes a temporary PNG, and LoadHalf reads
 * it back before the next child starts. Levels run one after another, and one that fails is left
 * out while the rest go on.
 */
#include "ContactSheet.h"

#include <spawn.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"

extern char** environ;

namespace WashingDemo {
namespace {

struct SheetLevel {
    std::string model;  // "Prefabs/Level/<model>"
    std::string list;   // "LvConfig/<list>"
};

// Names reach a child's argument list and file names: plain identifiers only.
bool IsPlainName(const std::string& s) {
    // Slashes and dots are refused, so a name such as "../a" cannot lead out of the work folder or
    // the resource folders.
    if (s.empty() || s.size() > 64) return false;
    // The cast matters: std::isalnum is undefined for a negative char, which bytes above 127 can
    // be.
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Appends to out without clearing it, so the second table's levels follow the first's. An unusable
// record is skipped and the call still succeeds; an unreadable table gives false.
bool ReadTable(const char* table, std::vector<SheetLevel>& out) {
    const auto text = Engine::ResourceStore::Instance().LoadText(std::string("Config/") + table);
    if (!text) return false;  // logged by the store
    // With exceptions switched off, malformed text yields a discarded value, which the next test
    // catches.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.contains("m_Datas") || !json["m_Datas"].is_array()) {
        Engine::Log::Error(std::string("washing-demo: cannot read the table ") + table);
        return false;
    }
    for (const auto& record : json["m_Datas"]) {
        SheetLevel level;
        if (record.contains("Model") && record["Model"].is_string())
            level.model = record["Model"].get<std::string>();
        if (record.contains("Config") && record["Config"].is_string())
            level.list = record["Config"].get<std::string>();
        if (!IsPlainName(level.model) || !IsPlainName(level.list)) {
            Engine::Log::Error(std::string("washing-demo: skipping a record of ") + table +
                               " with an unusable Model or Config name");
            continue;
        }
        out.push_back(std::move(level));
    }
    return true;
}

// Runs this program for one level without a shell; true when it exited with 0.
bool DrawLevel(const std::filesystem::path& self, const SheetLevel& level,
               const std::filesystem::path& png) {
    std::vector<std::string> args = {self.string(), "--level",      level.model,    "--list",
                                     level.list,    "--no-counter", "--frames",     "12",
                                     "--fixed-dt",  "0.0333",       "--screenshot", png.string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        Engine::Log::Error("washing-demo: cannot start " + self.string());
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A child killed by a signal has no exit code, so WIFEXITED is tested first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Loads a PNG halved in both directions (2 x 2 box filter): a sheet of 18 full windows would be
// needlessly large.
bool LoadHalf(const std::filesystem::path& png, Picture& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!data) {
        Engine::Log::Error("washing-demo: cannot read " + png.string());
        return false;
    }
    // Integer division drops the last column or row of an odd size: 1081 pixels give 540.
    out.width = w / 2;
    out.height = h / 2;
    out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int sx, int sy) {
                    return static_cast<int>(data[(static_cast<size_t>(sy) * w + sx) * 3 + c]);
                };
                const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                at(2 * x + 1, 2 * y + 1);
                // Adding 2 rounds to the nearest value: samples 10, 11, 11 and 11 add up to 43,
                // and 45 / 4 gives 11, where 43 / 4 would give 10.
                out.rgb[(static_cast<size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<unsigned char>((sum + 2) / 4);
            }
    stbi_image_free(data);
    return true;
}

}  // namespace

int WriteContactSheet(const std::filesystem::path& self, const std::filesystem::path& out) {
    std::vector<SheetLevel> levels;
    if (!ReadTable("LevelDataConfig", levels) || !ReadTable("ChaLvDataConfig", levels)) return 1;
    if (levels.empty()) {
        Engine::Log::Error("washing-demo: the level tables hold no level");
        return 1;
    }
    std::error_code ec;
    const std::filesystem::path work = std::filesystem::temp_directory_path(ec) /
                                       ("washing-demo-sheet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work, ec);

    std::vector<Picture> pictures;
    bool allDrawn = true;
    for (const SheetLevel& level : levels) {
        const std::filesystem::path png = work / (level.model + ".png");
        Picture picture;
        if (!DrawLevel(self, level, png) || !LoadHalf(png, picture)) {
            Engine::Log::Error("washing-demo: level " + level.model + " could not be drawn");
            allDrawn = false;
            continue;
        }
        // Counts drawn pictures only, so the number is the position on the sheet, and a failed
        // level leaves no empty cell.
        Engine::Log::Info("washing-demo: sheet picture " + std::to_string(pictures.size() + 1) +
                          ": " + level.model);
        pictures.push_back(std::move(picture));
    }
    std::filesystem::remove_all(work, ec);
    if (pictures.empty()) return 1;

    constexpr int kColumns = 6;
    // The first picture sets the cell size; a larger one is cropped to it and a smaller one leaves
    // white at its right and bottom.
    const int cellW = pictures[0].width, cellH = pictures[0].height;
    const int columns = std::min<int>(kColumns, static_cast<int>(pictures.size()));
    // Rounds up: 7 pictures give (7 + 5) / 6 = 2 rows.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    std::vector<unsigned char> sheet(static_cast<size_t>(columns) * cellW * rows * cellH * 3, 255);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        // Index 7, the eighth picture, lands in column 1 of row 1, both counted from 0.
        const int ox = static_cast<int>(i % kColumns) * cellW;
        const int oy = static_cast<int>(i / kColumns) * cellH;
        for (int y = 0; y < std::min(cellH, p.height); ++y)
            std::copy_n(&p.rgb[static_cast<size_t>(y) * p.width * 3],
                        static_cast<size_t>(std::min(cellW, p.width)) * 3,
                        &sheet[((static_cast<size_t>(oy) + y) * columns * cellW + ox) * 3]);
    }
    if (!stbi_write_png(out.c_str(), columns * cellW, rows * cellH, 3, sheet.data(),
                        columns * cellW * 3)) {
        Engine::Log::Error("washing-demo: cannot write " + out.string());
        return 1;
    }
    Engine::Log::Info("washing-demo: contact sheet of " + std::to_string(pictures.size()) +
                      " levels saved: " + out.string());
    // A sheet with levels left out is still written, but the exit code reports it.
    return allDrawn ? 0 : 1;
}

}  // namespace WashingDemo
