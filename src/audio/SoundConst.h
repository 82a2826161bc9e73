#pragma once
// The game's sound names and the settings keys of the sound, music and vibration switches.
// `Const` is a namespace so every subsystem can add its own constants to it.

#include <array>
#include <string_view>

namespace Const::Sound {

inline constexpr std::string_view BGM = "common2";       // music, started at start-up
inline constexpr std::string_view Water = "Wash_sound";  // loop channel, while the gun sprays
inline constexpr std::string_view BtnClick = "btn1";     // default button click
inline constexpr std::string_view LevelComplete = "level_complete";
inline constexpr std::string_view SettleProgressComplete = "getAward";

// Preloaded into the effect plugin at start-up, in this order.
inline constexpr std::array<std::string_view, 3> AllEffectSounds = {BtnClick, LevelComplete,
                                                                    SettleProgressComplete};

}  // namespace Const::Sound

namespace Const {

inline constexpr std::string_view key_soundstate = "key_soundstate";
inline constexpr std::string_view key_musicstate = "key_musicstate";
inline constexpr std::string_view key_VibatorState = "key_VibatorState";

// Folder below the raw asset roots that holds streamed music and loops ("Sound/common2.mp3") and
// the effect files the plugin loads.
inline constexpr std::string_view RawSoundFolder = "Sound";

}  // namespace Const
