// The level state machine, the completion threshold and its timing, and both tracks' rules.

#include "GameFixture.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "levels/LevelConst.h"
#include "levels/LevelControl_Cha.h"
#include "levels/LevelControl_Nor.h"
#include "levels/ModelRotate.h"

namespace {

using Store = Engine::SettingsStore;

// The tests play the level's surroundings through `world`: ReportLoaded announces a finished load
// and Release takes pieces off, while `configs`, `states` and `cleanAllCount` record what the
// level code asked for in return.
class LevelFlow : public GameFixture {
protected:
    LevelManager& Levels() { return LevelManager::Instance(); }

    // Normal track selected, its level loaded with `pieces` dirt pieces and started.
    void PlayNormalLevel(int32_t pieces) {
        // The order matters: choosing the mode requests the load, the report moves the state to
        // LoadComplete, and LevelStart then moves it to Play.
        Levels().SetLevelMode(ELevelMode::Normal);
        world.ReportLoaded(pieces);
        Levels().LevelStart();
        // A fatal failure here ends just this helper, so the calling test would still run on.
        ASSERT_EQ(Levels().LevelState(), ELevelState::Play);
    }
};

TEST_F(LevelFlow, ThresholdIsNinetyNinePercentRoundedDownAndCompletesThreeStepsLater) {
    struct Case {
        int32_t pieces;
        int32_t releasesToComplete;
    };
    // 99 % of 100 is 99 and of 250 is 247.5, cut to 247. For a single piece it is 0.99, cut to 0,
    // yet one release is still needed.
    for (const Case c : {Case{100, 99}, Case{1, 1}, Case{250, 247}}) {
        SCOPED_TRACE("pieces " + std::to_string(c.pieces));
        StartLevels();
        PlayNormalLevel(c.pieces);
        LevelControlBase* control = Levels().LvControl_Current();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->TmpMaxDirtCount(), c.releasesToComplete == 1 ? 0 : c.releasesToComplete);

        // One release short of the threshold: 98, 0 or 246 pieces. The three steps that follow are
        // as long as the completion delay, so a completion begun too early would show. With one
        // piece this also proves that a threshold of 0 does not complete the level by itself.
        world.Release(c.releasesToComplete - 1);
        EXPECT_EQ(world.cleanAllCount, 0);
        Step();
        Step();
        Step();
        EXPECT_EQ(Levels().LevelState(), ELevelState::Play) << "completed before the threshold";

        // The threshold release and more in the same cleaning step: only the first counts.
        world.Release(5);
        // With 100 pieces this batch would take the count from 98 to 103; it has to stop at 99 and
        // report the cleaned level once.
        EXPECT_EQ(world.cleanAllCount, 1);
        EXPECT_EQ(control->CleanDirtCount(), std::max(c.releasesToComplete, 1));
        EXPECT_FALSE(world.onDirtClean) << "counting goes on after the threshold";

        Step();
        Step();
        EXPECT_EQ(Levels().LevelState(), ELevelState::Play);
        Step();
        EXPECT_EQ(Levels().LevelState(), ELevelState::Complete);
        EXPECT_EQ(world.states.back(), ELevelWorldState::Over);
        EXPECT_FALSE(Levels().ModelRotate()->IsRotating());
        // Run what the completion still has scheduled before the record is replaced. Without a new
        // record the next case would start with cleanAllCount at 1 and fail its check for 0.
        FlushScheduler();
        world = RecordingWorld{};
    }
}

