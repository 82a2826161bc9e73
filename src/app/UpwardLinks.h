#pragma once
// Every call that must go up the layers goes through an interface, a handler or a hook that a
// lower layer declares and the app layer installs; they are all installed here, each function at
// its moment of the start-up, so one file answers "who does this call reach?":
//
//   InstallGameFlowLinks      screens -> game flow: UIManager::SetGameFlow (IGameFlow);
//                             levels -> game flow: LevelManager::SetLevelCompleteHandler
//                             (GameManager::GameComplete). From GameManager::Initialize.
//   InstallRewardWindowHost   reward windows (economy) -> screens, ad placement, normal track:
//                             RewardWindowManager::SetHost (RewardWindowLinks). From the reward
//                             windows' start-up step, before they initialise.
//   InstallPlatformHooks      config's pointer-over-UI test -> the engine's input
//                             (CommonFunction::SetTouchedGUIObjectsHook); the SDK stand-in's exit
//                             -> the host's quit (DesktopSdk::SetExitHandler). From main, before
//                             the start scene loads.
//
// Main thread only; each installs pointers to singletons or to objects that live as long as the
// frame loop.

namespace Engine {
class AppHost;
}
namespace Engine::Java::Desktop {
class DesktopSdk;
}
class GameManager;

namespace App {

void InstallGameFlowLinks(GameManager& flow);
void InstallRewardWindowHost();
void InstallPlatformHooks(Engine::Java::Desktop::DesktopSdk& sdk, Engine::AppHost& host);

}  // namespace App
