// The desktop build's Java backend: classes are the C++ stand-ins in the ClassRegistry, installed
// explicitly by InstallDesktopPlatform.

#include "java/desktop/AudioCenterStandIn.h"
#include "java/desktop/DesktopPlatform.h"
#include "java/desktop/StandIn.h"
#include "java/desktop/VibratorStandIn.h"

namespace Engine::Java::Desktop {
namespace {

class DesktopBackend : public Backend {
public:
    std::shared_ptr<ClassHandle> FindClass(std::string_view className) override {
        return ClassRegistry::Instance().Find(className);
    }
};

}  // namespace

std::unique_ptr<Backend> CreateDesktopBackend() {
    return std::make_unique<DesktopBackend>();
}

std::shared_ptr<DesktopSdk> InstallDesktopPlatform(DesktopSdkOptions options) {
    SetBackend(CreateDesktopBackend());
    InstallAudioCenterStandIn();
    InstallVibratorStandIn();
    return InstallDesktopSdk(std::move(options));
}

}  // namespace Engine::Java::Desktop
