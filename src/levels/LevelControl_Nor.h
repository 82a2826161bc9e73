#pragma once
// The normal track: levels played in order, wrapping to the first after the last; every level up
// to one past the highest completed one is playable.

#include "levels/LevelControlBase.h"

class LevelControl_Nor : public LevelControlBase {
public:
    LevelControl_Nor(LevelManager& levelManager, ILevelWorld* fluxHandler, std::string keyCurLv,
                     std::string keyPassLvCount, const Assets::Config::LevelDataConfig& config);

    // Highest normal level id ever completed; 0 if none.
    uint32_t PassLvID() const { return _passLvID; }

    void Initialize() override;
    void LevelComplete() override;
    bool IsLevelUnlock(uint32_t levelid) const override;
    uint32_t LevelCount() const override;
    uint32_t MinLvID() const override;
    uint32_t MaxLvID() const override;
    const Assets::Config::LevelData* GetLvData(uint32_t id) const override;

    void LoadPassLv();
    void SavePassLv();

private:
    std::string _key_PassLv;
    uint32_t _passLvID = 0;
    const Assets::Config::LevelDataConfig& _lvDataConfig;
};
