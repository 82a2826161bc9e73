/*
 * Adds the highest completed level to the shared track logic and derives from it which normal
 * levels are playable.
 */
#include "levels/LevelControl_Nor.h"

#include "engine/settings/SettingsStore.h"
#include "levels/LevelConst.h"

LevelControl_Nor::LevelControl_Nor(LevelManager& levelManager, ILevelWorld* fluxHandler,
                                   std::string keyCurLv, std::string keyPassLvCount,
                                   const Assets::Config::LevelDataConfig& config)
    : LevelControlBase(levelManager, fluxHandler, std::move(keyCurLv), std::move(keyPassLvCount)),
      _key_PassLv(Const::LevelKey::NorPassLevel),
      _lvDataConfig(config) {}

void LevelControl_Nor::Initialize() {
    LevelControlBase::Initialize();
    LoadPassLv();
}

void LevelControl_Nor::LevelComplete() {
    // Saved before the base class tells the manager, so IsLevelUnlock() already accepts the
    // following level during that call.
    SavePassLv();
    LevelControlBase::LevelComplete();
}

bool LevelControl_Nor::IsLevelUnlock(uint32_t levelid) const {
    // With level 4 completed, 5 is playable and 6 is not; with none completed, level 1 is. The sum
    // is done in 64 bits so that the largest id cannot wrap to 0.
    return static_cast<uint64_t>(_passLvID) + 1 >= levelid;
}

uint32_t LevelControl_Nor::LevelCount() const {
    return _lvDataConfig.LvCount;
}

uint32_t LevelControl_Nor::MinLvID() const {
    return _lvDataConfig.MinID;
}

uint32_t LevelControl_Nor::MaxLvID() const {
    return _lvDataConfig.LvCount + _lvDataConfig.MinID - 1;
}

const Assets::Config::LevelData* LevelControl_Nor::GetLvData(uint32_t id) const {
    return _lvDataConfig.GetData(id);
}

void LevelControl_Nor::LoadPassLv() {
    _passLvID = static_cast<uint32_t>(Engine::SettingsStore::Instance().GetInt(_key_PassLv, 0));
}

void LevelControl_Nor::SavePassLv() {
    // Replaying an earlier level must not lower the record and lock later levels again.
    if (CurLvID() <= _passLvID) return;
    _passLvID = CurLvID();
    Engine::SettingsStore::Instance().SetInt(_key_PassLv, static_cast<int32_t>(_passLvID));
}
