#pragma once
// The multi-language authoring tables and the run-time tables made from them (the content build
// runs this; the game only reads the run-time tables).
//
// Source form ("Assets/LocalizationTool/Configs/text_config.txt", sprite_config.txt alike): UTF-8
// text, one entry per line, cells separated by tabs; lines starting with "#" and blank lines are
// comments. The first other line is the header "ID", then one language code per column ("en",
// "zh"); every later line is an id (32-bit whole number) and one cell per language. In a text
// cell "\n" stands for a line break and "\\" for a backslash. One id per line keeps the file easy
// to merge; a repeated id, a missing or empty cell, or an unknown language is an error.
//
// Cost: linear in the file; the tables are a few hundred lines.

#include <string>
#include <string_view>
#include <vector>

#include "LocalizationTool/LocalizeData.h"

namespace LocalizationTool::ConfigSource {

// Errors name the file and line ("text_config.txt:12: ...").
using Errors = std::vector<std::string>;

// The texts of every language; entries in file order, each with one info per header language.
TextConfig ReadTextConfig(std::string_view text, std::string_view path, Errors& errors);
// The sprites alike (the cell is the sprite's resource path; Description stays empty).
std::vector<ConfigItem_Sprite> ReadSpriteConfig(std::string_view text, std::string_view path,
                                                Errors& errors);

// The run-time table of one language, in source order. An entry without a text in `language`
// is left out and reported.
TextConfigAsset ToTextConfigAsset(const TextConfig& source, EAppLanguage language, Errors& errors);
SpriteConfigAsset ToSpriteConfigAsset(const std::vector<ConfigItem_Sprite>& source,
                                      EAppLanguage language, Errors& errors);

// The stored forms read by LocalizeManager (JSON, one item per line).
std::string WriteTextConfigAsset(const TextConfigAsset& table);
std::string WriteSpriteConfigAsset(const SpriteConfigAsset& table);

}  // namespace LocalizationTool::ConfigSource
