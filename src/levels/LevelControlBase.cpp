#include "levels/LevelControlBase.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/templates/TemplateStore.h"
#include "framework/counter/StoredCounter.h"
#include "framework/scheduler/Scheduler.h"
#include "levels/LevelConst.h"
#include "levels/LevelManager.h"
#include "levels/ModelRotate.h"

namespace {
constexpr const char* kTag = "Level";
}

LevelControlBase::LevelControlBase(LevelManager& levelManager, ILevelWorld* fluxHandler,
                                   std::string keyCurLv, std::string keyPassLvCount)
    : _key_CurLv(std::move(keyCurLv)),
      _key_PassLvCount(std::move(keyPassLvCount)),
      _levelManager(levelManager),
      _fluxHandler(fluxHandler) {}

LevelControlBase::~LevelControlBase() {
    // A completion still pending must not run on a control that is gone.
    Scheduler::Instance().RemoveFrame(EXTEND_CALLBACK(this, &LevelControlBase::CompleteLevel));
}

// Separate from the constructor because LoadCurLv() calls MinLvID() and GetLvData(), which are
// pure virtual until the subclass has been constructed.
void LevelControlBase::Initialize() {
    LoadCurLv();
    LoadPassLvCount();
}

void LevelControlBase::LevelLoad() {
    // The model on show stays until the next one's dirt is in place (OnDirtLoadComplete swaps
    // them in one frame), so no frame between two levels shows an empty stage.
    if (!_fluxHandler) {
        LevelClear();
        Engine::Log::Error("Level load: no washing world to load the dirt into", kTag);
        return;
    }
    if (!_curLevelData) {
        LevelClear();
        Engine::Log::Error("Level load: the level table has no levels", kTag);
        return;
    }
    _fluxHandler->SetOnLoadComplete(EXTEND_CALLBACK(this, &LevelControlBase::OnDirtLoadComplete));
    _fluxHandler->SetDirtObj("");
    _fluxHandler->SetConfig(_curLevelData->Config);
    _fluxHandler->SetState(ELevelWorldState::Load);
}

void LevelControlBase::OnDirtLoadComplete(int32_t num) {
    const std::string path =
        std::string(Const::LevelModelPath) + (_curLevelData ? _curLevelData->Model : std::string());
    const Engine::GameObject* model = Engine::TemplateStore::Instance().Load(path);
    if (ModelRotate* rotate = _levelManager.ModelRotate()) rotate->SetState(EModelState::Idle);
    LevelClear();
    Engine::Transform* root = _levelManager.ModelRoot();
    if (model && root && root->gameObject()->GetScene()) {
        Engine::GameObject* clone = root->gameObject()->GetScene()->Instantiate(*model, root);
        clone->SetName(_curLevelData->Model);
        _lvModel = clone;
        if (_fluxHandler) _fluxHandler->ContrastDirtWith(clone);
    } else if (model) {
        Engine::Log::Error("Level load: no model root \"/ModelRoot/Model\" to place " + path, kTag);
    }
    if (_fluxHandler) _fluxHandler->SetOnLoadComplete(nullptr);
    _levelManager.OnLevelLoadComplete();
    _tmpMaxDirtCount =
        static_cast<int32_t>(std::floor(static_cast<float>(num) * Const::SuccessPercent));
}

void LevelControlBase::LevelStart() {
    // Only the count restarts here. The threshold stays as the last load set it, so a restart
    // without a reload plays to the same goal.
    _cleanDirtCount = 0;
    if (ModelRotate* rotate = _levelManager.ModelRotate()) rotate->SetState(EModelState::Rotate);
    if (!_fluxHandler) return;
    _fluxHandler->SetOnDirtClean(EXTEND_CALLBACK(this, &LevelControlBase::OnDirtClean));
    _fluxHandler->SetState(ELevelWorldState::Play);
}

void LevelControlBase::OnDirtClean() {
    _cleanDirtCount += 1;
    if (_cleanDirtCount < _tmpMaxDirtCount) return;
    if (_fluxHandler) {
        _fluxHandler->CleanAllDirt();
        _fluxHandler->SetOnDirtClean(nullptr);
    }
    Scheduler::Instance().AddFrame(kCompleteDelaySteps, false,
                                   EXTEND_CALLBACK(this, &LevelControlBase::CompleteLevel));
}

