/*
 * Fills the three tables from one text source and forwards text and sprite lookups to
 * localization. Initialize loads the tables first, then localization; until it has run,
 * localizeManager is null and lookups go to the shared instance.
 */
#include "Config/ConfigManger.h"

namespace Assets::Config {

void ConfigManger::Initialize() {
    LoadConfig();
    localizeManager = &LocalizationTool::LocalizeManager::Instance();
    localizeManager->Initialize();
}

void ConfigManger::LoadConfig() {
    LoadConfig(&ConfigLoadTool::LoadResourceText);
}

void ConfigManger::LoadConfig(const ConfigLoadTool::TextSource& source) {
    // Each assignment replaces the whole table, so loading again starts LvCount from 0 instead of
    // adding to the old count.
    LevelData = ConfigLoadTool::LoadConfig<LevelDataConfig>(source);
    ChaLvData = ConfigLoadTool::LoadConfig<ChaLvDataConfig>(source);
    GunSkinData = ConfigLoadTool::LoadConfig<GunSkinDataConfig>(source);
}

const std::string& ConfigManger::GetTextContent(int32_t id) const {
    // Before Initialize there is no localization yet: answer like a missing item.
    return (localizeManager ? *localizeManager : LocalizationTool::LocalizeManager::Instance())
        .GetTextContent(id);
}

std::optional<std::string> ConfigManger::GetSpriteContent(int32_t id) const {
    return (localizeManager ? *localizeManager : LocalizationTool::LocalizeManager::Instance())
        .GetSpriteContent(id);
}

}  // namespace Assets::Config
