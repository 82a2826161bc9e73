/*
 * Drives the sound manager on the fake port to check its stored switches, the music source and the
 * fading loop source. A play request for a new name only opens a load; the clip reaches its
 * channel when the test calls Finish, and volumes move only while Run advances game time. The
 * usual order is therefore request, Finish, Run, then a look at the channel. NewScene replaces the
 * port and leads to a new manager, so channels have to be fetched again after it, while the
 * settings store carries over.
 */
#include "AudioFixture.h"
#include "audio/SoundConst.h"
#include "engine/log/Log.h"

using namespace AudioTest;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

Engine::SettingsStore& Store() {
    return Engine::SettingsStore::Instance();
}

}  // namespace

using SoundSwitches = AudioFixture;

// Stored value -> switch: 1 on, 0 off, missing on, anything else off.
TEST_F(SoundSwitches, StoredValuesReadAsOnOnlyForOneOrMissing) {
    // With `stored` false neither key is written and `value` plays no part in the row.
    struct Case {
        const char* label;
        bool stored;
        int value;
        bool on;
    };
    const Case cases[] = {
        {"missing", false, 0, true}, {"1", true, 1, true},    {"0", true, 0, false},
        {"2", true, 2, false},       {"-1", true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The manager reads the store as it starts, so each row needs a new scene to get a new
        // manager. Emptying the store as well keeps one row's values out of the next.
        NewScene();
        Store().DeleteAll();
        if (c.stored) {
            Store().SetInt("key_soundstate", c.value);
            Store().SetInt("key_musicstate", c.value);
        }
        SoundManager* sound = StartSound();
        EXPECT_EQ(sound->SoundOn(), c.on);
        EXPECT_EQ(sound->MusicOn(), c.on);
        // A switch mutes exactly its sources.
        EXPECT_EQ(Channel("_soundSource").mute, !c.on);
        EXPECT_EQ(Channel("_loopSoundSource").mute, !c.on);
        EXPECT_EQ(Channel("_musicSource").mute, !c.on);
    }
}

TEST_F(SoundSwitches, SwitchingOffPersistsForTheNextRun) {
    SoundManager* sound = StartSound();
    // Starting up only reads the switch; the key appears with the first change. The default of -7
    // below is no switch value, so a missing key cannot pass for a stored 0.
    EXPECT_FALSE(Store().HasKey("key_soundstate"));
    sound->SetSoundState(false);
    EXPECT_EQ(Store().GetInt("key_soundstate", -7), 0);
    EXPECT_TRUE(Channel("_soundSource").mute);
    EXPECT_TRUE(Channel("_loopSoundSource").mute);
    EXPECT_FALSE(Channel("_musicSource").mute);

    // The store is kept on purpose: the new manager finds the 0 for sound, while the music key was
    // never written and so reads as on.
    NewScene();
    sound = StartSound();
    EXPECT_FALSE(sound->SoundOn());
    EXPECT_TRUE(sound->MusicOn());
    sound->SetSoundState(true);
    EXPECT_EQ(Store().GetInt("key_soundstate", -7), 1);
}

// Keeps the announced states in order, so a missing, repeated or swapped message shows up in one
// comparison.
struct MusicListener {
    void OnMusic(bool on) { seen.push_back(on); }
    std::vector<bool> seen;
};

TEST_F(SoundSwitches, MusicSwitchMutesWithoutStoppingAndTellsListeners) {
    SoundManager* sound = StartSound();
    MusicListener listener;
    sound->OnMusicStateChange.Add(EXTEND_CALLBACK(&listener, &MusicListener::OnMusic));
    sound->PlayMusic(Const::Sound::BGM);
    // The fake channel counts as playing only once it has a clip, so the load must finish before
    // muting can be told apart from stopping.
    port->Finish();
    FakeChannel& music = Channel("_musicSource");
    ASSERT_TRUE(music.playing);

    sound->SetMusicState(false);
    EXPECT_TRUE(music.mute);
    EXPECT_TRUE(music.playing);
    EXPECT_EQ(Store().GetInt("key_musicstate", -7), 0);
    sound->SetMusicState(true);
    EXPECT_FALSE(music.mute);
    EXPECT_EQ(listener.seen, (std::vector<bool>{false, true}));

    // Removal gets a newly built callback and still works, so callbacks match by object and method
    // and callers need not keep the one they added.
    sound->OnMusicStateChange.Remove(EXTEND_CALLBACK(&listener, &MusicListener::OnMusic));
    sound->SetMusicState(false);
    EXPECT_EQ(listener.seen.size(), 2u);
}

using SoundMusic = AudioFixture;

TEST_F(SoundMusic, LoadsFromTheRawSoundFolderAndDoesNotReloadWhatPlays) {
    SoundManager* sound = StartSound();
    sound->PlayMusic("common2");
    // Finish takes the front request without checking for one, so the test must end here if no
    // load was opened.
    ASSERT_EQ(port->requests.size(), 1u);
    EXPECT_EQ(port->requests[0].path, "Sound/common2.mp3");
    EXPECT_EQ(port->requests[0].type, Audio::AudioType::MPEG);
    auto clip = port->Finish();

    FakeChannel& music = Channel("_musicSource");
    EXPECT_EQ(music.clip, clip);
    EXPECT_EQ(clip->Name(), "common2");
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.playing);

    // The name already playing and the empty name both open no load, and the play count of 1 shows
    // the music was not restarted either.
    sound->PlayMusic("common2");
    sound->PlayMusic("");
    EXPECT_TRUE(port->requests.empty());
    EXPECT_EQ(music.plays, 1);

    // Another name loads again and frees the old clip's samples.
    sound->PlayMusic("other");
    auto next = port->Finish();
    EXPECT_EQ(music.clip, next);
    EXPECT_TRUE(clip->unloaded);
    EXPECT_FALSE(next->unloaded);
}