void LevelControlBase::CompleteLevel() {
    // The track's keys and the counters the win's listeners move (ads, analytics) reach the file
    // together: a process ended halfway must not leave a track half advanced.
    Engine::SettingsStore::Transaction group;
    LevelComplete();
    Engine::Log::Info("Level: " + _key_CurLv + " " + std::to_string(CurLvID()) + ", " +
                          _key_PassLvCount + " " + std::to_string(_passLvCount),
                      kTag);
}

void LevelControlBase::LevelComplete() {
    if (ModelRotate* rotate = _levelManager.ModelRotate()) rotate->SetState(EModelState::Success);
    if (_fluxHandler) _fluxHandler->SetState(ELevelWorldState::Over);
    // The manager is told before the count goes up, so PassLvCount() read during this call does
    // not yet include the win.
    _levelManager.LevelComplete();
    AddPassLvCount();
}

// Leaves play without counting a win. The model stays in place until LevelClear().
void LevelControlBase::LevelExit() {
    if (ModelRotate* rotate = _levelManager.ModelRotate()) rotate->SetState(EModelState::Idle);
    if (_fluxHandler) _fluxHandler->SetState(ELevelWorldState::Over);
}

void LevelControlBase::LevelClear() {
    if (Engine::GameObject* model = _lvModel.Get()) {
        // Out of the hierarchy at once, so the next model's clone is the only child under the
        // model root even before the frame's destroy pass.
        model->SetActive(false);
        model->transform()->SetParent(nullptr, false);
        Engine::Scene::Destroy(model);
    }
    _lvModel.Reset();
}

// An unknown id leaves both the current and the saved level as they were. Whether the level is
// unlocked is not checked here; that is up to the caller.
void LevelControlBase::SetCurLevel(uint32_t levelid) {
    const Assets::Config::LevelData* data = GetLvData(levelid);
    if (!data) {
        Engine::Log::Error("Level " + std::to_string(levelid) + " is not in the level table", kTag);
        return;
    }
    _curLevelData = data;
    SaveCurLv();
}

void LevelControlBase::UnlockLevel(uint32_t) {}

bool LevelControlBase::IsLastLevel() const {
    return CurLvID() == MaxLvID();
}

void LevelControlBase::AddLevelID() {
    // With ids 1 to 20, level 7 leads to 8 and level 20 back to 1. If the table lacks the next id,
    // the current level stays.
    const uint32_t next = IsLastLevel() ? MinLvID() : CurLvID() + 1;
    if (const Assets::Config::LevelData* data = GetLvData(next)) _curLevelData = data;
    SaveCurLv();
}

void LevelControlBase::LoadCurLv() {
    // A track that was never saved starts at its lowest id. The store holds signed integers, hence
    // the casts both ways.
    const auto stored = static_cast<uint32_t>(
        Engine::SettingsStore::Instance().GetInt(_key_CurLv, static_cast<int32_t>(MinLvID())));
    _curLevelData = GetLvData(stored);
    if (!_curLevelData) {
        // A saved id the table no longer holds (a shorter table after an update) would leave the
        // track without a level: start it again at its first level.
        if (LevelCount() > 0)
            Engine::Log::Error("Saved level " + std::to_string(stored) + " under " + _key_CurLv +
                                   " is not in the level table; using the first level",
                               kTag);
        // Stays null when the table is empty, which LevelLoad() checks for. The replacement is not
        // written back here; the next SaveCurLv() does that.
        _curLevelData = GetLvData(MinLvID());
    }
}

void LevelControlBase::SaveCurLv() {
    // Without a level there is no id to write, so the stored one is kept.
    if (!_curLevelData) return;
    Engine::SettingsStore::Instance().SetInt(_key_CurLv, static_cast<int32_t>(_curLevelData->ID));
}

void LevelControlBase::LoadPassLvCount() {
    _passLvCount = StoredCounter::Load(_key_PassLvCount);
}

void LevelControlBase::AddPassLvCount() {
    _passLvCount = StoredCounter::SaturatingAdd(_passLvCount, 1);
    Engine::SettingsStore::Instance().SetInt(_key_PassLvCount, _passLvCount);
}
