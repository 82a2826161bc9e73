// The desktop build's Java backend: classes are the C++ stand-ins in the ClassRegistry. The host
// player class comes with the desktop SDK; if nothing installed it before the first lookup, the
// SDK is installed from the environment (WASH_SDK_CONFIG, WASH_SDK_TRACE).

#include "engine/log/Log.h"
#include "java/Backend.h"
#include "java/HostPlayer.h"
#include "java/desktop/DesktopSdk.h"
#include "java/desktop/StandIn.h"

namespace Engine::Java {
namespace {

class DesktopBackend : public Backend {
public:
    std::shared_ptr<ClassHandle> FindClass(std::string_view className) override {
        auto& registry = Desktop::ClassRegistry::Instance();
        auto cls = registry.Find(className);
        if (!cls && className == kPlayerClassName && !Desktop::InstalledDesktopSdk()) {
            Desktop::InstallDesktopSdk(Desktop::DesktopSdkOptions::FromEnvironment());
            cls = registry.Find(className);
        }
        return cls;
    }
};

}  // namespace

std::unique_ptr<Backend> CreateDefaultBackend() {
    return std::make_unique<DesktopBackend>();
}

}  // namespace Engine::Java
