#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ecs/ChunkJob.h"
#include "ecs/EntityCommandBuffer.h"
#include "ecs/World.h"

namespace {

struct Value {
    int v;
};
struct Other {
    int v;
};
struct Event {
    int key;
};

// Enough entities that jobs are split over workers (not run inline).
constexpr int kMany = 200000;

struct JobWorld : ::testing::Test {
    Ecs::EntityManager em;
    std::vector<Ecs::Entity> es;
    void SetUp() override {
        auto arch = em.CreateArchetype({Ecs::TypeOf<Value>(), Ecs::TypeOf<Other>()});
        em.CreateEntities(arch, kMany, &es);
    }
};

TEST_F(JobWorld, EachEntityVisitedOnceWithItsQueryIndex) {
    auto q = em.CreateEntityQuery({Ecs::ReadWrite<Value>()});
    std::atomic<int> visits{0};
    auto h = Ecs::ScheduleParallel(em, q, {}, [&](const Ecs::ChunkView& c, int first) {
        Value* v = c.Write<Value>();
        for (int i = 0; i < c.Count(); ++i) v[i].v = first + i;
        visits.fetch_add(c.Count(), std::memory_order_relaxed);
    });
    h.Complete();
    EXPECT_EQ(visits.load(), kMany);
    auto values = q.ToComponentDataArray<Value>();
    for (int i = 0; i < kMany; ++i) ASSERT_EQ(values[i].v, i);
}

// A chunk shared out in parts: each part starts where the last ended, on its own first row,
// and every entity is still visited once with its query index.
TEST_F(JobWorld, ChunksSplitIntoPartsVisitEachEntityOnceWithItsQueryIndex) {
    auto q = em.CreateEntityQuery({Ecs::ReadWrite<Value>()});
    Ecs::JobOptions options;
    options.splitChunksAbove = 1000;
    std::atomic<int> visits{0}, views{0}, largest{0};
    auto h = Ecs::ScheduleParallel(
        em, q, {},
        [&](const Ecs::ChunkView& c, int first) {
            Value* v = c.Write<Value>();
            for (int i = 0; i < c.Count(); ++i) v[i].v = first + i;
            visits.fetch_add(c.Count(), std::memory_order_relaxed);
            views.fetch_add(1, std::memory_order_relaxed);
            int seen = largest.load();
            while (c.Count() > seen && !largest.compare_exchange_weak(seen, c.Count())) {
            }
        },
        options);
    h.Complete();
    EXPECT_EQ(visits.load(), kMany);
    EXPECT_LE(largest.load(), 1000);
    EXPECT_GE(views.load(), kMany / 1000);
    auto values = q.ToComponentDataArray<Value>();
    for (int i = 0; i < kMany; ++i) ASSERT_EQ(values[i].v, i);
    // The parts' entity arrays start at their own rows too.
    auto ents = q.ToEntityArray();
    std::atomic<int> wrong{0};
    Ecs::ScheduleParallel(
        em, q, {},
        [&](const Ecs::ChunkView& c, int first) {
            for (int i = 0; i < c.Count(); ++i)
                if (c.Entities()[i] != ents[size_t(first + i)]) wrong.fetch_add(1);
        },
        options)
        .Complete();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(JobWorld, WriterWaitsForEarlierWriterAndMainThreadReadWaitsForJobs) {
    auto write = em.CreateEntityQuery({Ecs::ReadWrite<Value>()});
    // First job is slow; the second multiplies what the first wrote. Neither is completed by
    // hand: only the tracking orders them.
    Ecs::ScheduleParallel(em, write, {}, [](const Ecs::ChunkView& c, int) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        Value* v = c.Write<Value>();
        for (int i = 0; i < c.Count(); ++i) v[i].v = 3;
    });
    Ecs::ScheduleParallel(em, write, {}, [](const Ecs::ChunkView& c, int) {
        Value* v = c.Write<Value>();
        for (int i = 0; i < c.Count(); ++i) v[i].v *= 7;
    });
    EXPECT_EQ(em.GetComponentData<Value>(es[12345]).v, 21);
    EXPECT_EQ(em.GetComponentData<Value>(es.back()).v, 21);
}

TEST_F(JobWorld, JobsOnOtherComponentsDoNotWaitAndStructuralChangesCompleteAll) {
    if (Ecs::JobWorkerCount() == 1) GTEST_SKIP() << "one worker: every job runs inside Complete";
    auto values = em.CreateEntityQuery({Ecs::ReadWrite<Value>()});
    auto others = em.CreateEntityQuery({Ecs::ReadWrite<Other>()});
    std::atomic<bool> release{false};
    // Only the first chunk blocks, so the other workers stay free.
    auto blocked = Ecs::ScheduleParallel(em, values, {}, [&](const Ecs::ChunkView& c, int first) {
        while (first == 0 && !release.load()) std::this_thread::yield();
        Value* v = c.Write<Value>();
        for (int i = 0; i < c.Count(); ++i) v[i].v = 1;
    });
    // A job on another component is not held up by the blocked one.
    auto other = Ecs::ScheduleParallel(em, others, {}, [](const Ecs::ChunkView& c, int) {
        Other* o = c.Write<Other>();
        for (int i = 0; i < c.Count(); ++i) o[i].v = 2;
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!other.IsCompleted() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    bool otherFinishedFirst = other.IsCompleted();
    EXPECT_FALSE(blocked.IsCompleted());
    release = true;
    if (!otherFinishedFirst) {
        // The blocked job still reads `release`: it must end before this frame does.
        blocked.Complete();
        other.Complete();
        GTEST_SKIP() << "no free worker to run the second job";
    }
    em.CreateEntity();  // sync point
    EXPECT_TRUE(blocked.IsCompleted());
    EXPECT_EQ(em.GetComponentData<Value>(es[0]).v, 1);
}

TEST_F(JobWorld, SmallJobsRunInlineWhenNothingIsPending) {
    Ecs::EntityManager small;
    auto arch = small.CreateArchetype({Ecs::TypeOf<Value>()});
    small.CreateEntities(arch, 1000);
    auto q = small.CreateEntityQuery({Ecs::ReadWrite<Value>()});
    std::thread::id ran;
    auto h = Ecs::ScheduleParallel(
        small, q, {}, [&](const Ecs::ChunkView&, int) { ran = std::this_thread::get_id(); });
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(ran, std::this_thread::get_id());
}

// RunParallel waits for the jobs before it on its components (only the tracking orders them:
// the earlier job is never completed by hand) and, whole chunks or chunks in parts, has visited
// every entity once with its query index when it returns.
TEST_F(JobWorld, RunParallelWaitsForEarlierJobsAndHasVisitedEveryEntityWhenItReturns) {
    auto write = em.CreateEntityQuery({Ecs::ReadWrite<Value>()});
    struct Case {
        const char* name;
        int splitChunksAbove;
    };
    for (const Case& c : {Case{"whole chunks", 0}, Case{"chunks in parts", 1000}}) {
        SCOPED_TRACE(c.name);
        Ecs::ScheduleParallel(em, write, {}, [](const Ecs::ChunkView& v, int first) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            Value* p = v.Write<Value>();
            for (int i = 0; i < v.Count(); ++i) p[i].v = first + i;
        });
        Ecs::JobOptions options;
        options.splitChunksAbove = c.splitChunksAbove;
        std::atomic<int> visits{0}, notWritten{0};
        Ecs::RunParallel(
            em, write, {},
            [&](const Ecs::ChunkView& v, int first) {
                Value* p = v.Write<Value>();
                int missing = 0;
                for (int i = 0; i < v.Count(); ++i) {
                    missing += int(p[i].v != first + i);
                    p[i].v = -(first + i);
                }
                notWritten.fetch_add(missing, std::memory_order_relaxed);
                visits.fetch_add(v.Count(), std::memory_order_relaxed);
            },
            options);
        EXPECT_EQ(visits.load(), kMany);
        EXPECT_EQ(notWritten.load(), 0);
        auto values = write.ToComponentDataArray<Value>();
        for (int i = 0; i < kMany; ++i) ASSERT_EQ(values[size_t(i)].v, -i);
    }
}

TEST(EcsCommandBuffer, ParallelRecordsPlayBackInSortKeyOrder) {
    Ecs::EntityManager em;
    auto source = em.CreateArchetype({Ecs::TypeOf<Value>()});
    em.CreateEntities(source, kMany);
    auto eventArch = em.CreateArchetype({Ecs::TypeOf<Event>()});
    auto q = em.CreateEntityQuery({Ecs::ReadOnly<Value>()});
    Ecs::EntityCommandBuffer ecb;
    auto writer = ecb.AsParallelWriter();
    // Every 7th entity raises an event keyed by its query index.
    auto h = Ecs::ScheduleParallel(em, q, {}, [=](const Ecs::ChunkView& c, int first) {
        for (int i = 0; i < c.Count(); ++i) {
            int k = first + i;
            if (k % 7) continue;
            Ecs::Entity e = writer.CreateEntity(k, eventArch);
            writer.SetComponent(k, e, Event{k});
        }
    });
    h.Complete();
    ecb.Playback(em);
    EXPECT_TRUE(ecb.IsEmpty());
    auto events = em.CreateEntityQuery({Ecs::ReadOnly<Event>()}).ToComponentDataArray<Event>();
    ASSERT_EQ(int(events.size()), (kMany + 6) / 7);
    for (size_t i = 0; i < events.size(); ++i) ASSERT_EQ(events[i].key, int(i) * 7);
}

// Events raised with CreateEntityWith are played back in bulk stretches; other records on the
// same placeholders (a Set, a Destroy) cut the stretches and must still apply to the right
// entity. Two rounds: the second reuses the indices and chunks the first freed.
TEST(EcsCommandBuffer, EventRecordsKeepKeyOrderAcrossChunksAndMixedRecords) {
    Ecs::EntityManager em;
    auto source = em.CreateArchetype({Ecs::TypeOf<Value>()});
    em.CreateEntities(source, kMany);
    auto eventArch = em.CreateArchetype({Ecs::TypeOf<Event>(), Ecs::TypeOf<Other>()});
    auto q = em.CreateEntityQuery({Ecs::ReadOnly<Value>()});
    auto events = em.CreateEntityQuery({Ecs::ReadOnly<Event>()});
    Ecs::Entity before = em.CreateEntity(eventArch);
    em.SetComponentData(before, Event{-1});
    std::vector<int> expected{-1};
    for (int k = 0; k < kMany; ++k)
        if (k % 3 && k % 5000 != 4) expected.push_back(k);

    for (int round = 0; round < 2; ++round) {
        Ecs::EntityCommandBuffer ecb;
        auto writer = ecb.AsParallelWriter();
        auto h = Ecs::ScheduleParallel(em, q, {}, [=](const Ecs::ChunkView& c, int first) {
            for (int i = 0; i < c.Count(); ++i) {
                int k = first + i;
                if (k % 3 == 0) continue;
                Ecs::Entity e = writer.CreateEntityWith(k, eventArch, Event{k});
                if (k % 1000 == 2) writer.SetComponent(k, e, Other{k});
                if (k % 5000 == 4) writer.DestroyEntity(k, e);
            }
        });
        h.Complete();
        ecb.Playback(em);
        ASSERT_TRUE(ecb.IsEmpty());
        auto got = events.ToComponentDataArray<Event>();
        auto others = em.CreateEntityQuery({Ecs::ReadOnly<Other>()}).ToComponentDataArray<Other>();
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].key, expected[i]) << "round " << round << " row " << i;
            int k = expected[i];
            ASSERT_EQ(others[i].v, k >= 0 && k % 1000 == 2 ? k : 0) << "row " << i;
        }
        for (Ecs::Entity e : events.ToEntityArray()) ASSERT_TRUE(em.Exists(e));
        // Keep the main-thread entity, drop the raised ones (as a frame's events go).
        em.DestroyEntity(events);
        before = em.CreateEntity(eventArch);
        em.SetComponentData(before, Event{-1});
    }
}

