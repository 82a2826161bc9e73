#pragma once
// Ad placements and states. An event type sent to the SDK is always the value's name as text
// (EnumName below).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ERewardVideoScene : int32_t {
    None = 0,
    Result = 1,
    SurpriseSkin = 2,
    LuckyBox = 3,
    SpecialModel = 4,
    SkinShop = 5,
};

enum class EInterstitialVideoScene : int32_t { NextLevelVideo = 0, BackMenuVideo = 1 };

enum class EADTrigger : int32_t {
    NorLvSettlement_ToMenu = 0,
    NorLvSettlement_ToNext = 1,
    NorLvWin = 2,
};

// The state argument of the rewarded-video analytics event.
enum class EAdAnaState : int32_t {
    showbtn = 0,
    clickbtn = 1,
    show = 2,
    succeed = 3,
    request = 4,
    loaded = 5,
    loadfail = 6,
};

enum class AdScene_Award : int32_t {
    none = 0,
    ordMultiple = 1,
    chaMultiple = 2,
    rewMultiple = 3,
    freeKey = 4,
    coins = 5,
    freeSkin = 6,
    freeTickets = 7,
    skip = 8,
    rankMultiple = 9,
    discount = 10,
    onlRewards = 11,
    skillLevelUp = 12,
    rare = 13,
    gift = 14,
    challenge = 15,
    skin = 16,
    revive = 17,
    chaRevive = 18,
};
inline constexpr int32_t kAdSceneAwardCount = 19;

enum class AdScene_Banner : int32_t { main = 0 };
enum class AdScene_Interstitial : int32_t { noaction = 0 };
enum class AdScene_InterstitialVideo : int32_t { failed = 0, success = 1 };
enum class AdScene_Native : int32_t {};

enum class AdType : int32_t {
    NONE = 0,
    SPLASH = 1,
    BANNER = 2,
    INTERSTITIAL = 3,
    NATIVE = 4,
    VIDEO = 5,
};

// Names; a value outside the enumeration gives its decimal text, as an unnamed value would print.
std::string EnumName(ERewardVideoScene value);
std::string EnumName(EInterstitialVideoScene value);
std::string EnumName(EADTrigger value);
std::string EnumName(EAdAnaState value);
std::string EnumName(AdScene_Award value);
std::string EnumName(AdScene_Banner value);

// The AdScene_Award value with this exact name, if any.
std::optional<AdScene_Award> ParseAdSceneAward(std::string_view name);