// A later request does not cancel an earlier one: both loads stay open and each finished clip
// replaces the one before. With "b" delivered first and "a" second, "a" stays although it was
// asked for first.
TEST_F(SoundMusic, TwoQuickRequestsEndWithTheOneThatFinishesLast) {
    SoundManager* sound = StartSound();
    sound->PlayMusic("a");
    sound->PlayMusic("b");
    ASSERT_EQ(port->requests.size(), 2u);
    // "b" finishes first, "a" last.
    std::swap(port->requests[0], port->requests[1]);
    port->Finish();
    auto a = port->Finish();
    EXPECT_EQ(Channel("_musicSource").clip, a);
    EXPECT_EQ(a->Name(), "a");
}

TEST_F(SoundMusic, FailedLoadIsLoggedAndKeepsWhatPlays) {
    SoundManager* sound = StartSound();
    sound->PlayMusic("common2");
    auto clip = port->Finish();
    // Capturing starts after the good load, so the count covers just the failing one. Its log line
    // is the port's error text followed by the path.
    LogCapture log;
    sound->PlayMusic("missing");
    port->Finish("file not found");
    EXPECT_EQ(log.Count(LogLevel::Error, "file not found Sound/missing.mp3"), 1);
    EXPECT_EQ(Channel("_musicSource").clip, clip);
    EXPECT_TRUE(Channel("_musicSource").playing);
    EXPECT_FALSE(clip->unloaded);
}

TEST_F(SoundMusic, LoadFinishingAfterTheManagerIsGoneIsDropped) {
    SoundManager* sound = StartSound();
    sound->PlayMusic("common2");
    // The flush completes the removal at once, as the end of a frame would, so the load below
    // finishes with its requester already gone.
    Engine::Scene::Destroy(sound->gameObject());
    scene->FlushDestroyed();
    port->Finish();  // must not touch the destroyed manager
    // The count goes up after the load's callback has returned, so 1 means the late delivery ran
    // to its end.
    EXPECT_EQ(port->finished, 1);
}

using SoundLoop = AudioFixture;

