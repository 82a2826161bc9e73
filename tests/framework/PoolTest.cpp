/*
 * Checks three pools that differ in what they do to an object on its way in and out. ObjectPool is
 * static, works by type and hands an object back as it was left; LumoObjectPool runs a hook on get
 * and on release and keeps counts. GameObjPool clones a template into the active scene, parks
 * hidden clones under a shared container and detaches them on spawn. In each, the object returned
 * last is the first to go out again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "framework/event/LumoObjectPool.h"
#include "framework/pool/GameObjPool.h"
#include "framework/pool/ObjectPool.h"

using Engine::LogCapture;
using Engine::LogLevel;

namespace {
struct Record {
    int value = 0;
};
}  // namespace

TEST(ObjectPool, RecycledObjectComesBackUnchangedUntilClear) {
    auto x = Extend::Pool::ObjectPool::Spawn<Record>();
    x->value = 42;
    // Kept because Recycle takes ownership through the move and leaves x empty; the address then
    // shows that the same object came back.
    Record* raw = x.get();
    Extend::Pool::ObjectPool::Recycle(std::move(x));
    Extend::Pool::ObjectPool::Recycle(std::unique_ptr<Record>());  // null: ignored

    auto again = Extend::Pool::ObjectPool::Spawn<Record>();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->value, 42);

    Extend::Pool::ObjectPool::Recycle(std::move(again));
    Extend::Pool::ObjectPool::Clear();
    auto fresh = Extend::Pool::ObjectPool::Spawn<Record>();
    // The value is compared rather than the address, since the allocator may give a new object the
    // old one's address.
    EXPECT_EQ(fresh->value, 0);
}

TEST(LumoObjectPool, CountsHooksAndDoubleRelease) {
    int gets = 0, releases = 0;
    // The reset belongs to the release hook, so it is the caller's hook, not the pool, that sets
    // value back to 0.
    Extend::Event::LumoObjectPool<Record> pool([&](Record*) { ++gets; },
                                               [&](Record* r) {
                                                   ++releases;
                                                   r->value = 0;
                                               });
    Record* a = pool.Get();
    Record* b = pool.Get();
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(pool.countActive(), 2);
    a->value = 5;
    pool.Release(a);
    EXPECT_EQ(a->value, 0);

    LogCapture log;
    // The rejected release changes nothing: no hook runs, so releases ends at 2, and the inactive
    // count is not raised.
    pool.Release(a);  // already on top of the stack
    EXPECT_EQ(
        log.Count(LogLevel::Error,
                  "Internal error. Trying to destroy object that is already released to pool."),
        1);
    pool.Release(b);
    EXPECT_EQ(pool.countInactive(), 2);  // the double release did not push `a` twice
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(releases, 2);

    EXPECT_EQ(pool.Get(), b);  // last released first
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.countAll(), 2);
    // The get hook runs for new and reused objects alike: two created plus two taken back make 4,
    // while countAll stays at 2.
    EXPECT_EQ(gets, 4);
}

namespace {
class GameObjPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clones and the pool container are put into the active scene, so it has to be set before
        // a pool is made.
        Engine::Scene::SetActive(&scene);
        splash = Engine::GameObject::CreateDetached("Water_Hit");
    }
    // Runs before the members are destroyed, so the active scene never points at a dead one.
    void TearDown() override { Engine::Scene::SetActive(nullptr); }

    static bool Hidden(Engine::GameObject* go) { return !go->ActiveInHierarchy(); }

    Engine::Scene scene{"Test"};
    std::unique_ptr<Engine::GameObject> splash;  // a stored template, outside the scene
};
}  // namespace

TEST_F(GameObjPoolTest, GrowsToTheLargestNumberOut) {
    auto pool = Extend::Pool::GameObjPool::CreateFromResourceObj(splash.get(), 20);
    EXPECT_EQ(pool->Count(), 20);
    Engine::Transform* container = Extend::Pool::GameObjPool::PoolContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(scene.Find("/GameObjPool")->transform(), container->Parent());
    EXPECT_EQ(container->ChildCount(), 20u);

    std::vector<Engine::GameObject*> out;
    // The pool starts with 20 parked clones, so the 21st spawn finds it empty and has to make a
    // new one.
    for (int i = 0; i < 21; ++i) out.push_back(pool->Spawn(true));
    EXPECT_EQ(pool->Count(), 0);
    for (Engine::GameObject* go : out) {
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->Parent(), nullptr);
        EXPECT_TRUE(go->ActiveInHierarchy());
        EXPECT_EQ(go->Name(), "Water_Hit(Clone)");
    }

    LogCapture log;
    for (Engine::GameObject* go : out) EXPECT_TRUE(pool->Recycle(go));
    EXPECT_FALSE(pool->Recycle(nullptr));
    // The maximum follows what comes back: the first 20 returns fit, and the 21st raises it to 21
    // and logs once.
    EXPECT_EQ(pool->MaxCount(), 21);
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "increase Water_Hit pool count to :21"), 1);
}

TEST_F(GameObjPoolTest, ReturnedObjectIsHiddenParkedAndHandedOutNext) {
    auto pool = Extend::Pool::GameObjPool::CreateFromResourceObj(splash.get(), 2);
    Engine::GameObject* first = pool->Spawn(true);
    first->transform()->SetPosition({1, 2, 3});
    pool->Recycle(first);
    EXPECT_TRUE(Hidden(first));
    // Parking overwrites the position set by the user with a spot far off.
    EXPECT_EQ(first->transform()->Position(), Engine::Vec3(-10000, 0, 0));
    // A second clone has been parked all along, so getting first back shows last in, first out.
    EXPECT_EQ(pool->Spawn(true), first);
}

TEST_F(GameObjPoolTest, DestroyedParkedObjectIsReplaced) {
    auto pool = Extend::Pool::GameObjPool::CreateFromResourceObj(splash.get(), 1);
    Engine::GameObject* parked = pool->Spawn(true);
    pool->Recycle(parked);
    // The pool isn't told about this and still holds an entry for the dead object; Spawn has to
    // notice it.
    scene.DestroyImmediate(parked);
    Engine::GameObject* replacement = pool->Spawn(true);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->IsAlive());
    EXPECT_EQ(replacement->Parent(), nullptr);

    pool->Recycle(replacement);
    scene.DestroyImmediate(replacement);
    // With false, Spawn makes no replacement for the dead entry and returns null.
    EXPECT_EQ(pool->Spawn(false), nullptr);
}

TEST_F(GameObjPoolTest, FromSceneTemplateKeepingOrPoolingIt) {
    struct Case {
        bool isExistObj;
        bool alwaysKeep;
        bool templateIsOriginal;
        bool originalPooled;
    };
    // With isExistObj the original itself is the template, and alwaysKeep then decides whether it
    // stays visible or is pooled. Without it a clone becomes the template, and alwaysKeep makes no
    // difference to what is checked here.
    const Case cases[] = {
        {true, true, true, false},
        {true, false, true, true},
        {false, true, false, false},
        {false, false, false, false},  // the clone is pooled, the original stays put
    };
    for (const Case& c : cases) {
        Engine::GameObject* original = Engine::GameObject::Create("Effect");
        auto pool =
            Extend::Pool::GameObjPool::CreateFromTemplete(original, 3, c.isExistObj, c.alwaysKeep);
        EXPECT_EQ(pool->Count(), 3);
        EXPECT_EQ(pool->Templete() == original, c.templateIsOriginal);
        EXPECT_EQ(Hidden(original), c.originalPooled);
        // Only the first case leaves its template visible; in the other three the template,
        // original or clone, is itself one of the hidden objects.
        EXPECT_EQ(Hidden(pool->Templete()), !(c.isExistObj && c.alwaysKeep));
        scene.DestroyImmediate(original);
    }
}
