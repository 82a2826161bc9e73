#include "AudioFixture.h"
#include "audio/SoundConst.h"
#include "java/HostPlayer.h"
#include "java/JavaClass.h"

using namespace AudioTest;

using EffectPlugin = AudioFixture;

TEST_F(EffectPlugin, StartUpMakesThePluginOnceAndPreloadsEveryEffectAsMp3) {
    SoundManager* sound = StartSound();
    auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->MaxStreams(), 10);
    EXPECT_EQ(plugin->Activity(), Engine::Java::JavaClass(Engine::Java::kPlayerClassName)
                                      .GetStatic<Engine::Java::JavaObject>("activity"));
    EXPECT_EQ(PluginCalls(), (Strings{"loadSound(btn1.mp3)", "loadSound(level_complete.mp3)",
                                      "loadSound(getAward.mp3)"}));

    // Initialising again has to keep the same plugin object, because the ids the tool holds were
    // handed out by it.
    AndroidSoundTool* tool = AndroidSoundTool::Instance();
    tool->Initialize();
    EXPECT_EQ(Plugin(), plugin);
    for (std::string_view name : Const::Sound::AllEffectSounds)
        EXPECT_GT(tool->GetSoundId(std::string(name)), 0) << name;

    // Whatever type a caller names, effects load as mp3; a loaded name is not loaded again.
    plugin->ClearCalls();
    sound->mSoundLoader()->LoadSound("extra", "wav");
    sound->mSoundLoader()->LoadSound("btn1", "mp3");
    EXPECT_EQ(PluginCalls(), (Strings{"loadSound(extra.mp3)"}));
}

TEST_F(EffectPlugin, OneShotReachesThePluginAtFullVolumeAndPriorityOneOnlyWhileSoundIsOn) {
    SoundManager* sound = StartSound();
    // The recorded call carries the plugin's number and not the name, so the id is looked up first
    // to build the expected text.
    const int32_t btn = AndroidSoundTool::Instance()->GetSoundId("btn1");
    Plugin()->ClearCalls();

    // A requested volume of 5 arrives as 1.0: with id 1 the recorded call would be
    // "playSound(1,1.0,1)".
    sound->PlayOneShot("btn1", 5);
    const std::string expected = "playSound(" + std::to_string(btn) + ",1.0,1)";
    EXPECT_EQ(PluginCalls(), (Strings{expected}));
    EXPECT_EQ(Plugin()->PlayedCount(), 1);

    sound->SetSoundState(false);
    sound->PlayOneShot("btn1", 1);
    AndroidSoundTool::Instance()->PlaySound("btn1", 1);  // the tool checks the switch too
    EXPECT_EQ(PluginCalls().size(), 1u);

    // The switch is on again, so these two calls are refused for their names alone. The total
    // stays at the one call made before.
    sound->SetSoundState(true);
    sound->PlayOneShot("", 1);
    sound->PlayOneShot("never_loaded", 1);
    EXPECT_EQ(PluginCalls().size(), 1u);
}

TEST_F(EffectPlugin, UnloadForgetsTheIdAndALaterLoadAsksThePluginAgain) {
    StartSound();
    AndroidSoundTool* tool = AndroidSoundTool::Instance();
    const int32_t first = tool->GetSoundId("btn1");
    Plugin()->ClearCalls();

    tool->UnloadSound("btn1");
    EXPECT_EQ(tool->GetSoundId("btn1"), -1);
    tool->UnloadSound("btn1");  // no longer loaded: nothing reaches the plugin
    EXPECT_EQ(PluginCalls(), (Strings{"unloadSound(" + std::to_string(first) + ")"}));

    // The effect comes back under a new id, so an id kept from before the unload must be looked up
    // again by name.
    const int32_t again = tool->LoadSound("btn1", "mp3");
    EXPECT_EQ(PluginCalls("loadSound"), (Strings{"loadSound(btn1.mp3)"}));
    EXPECT_GT(again, 0);
    EXPECT_NE(again, first);
    EXPECT_EQ(tool->GetSoundId("btn1"), again);
}

TEST_F(EffectPlugin, ExtraEffectsLoadOnceAndUnloadLastFirst) {
    SoundManager* sound = StartSound();
    Plugin()->ClearCalls();
    sound->LoadTmpAudioClip("getAward");  // already preloaded: listed, but not loaded again
    sound->LoadTmpAudioClip("btn1");
    sound->LoadTmpAudioClip("getAward");
    EXPECT_EQ(sound->mSoundLoader()->TmpAudios(), (Strings{"getAward", "btn1"}));
    EXPECT_TRUE(PluginCalls().empty());

    AndroidSoundTool* tool = AndroidSoundTool::Instance();
    // Both ids are read before the clean-up, since afterwards the tool answers -1. The list is
    // getAward, btn1, so the unloads come as btn1, getAward, and they drop preloaded effects too.
    const std::string award = std::to_string(tool->GetSoundId("getAward"));
    const std::string btn = std::to_string(tool->GetSoundId("btn1"));
    sound->CleanTmpAudioClip();
    EXPECT_EQ(PluginCalls(), (Strings{"unloadSound(" + btn + ")", "unloadSound(" + award + ")"}));
    EXPECT_TRUE(sound->mSoundLoader()->TmpAudios().empty());
    EXPECT_EQ(tool->GetSoundId("btn1"), -1);
}

TEST_F(EffectPlugin, MissingFileGivesIdZeroWhichPlaysNothing) {
    StartSound();
    AndroidSoundTool* tool = AndroidSoundTool::Instance();
    EXPECT_EQ(tool->LoadSound("no_such_effect", "mp3"), 0);
    Plugin()->ClearCalls();
    tool->PlaySound("no_such_effect", 1);
    EXPECT_EQ(Plugin()->PlayedCount(), 0);
}
