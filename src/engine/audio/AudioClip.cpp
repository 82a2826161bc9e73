/*
 * Owns one decoded SDL_mixer chunk, working out its duration on construction and freeing it on
 * unload or destruction.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

namespace Engine {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : _name(std::move(name)), _chunk(chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (_chunk && Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0) {
        // One frame holds a sample for each channel: 16-bit stereo takes 4 bytes, so 441000 bytes
        // at 44100 Hz are 110250 frames, or 2.5 seconds.
        const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        if (bytesPerFrame > 0)
            _length = static_cast<float>(_chunk->alen / static_cast<Uint32>(bytesPerFrame)) /
                      static_cast<float>(frequency);
    }
}

AudioClip::~AudioClip() {
    UnloadAudioData();
}

void AudioClip::UnloadAudioData() {
    if (!_chunk) return;
    // SDL_mixer halts every channel still playing the chunk before freeing it.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_FreeChunk(_chunk);
    _chunk = nullptr;
    _length = 0;
}

}  // namespace Engine