TEST(EcsCommandBuffer, OverlappingChainsAreMergedAndDestroyAppliesToPlaceholders) {
    Ecs::EntityManager em;
    auto arch = em.CreateArchetype({Ecs::TypeOf<Event>()});
    Ecs::EntityCommandBuffer ecb;
    auto w = ecb.AsParallelWriter();
    // Two threads with interleaved keys, each in descending order (worst case for the merge).
    std::thread t1([&] {
        for (int k = 98; k >= 0; k -= 2) w.SetComponent(k, w.CreateEntity(k, arch), Event{k});
    });
    std::thread t2([&] {
        for (int k = 99; k >= 1; k -= 2) {
            Ecs::Entity e = w.CreateEntity(k, arch);
            w.SetComponent(k, e, Event{k});
            if (k == 51) w.DestroyEntity(k, e);
        }
    });
    t1.join();
    t2.join();
    ecb.Playback(em);
    auto events = em.CreateEntityQuery({Ecs::ReadOnly<Event>()}).ToComponentDataArray<Event>();
    ASSERT_EQ(events.size(), 99u);
    // Listing order after playback follows creation order, i.e. sort-key order (51 destroyed
    // moves the last row into its place, so check as a set plus the prefix).
    std::vector<int> keys;
    for (auto& e : events) keys.push_back(e.key);
    for (int k = 0; k < 51; ++k) EXPECT_EQ(keys[k], k);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 51), 0);
}

struct CountingSystem : Ecs::SystemBase {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnUpdate() override { log->push_back(name); }
};

TEST(EcsWorld, SystemsRunInTheirFixedOrderAndDisabledOnesAreSkipped) {
    Ecs::World world;
    std::vector<std::string> log;
    for (const char* n : {"motion", "cleaning", "loading", "spawning"}) {
        auto& s = world.AddSystem<CountingSystem>();
        s.log = &log;
        s.name = n;
    }
    world.Update(0.02f);
    world.Systems()[1]->Enabled = false;
    world.Update(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"motion", "cleaning", "loading", "spawning", "motion",
                                             "loading", "spawning"}));
    EXPECT_FLOAT_EQ(world.DeltaTime(), 0.02f);
}

}  // namespace
