// l10n-build: the run-time text and sprite tables of every language from the multi-language
// sources, the level tables' names in each language, and the characters each language shows
// (for the font subsetter).
//
//   l10n-build --texts text_config.txt --sprites sprite_config.txt --config-dir DIR --out DIR
//              [--templates DIR] [--charset-dir DIR] [--stamp FILE]
//
// Writes below --out (a Resources root):
//   LocalizationTool/text_config.json, sprite_config.json          English (the default)
//   Lang/<code>/LocalizationTool/text_config.json, sprite_config.json  every other language
//   Lang/<code>/Config/LevelDataConfig.json, ChaLvDataConfig.json     the level tables of
//       --config-dir with each record's Name from text id 2000 + ID (normal) or 2100 + ID
//       (challenge); the English row of that id must equal the table's Name
//   Lang/<code>/Prefabs/UI/<Screen>.prefab  every screen template of --templates whose
//       "Localizer" entries change its layout in that language (LocalizationTool/
//       TemplateLayouts.h); copies left from earlier runs are removed
// and --charset-dir/<code>.txt: every character of that language's texts and level names.
// Any fault (source error, missing translation, missing name row) is printed and fails the run.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LocalizationTool/AppLanguage.h"
#include "LocalizationTool/ConfigSource.h"
#include "LocalizationTool/TemplateLayouts.h"
#include "engine/ui/Font.h"

namespace fs = std::filesystem;
using namespace LocalizationTool;

namespace {

constexpr EAppLanguage kLanguages[] = {EAppLanguage::English, EAppLanguage::Chinese};

struct LevelTable {
    const char* file;
    int32_t nameIdBase;
};
constexpr LevelTable kLevelTables[] = {{"LevelDataConfig.json", 2000},
                                       {"ChaLvDataConfig.json", 2100}};

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Sets each record's Name from the texts; faults go to `errors`.
std::optional<std::string> LocalizeLevelTable(const std::string& text, const LevelTable& table,
                                              const std::map<int32_t, std::string>& texts,
                                              const std::map<int32_t, std::string>& english,
                                              ConfigSource::Errors& errors) {
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.contains("m_Datas") || !root["m_Datas"].is_array()) {
        errors.push_back(std::string(table.file) + ": not a level table");
        return std::nullopt;
    }
    for (auto& record : root["m_Datas"]) {
        if (!record.contains("ID") || !record["ID"].is_number_integer() ||
            !record.contains("Name") || !record["Name"].is_string()) {
            errors.push_back(std::string(table.file) + ": a record without ID or Name");
            continue;
        }
        const int32_t id = table.nameIdBase + record["ID"].get<int32_t>();
        const std::string name = record["Name"].get<std::string>();
        auto en = english.find(id);
        if (en == english.end() || en->second != name) {
            errors.push_back(std::string(table.file) + ": the name \"" + name + "\" of level " +
                             std::to_string(record["ID"].get<int32_t>()) + " needs the text id " +
                             std::to_string(id) + " with that English text");
            continue;
        }
        auto it = texts.find(id);
        if (it != texts.end()) record["Name"] = it->second;
    }
    return root.dump(2) + "\n";
}

