#include "app/JavaPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "audio/AndroidSoundTool.h"
#include "audio/VibratorTool.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "java/ChainedBackend.h"
#include "java/jni/JarCheck.h"
#include "java/jni/JniBackend.h"

namespace App {

namespace Desktop = Engine::Java::Desktop;
namespace Jni = Engine::Java::Jni;

namespace {

// The flag's value, else the environment variable's when it is set and not empty, else "".
std::string FlagOrEnv(const std::string& flag, const char* variable) {
    if (!flag.empty()) return flag;
    const char* value = std::getenv(variable);
    return value ? value : "";
}

}  // namespace

std::shared_ptr<Desktop::DesktopSdk> InstallJavaPlatform(std::string_view backend,
                                                         const std::string& sdkConfig,
                                                         const std::string& sdkTrace) {
    Desktop::DesktopSdkOptions options;
    if (const std::string config = FlagOrEnv(sdkConfig, "WASH_SDK_CONFIG"); !config.empty())
        options.LoadFile(config);
    options.tracePath = FlagOrEnv(sdkTrace, "WASH_SDK_TRACE");
    auto sdk = Desktop::InstallDesktopPlatform(std::move(options));
    if (backend != kJavaBackendJni) return sdk;

    // The VM would report a missing or damaged jar only as a class it cannot find, much later:
    // check the jar first and name it.
    const std::filesystem::path jar = Jni::GameJarBesideExecutable();
    const std::string_view classes[] = {Jni::kNativeBridgeClass, AndroidSoundTool::kPluginClass,
                                        VibratorTool::kPluginClass};
    if (const std::string problem = Jni::CheckJar(jar, classes); !problem.empty()) {
        Engine::Log::Error("Java backend jni: " + problem);
        return nullptr;
    }
    Jni::JavaVmOptions vm;
    vm.classPath.push_back(jar);
    // The plugin finds effects in the same raw asset folders as the game.
    std::string raw = "-Dwashgame.raw=";
    const auto roots = Engine::ResourceStore::Instance().RawRoots();
    for (size_t i = 0; i < roots.size(); ++i) {
        if (i) raw += ':';
        raw += roots[i].string();
    }
    vm.extra.push_back(std::move(raw));
    auto jni = Jni::CreateJniBackend(vm);
    if (!jni) return nullptr;
    std::vector<std::unique_ptr<Engine::Java::Backend>> chain;
    chain.push_back(std::move(jni));
    chain.push_back(Desktop::CreateDesktopBackend());
    Engine::Java::SetBackend(std::make_unique<Engine::Java::ChainedBackend>(std::move(chain)));
    Engine::Log::Info("Java backend: JNI for the plugins, the desktop stand-in for the SDK");
    return sdk;
}

}  // namespace App
