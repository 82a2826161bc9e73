#pragma once
// What the screens ask of the game flow: start the loaded level, go on to the next level, go back
// to the menu, and which level was completed last. The game flow lives in the app layer above the
// screens; it installs itself on the screen manager when it initialises
// (UIManager::SetGameFlow), so the screens call up without including it.

#include <cstdint>

namespace Assets::Config {
class LevelData;
}

enum class EBackToMenuType : int32_t { InGame = 0, Settlement = 1 };

class IGameFlow {
public:
    virtual ~IGameFlow() = default;

    virtual void StartGame() = 0;
    virtual void ToNextLevel() = 0;
    virtual void BackToMenu(EBackToMenuType type) = 0;
    // The record of the level completed last; null before the first completion.
    virtual const Assets::Config::LevelData* CompletedLevel() const = 0;
};
