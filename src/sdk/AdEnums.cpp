/*
 * Converts ad enumeration values to their text names and, for award scenes, text back to the
 * value. Each table is indexed by the numeric value, so its order must follow the enumeration in
 * the header.
 */
#include "sdk/AdEnums.h"

#include <array>
#include <string>

namespace {

// The range test keeps the index inside the table: for the six reward scenes 5 gives "SkinShop",
// while 6 and -1 give "6" and "-1".
template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int32_t value) {
    if (value >= 0 && static_cast<std::size_t>(value) < N) return std::string(names[value]);
    return std::to_string(value);
}

constexpr std::array<std::string_view, 6> kRewardScenes = {
    "None", "Result", "SurpriseSkin", "LuckyBox", "SpecialModel", "SkinShop"};
constexpr std::array<std::string_view, 2> kInterstitialScenes = {"NextLevelVideo", "BackMenuVideo"};
constexpr std::array<std::string_view, 3> kTriggers = {"NorLvSettlement_ToMenu",
                                                       "NorLvSettlement_ToNext", "NorLvWin"};
constexpr std::array<std::string_view, 7> kAnaStates = {"showbtn", "clickbtn", "show",    "succeed",
                                                        "request", "loaded",   "loadfail"};
// Sized by kAdSceneAwardCount, so a new value needs a larger count and a name here; a missing
// entry would compile and leave an empty name.
constexpr std::array<std::string_view, kAdSceneAwardCount> kAwardScenes = {
    "none",      "ordMultiple", "chaMultiple",  "rewMultiple", "freeKey",
    "coins",     "freeSkin",    "freeTickets",  "skip",        "rankMultiple",
    "discount",  "onlRewards",  "skillLevelUp", "rare",        "gift",
    "challenge", "skin",        "revive",       "chaRevive"};

}  // namespace

std::string EnumName(ERewardVideoScene value) {
    return NameOf(kRewardScenes, static_cast<int32_t>(value));
}
std::string EnumName(EInterstitialVideoScene value) {
    return NameOf(kInterstitialScenes, static_cast<int32_t>(value));
}
std::string EnumName(EADTrigger value) {
    return NameOf(kTriggers, static_cast<int32_t>(value));
}
std::string EnumName(EAdAnaState value) {
    return NameOf(kAnaStates, static_cast<int32_t>(value));
}
std::string EnumName(AdScene_Award value) {
    return NameOf(kAwardScenes, static_cast<int32_t>(value));
}

// The match is case-sensitive, and the decimal text that EnumName gives for unnamed values is not
// accepted.
std::optional<AdScene_Award> ParseAdSceneAward(std::string_view name) {
    for (std::size_t i = 0; i < kAwardScenes.size(); ++i) {
        if (kAwardScenes[i] == name) return static_cast<AdScene_Award>(i);
    }
    return std::nullopt;
}

std::string EnumName(AdScene_Banner value) {
    return value == AdScene_Banner::main ? "main" : std::to_string(static_cast<int32_t>(value));
}
