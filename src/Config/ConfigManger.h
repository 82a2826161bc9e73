#pragma once
// Holds the three config tables for the whole run and brings up localization. Loaded once at
// start-up (second step), read-only afterwards, main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "Config/ConfigLoadTool.h"
#include "Config/GunSkinData.h"
#include "Config/LevelData.h"
#include "LocalizationTool/LocalizeManager.h"

namespace Assets::Config {

class ConfigManger {
public:
    // The app's instance, created on first use; Initialize is called once by the app entry.
    static ConfigManger& Instance();

    ConfigManger() = default;
    virtual ~ConfigManger() = default;
    ConfigManger(const ConfigManger&) = delete;
    ConfigManger& operator=(const ConfigManger&) = delete;

    // LoadConfig(), then takes the localization instance and initialises it.
    virtual void Initialize();

    // Loads LevelDataConfig, ChaLvDataConfig, GunSkinDataConfig, in that order.
    void LoadConfig();
    // The same from another text source (tools and tests).
    void LoadConfig(const ConfigLoadTool::TextSource& source);

    const std::string& GetTextContent(int32_t id) const;
    // The localized sprite's resource path, or nothing.
    std::optional<std::string> GetSpriteContent(int32_t id) const;

    LevelDataConfig LevelData;
    ChaLvDataConfig ChaLvData;
    GunSkinDataConfig GunSkinData;
    LocalizationTool::LocalizeManager* localizeManager = nullptr;
};

}  // namespace Assets::Config
