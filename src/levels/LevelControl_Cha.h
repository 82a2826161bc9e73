#pragma once
// The challenge track. Normal wins fill a progress bar towards `ProgressingID`; a full bar moves
// it on to the next challenge level. Levels below `ProgressingID` are reached and become playable
// once unlocked (after a rewarded video); the unlocked ids are saved as a list "3;5;" (a stored
// list without its last separator is read the same and completed on the next unlock).

#include <set>
#include <string>

#include "levels/LevelControlBase.h"

class LevelControl_Cha : public LevelControlBase {
public:
    LevelControl_Cha(LevelManager& levelManager, ILevelWorld* fluxHandler, std::string keyCurLv,
                     std::string keyPassLvCount, const Assets::Config::ChaLvDataConfig& config);

    // A full progress bar, in percent. A stored progress above it (or below 0) is damage: it is
    // logged at start-up and read as 0.
    static constexpr int32_t kFullProgress = 100;

    // The challenge level the progress bar fills towards.
    uint32_t ProgressingID() const { return _progressingID; }
    // Percent towards ProgressingID (0..99 once saved).
    int32_t CurProgress() const { return _curProgress; }
    // Stores the value and saves it; 100 or more moves ProgressingID on (see SaveProgress).
    void SetCurProgress(int32_t value);
    // Every challenge level has been reached.
    bool AllChaLvUnlock() const { return _progressingID > MaxLvID(); }
    const std::set<uint32_t>& UnlockLevelIDs() const { return _unlockLevelID; }

    void Initialize() override;
    bool IsLevelUnlock(uint32_t levelid) const override;
    void UnlockLevel(uint32_t levelid) override;
    uint32_t LevelCount() const override;
    uint32_t MinLvID() const override;
    uint32_t MaxLvID() const override;
    const Assets::Config::LevelData* GetLvData(uint32_t id) const override;

private:
    static constexpr char _separator = ';';

    void LoadUnlockList();
    void SaveProgress();

    uint32_t _progressingID = 0;
    const Assets::Config::ChaLvDataConfig& _lvDataConfig;
    int32_t _curProgress = 0;
    std::set<uint32_t> _unlockLevelID;
    std::string _unlockSB;
};
