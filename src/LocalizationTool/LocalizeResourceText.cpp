// The one place the localization tables are read from the packaged resources.
#include "LocalizationTool/LocalizeManager.h"
#include "engine/resources/ResourceStore.h"

namespace LocalizationTool {

std::optional<std::string> LocalizeManager::LoadResourceText(std::string_view path) {
    // A missing table is not an error here: ask first so the store logs nothing.
    Engine::ResourceStore& store = Engine::ResourceStore::Instance();
    if (!store.Exists(path)) return std::nullopt;
    return store.LoadText(path);
}

}  // namespace LocalizationTool
