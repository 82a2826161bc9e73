#pragma once
// One level track: which level is current, how many of its levels were ever completed, and the
// life of the level on screen (load its dirt and model, start play, count washed-off pieces up
// to the threshold, complete, exit). The rules that differ between the tracks (unlocking, the
// normal track's highest completed level, the challenge progress) live in the two subclasses.
//
// Completion: the threshold is floor(count x 0.99) of the level's dirt pieces; the release that
// reaches it asks the world to clear the rest, stops the counting, and completes the level three
// scheduler steps later. Main thread only.

#include <cstdint>
#include <string>

#include "Config/LevelData.h"
#include "engine/scene/GameObject.h"
#include "levels/ILevelWorld.h"

class LevelManager;

class LevelControlBase {
public:
    // Scheduler steps between the threshold release and the completion.
    static constexpr uint32_t kCompleteDelaySteps = 3;

    LevelControlBase(LevelManager& levelManager, ILevelWorld* fluxHandler, std::string keyCurLv,
                     std::string keyPassLvCount);
    virtual ~LevelControlBase();
    LevelControlBase(const LevelControlBase&) = delete;
    LevelControlBase& operator=(const LevelControlBase&) = delete;

    // The track's current level record; null only for an empty table.
    const Assets::Config::LevelData* CurLevelData() const { return _curLevelData; }
    uint32_t CurLvID() const { return _curLevelData ? _curLevelData->ID : 0; }
    // The level's model instance under the model root, or null.
    Engine::GameObject* LvModel() const { return _lvModel.Get(); }
    int32_t PassLvCount() const { return _passLvCount; }

    // Completion threshold of the loaded level and pieces counted so far in this play.
    int32_t TmpMaxDirtCount() const { return _tmpMaxDirtCount; }
    int32_t CleanDirtCount() const { return _cleanDirtCount; }

    virtual void Initialize();
    virtual void LevelLoad();
    virtual void LevelClear();
    virtual void LevelStart();
    virtual void LevelExit();
    virtual void LevelComplete();
    virtual void SetCurLevel(uint32_t levelid);
    virtual bool IsLevelUnlock(uint32_t levelid) const = 0;
    virtual void UnlockLevel(uint32_t levelid);
    virtual bool IsLastLevel() const;
    virtual void AddLevelID();
    virtual uint32_t LevelCount() const = 0;
    virtual uint32_t MinLvID() const = 0;
    virtual uint32_t MaxLvID() const = 0;
    virtual const Assets::Config::LevelData* GetLvData(uint32_t id) const = 0;
    virtual void LoadCurLv();
    virtual void SaveCurLv();
    virtual void LoadPassLvCount();
    virtual void AddPassLvCount();

    // The world's reports while this control drives it.
    void OnDirtLoadComplete(int32_t num);
    void OnDirtClean();

private:
    // The completion the scheduler runs a few steps after the threshold: LevelComplete() as one
    // group of settings writes.
    void CompleteLevel();

protected:
    const Assets::Config::LevelData* _curLevelData = nullptr;
    Engine::Ref<Engine::GameObject> _lvModel;
    int32_t _passLvCount = 0;
    std::string _key_CurLv;
    std::string _key_PassLvCount;
    LevelManager& _levelManager;
    ILevelWorld* _fluxHandler;
    int32_t _tmpMaxDirtCount = 0;
    int32_t _cleanDirtCount = 0;
};
