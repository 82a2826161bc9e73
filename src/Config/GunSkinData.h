#pragma once
// Gun skin records and their table.

#include <cstdint>
#include <string>
#include <string_view>

#include "Config/ConfigBase.h"
#include "Config/ConfigDataBase.h"

namespace Assets::Config {

// How a skin that is not yet owned is obtained in the shop. Stored as one byte.
enum class EGetSkinWay : uint8_t { Default = 0, Coin = 1, AD = 2 };

class GunSkinData : public ConfigDataBase {
public:
    uint32_t ID = 0;          // 1001 is the default gun skin
    std::string Icon;         // icon sprite, "Image/SkinIcon/{0}"
    std::string SourceName;   // gun model template, "Prefabs/Gun/{0}"
    int32_t GetWayParam = 0;  // for the coin way: the price in coins
    bool IsSurpriseSkin = false;
    bool IsLuckyBox = false;
    EGetSkinWay GetWay = EGetSkinWay::Default;  // not stored: set from GetSkinWay at load

    uint32_t Key() const override { return ID; }
    void DeserializeMember() override { GetWay = static_cast<EGetSkinWay>(GetSkinWay); }

    uint8_t StoredGetSkinWay() const { return GetSkinWay; }
    void SetStoredGetSkinWay(uint8_t way) { GetSkinWay = way; }

private:
    uint8_t GetSkinWay = 0;  // how the skin is obtained, as stored
};

class GunSkinDataConfig : public ConfigBase<GunSkinData> {
public:
    static constexpr std::string_view FullTypeName = "Assets.Config.GunSkinDataConfig";
};

}  // namespace Assets::Config
