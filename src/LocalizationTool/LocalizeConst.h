/*
 * Holds the two paths that LocalizeManager hands to its text source, next to the project paths
 * used for authoring.
 */
#pragma once
// Resource paths of the run-time tables and the authoring-side file locations.

#include <string_view>

namespace LocalizationTool::LocalizeConst {

// The same string also appears in the parse error lines, so a message names the resource exactly
// as it was requested.
inline constexpr std::string_view TextConfigPath_Runtime = "LocalizationTool/text_config";
inline constexpr std::string_view SpriteConfigPath_Runtime = "LocalizationTool/sprite_config";

inline constexpr std::string_view TextConfigPath_Editor =
    "Assets/LocalizationTool/Configs/text_config.txt";
inline constexpr std::string_view SpriteConfigPath_Editor =
    "Assets/LocalizationTool/Configs/sprite_config.asset";
inline constexpr std::string_view CurLanguageFilePath =
    "Assets/LocalizationTool/Configs/CurLanguage.txt";
inline constexpr std::string_view UIPrefabPath = "Assets/Resources/Prefabs/UI";

}  // namespace LocalizationTool::LocalizeConst
