/*
 * Checks when the vibrator tool sends pulses to its plugin and how its stored switch holds them
 * back. A request only arms a pulse; the update inside Frame sends it and then cools down for one
 * update, so tests alternate StartVibrator and Frame and compare the recorded pulses. The switch
 * is read from the settings store when the tool is created.
 */
#include "AudioFixture.h"
#include "audio/VibratorTool.h"

using namespace AudioTest;

namespace {

using Pulse = std::pair<int64_t, int32_t>;

}  // namespace

class Vibrator : public AudioFixture {
protected:
    std::vector<Pulse> Pulses() const {
        std::vector<Pulse> out;
        for (const auto& p : vibrator->Pulses()) out.emplace_back(p.milliseconds, p.amplitude);
        return out;
    }
};

TEST_F(Vibrator, ObtainsThePluginSingletonOnCreationAndStaysQuietWithoutRequests) {
    VibratorTool* tool = VibratorTool::Instance();
    EXPECT_EQ(vibrator->InstanceRequests(), (Strings{"Main"}));
    EXPECT_TRUE(tool->GetVibatorState());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(Pulses().empty());
    // Initialising a second time must not ask the plugin for its instance again.
    tool->IniAnroid();
    EXPECT_EQ(vibrator->InstanceRequests().size(), 1u);
}

TEST_F(Vibrator, RequestsCoalesceToOnePulseEveryTwoUpdates) {
    VibratorTool* tool = VibratorTool::Instance();
    Frame();
    tool->StartVibrator(20, 10);
    tool->StartVibrator(30, 40);  // before the same update: only its values go out
    Frame();
    EXPECT_EQ(Pulses(), (std::vector<Pulse>{{30, 40}}));

    // The pulse just sent left a countdown of 1. The next Frame uses it up without a pulse, and
    // only then does a request arm again.
    tool->StartVibrator(20, 10);  // cooling down: arms nothing
    EXPECT_EQ(tool->PendingCountdown(), 1);
    Frame();
    EXPECT_EQ(Pulses().size(), 1u);
    tool->StartVibrator(25, 15);
    Frame();
    EXPECT_EQ(Pulses(), (std::vector<Pulse>{{30, 40}, {25, 15}}));

    // A request every update pulses on every second one.
    vibrator->ClearPulses();
    // The loop begins while the {25, 15} pulse is still cooling down, so the first request is lost
    // and pulses fall on rounds 2, 4, 6, 8 and 10: five in all.
    for (int i = 0; i < 10; ++i) {
        tool->StartVibrator(20, 10);
        Frame();
    }
    EXPECT_EQ(Pulses().size(), 5u);
}

TEST_F(Vibrator, SwitchStoredOffNeverPulsesUntilSwitchedOn) {
    // Has to be stored before the first Instance call, which creates the tool and reads the
    // switch.
    Engine::SettingsStore::Instance().SetInt("key_VibatorState", 0);
    VibratorTool* tool = VibratorTool::Instance();
    EXPECT_FALSE(tool->GetVibatorState());
    for (int i = 0; i < 4; ++i) {
        tool->StartVibrator(20, 10);
        Frame();
    }
    EXPECT_TRUE(Pulses().empty());
    EXPECT_EQ(tool->vTime, 20);  // values are still taken

    tool->SetVibatorState(true);
    EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("key_VibatorState", -7), 1);
    tool->StartVibrator(20, 10);
    Frame();
    EXPECT_EQ(Pulses(), (std::vector<Pulse>{{20, 10}}));
}

TEST_F(Vibrator, SwitchingOffDropsAnArmedPulseAndPersists) {
    VibratorTool* tool = VibratorTool::Instance();
    tool->StartVibrator(20, 10);
    tool->SetVibatorState(false);
    EXPECT_EQ(Engine::SettingsStore::Instance().GetInt("key_VibatorState", -7), 0);
    // An armed pulse would go out in the first frame; the second shows it was dropped and not
    // merely delayed.
    Frame();
    Frame();
    EXPECT_TRUE(Pulses().empty());

    NewScene();
    EXPECT_FALSE(VibratorTool::Instance()->GetVibatorState());
}

TEST_F(Vibrator, StoredTwoReadsAsOff) {
    Engine::SettingsStore::Instance().SetInt("key_VibatorState", 2);
    EXPECT_FALSE(VibratorTool::Instance()->GetVibatorState());
}
