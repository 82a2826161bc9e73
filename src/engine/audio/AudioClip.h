#pragma once
// Decoded audio, ready to play on any source.
//
// Every clip is decoded into memory in the output's format (a Mix_Chunk), music included. One
// playback path serves every channel that way: per-source volume, mute and looping, several
// sources at once, and no single global music stream to share. The price is memory: a minute of
// stereo music is about 10 MB, acceptable for the one music track the game plays at a time.
// Decoding happens on the loader's worker thread, never in the frame.

#include <memory>
#include <string>

struct Mix_Chunk;

namespace Engine {

class AudioClip {
public:
    AudioClip(std::string name, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Seconds of sound (0 once unloaded).
    float Length() const { return _length; }
    bool IsLoaded() const { return _chunk != nullptr; }
    // Frees the samples now; sources playing the clip fall silent. The clip stays a valid,
    // empty object.
    void UnloadAudioData();

    Mix_Chunk* Chunk() const { return _chunk; }

private:
    std::string _name;
    Mix_Chunk* _chunk;
    float _length = 0;
};

}  // namespace Engine
