#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log/Log.h"

namespace Engine {

namespace {

struct DeviceState {
    bool open = false;
    bool weInitedSdlAudio = false;
    // Indexed by mixer channel. An entry outlives its sound and stays until the channel is reused
    // or released, so ownership alone does not mean the channel is playing.
    std::vector<const void*> owners;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

bool TryOpen() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        State().weInitedSdlAudio = true;
    }
    if (Mix_OpenAudio(AudioDevice::kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Shuts the subsystem down so that a second attempt initialises it again, which is when
        // SDL chooses its driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool AudioDevice::Open() {
    DeviceState& s = State();
    if (s.open && SDL_WasInit(SDL_INIT_AUDIO)) return true;
    // Someone shut SDL's audio down under an open output (SDL_Quit): that output is dead.
    if (s.open) Close();
    // Decoders load on demand as well; this only makes a missing MP3 decoder show up early.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        Log::Warning(std::string("Audio: no MP3 decoder: ") + Mix_GetError());
    if (!TryOpen()) {
        const std::string why = SDL_GetError();
        // The environment's driver choice would win over a plain hint, so override it.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!TryOpen()) {
            Log::Error("Audio: cannot open any output (" + why + "; dummy: " + SDL_GetError() +
                       ")");
            return false;
        }
        Log::Info("Audio: no sound device (" + why + "), using the dummy driver");
    }
    s.open = true;
    s.owners.assign(static_cast<size_t>(Mix_AllocateChannels(kChannelsAtStart)), nullptr);
    return true;
}

bool AudioDevice::IsOpen() {
    return State().open && SDL_WasInit(SDL_INIT_AUDIO);
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    s.open = false;
    // Without entries, ChannelOwner gives null for channel numbers that sources still remember
    // from before the close.
    s.owners.clear();
}

std::string AudioDevice::DriverName() {
    if (!IsOpen()) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

int AudioDevice::PlayOnFreeChannel(void* chunk, int loops, int volume, const void* owner) {
    if (!Open() || !chunk) return -1;
    DeviceState& s = State();
    // Choosing the channel here (rather than letting the mixer pick) lets its volume be set
    // before playback starts, so no buffer is mixed at the previous sound's volume.
    int count = Mix_AllocateChannels(-1);
    int channel = -1;
    for (int i = 0; i < count && channel < 0; ++i)
        if (!Mix_Playing(i)) channel = i;
    if (channel < 0) {
        // Every channel busy: double them.
        count = Mix_AllocateChannels(count * 2);
        // Keeps the table as long as the channel pool: 16 busy channels become 32, and the search
        // then finds the first idle one, normally channel 16.
        s.owners.resize(static_cast<size_t>(count), nullptr);
        for (int i = 0; i < count && channel < 0; ++i)
            if (!Mix_Playing(i)) channel = i;
    }
    if (channel < 0) {
        Log::Error("Audio: no free mixer channel");
        return -1;
    }
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunk), loops) < 0) {
        Log::Error(std::string("Audio: cannot play: ") + Mix_GetError());
        return -1;
    }
    if (static_cast<size_t>(channel) >= s.owners.size())
        s.owners.resize(static_cast<size_t>(channel) + 1, nullptr);
    s.owners[static_cast<size_t>(channel)] = owner;
    return channel;
}

const void* AudioDevice::ChannelOwner(int channel) {
    const DeviceState& s = State();
    if (channel < 0 || static_cast<size_t>(channel) >= s.owners.size()) return nullptr;
    return s.owners[static_cast<size_t>(channel)];
}

void AudioDevice::Release(int channel, const void* owner) {
    DeviceState& s = State();
    // A null owner is turned away because idle channels and ownerless sounds also have a null
    // entry and would match it.
    if (!s.open || !owner || ChannelOwner(channel) != owner) return;
    s.owners[static_cast<size_t>(channel)] = nullptr;
    Mix_HaltChannel(channel);
}

}  // namespace Engine
