#pragma once
// Per-language widget layouts in screen templates, applied by the content build.
//
// A widget that needs a different size, position or font size in some language carries a
// "Localizer" component in its template:
//
//   {"type": "Localizer", "properties": {"localizeItem": {"ID": 105, "Type": 1,
//     "LocalizeDataList": [{"Language": 1, "TypeParams": "34,", "RectParams":
//     "sizeDelta,260,60;"}]}}}
//
// (`LocalizeItem`: Type 1 text, 2 image; `LocalizeInfo.Language` an `EAppLanguage` number;
// RectParams a rect setter list, TypeParams a text setter "fontSize,text" whose font size, when
// above 0, replaces the widget's; the text itself always comes from the table by the widget's
// "textId"). The template as written is the English layout; the content build writes, for every
// other language with such entries, a copy with them applied into the language's folder, which
// the resource store searches first. No run-time code applies layouts.
//
// Cost: one walk over the template's JSON per language.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalizationTool/LocalizeData.h"

namespace LocalizationTool::TemplateLayouts {

using Errors = std::vector<std::string>;

// The record of a "Localizer" component's "localizeItem"; nothing (and an error) when malformed.
std::optional<LocalizeItem> ReadLocalizeItem(const nlohmann::json& item, std::string& error);

// Applies every Localizer entry of `language` in the template below `root` to the widgets that
// carry them; returns how many widgets changed. Faults name the object ("MenuUI/Label: ...").
int Apply(nlohmann::json& root, EAppLanguage language, Errors& errors);

}  // namespace LocalizationTool::TemplateLayouts