TEST_F(LevelFlow, CompletingTheLastNormalLevelWrapsToTheFirstAndKeepsTheHighestPass) {
    StartLevels();
    LevelControl_Nor* nor = Levels().LvControl_Nor();
    const uint32_t last = nor->MaxLvID();
    ASSERT_GT(last, nor->MinLvID());
    // Storing last - 1 as the highest pass and reading it back unlocks the last level; ChooseLevel
    // ignores a locked one.
    Store::Instance().SetInt(Const::LevelKey::NorPassLevel, static_cast<int32_t>(last - 1));
    nor->LoadPassLv();
    Levels().ChooseLevel(ELevelMode::Normal, last);
    ASSERT_EQ(nor->CurLvID(), last);
    world.ReportLoaded(1);
    Levels().LevelStart();
    world.Release(1);
    // Runs the delayed completion to its end, including the move to the next level, without
    // counting steps.
    FlushScheduler();

    EXPECT_EQ(nor->CurLvID(), nor->MinLvID());
    EXPECT_EQ(Store::Instance().GetInt(Const::LevelKey::NorCurLevel, -1),
              static_cast<int32_t>(nor->MinLvID()));
    EXPECT_EQ(nor->PassLvID(), last);
    EXPECT_EQ(nor->PassLvCount(), 1);

    // Winning the first level again leaves the highest completed id where it is.
    Levels().ToNextLv(true);
    // There is no LevelStart here. The win still counts below, so ToNextLv(true) has to lead into
    // play once the load is reported.
    world.ReportLoaded(1);
    world.Release(1);
    FlushScheduler();
    EXPECT_EQ(nor->PassLvID(), last);
    EXPECT_EQ(Store::Instance().GetInt(Const::LevelKey::NorPassLevel, -1),
              static_cast<int32_t>(last));
    // The count goes up with a repeated win too, unlike the highest id.
    EXPECT_EQ(nor->PassLvCount(), 2);
}

TEST_F(LevelFlow, FreshInstallPlaysLevelOneOnlyUntilItIsWon) {
    StartLevels();
    LevelControl_Nor* nor = Levels().LvControl_Nor();
    ASSERT_EQ(nor->MinLvID(), 1u);
    EXPECT_TRUE(nor->IsLevelUnlock(1));
    EXPECT_FALSE(nor->IsLevelUnlock(2));
    Levels().ChooseLevel(ELevelMode::Normal, 2);  // locked: nothing happens
    // A refused choice leaves the mode unset and sends no level to the world.
    EXPECT_EQ(Levels().LevelMode(), ELevelMode::None);
    EXPECT_TRUE(world.configs.empty());

    PlayNormalLevel(10);
    // 99 % of 10 is 9.9, cut to 9, so the ninth release wins with one piece left.
    world.Release(9);
    FlushScheduler();
    EXPECT_TRUE(nor->IsLevelUnlock(2));
    EXPECT_FALSE(nor->IsLevelUnlock(3));
}

TEST_F(LevelFlow, ChallengeProgressWrapsAtOneHundredUntilThePastTheLastLevel) {
    StartLevels();
    LevelControl_Cha* cha = Levels().LvControl_Cha();
    const uint32_t first = cha->MinLvID();
    ASSERT_EQ(cha->ProgressingID(), first);
    cha->SetCurProgress(90);
    // Filling the bar from 90 empties it and moves the target on by one level; both values must
    // reach the store together, or a restart would show an old bar for a new level.
    cha->SetCurProgress(cha->CurProgress() + Const::ChaProgressPerLv);
    EXPECT_EQ(cha->CurProgress(), 0);
    EXPECT_EQ(cha->ProgressingID(), first + 1);
    EXPECT_EQ(Store::Instance().GetInt(Const::LevelKey::ChaLevelProgress, -1), 0);
    EXPECT_EQ(Store::Instance().GetInt(Const::LevelKey::ChaLevelProgressingID, -1),
              static_cast<int32_t>(first + 1));

    // Every level reached: a full bar is kept in memory only.
    Store::Instance().SetInt(Const::LevelKey::ChaLevelProgressingID,
                             static_cast<int32_t>(cha->MaxLvID() + 1));
    Store::Instance().SetInt(Const::LevelKey::ChaLevelProgress, 90);
    // Initialize reads the store again. A target id one past the last level is what marks the
    // whole track as reached.
    cha->Initialize();
    ASSERT_TRUE(cha->AllChaLvUnlock());
    cha->SetCurProgress(120);
    EXPECT_EQ(cha->CurProgress(), 120);
    EXPECT_EQ(cha->ProgressingID(), cha->MaxLvID() + 1);
    // The 90 written before is still there, so neither the 120 nor a wrapped value was saved.
    EXPECT_EQ(Store::Instance().GetInt(Const::LevelKey::ChaLevelProgress, -1), 90);
}

