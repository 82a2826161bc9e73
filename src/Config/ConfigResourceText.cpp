// The one place config tables are read from the packaged resources.
#include "Config/ConfigLoadTool.h"

#if __has_include("engine/resources/ResourceStore.h")
#include "engine/resources/ResourceStore.h"
#define WASH_CONFIG_HAS_RESOURCE_STORE 1
#endif

namespace Assets::Config::ConfigLoadTool {

std::optional<std::string> LoadResourceText(std::string_view path) {
#ifdef WASH_CONFIG_HAS_RESOURCE_STORE
    return Engine::ResourceStore::Instance().LoadText(path);
#else
    (void)path;
    return std::nullopt;
#endif
}

}  // namespace Assets::Config::ConfigLoadTool
