// The one place the localization tables meet the engine: read from the packaged resources, and
// answering the UI toolkit's text ids.
#include "LocalizationTool/LocalizeManager.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/UIResources.h"

namespace LocalizationTool {

std::optional<std::string> LocalizeManager::LoadResourceText(std::string_view path) {
    // A missing table is not an error here: ask first so the store logs nothing.
    Engine::ResourceStore& store = Engine::ResourceStore::Instance();
    if (!store.Exists(path)) return std::nullopt;
    return store.LoadText(path);
}

void LocalizeManager::InstallUiTextLookup() {
    Engine::UI::UIResources::Instance().SetTextLookup(
        [this](int32_t id) { return GetTextContent(id); });
}

}  // namespace LocalizationTool
