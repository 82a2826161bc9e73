// The sound manager on the engine's real audio (SDL's dummy driver in tests) and the game's
// generated sound files.
#include <chrono>
#include <thread>

#include "AudioFixture.h"
#include "audio/SoundConst.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/log/Log.h"

using namespace AudioTest;

class EngineAudio : public AudioFixture {
protected:
    SoundManager* StartEngineSound() {
        SoundManager* manager = SoundManager::Instance();
        manager->SetAudioPort(Audio::EngineAudioPort());
        manager->Initialize();
        return manager;
    }
    // Frames until the engine delivered every load (bounded: decoding runs on a worker).
    void FinishLoads() {
        auto& loader = Engine::AudioClipLoader::Instance();
        for (int i = 0; i < 500 && loader.Pending() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            loader.DeliverCompleted();
        }
        ASSERT_EQ(loader.Pending(), 0u);
    }
};

TEST_F(EngineAudio, MusicAndSprayLoopPlayFromTheGeneratedFiles) {
    SoundManager* sound = StartEngineSound();
    sound->PlayMusic(Const::Sound::BGM);
    sound->PlayLoopSound(Const::Sound::Water);
    FinishLoads();

    Audio::AudioChannel* music = sound->MusicSource();
    ASSERT_TRUE(music->Clip());
    EXPECT_EQ(music->Clip()->Name(), "common2");
    EXPECT_TRUE(music->IsPlaying());
    Audio::AudioChannel* loop = sound->LoopSoundSource();
    ASSERT_TRUE(loop->Clip());
    EXPECT_EQ(loop->Clip()->Name(), "Wash_sound");
    EXPECT_TRUE(loop->IsPlaying());
    Run(0.3f);
    EXPECT_FLOAT_EQ(loop->Volume(), 1.0f);

    // Music muted keeps running.
    sound->SetMusicState(false);
    EXPECT_TRUE(music->IsPlaying());
    sound->StopLoopSound(Const::Sound::Water);
    Run(0.3f);
    EXPECT_FALSE(loop->IsPlaying());

    // The effects were decoded by the plugin and start a mixer channel.
    sound->PlayOneShot(Const::Sound::LevelComplete, 1);
    EXPECT_EQ(Plugin()->PlayedCount(), 1);
}

TEST_F(EngineAudio, MissingMusicFileIsLoggedWithItsPath) {
    SoundManager* sound = StartEngineSound();
    Engine::LogCapture log;
    sound->PlayMusic("no_such_music");
    FinishLoads();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no such file Sound/no_such_music.mp3"), 1);
    EXPECT_FALSE(sound->MusicSource()->Clip());
}
