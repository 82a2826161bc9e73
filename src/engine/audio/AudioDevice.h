#pragma once
// The one audio output of the process, on SDL2_mixer. Opened on first use (by the clip loader or
// the first source that plays); when the system has no usable sound card it falls back to SDL's
// "dummy" driver, so audio code runs the same everywhere and simply makes no sound there. With
// SDL_AUDIODRIVER=disk the mixed output goes to the file SDL_DISKAUDIOFILE names (for checks).
//
// Mixer channels: every AudioSource that plays takes a free channel and remembers it; the device
// records which source owns each channel, so a source can tell whether the sound on "its"
// channel is still its own. Channels are added when all are busy. Main thread only.

#include <string>
#include <vector>

namespace Engine {

class AudioDevice {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannelsAtStart = 16;

    // Opens the output once; false (logged) only when even the dummy driver fails.
    static bool Open();
    static bool IsOpen();
    // Halts every channel and closes the output (tests, shutdown).
    static void Close();
    // SDL's audio driver in use ("alsa", "pulseaudio", "dummy", "disk"), "" when closed.
    static std::string DriverName();

    // Plays `chunk` on a free channel at `volume` (0..128; set before the first samples mix) and
    // `loops` (-1 for ever, 0 once); returns the channel or -1 (logged).
    static int PlayOnFreeChannel(void* chunk, int loops, int volume, const void* owner);
    static const void* ChannelOwner(int channel);
    // Forgets `owner` on `channel` and halts it, if it still owns it.
    static void Release(int channel, const void* owner);
};

}  // namespace Engine
