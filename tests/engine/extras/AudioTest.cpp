/*
 * Checks clip loading and playback against real files and an open audio device. The suite writes
 * small wav files and some misleading ones into a temporary folder, and removes the folder at the
 * end. Asynchronous loads are started together and their completions pumped from the test's
 * thread, as a frame loop would do; playback tests load directly. Playback is judged by whether a
 * source still reports playing, so the clip lengths and the waiting time have to fit together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM wav of a 440 Hz tone.
void WriteWav(const fs::path& path, float seconds, int rate = 22050) {
    // At 22050 frames a second, 0.1 s gives 2205 frames, each a single 16-bit sample.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    // The bytes go out in the machine's own order, which matches the little-endian WAV format only
    // on a little-endian host.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // Counts what follows this field: 36 bytes of headers plus two per frame, so 36 + 4410 = 4446
    // for the 0.1 s file.
    u32(o, 36 + frames * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, 1);  // mono
    u32(o, static_cast<uint32_t>(rate));
    // Bytes per second: one channel of two bytes for each frame.
    u32(o, static_cast<uint32_t>(rate) * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, frames * 2);
    o.write(reinterpret_cast<const char*>(samples.data()), frames * 2);
}

class AudioFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a value that is already set. The variable has to be in place before
        // the audio device opens.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // the test environment sets it; a bare run too
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("wash-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        WriteWav(dir / "blip.wav", 0.1f);
        WriteWav(dir / "long.wav", 2.0f);
        std::ofstream(dir / "noise.wav", std::ios::binary) << "RIFF....WAVEjunk that is not audio";
        std::ofstream(dir / "fake.mp3", std::ios::binary) << "plain text, not an mp3 at all";
        // Valid WAV data under an mp3 name, so the load has to fail on the type that was asked for
        // and not on decoding.
        fs::copy_file(dir / "blip.wav", dir / "blip_as.mp3");
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    void SetUp() override { Scene::SetActive(&scene); }
    void TearDown() override { Scene::SetActive(nullptr); }

    // Loads through the asynchronous path, pumping completions as a frame loop would.
    static std::vector<AudioLoadResult> LoadAll(
        const std::vector<std::pair<fs::path, AudioType>>& files) {
        std::vector<AudioLoadResult> results;
        const auto main = std::this_thread::get_id();
        for (const auto& [path, type] : files)
            AudioClipLoader::Instance().Load(path.string(), type,
                                             [&, main](const AudioLoadResult& r) {
                                                 // Callbacks must arrive on the thread that pumps
                                                 // them, never on the loading worker; this also makes
                                                 // the unguarded push into results sound.
                                                 EXPECT_EQ(std::this_thread::get_id(), main);
                                                 results.push_back(r);
                                             });
        // The time limit lets a load that never completes show up as a missing result and not as a
        // hanging test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (AudioClipLoader::Instance().Pending() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            AudioClipLoader::Instance().DeliverCompleted();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Picks up a load that completed just as the time limit ended the loop.
        AudioClipLoader::Instance().DeliverCompleted();
        return results;
    }

    static inline fs::path dir;
    Scene scene{"audio"};
};

TEST_F(AudioFixture, LoadsOnAWorkerAndReportsEveryOutcomeOnce) {
    LogCapture capture;
    auto results = LoadAll({{dir / "blip.wav", AudioType::WAV},
                            {dir / "missing.wav", AudioType::WAV},
                            {dir / "noise.wav", AudioType::WAV},
                            {dir / "fake.mp3", AudioType::MPEG},
                            {dir / "blip_as.mp3", AudioType::MPEG}});
    // Failed loads call back as well, so five requests give five results.
    ASSERT_EQ(results.size(), 5u);
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_EQ(AudioDevice::DriverName(), std::getenv("SDL_AUDIODRIVER"));

    // Results are looked up by file name, so the test does not depend on the order in which loads
    // finish.
    std::map<std::string, AudioLoadResult> byName;
    for (const auto& r : results) byName[fs::path(r.path).filename().string()] = r;
    const AudioLoadResult& ok = byName["blip.wav"];
    ASSERT_TRUE(ok.clip);
    EXPECT_TRUE(ok.error.empty());
    EXPECT_EQ(ok.clip->Name(), "blip");
    EXPECT_NEAR(ok.clip->Length(), 0.1f, 0.01f);

    struct Failure {
        const char* file;
        const char* error;  // prefix
    };
    const Failure failures[] = {{"missing.wav", "no such file"},
                                {"noise.wav", "cannot decode"},
                                {"fake.mp3", "cannot decode"},
                                {"blip_as.mp3", "file holds WAV data, not MPEG"}};
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.file);
        const AudioLoadResult& r = byName[f.file];
        EXPECT_FALSE(r.clip);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(r.error.rfind(f.error, 0), 0u) << r.error;
        EXPECT_EQ(capture.Count(LogLevel::Error, "Audio clip load failed: " + r.error + ": " +
                                                     (dir / f.file).string()),
                  1);
    }
    // Four failures, four errors: the successful load logs none and no failure is logged twice.
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
}

TEST_F(AudioFixture, SourcePlaysOnceLoopsMutesAndStops) {
    auto blip = AudioClipLoader::LoadNow((dir / "blip.wav").string()).clip;
    auto longClip = AudioClipLoader::LoadNow((dir / "long.wav").string()).clip;
    // Later steps use both clips without further checks, so the test stops here if either failed
    // to load.
    ASSERT_TRUE(blip && longClip);

    GameObject* go = GameObject::Create("Speaker");
    auto* once = go->AddComponent<AudioSource>();
    auto* loop = go->AddComponent<AudioSource>();
    EXPECT_FALSE(once->IsPlaying());
    once->Play();  // no clip: nothing
    EXPECT_FALSE(once->IsPlaying());

    once->SetClip(blip);
    loop->SetClip(blip);
    loop->SetLoop(true);
    once->Play();
    loop->Play();
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    loop->SetMute(true);  // silent, still playing
    loop->SetVolume(0.3f);
    EXPECT_TRUE(loop->IsPlaying());
    // The wait is four times the 0.1 s clip, so the single play has ended while the looping one
    // goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // dummy output runs in real time
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());

    // A channel freed by one source and taken by another belongs to the new one only.
    auto* other = go->AddComponent<AudioSource>();
    other->SetClip(longClip);
    other->Play();
    EXPECT_TRUE(other->IsPlaying());
    // The two earlier sources must not report playing because of a channel that now carries
    // another source's sound.
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_FALSE(loop->IsPlaying());

    // Unloading the clip silences its players; disabling a source stops it.
    loop->SetClip(longClip);
    // The clip lasts 2 s, so when the source falls silent just below, the cause is the
    // deactivation and not the clip's end.
    loop->Play();
    go->SetActive(false);
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(other->IsPlaying());
    go->SetActive(true);
    // Playing again gives the unload below a running sound to stop.
    other->Play();
    longClip->UnloadAudioData();
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_FALSE(longClip->IsLoaded());
    other->Play();  // an unloaded clip plays nothing
    EXPECT_FALSE(other->IsPlaying());
}

}  // namespace
