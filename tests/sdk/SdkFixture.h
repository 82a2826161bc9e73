#pragma once
// A fresh start-up world per test: a scene with "Main", the desktop SDK recording its calls, an
// empty settings store, game time 0, and no timers or listeners left from earlier tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/GameClock.h"
#include "framework/message/MessageCenter.h"
#include "framework/scheduler/Scheduler.h"
#include "java/SceneMessages.h"
#include "java/desktop/DesktopPlatform.h"
#include "sdk/RozezaConfig.h"
#include "support/CallText.h"
#include "support/TestDataDir.h"

class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::UseTestDataDir("sdk");
        Engine::SettingsStore::Instance().DeleteAll();
        Engine::GameClock::Reset();
        MessageCenter::Clear();
        Engine::Java::SceneMessages::Instance().ClearPending();
        RozezaConfig::FstAwardPop = 3;
        RozezaConfig::AwardIntervalNum = 3;
        RozezaConfig::DelayGiveUp = 1;
        RozezaConfig::FstVideo = 1;
        RozezaConfig::IntervalNum = 1;
        scene = std::make_unique<Engine::Scene>("Test");
        Engine::Scene::SetActive(scene.get());
        Engine::GameObject::Create("Main");
        InstallSdk({});
    }

    void TearDown() override {
        Engine::Scene::SetActive(nullptr);
        scene.reset();
        Engine::Java::SceneMessages::Instance().ClearPending();
        MessageCenter::Clear();
    }

    void InstallSdk(Engine::Java::Desktop::DesktopSdkOptions options) {
        options.recordCalls = true;
        sdk = Engine::Java::Desktop::InstallDesktopPlatform(std::move(options));
    }
    void SetRemote(const char* key, int value) { sdk->Options().remote[key] = value; }

    // One frame as the app host runs it: time, scene messages, scheduler step.
    void Frame(float time) {
        Engine::GameClock::SetTime(time);
        Engine::Java::DeliverPendingMessages();
        Scheduler::Instance().Update();
    }

    // Recorded SDK calls as "method(arg,arg)", optionally only those named in `only`.
    std::vector<std::string> Calls(std::initializer_list<std::string_view> only = {}) const {
        std::vector<std::string> out;
        for (const auto& call : sdk->Calls()) {
            if (only.size() && std::find(only.begin(), only.end(), call.method) == only.end())
                continue;
            out.push_back(TestSupport::CallText(call));
        }
        return out;
    }
    void ClearCalls() { sdk->ClearCalls(); }

    std::unique_ptr<Engine::Scene> scene;
    std::shared_ptr<Engine::Java::Desktop::DesktopSdk> sdk;
};

using Strings = std::vector<std::string>;
