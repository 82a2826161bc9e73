#pragma once
// Level records and the two level tables (normal and challenge track).
//
// A level track numbers its levels with consecutive ids from MinID to MinID + LvCount - 1. Both
// values start as those of a new table and are completed from the records at load.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "Config/ConfigBase.h"
#include "Config/ConfigDataBase.h"

namespace Assets::Config {

class LevelData : public ConfigDataBase {
public:
    uint32_t ID = 0;
    std::string Config;  // surface point list, "LvConfig/{0}"
    std::string Model;   // model template, "Prefabs/Level/{0}"
    std::string Icon;    // icon sprite, "Image/LvIcon/{0}"
    std::string Name;    // display name in the in-game bar
    int32_t Coin = 0;    // coins paid for completing the level

    uint32_t Key() const override { return ID; }
};

// A challenge level: same fields, same key; a type of its own so the two tracks cannot be mixed.
class ChaLvData : public LevelData {};

template <typename T>
class LevelConfigBase : public ConfigBase<T> {
public:
    uint32_t MinID = std::numeric_limits<uint32_t>::max();
    uint32_t LvCount = 0;

    // Replaces the base's completion: counts the records and finds the smallest id.
    void DeserializeDataMember() override {
        for (auto& data : this->m_Datas) {
            data->DeserializeMember();
            LvCount += 1;
            if (data->ID < MinID) MinID = data->ID;
        }
    }
};

class LevelDataConfig : public LevelConfigBase<LevelData> {
public:
    static constexpr std::string_view FullTypeName = "Assets.Config.LevelDataConfig";
};

class ChaLvDataConfig : public LevelConfigBase<ChaLvData> {
public:
    static constexpr std::string_view FullTypeName = "Assets.Config.ChaLvDataConfig";
};

}  // namespace Assets::Config
