#include "app/UpwardLinks.h"

#include "Config/CommonFunction.h"
#include "Config/ConfigManger.h"
#include "app/GameManager.h"
#include "app/RewardWindowLinks.h"
#include "economy/reward/RewardWindowManager.h"
#include "engine/input/Input.h"
#include "engine/platform/AppHost.h"
#include "java/desktop/DesktopSdk.h"
#include "levels/LevelManager.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/TextIds.h"

namespace App {

void InstallGameFlowLinks(GameManager& flow) {
    LevelManager::Instance().SetLevelCompleteHandler(
        EXTEND_CALLBACK(&flow, &GameManager::GameComplete));
    UIManager::Instance().SetGameFlow(&flow);
}

void InstallRewardWindowHost() {
    RewardWindowManager::Instance().SetHost(&RewardWindowLinks::Instance());
}

void InstallPlatformHooks(Engine::Java::Desktop::DesktopSdk& sdk, Engine::AppHost& host) {
    // Quitting through the host sends the quit event, which saves the settings store.
    sdk.SetExitHandler([&host] { host.RequestQuit(); });
    // The exit question says what quitting costs: a level being played starts over next time.
    sdk.SetExitNote([] {
        const bool playing = LevelManager::Instance().LevelState() == ELevelState::Play;
        return playing ? Assets::Config::ConfigManger::Instance().GetTextContent(
                             TextIds::kQuitRestartsLevel)
                       : std::string();
    });
    // A touch that began on a screen widget never reaches the game.
    Assets::Config::CommonFunction::SetTouchedGUIObjectsHook(
        [] { return Engine::Input::Instance().IsPointerOverUi(); });
}

}  // namespace App
