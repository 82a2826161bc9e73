#pragma once
// Ids of the player-visible texts of the text table ("LocalizationTool/text_config") that the
// screens and the game flow look up beyond the result screen's and the shop's own.

#include <array>
#include <cstdint>

namespace TextIds {

// The praise word over a won level's result card; one is picked per showing.
inline constexpr std::array<int32_t, 4> kPraise = {401, 402, 403, 404};
// The turn hint shown when nothing has come off for a while on a clean side.
inline constexpr int32_t kTurnHint = 411;
// The in-game home button's question.
inline constexpr int32_t kLeaveTitle = 421, kLeaveNote = 422, kLeaveYes = 423, kLeaveNo = 424;
// The line under the quit question while a level is played (otherwise the stand-in's own).
inline constexpr int32_t kQuitRestartsLevel = 425;

}  // namespace TextIds
