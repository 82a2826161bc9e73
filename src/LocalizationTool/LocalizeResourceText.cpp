// The one place the localization tables are read from the packaged resources.
#include "LocalizationTool/LocalizeManager.h"

#if __has_include("engine/resources/ResourceStore.h")
#include "engine/resources/ResourceStore.h"
#define WASH_LOCALIZE_HAS_RESOURCE_STORE 1
#endif

namespace LocalizationTool {

std::optional<std::string> LocalizeManager::LoadResourceText(std::string_view path) {
#ifdef WASH_LOCALIZE_HAS_RESOURCE_STORE
    // A missing table is not an error here: ask first so the store logs nothing.
    Engine::ResourceStore& store = Engine::ResourceStore::Instance();
    if (!store.Exists(path)) return std::nullopt;
    return store.LoadText(path);
#else
    (void)path;
    return std::nullopt;
#endif
}

}  // namespace LocalizationTool