TEST_F(LevelFlow, StoredCountersHoldAtTheTopAndOutOfRangeOnesReadAsZero) {
    struct Case {
        int32_t passCount;  // stored normal pass count
        int32_t progress;   // stored challenge progress
        int32_t passAfterWin;
        int32_t progressRead;
        int errors;
    };
    // A count at the 32-bit maximum stays there after a win instead of overflowing, and one below
    // it still rises by one. Negative counts and progress outside the range read as 0 with one
    // error each, so -1 becomes 1 after the win. Progress of exactly 100 is still accepted.
    const Case cases[] = {
        {2147483647, 40, 2147483647, 40, 0},
        {2147483646, 100, 2147483647, 100, 0},
        {-1, 2147483647, 1, 0, 2},
        {7, -30, 8, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.passCount) + " / " + std::to_string(c.progress));
        // The previous case's win wrote to the store, so it is emptied first. The values and the
        // log capture must be in place before StartLevels, which loads the counters and reports
        // the damaged ones.
        Store::Instance().DeleteAll();
        Store::Instance().SetInt(Const::LevelKey::NorPassLevelCount, c.passCount);
        Store::Instance().SetInt(Const::LevelKey::ChaLevelProgress, c.progress);
        Engine::LogCapture log;
        StartLevels();
        int damaged = 0;
        // Counts just the errors about a stored value, so an unrelated log line cannot upset the
        // expected number.
        for (const Engine::LogEntry& e : log.Entries())
            damaged +=
                e.level == Engine::LogLevel::Error && e.text.find("\" holds ") != e.text.npos;
        EXPECT_EQ(damaged, c.errors);
        EXPECT_EQ(Levels().LvControl_Cha()->CurProgress(), c.progressRead);
        PlayNormalLevel(1);
        world.Release(1);
        FlushScheduler();
        EXPECT_EQ(Levels().LvControl_Nor()->PassLvCount(), c.passAfterWin);
        EXPECT_EQ(Store::Instance().GetInt(Const::LevelKey::NorPassLevelCount), c.passAfterWin);
        world = RecordingWorld{};
    }
}

TEST_F(LevelFlow, ChallengeUnlockListStoredWithoutItsLastSeparatorTakesTheNextUnlockApart) {
    Store::Instance().SetInt(Const::LevelKey::ChaLevelProgressingID, 6);
    Store::Instance().SetString(Const::LevelKey::ChaLevelUnlockList, "1");
    StartLevels();
    LevelControl_Cha* cha = Levels().LvControl_Cha();
    EXPECT_TRUE(cha->IsLevelUnlock(1));
    cha->UnlockLevel(2);
    // Simply appending to "1" would give "12;", which loses levels 1 and 2 and unlocks 12 instead;
    // hence the check on 12 below.
    EXPECT_EQ(Store::Instance().GetString(Const::LevelKey::ChaLevelUnlockList), "1;2;");
    cha->Initialize();
    EXPECT_TRUE(cha->IsLevelUnlock(1));
    EXPECT_TRUE(cha->IsLevelUnlock(2));
    EXPECT_FALSE(cha->IsLevelUnlock(12));
}

