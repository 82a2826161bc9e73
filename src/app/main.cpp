// The game program. Until the game's scenes exist it only proves that the build and the log work.
#include "engine/log/Log.h"

int main(int, char**) {
    Engine::Log::Info("washgame: the game is being built; nothing to show yet");
    return 0;
}