// The fade takes 0.2 s of game time. Run(0.1f) is five frames of 0.02 s, which gives 0.1 / 0.2 =
// 0.5; six more frames make 0.22 s, past the end, so the volume rests at exactly 1.
TEST_F(SoundLoop, FadesInOverAFifthOfASecondAndOutToAStop) {
    SoundManager* sound = StartSound();
    FakeChannel& loop = Channel("_loopSoundSource");
    EXPECT_EQ(loop.volume, 0.0f);

    sound->PlayLoopSound(Const::Sound::Water);
    ASSERT_EQ(port->requests.size(), 1u);
    EXPECT_EQ(port->requests[0].path, "Sound/Wash_sound.wav");
    EXPECT_EQ(port->requests[0].type, Audio::AudioType::WAV);
    port->Finish();
    EXPECT_TRUE(loop.loop);
    EXPECT_TRUE(loop.playing);
    Run(0.1f);
    EXPECT_NEAR(loop.volume, 0.5f, 0.02f);
    Run(0.12f);
    EXPECT_FLOAT_EQ(loop.volume, 1.0f);
    EXPECT_FALSE(sound->IsFading());

    // A stop has to name the clip the loop holds. Another name starts no fade, so a late stop for
    // one sound cannot silence a different one.
    sound->StopLoopSound("btn1");  // not what the loop holds
    Run(0.3f);
    EXPECT_TRUE(loop.playing);
    EXPECT_FLOAT_EQ(loop.volume, 1.0f);

    // Stopping is a fade as well: the source still plays at half volume and stops only once the
    // volume has reached 0.
    sound->StopLoopSound(Const::Sound::Water);
    Run(0.1f);
    EXPECT_NEAR(loop.volume, 0.5f, 0.02f);
    EXPECT_TRUE(loop.playing);
    Run(0.12f);
    EXPECT_FLOAT_EQ(loop.volume, 0.0f);
    EXPECT_FALSE(loop.playing);
}

TEST_F(SoundLoop, SecondStartFadesTheSameClipInAgainWithoutLoading) {
    SoundManager* sound = StartSound();
    FakeChannel& loop = Channel("_loopSoundSource");
    sound->PlayLoopSound("Wash_sound");
    auto clip = port->Finish();
    Run(0.3f);
    sound->StopLoopSound("Wash_sound");
    // 0.3 s outlasts the fade-out, so the source has really stopped. Its clip stays in the
    // channel, which is why the next start needs no load.
    Run(0.3f);
    ASSERT_FALSE(loop.playing);

    sound->PlayLoopSound("Wash_sound");
    EXPECT_TRUE(port->requests.empty());
    EXPECT_EQ(loop.clip, clip);
    EXPECT_TRUE(loop.playing);  // a fade-in after a fade-out plays again
    EXPECT_EQ(loop.plays, 2);
    Run(0.3f);
    EXPECT_FLOAT_EQ(loop.volume, 1.0f);
    EXPECT_FALSE(clip->unloaded);
}

TEST_F(SoundLoop, StopSoonAfterStartFadesFromWhereTheVolumeIs) {
    SoundManager* sound = StartSound();
    FakeChannel& loop = Channel("_loopSoundSource");
    sound->PlayLoopSound("Wash_sound");
    port->Finish();
    Run(0.1f);
    const float reached = loop.volume;
    ASSERT_NEAR(reached, 0.5f, 0.02f);

    // The fade-out takes its full 0.2 s from any starting volume: from about 0.5 it is at 0.25
    // after 0.1 s. At the speed of a fade from full volume it would already be at 0.
    sound->StopLoopSound("Wash_sound");
    Run(0.1f);
    EXPECT_NEAR(loop.volume, reached / 2, 0.02f);
    // Start again mid fade-out: the stop is dropped, the source never stops.
    sound->PlayLoopSound("Wash_sound");
    Run(0.3f);
    EXPECT_TRUE(loop.playing);
    EXPECT_FLOAT_EQ(loop.volume, 1.0f);
    // One play call in all, against two in the test above, where the fade-out had ended before the
    // second start.
    EXPECT_EQ(loop.plays, 1);
}

TEST_F(SoundLoop, EmptyNameIsIgnored) {
    SoundManager* sound = StartSound();
    sound->PlayLoopSound("");
    sound->StopLoopSound("");
    EXPECT_TRUE(port->requests.empty());
    EXPECT_FALSE(Channel("_loopSoundSource").playing);
}