TEST_F(LevelFlow, ChallengeUnlockListIsSavedAsTextAndRestored) {
    Store::Instance().SetInt(Const::LevelKey::ChaLevelProgressingID, 6);
    StartLevels();
    LevelControl_Cha* cha = Levels().LvControl_Cha();
    // With the target at 6, levels from 6 upwards are refused and the list stays empty.
    cha->UnlockLevel(6);  // the level being filled towards
    cha->UnlockLevel(7);  // beyond it
    EXPECT_TRUE(cha->UnlockLevelIDs().empty());
    cha->UnlockLevel(3);
    cha->UnlockLevel(5);
    cha->UnlockLevel(3);  // already unlocked
    // The text keeps the order of unlocking, not of ids, and a repeated unlock adds nothing.
    EXPECT_EQ(Store::Instance().GetString(Const::LevelKey::ChaLevelUnlockList), "3;5;");

    // A second control on the same keys shares no memory with the first, so what it knows of the
    // unlocks comes from the stored text.
    LevelControl_Cha reloaded(Levels(), &world, std::string(Const::LevelKey::ChaCurLevel),
                              std::string(Const::LevelKey::ChaPassLevelCount),
                              Assets::Config::ConfigManger::Instance().ChaLvData);
    reloaded.Initialize();
    EXPECT_TRUE(reloaded.IsLevelUnlock(3));
    EXPECT_TRUE(reloaded.IsLevelUnlock(5));
    EXPECT_FALSE(reloaded.IsLevelUnlock(4));
    reloaded.UnlockLevel(4);
    EXPECT_EQ(Store::Instance().GetString(Const::LevelKey::ChaLevelUnlockList), "3;5;4;");
}

TEST_F(LevelFlow, SameModeDoesNothingButChoosingAPlayableLevelAlwaysReloads) {
    StartLevels();
    Levels().SetLevelMode(ELevelMode::Normal);
    ASSERT_EQ(world.configs.size(), 1u);
    EXPECT_EQ(world.dirtName, "");
    // The mode is already Normal, so no second load is requested. ChooseLevel below names the same
    // mode and level and must load again, dropping the finished load.
    Levels().SetLevelMode(ELevelMode::Normal);
    EXPECT_EQ(world.configs.size(), 1u);

    world.ReportLoaded(5);
    EXPECT_EQ(Levels().LevelState(), ELevelState::LoadComplete);
    Levels().ChooseLevel(ELevelMode::Normal, 1);
    EXPECT_EQ(world.configs.size(), 2u);
    EXPECT_EQ(Levels().LevelState(), ELevelState::Load);
}

TEST_F(LevelFlow, LeavingDuringPlayReloadsTheSameLevelAndWaits) {
    StartLevels();
    PlayNormalLevel(40);
    const uint32_t id = Levels().LvControl_Current()->CurLvID();
    world.Release(10);
    Levels().LevelExit();
    EXPECT_EQ(Levels().LevelState(), ELevelState::Load);
    EXPECT_EQ(world.states.back(), ELevelWorldState::Load);
    // The same configuration is sent again, so leaving neither advances the level nor counts as a
    // pass.
    EXPECT_EQ(world.configs.back(), world.configs.front());
    world.ReportLoaded(40);
    // The reload stops at LoadComplete; play needs a new LevelStart.
    EXPECT_EQ(Levels().LevelState(), ELevelState::LoadComplete);
    EXPECT_EQ(Levels().LvControl_Current()->CurLvID(), id);
    EXPECT_EQ(Levels().LvControl_Nor()->PassLvCount(), 0);
}

TEST_F(LevelFlow, ModelSpinsAboutItsUpAxisAtTheGunsSpeed) {
    StartLevels();
    PlayNormalLevel(10);
    Levels().SetModelRotateSpeed(1.0f);
    EXPECT_FLOAT_EQ(world.speed, 1.0f);
    ModelRotate* rotate = Levels().ModelRotate();
    rotate->Spin(0.5f);
    const Engine::Vec3 forward = rotate->transform()->LocalRotation() * Engine::Vec3{0, 0, 1};
    // At speed 1, Spin(0.5f) turns the model by 0.5 rad. Forward (0, 0, 1) becomes (sin 0.5, 0,
    // cos 0.5), and atan2 of x and z gives the 0.5 back, sign included.
    EXPECT_NEAR(std::atan2(forward.x, forward.z), 0.5f, 1e-4f);
    rotate->SetState(EModelState::Idle);
    const Engine::Quat q = rotate->transform()->LocalRotation();
    // Idle puts the model back upright: w is the cosine of half the angle, 1 for no turn, where
    // the 0.5 rad left in place would give about 0.969.
    EXPECT_NEAR(q.w, 1.0f, 1e-6f);
}

}  // namespace
