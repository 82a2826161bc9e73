#pragma once
// Enters the screens of this folder (MenuUI, GameUI, SettingUI, AboutUsUI, CoinUI, GameOverUI)
// in the screen manager's class registry and the game's widget types in the template registry.
// The app calls it once at start-up, before UIManager::Initialize and the first screen; the
// toolkit's own template types (Engine::UI::RegisterUIComponents) must be registered too.

void RegisterScreens();
