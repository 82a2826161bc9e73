// The one place config tables are read from the packaged resources.
#include "Config/ConfigLoadTool.h"
#include "engine/resources/ResourceStore.h"

namespace Assets::Config::ConfigLoadTool {

std::optional<std::string> LoadResourceText(std::string_view path) {
    return Engine::ResourceStore::Instance().LoadText(path);
}

}  // namespace Assets::Config::ConfigLoadTool
