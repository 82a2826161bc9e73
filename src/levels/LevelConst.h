#pragma once
// Constants of the level layer: completion rule, challenge progress step, the result's video
// payout, resource paths and the settings keys of both level tracks. The washing rule
// (CleanRadius) lives below, in washing/WashingConst.h. `Const` is a namespace shared by every
// subsystem.

#include <cstdint>
#include <string_view>

namespace Const {

// Share of a level's dirt that must be washed off before the rest is cleared at once.
inline constexpr float SuccessPercent = 0.99f;
// Challenge progress added by every normal win (percent).
inline constexpr int32_t ChaProgressPerLv = 30;
// The result screen's payout after a watched rewarded video: this many times the level's coins.
inline constexpr int32_t SettlementMultiple = 5;

// Resource paths; the level model's name follows the prefix.
inline constexpr std::string_view LevelModelPath = "Prefabs/Level/";
inline constexpr std::string_view WaterHitPath = "Prefabs/Water/Water_Hit";
inline constexpr std::string_view WaterPath = "Prefabs/Water/Water";

// Settings keys of the two level tracks.
namespace LevelKey {
inline constexpr std::string_view NorCurLevel = "NorCurLevel";
inline constexpr std::string_view NorPassLevelCount = "NorPassLevelCount";
inline constexpr std::string_view NorPassLevel = "NorPassLevel";
inline constexpr std::string_view ChaCurLevel = "ChaCurLevel";
inline constexpr std::string_view ChaPassLevelCount = "ChaPassLevelCount";
inline constexpr std::string_view ChaLevelProgress = "ChaLevelProgress";
inline constexpr std::string_view ChaLevelProgressingID = "ChaLevelProgressingID";
inline constexpr std::string_view ChaLevelUnlockList = "ChaLevelUnlockList";
}  // namespace LevelKey

}  // namespace Const
