#pragma once
// Localization data: the run-time tables of one language, and the multi-language authoring records
// from which those tables and per-language screen layouts are made. The authoring records are data
// only; no run-time code applies them.
//
// Sprites are referred to by their resource path (loaded as "Sprite" resources by the UI layer).

#include <cstdint>
#include <string>
#include <vector>

namespace LocalizationTool {

// ---- run-time tables ("LocalizationTool/text_config", "LocalizationTool/sprite_config") ----

struct TextConfigAssetItem {
    int32_t ID = 0;
    std::string Content;
};
struct TextConfigAsset {
    std::vector<TextConfigAssetItem> textConfigAssetItems;
};

struct SpriteConfigAssetItem {
    int32_t ID = 0;
    std::string Content;  // sprite resource path, e.g. "Image/Localize/Title"
};
struct SpriteConfigAsset {
    std::vector<SpriteConfigAssetItem> spriteConfigAssetItems;
};

// ---- authoring records ----

enum class EAppLanguage : int32_t { English = 0, Chinese = 1 };
enum class ELocalizeType : int32_t { None = 0, Text = 1, Image = 2 };

struct ConfigItemInfo_Text {
    EAppLanguage Language = EAppLanguage::English;
    std::string Content;
};
struct ConfigItem_Text {
    int32_t ID = 0;
    std::vector<ConfigItemInfo_Text> Infos;
};
struct TextConfig {
    std::vector<ConfigItem_Text> TextList;
};

struct ConfigItemInfo_Sprite {
    EAppLanguage Language = EAppLanguage::English;
    std::string Content;  // sprite resource path
};
struct ConfigItem_Sprite {
    int32_t ID = 0;
    std::string Description;
    std::vector<ConfigItemInfo_Sprite> Infos;
};

struct LocalizeInfo {
    EAppLanguage Language = EAppLanguage::English;
    std::string TypeParams;  // a text setter's string ("24,Hello")
    std::string RectParams;  // a rect setter list string ("pivot,0.5,1;sizeDelta,200,80;")
};
struct LocalizeItem {
    int32_t ID = 0;
    std::string Path;
    ELocalizeType Type = ELocalizeType::None;
    std::vector<LocalizeInfo> LocalizeDataList;
};

// Placed on screen widgets by the authoring side: the widget's per-language layout record.
struct Localizer {
    LocalizeItem localizeItem;
};

}  // namespace LocalizationTool
