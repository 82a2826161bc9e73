#pragma once
// Which backend carries the game's Java calls on the desktop, chosen at start-up:
//   "desktop"  the C++ stand-ins for the SDK and the two plugins (the default);
//   "jni"      the two plugins as Java classes on the JDK's VM (washgame-java.jar beside the
//              executable), reached over JNI as on a phone; the SDK stays the C++ stand-in,
//              found after the VM's classes.
// Either way the desktop SDK stand-in is installed and returned; null (logged) when the VM does
// not start, or when the jar is missing, damaged or lacks one of the game's classes (the error
// names the jar and the classes it should hold).

#include <memory>
#include <string>
#include <string_view>

#include "java/desktop/DesktopPlatform.h"

namespace App {

inline constexpr std::string_view kJavaBackendDesktop = "desktop";
inline constexpr std::string_view kJavaBackendJni = "jni";

// `sdkConfig` and `sdkTrace` are the --sdk-config and --sdk-trace files; empty ones fall back
// to WASH_SDK_CONFIG and WASH_SDK_TRACE, else none.
std::shared_ptr<Engine::Java::Desktop::DesktopSdk> InstallJavaPlatform(std::string_view backend,
                                                                       const std::string& sdkConfig,
                                                                       const std::string& sdkTrace);

}  // namespace App
