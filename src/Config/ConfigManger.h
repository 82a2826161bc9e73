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
#include "framework/singleton/Singleton.h"

namespace Assets::Config {

// ConfigManger::Instance() is the app's instance; Initialize is called once by the app entry.
// Other instances are for tools and tests.
class ConfigManger : public Singleton<ConfigManger> {
public:
    ConfigManger() = default;

    // LoadConfig(), then takes the localization instance and initialises it.
    void Initialize() override;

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
