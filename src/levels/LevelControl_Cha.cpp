/*
 * Keeps the challenge track's unlocked levels and its progress towards the next one, both stored
 * in settings. Initialize() loads them and has to run before unlocking or progress changes. The
 * unlocked ids live twice, as a set for lookups and as the separated text that is saved, and the
 * progressing id limits which levels can be unlocked.
 */
#include "levels/LevelControl_Cha.h"

#include "Config/CommonFunction.h"
#include "engine/settings/SettingsStore.h"
#include "framework/counter/StoredCounter.h"
#include "levels/LevelConst.h"

LevelControl_Cha::LevelControl_Cha(LevelManager& levelManager, ILevelWorld* fluxHandler,
                                   std::string keyCurLv, std::string keyPassLvCount,
                                   const Assets::Config::ChaLvDataConfig& config)
    : LevelControlBase(levelManager, fluxHandler, std::move(keyCurLv), std::move(keyPassLvCount)),
      _lvDataConfig(config) {}

void LevelControl_Cha::Initialize() {
    // The base loads the current level through this class's MinLvID() and GetLvData().
    LevelControlBase::Initialize();
    Engine::SettingsStore& store = Engine::SettingsStore::Instance();
    _curProgress = StoredCounter::Load(Const::LevelKey::ChaLevelProgress, kFullProgress);
    LoadUnlockList();
    _progressingID = static_cast<uint32_t>(
        store.GetInt(Const::LevelKey::ChaLevelProgressingID, static_cast<int32_t>(MinLvID())));
}

void LevelControl_Cha::LoadUnlockList() {
    // Both forms are emptied first, so loading again replaces the list instead of adding to it.
    _unlockSB.clear();
    _unlockLevelID.clear();
    std::string text =
        Engine::SettingsStore::Instance().GetString(Const::LevelKey::ChaLevelUnlockList, "");
    if (text.empty()) return;
    _unlockSB = text;
    for (uint32_t id : Assets::Config::CommonFunction::ToUintList(text, _separator))
        _unlockLevelID.insert(id);
}

bool LevelControl_Cha::IsLevelUnlock(uint32_t levelid) const {
    return _unlockLevelID.count(levelid) != 0;
}

void LevelControl_Cha::UnlockLevel(uint32_t levelid) {
    // Only ids below the progressing one pass: at 3, levels 1 and 2 can be unlocked but 3 cannot.
    // A repeated id leaves the saved text unchanged.
    if (levelid >= _progressingID || _unlockLevelID.count(levelid)) return;
    _unlockLevelID.insert(levelid);
    // A list stored without its last separator ("1") would run into the new id ("12;").
    if (!_unlockSB.empty() && _unlockSB.back() != _separator) _unlockSB += _separator;
    _unlockSB += std::to_string(levelid);
    _unlockSB += _separator;
    Engine::SettingsStore::Instance().SetString(Const::LevelKey::ChaLevelUnlockList, _unlockSB);
}

void LevelControl_Cha::SetCurProgress(int32_t value) {
    _curProgress = value;
    // May reset the value just set to 0 when it reaches kFullProgress.
    SaveProgress();
}

void LevelControl_Cha::SaveProgress() {
    Engine::SettingsStore& store = Engine::SettingsStore::Instance();
    // Moving on to the next level restarts the progress: both keys or neither.
    Engine::SettingsStore::Transaction group(store);
    if (_curProgress >= kFullProgress) {
        // Past the last challenge level there is nothing left to fill towards: the value stays
        // in memory only.
        if (_progressingID > MaxLvID()) return;
        // Anything above kFullProgress is dropped, not carried over.
        _curProgress = 0;
        _progressingID += 1;
        store.SetInt(Const::LevelKey::ChaLevelProgressingID, static_cast<int32_t>(_progressingID));
    }
    store.SetInt(Const::LevelKey::ChaLevelProgress, _curProgress);
}

uint32_t LevelControl_Cha::LevelCount() const {
    return _lvDataConfig.LvCount;
}

uint32_t LevelControl_Cha::MinLvID() const {
    return _lvDataConfig.MinID;
}

uint32_t LevelControl_Cha::MaxLvID() const {
    // Ids are taken as consecutive: 10 levels from id 1 end at 10.
    return _lvDataConfig.LvCount + _lvDataConfig.MinID - 1;
}

const Assets::Config::LevelData* LevelControl_Cha::GetLvData(uint32_t id) const {
    return _lvDataConfig.GetData(id);
}
