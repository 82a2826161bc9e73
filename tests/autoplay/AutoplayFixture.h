#pragma once
// The scripted player against the real water gun in the shared game fixture: the normal track,
// its levels played and won, and frames stepped as the game runs them.

#include "../levels/GameFixture.h"
#include "autoplay/Autoplay.h"
#include "framework/message/MessageID.h"
#include "framework/scheduler/Scheduler.h"
#include "levels/gun/WaterGun.h"

class AutoplayFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLevels();
        gun = WaterGun::Instance();
        ASSERT_NE(gun, nullptr);
        Levels().SetLevelMode(ELevelMode::Normal);
    }

    static LevelManager& Levels() { return LevelManager::Instance(); }

    // The normal track's current level loaded with `pieces` and played.
    void PlayLevel(int32_t pieces) {
        world.ReportLoaded(pieces);
        if (Levels().LevelState() != ELevelState::Play) Levels().LevelStart();
        ASSERT_EQ(Levels().LevelState(), ELevelState::Play);
    }

    // The level of `pieces` won, and the gun back at rest once its hide animation ends.
    void Win(int32_t pieces) {
        world.Release(pieces);
        for (int i = 0; i < 4; ++i) Step();
        ASSERT_EQ(Levels().LevelState(), ELevelState::Complete);
        MessageCenter::SendMessage(MessageID::WATER_GUN_EXIT_COMPLETE);
    }

    // One frame as the game runs it: input, the player's look (when `player`), the gun, and with
    // `timers` the scheduler's timers, which the guide runs on.
    void StepFrame(bool player, bool timers) {
        ++frame;
        Engine::GameClock::BeginFrame(kDt);
        Engine::Input::Instance().BeginFrame(frame);
        if (player) autoplay.Tick(frame);
        gun->Step(kDt);
        if (timers) Scheduler::Instance().Update();
    }

    static constexpr float kDt = 1.0f / 60;
    WaterGun* gun = nullptr;
    App::Autoplay autoplay;
    uint64_t frame = 0;
};
