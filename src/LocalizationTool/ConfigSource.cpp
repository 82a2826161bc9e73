/*
 * Turns the tab-separated authoring tables into one language's run-time table and its JSON text.
 * ReadRows does the checking for both kinds of table; ReadTextConfig and ReadSpriteConfig pair its
 * cells with the header's languages, the two To... functions pick one language, and the Write...
 * functions print the result through WriteItems. Problems are appended to the caller's error list
 * and reading goes on, so one run can report many of them. Results are returned even when errors
 * were added, so the caller has to look at the list.
 */
#include "LocalizationTool/ConfigSource.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <set>

#include "LocalizationTool/AppLanguage.h"

namespace LocalizationTool::ConfigSource {
namespace {

struct Row {
    int32_t id = 0;
    std::vector<std::string> cells;  // one per header language
};

// Gives at least one cell, even for an empty line, so callers may use front() unchecked. Empty
// cells are kept: "7", tab, tab, "x" gives "7", "" and "x", which keeps columns in place.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return cells;
}

// Works left to right and consumes both characters of an escape, so two backslashes followed by n
// give a backslash and the letter n, not a line break. A backslash before any other character, or
// at the end of the cell, is kept as it stands.
std::string Unescape(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && (cell[i + 1] == 'n' || cell[i + 1] == '\\')) {
            out += cell[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

// The rows of a source table; `languages` receives the header's languages in column order.
std::vector<Row> ReadRows(std::string_view text, std::string_view path,
                          std::vector<EAppLanguage>& languages, Errors& errors) {
    std::vector<Row> rows;
    std::set<int32_t> seen;
    bool header = false;
    size_t lineNo = 0, start = 0;
    // Captures lineNo by reference, so each message carries the line being read at that moment.
    auto error = [&](const std::string& what) {
        errors.push_back(std::string(path) + ":" + std::to_string(lineNo) + ": " + what);
    };
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break ends at the text's end; start then becomes size + 1,
        // which stops the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before comments and blank lines are skipped, so the number matches the line in
        // the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> cells = SplitTabs(line);
        if (!header) {
            header = true;
            if (cells.front() != "ID") error("the header must start with \"ID\"");
            for (size_t c = 1; c < cells.size(); ++c) {
                // An unknown language is not added to the list, so rows that do fill its column
                // fail the cell count below. With the header ID, en, fr, one language is known and
                // a row of three cells is rejected, so no text is paired with the wrong language.
                if (auto lang = LanguageFromCode(cells[c]))
                    languages.push_back(*lang);
                else
                    error("unknown language \"" + std::string(cells[c]) + "\" in the header");
            }
            continue;
        }
        Row row;
        const std::string_view id = cells.front();
        auto [ptr, ec] = std::from_chars(id.data(), id.data() + id.size(), row.id);
        // The whole cell must be consumed: "12a" stops at the "a" and is refused, as is a number
        // outside the int32_t range.
        if (ec != std::errc() || ptr != id.data() + id.size() || id.empty()) {
            error("\"" + std::string(id) + "\" is not a 32-bit whole number");
            continue;
        }
        if (cells.size() != languages.size() + 1) {
            error("id " + std::string(id) + " has " + std::to_string(cells.size() - 1) +
                  " cells for " + std::to_string(languages.size()) + " languages");
            continue;
        }
        // Only rows that passed the checks above reserve their id; the first of them is kept and
        // later ones are dropped.
        if (!seen.insert(row.id).second) {
            error("id " + std::string(id) + " is repeated");
            continue;
        }
        for (size_t c = 1; c < cells.size(); ++c) {
            // An empty cell is reported but still stored, because cells[i] must stay in step with
            // languages[i].
            if (cells[c].empty())
                error("id " + std::string(id) + " has no " +
                      std::string(LanguageCode(languages[c - 1])) + " text");
            row.cells.push_back(Unescape(cells[c]));
        }
        rows.push_back(std::move(row));
    }
    if (!header) errors.push_back(std::string(path) + ": no header line");
    return rows;
}

// Empty content counts as absent, so a cell left blank in the source never reaches a run-time
// table.
template <typename Info>
const Info* InfoOf(const std::vector<Info>& infos, EAppLanguage language) {
    for (const Info& info : infos)
        if (info.Language == language && !info.Content.empty()) return &info;
    return nullptr;
}

std::string MissingIn(int32_t id, EAppLanguage language) {
    return "id " + std::to_string(id) + " has no " + std::string(LanguageCode(language)) +
           " entry; left out of its table";
}

template <typename Table>
std::string WriteItems(const Table& items, const char* arrayName) {
    std::string out = std::string("{\n  \"") + arrayName + "\": [";
    for (size_t i = 0; i < items.size(); ++i) {
        // ordered_json keeps insertion order, so ID is printed before Content; plain json would
        // sort the keys and put Content first.
        nlohmann::ordered_json item;
        item["ID"] = items[i].ID;
        item["Content"] = items[i].Content;
        // The comma goes before every item but the first, which leaves none after the last, as
        // JSON requires.
        out += (i == 0 ? "\n    " : ",\n    ") + item.dump();
    }
    out += items.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace

TextConfig ReadTextConfig(std::string_view text, std::string_view path, Errors& errors) {
    std::vector<EAppLanguage> languages;
    TextConfig config;
    // ReadRows finishes before the loop body runs, so languages is already filled. Each row it
    // returns has exactly one cell per language, which keeps languages[c] in range.
    for (Row& row : ReadRows(text, path, languages, errors)) {
        ConfigItem_Text item{row.id, {}};
        for (size_t c = 0; c < row.cells.size(); ++c)
            item.Infos.push_back({languages[c], std::move(row.cells[c])});
        config.TextList.push_back(std::move(item));
    }
    return config;
}

std::vector<ConfigItem_Sprite> ReadSpriteConfig(std::string_view text, std::string_view path,
                                                Errors& errors) {
    std::vector<EAppLanguage> languages;
    std::vector<ConfigItem_Sprite> sprites;
    for (Row& row : ReadRows(text, path, languages, errors)) {
        ConfigItem_Sprite item{row.id, {}, {}};
        for (size_t c = 0; c < row.cells.size(); ++c)
            item.Infos.push_back({languages[c], std::move(row.cells[c])});
        sprites.push_back(std::move(item));
    }
    return sprites;
}

TextConfigAsset ToTextConfigAsset(const TextConfig& source, EAppLanguage language, Errors& errors) {
    TextConfigAsset table;
    for (const ConfigItem_Text& item : source.TextList) {
        // The content is copied, not moved, so the same source can be converted again for another
        // language.
        if (const auto* info = InfoOf(item.Infos, language))
            table.textConfigAssetItems.push_back({item.ID, info->Content});
        else
            errors.push_back(MissingIn(item.ID, language));
    }
    return table;
}

SpriteConfigAsset ToSpriteConfigAsset(const std::vector<ConfigItem_Sprite>& source,
                                      EAppLanguage language, Errors& errors) {
    SpriteConfigAsset table;
    for (const ConfigItem_Sprite& item : source) {
        if (const auto* info = InfoOf(item.Infos, language))
            table.spriteConfigAssetItems.push_back({item.ID, info->Content});
        else
            errors.push_back(MissingIn(item.ID, language));
    }
    return table;
}

std::string WriteTextConfigAsset(const TextConfigAsset& table) {
    return WriteItems(table.textConfigAssetItems, "textConfigAssetItems");
}

std::string WriteSpriteConfigAsset(const SpriteConfigAsset& table) {
    return WriteItems(table.spriteConfigAssetItems, "spriteConfigAssetItems");
}

}  // namespace LocalizationTool::ConfigSource
