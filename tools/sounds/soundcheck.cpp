// soundcheck: plays the game's music, the spray loop and the effects through the sound manager
// for a few seconds of real time, as the game would, then exits. With SDL's disk driver the mixed
// output lands in a file that can be measured:
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/mix.raw build/bin/soundcheck --seconds 6
//   sox -t raw -r 44100 -e signed -b 16 -c 2 /tmp/mix.raw -n stat
//
// Timeline: music from the start; the spray fades in at 1 s and out at 3.5 s; "level_complete"
// at 2 s, "btn1" at 3 s, "getAward" at 4 s.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

#include "audio/SoundConst.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "engine/tween/TweenManager.h"
#include "java/SceneMessages.h"
#include "java/desktop/DesktopPlatform.h"

namespace {

struct Cue {
    float at;
    std::function<void(SoundManager&)> action;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays the game's sounds through the sound manager for a while"};
    float seconds = 6;
    app.add_option("--seconds", seconds, "How long to run (real time)")
        ->check(CLI::Range(0.5f, 120.0f));
    CLI11_PARSE(app, argc, argv);

    // The sounds are generated into this build tree (bin/..), which the resource store finds by
    // itself only once other generated resources exist there too.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) setenv("WASH_BUILD_DIR", exe.parent_path().parent_path().c_str(), 0);

    Engine::Scene scene("soundcheck");
    Engine::Scene::SetActive(&scene);
    Engine::GameObject::Create("Main");
    // The effects go through the plugin's desktop stand-in, as in the game.
    Engine::Java::Desktop::InstallDesktopPlatform({});
    SoundManager* sound = SoundManager::Instance();
    sound->Initialize();
    sound->PlayMusic(Const::Sound::BGM);

    std::vector<Cue> cues = {
        {1.0f, [](SoundManager& s) { s.PlayLoopSound(Const::Sound::Water); }},
        {2.0f, [](SoundManager& s) { s.PlayOneShot(Const::Sound::LevelComplete, 1); }},
        {3.0f, [](SoundManager& s) { s.PlayOneShot(Const::Sound::BtnClick, 1); }},
        {3.5f, [](SoundManager& s) { s.StopLoopSound(Const::Sound::Water); }},
        {4.0f, [](SoundManager& s) { s.PlayOneShot(Const::Sound::SettleProgressComplete, 1); }},
    };

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    size_t next = 0;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const auto now = Clock::now();
        const float elapsed = std::chrono::duration<float>(now - start).count();
        if (elapsed >= seconds) break;
        Engine::GameClock::BeginFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        Engine::Java::DeliverPendingMessages();
        Engine::AudioClipLoader::Instance().DeliverCompleted();
        Engine::TweenManager::Instance().Update(Engine::GameClock::DeltaTime());
        scene.RunStarts();
        while (next < cues.size() && cues[next].at <= elapsed) cues[next++].action(*sound);
        scene.RunUpdate();
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }
    std::cout << "audio driver: " << Engine::AudioDevice::DriverName() << ", music "
              << (sound->MusicSource()->IsPlaying() ? "playing" : "NOT playing") << "\n";
    Engine::AudioDevice::Close();
    Engine::Scene::SetActive(nullptr);
    return sound ? 0 : 1;
}
