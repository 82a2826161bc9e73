/*
 * Turns file paths into decoded clips, either at once on the caller's thread or through two queues
 * guarded by one mutex. A queued request passes from the pending queue to a single worker, which
 * decodes it and moves it to the finished queue; a later delivery call empties that queue and runs
 * the callbacks. Requests that cannot use the worker go straight to the finished queue, so
 * callbacks still run only at delivery. Both routes open the audio output before decoding.
 */
#include "engine/audio/AudioClipLoader.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/platform/PlatformBackend.h"

namespace Engine {

namespace {

// What the file's first bytes say it is; Unknown when they say nothing we check.
AudioType Sniff(SDL_RWops* rw) {
    unsigned char head[12] = {};
    const Sint64 at = SDL_RWtell(rw);
    const size_t got = SDL_RWread(rw, head, 1, sizeof head);
    // The decoder reads from the current position, so the stream must be put back where it was
    // found.
    SDL_RWseek(rw, at, RW_SEEK_SET);
    if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return AudioType::WAV;
    if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) return AudioType::MPEG;
    // An MPEG frame starts with eleven set bits: for FF FB, FB & E0 gives E0, a match.
    if (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return AudioType::MPEG;
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0) return AudioType::OGG;
    return AudioType::Unknown;
}

const char* TypeName(AudioType t) {
    switch (t) {
        case AudioType::WAV:
            return "WAV";
        case AudioType::MPEG:
            return "MPEG";
        case AudioType::OGG:
            return "OGG";
        case AudioType::Unknown:
            break;
    }
    return "unknown";
}

AudioLoadResult Decode(const std::string& path, AudioType type) {
    AudioLoadResult r;
    r.path = path;
    std::error_code ec;
    // The error_code overload reports failure as false; a throwing one could end the process from
    // the worker thread.
    if (!std::filesystem::is_regular_file(path, ec)) {
        r.error = "no such file";
        return r;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        r.error = std::string("cannot open file (") + SDL_GetError() + ")";
        return r;
    }
    const AudioType found = Sniff(rw);
    // Unrecognised content goes on to the decoder, which has the final word. A file starting with
    // OggS but requested as WAV stops here.
    if ((type == AudioType::WAV || type == AudioType::MPEG) && found != AudioType::Unknown &&
        found != type) {
        SDL_RWclose(rw);
        r.error = std::string("file holds ") + TypeName(found) + " data, not " + TypeName(type);
        return r;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);  // closes rw
    if (!chunk) {
        r.error = std::string("cannot decode (") + Mix_GetError() + ")";
        return r;
    }
    r.clip = std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), chunk);
    return r;
}

void LogFailure(const AudioLoadResult& r) {
    Log::Error("Audio clip load failed: " + r.error + ": " + r.path);
}

}  // namespace

AudioClipLoader& AudioClipLoader::Instance() {
    static AudioClipLoader loader;
    return loader;
}

// A decode in progress is finished before the join returns; jobs still queued are dropped without
// callbacks.
AudioClipLoader::~AudioClipLoader() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void AudioClipLoader::Load(std::string path, AudioType type, Callback callback, bool logErrors) {
    // Decoding converts to the output's format, so the output must exist first.
    const bool device = AudioDevice::Open();
    std::lock_guard lock(_mutex);
    Job job{std::move(path), type, std::move(callback), logErrors, {}};
    if (!device) {
        job.result.path = job.path;
        job.result.error = "no audio output";
        _done.push_back(std::move(job));
        return;
    }
    if (!Platform::ThreadsAvailable()) {
        // No worker thread on this platform: decoded here, delivered at the next frame as usual.
        job.result = Decode(job.path, job.type);
        _done.push_back(std::move(job));
        return;
    }
    _queued.push_back(std::move(job));
    ++_inFlight;
    // The thread starts with the first queued job and blocks on the mutex until this call releases
    // it.
    if (!_worker.joinable()) _worker = std::thread([this] { WorkerLoop(); });
    _wake.notify_one();
}

AudioLoadResult AudioClipLoader::LoadNow(const std::string& path, AudioType type) {
    if (!AudioDevice::Open()) return {path, nullptr, "no audio output"};
    AudioLoadResult r = Decode(path, type);
    if (!r.clip) LogFailure(r);
    return r;
}

void AudioClipLoader::WorkerLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queued.empty(); });
        if (_stopping) return;
        Job job = std::move(_queued.front());
        _queued.pop_front();
        // Decoding runs unlocked, so new loads and delivery need not wait for it.
        lock.unlock();
        job.result = Decode(job.path, job.type);
        lock.lock();
        _done.push_back(std::move(job));
        // Changed under the same lock as the push, so Pending never misses this job or counts it
        // twice.
        --_inFlight;
    }
}

size_t AudioClipLoader::DeliverCompleted() {
    std::deque<Job> done;
    {
        std::lock_guard lock(_mutex);
        // Taking the whole queue leaves loads that finish during the callbacks for the next call.
        done.swap(_done);
    }
    // Callbacks run unlocked: they may start new loads.
    for (Job& job : done) {
        if (!job.result.clip && job.logErrors) LogFailure(job.result);
        if (job.callback) job.callback(job.result);
    }
    return done.size();
}

size_t AudioClipLoader::Pending() const {
    std::lock_guard lock(_mutex);
    return _inFlight + _done.size();
}

}  // namespace Engine
