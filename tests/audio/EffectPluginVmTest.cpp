// The sound manager against the effect plugin's Java class on a real VM: the plugin sees the same
// calls, in the same order and with the same ids, as the desktop stand-in does.

#include <sstream>

#include "AudioFixture.h"
#include "engine/resources/ResourceStore.h"
#include "java/ChainedBackend.h"
#include "java/JavaClass.h"
#include "java/jni/JniBackend.h"
#include "support/JniTestVm.h"

using namespace AudioTest;

namespace {

// Start-up, a click, an unload and a load again: every kind of call the game makes.
void PlayTheScript(SoundManager* sound) {
    sound->PlayOneShot("btn1", 5);
    sound->PlayOneShot("getAward", 1);
    AndroidSoundTool::Instance()->UnloadSound("btn1");
    sound->mSoundLoader()->LoadSound("btn1", "mp3");
    sound->PlayOneShot("btn1", 1);
}

Strings Lines(const std::string& text) {
    Strings out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

using EffectPluginVm = AudioFixture;

TEST_F(EffectPluginVm, TheJavaPluginGetsTheSameCallsAsTheStandIn) {
    SKIP_WITHOUT_JAVA_VM();
    PlayTheScript(StartSound());
    const Strings standIn = PluginCalls();
    ASSERT_EQ(standIn.size(), 8u);

    NewScene();
    std::string raw = "-Dwashgame.raw=";
    for (const auto& root : Engine::ResourceStore::Instance().RawRoots())
        raw += root.string() + ":";
    Engine::Java::Jni::JavaVmOptions options;
    options.classPath = {WASH_JAVA_GAME_JAR};
    options.extra = {raw};
    auto jni = Engine::Java::Jni::CreateJniBackend(options);
    ASSERT_NE(jni, nullptr);
    // The VM has the plugins; the host player class stays the desktop SDK's.
    std::vector<std::unique_ptr<Engine::Java::Backend>> chain;
    chain.push_back(std::move(jni));
    chain.push_back(Engine::Java::Desktop::CreateDesktopBackend());
    Engine::Java::SetBackend(std::make_unique<Engine::Java::ChainedBackend>(std::move(chain)));

    PlayTheScript(StartSound());
    Engine::Java::JavaObject plugin = AndroidSoundTool::Instance()->SoundObject();
    EXPECT_EQ(plugin.ClassName(), "com.plugins.lumo.vibrator.AudioCenter");
    EXPECT_EQ(Lines(plugin.Call<std::string>("calls")), standIn);
    EXPECT_EQ(plugin.Call<int32_t>("playedCount"), 3);
    Engine::Java::SetBackend(nullptr);
}
