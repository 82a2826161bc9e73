#pragma once
// Kinds of skin the player can own and equip. The gun is the only kind; every skin operation
// still names it, so a second kind would need no new operations.

#include <cstdint>
#include <string_view>

#include "Config/GunSkinData.h"

enum class ESkinType : int32_t { Gun = 0 };

// The enum value's own name ("Gun"), as used in the skin settings keys.
constexpr std::string_view ESkinTypeName(ESkinType type) {
    switch (type) {
        case ESkinType::Gun:
            return "Gun";
    }
    return "";
}

// How a skin that is not yet owned is obtained in the shop; defined with the gun skin records.
using Assets::Config::EGetSkinWay;