// Writes the screen templates whose layout differs in `language` below `root`/Prefabs/UI and
// removes the copies no longer needed.
void WriteLanguageTemplates(const fs::path& templates, const fs::path& root, EAppLanguage language,
                            ConfigSource::Errors& errors) {
    const fs::path outDir = root / "Prefabs/UI";
    std::set<fs::path> written;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(templates, ec)) {
        if (entry.path().extension() != ".prefab") continue;
        auto text = ReadFile(entry.path());
        nlohmann::json tree =
            text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (tree.is_discarded() || !tree.is_object()) {
            errors.push_back(entry.path().filename().string() + ": not a JSON template");
            continue;
        }
        TemplateLayouts::Errors faults;
        const int changed = TemplateLayouts::Apply(tree, language, faults);
        for (const std::string& f : faults)
            errors.push_back(entry.path().filename().string() + ": " + f);
        if (changed == 0) continue;
        const fs::path out = outDir / entry.path().filename();
        if (!WriteFile(out, tree.dump(1) + "\n")) errors.push_back("cannot write " + out.string());
        written.insert(out);
    }
    if (ec) errors.push_back("cannot list the templates in " + templates.string());
    for (const auto& entry : fs::directory_iterator(outDir, ec))
        if (entry.path().extension() == ".prefab" && !written.count(entry.path()))
            fs::remove(entry.path(), ec);
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    for (const char* required : {"--texts", "--sprites", "--config-dir", "--out"}) {
        if (!args.count(required)) {
            std::fprintf(stderr,
                         "usage: l10n-build --texts FILE --sprites FILE --config-dir DIR --out DIR "
                         "[--charset-dir DIR]\n");
            return 2;
        }
    }
    ConfigSource::Errors errors;
    const fs::path textsPath = args["--texts"], spritesPath = args["--sprites"];
    auto textsSource = ReadFile(textsPath);
    auto spritesSource = ReadFile(spritesPath);
    if (!textsSource || !spritesSource) {
        std::fprintf(stderr, "l10n-build: cannot read %s or %s\n", textsPath.c_str(),
                     spritesPath.c_str());
        return 1;
    }
    const TextConfig texts =
        ConfigSource::ReadTextConfig(*textsSource, textsPath.filename().string(), errors);
    const auto sprites =
        ConfigSource::ReadSpriteConfig(*spritesSource, spritesPath.filename().string(), errors);

    const fs::path out = args["--out"];
    std::map<int32_t, std::string> english;
    for (const auto& item :
         ConfigSource::ToTextConfigAsset(texts, EAppLanguage::English, errors).textConfigAssetItems)
        english[item.ID] = item.Content;

    for (EAppLanguage language : kLanguages) {
        const auto table = ConfigSource::ToTextConfigAsset(texts, language, errors);
        const auto spriteTable = ConfigSource::ToSpriteConfigAsset(sprites, language, errors);
        const std::string folder = LanguageFolder(language);
        const fs::path root = folder.empty() ? out : out / folder;
        bool ok = WriteFile(root / "LocalizationTool/text_config.json",
                            ConfigSource::WriteTextConfigAsset(table)) &&
                  WriteFile(root / "LocalizationTool/sprite_config.json",
                            ConfigSource::WriteSpriteConfigAsset(spriteTable));
        std::map<int32_t, std::string> byId;
        for (const auto& item : table.textConfigAssetItems) byId[item.ID] = item.Content;
        for (const LevelTable& level : kLevelTables) {
            auto source = ReadFile(fs::path(args["--config-dir"]) / level.file);
            if (!source) {
                errors.push_back(std::string("cannot read the level table ") + level.file);
                continue;
            }
            auto localized = LocalizeLevelTable(*source, level, byId, english, errors);
            // English keeps the hand-written table; the check above still runs for it.
            if (localized && !folder.empty())
                ok = WriteFile(root / "Config" / level.file, *localized) && ok;
        }
        if (!ok) errors.push_back("cannot write below " + root.string());
        if (args.count("--templates") && !folder.empty())
            WriteLanguageTemplates(args["--templates"], root, language, errors);
        if (args.count("--charset-dir")) {
            std::set<uint32_t> chars;
            for (const auto& [id, text] : byId)
                for (uint32_t c : Engine::UI::DecodeUtf8(text)) chars.insert(c);
            std::string charset;
            for (uint32_t c : chars) {
                if (c < 0x20) continue;
                // UTF-8 of one code point.
                if (c < 0x80) {
                    charset += static_cast<char>(c);
                } else if (c < 0x800) {
                    charset += static_cast<char>(0xC0 | (c >> 6));
                    charset += static_cast<char>(0x80 | (c & 0x3F));
                } else if (c < 0x10000) {
                    charset += static_cast<char>(0xE0 | (c >> 12));
                    charset += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    charset += static_cast<char>(0x80 | (c & 0x3F));
                } else {
                    charset += static_cast<char>(0xF0 | (c >> 18));
                    charset += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                    charset += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    charset += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            const fs::path file =
                fs::path(args["--charset-dir"]) / (std::string(LanguageCode(language)) + ".txt");
            if (!WriteFile(file, charset + "\n")) errors.push_back("cannot write " + file.string());
        }
    }
    for (const std::string& e : errors) std::fprintf(stderr, "l10n-build: %s\n", e.c_str());
    if (errors.empty() && args.count("--stamp")) WriteFile(args["--stamp"], "");
    return errors.empty() ? 0 : 1;
}
