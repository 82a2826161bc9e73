#pragma once
// The desktop platform of the Java bridge in one call: the desktop backend (classes are the C++
// stand-ins in the ClassRegistry), the two plugin stand-ins and the SDK stand-in. Programs call it
// where they set up the SDK, before the first Java call; tests call it in their fixtures.
//
//     auto sdk = Engine::Java::Desktop::InstallDesktopPlatform(
//         Engine::Java::Desktop::DesktopSdkOptions::FromCommandLine(argc, argv));

#include <memory>

#include "java/Backend.h"
#include "java/desktop/DesktopSdk.h"

namespace Engine::Java::Desktop {

// A backend that finds the classes registered in the ClassRegistry.
std::unique_ptr<Backend> CreateDesktopBackend();

// Makes the desktop backend current, registers the plugin stand-ins (AudioCenterStandIn,
// VibratorStandIn: fresh objects) and installs the SDK stand-in with `options`. Returns the SDK.
std::shared_ptr<DesktopSdk> InstallDesktopPlatform(DesktopSdkOptions options);

}  // namespace Engine::Java::Desktop
