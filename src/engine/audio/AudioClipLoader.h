#pragma once
// Loading audio files by path, off the main thread.
//
//   Engine::AudioClipLoader::Instance().Load(path, Engine::AudioType::MPEG,
//       [this](const Engine::AudioLoadResult& r) { if (r.clip) music->SetClip(r.clip); });
//
// The file is read and decoded on a worker thread; the callback runs on the main thread, from
// DeliverCompleted, which the frame loop calls once per frame (AttachTo registers it with an app
// host at frame start). Callbacks run in the order the loads finish. Every load calls its
// callback exactly once: with the clip, or with a null clip and the reason in `error`. Failures
// are also logged as errors ("Audio clip load failed: <reason>: <path>") unless the caller asks
// to log them itself.
//
// Formats: WAV and MP3 (and whatever else SDL2_mixer decodes: OGG, FLAC). The format is found
// from the file's content; the type given is checked against it only for WAV and MPEG, so a
// mislabelled file is reported rather than played as something else.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace Engine {

class AppHost;

enum class AudioType { Unknown, WAV, MPEG, OGG };

struct AudioLoadResult {
    std::string path;
    std::shared_ptr<AudioClip> clip;  // null on failure
    std::string error;                // empty on success
};

class AudioClipLoader {
public:
    using Callback = std::function<void(const AudioLoadResult&)>;

    static AudioClipLoader& Instance();
    AudioClipLoader(const AudioClipLoader&) = delete;
    AudioClipLoader& operator=(const AudioClipLoader&) = delete;

    // Starts loading; the clip is named after the file (without folder and extension). Opens
    // the audio device when needed.
    void Load(std::string path, AudioType type, Callback callback, bool logErrors = true);
    // Loads on the calling thread (short effects, tools); the error is logged.
    static AudioLoadResult LoadNow(const std::string& path, AudioType type = AudioType::Unknown);

    // Runs the callbacks of finished loads (main thread). Returns how many ran.
    size_t DeliverCompleted();
    // Loads queued or decoding, plus finished ones whose callbacks have not run yet.
    size_t Pending() const;

    // Registers DeliverCompleted as a frame-start hook of `host` (once per host; AppHost::Open
    // does it for every program with a window).
    static void AttachTo(AppHost& host);

private:
    struct Job {
        std::string path;
        AudioType type;
        Callback callback;
        bool logErrors;
        AudioLoadResult result;
    };

    AudioClipLoader() = default;
    ~AudioClipLoader();
    void WorkerLoop();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queued;
    std::deque<Job> _done;
    size_t _inFlight = 0;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace Engine
