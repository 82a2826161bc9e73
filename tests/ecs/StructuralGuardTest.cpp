// Debug builds stop structural changes at the wrong time: off the main thread, inside a job body
// (inline or on the workers) and while a main-thread iteration walks the chunks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ecs/ChunkJob.h"
#include "ecs/EntityCommandBuffer.h"
#include "ecs/EntityManager.h"
#include "support/DebugChecks.h"

namespace {

// Proves that the guard on structural changes stops the process with a message naming the reason,
// and that it stays quiet when changes come at the right time. The fixture fills a manager with
// ten entities and a prefab, and InForEachChunk puts a given change inside an iteration. One test
// sends every kind of change through that single wrong place, the next sends a single change
// through every wrong place, and the last shows the permitted order: iterate or record first, then
// change.
struct Value {
    int v;
};
struct Tag_Marked {};

using Change = std::function<void(Ecs::EntityManager&)>;

struct StructuralGuardDeathTest : ::testing::Test {
    Ecs::EntityManager em;
    Ecs::EntityQuery values;
    Ecs::Entity some, prefab;

    void SetUp() override {
        auto arch = em.CreateArchetype({Ecs::TypeOf<Value>()});
        em.CreateEntities(arch, 10);
        values = em.CreateEntityQuery({Ecs::ReadWrite<Value>()});
        // Picked before the prefab is created, so it is one of the ten plain entities.
        some = values.ToEntityArray().front();
        prefab = em.CreateEntity(arch);
        em.AddComponent<Ecs::Prefab>(prefab);
    }
    // Runs `change` once inside a main-thread iteration over the chunks.
    void InForEachChunk(const Change& change) {
        bool done = false;
        values.ForEachChunk([&](const Ecs::ChunkView&) {
            // The exchange returns the old flag, so the change runs for the first chunk only,
            // however many chunks the query has.
            if (!std::exchange(done, true)) change(em);
        });
    }
};

// Every structural operation, each inside an iteration.
TEST_F(StructuralGuardDeathTest, EveryStructuralChangeDiesInsideAnIteration) {
    // The guard stops the process in debug builds only; elsewhere the statements would survive and
    // each death check would fail.
    SKIP_WITHOUT_DEBUG_CHECKS();
    struct Case {
        const char* function;
        Change change;
    };
    // Overloads appear as separate rows under the same name, because the message is matched by
    // function name and each overload has to be guarded by itself.
    const Case cases[] = {
        {"CreateEntity", [](Ecs::EntityManager& m) { m.CreateEntity(); }},
        {"CreateEntities",
         [](Ecs::EntityManager& m) { m.CreateEntities(Ecs::EntityArchetype{}, 2); }},
        {"Instantiate", [this](Ecs::EntityManager& m) { m.Instantiate(prefab); }},
        {"Instantiate",
         [this](Ecs::EntityManager& m) {
             std::vector<Ecs::Entity> out;
             m.Instantiate(prefab, 2, out);
         }},
        {"DestroyEntity", [this](Ecs::EntityManager& m) { m.DestroyEntity(some); }},
        {"DestroyEntity",
         [this](Ecs::EntityManager& m) {
             m.DestroyEntity(std::span<const Ecs::Entity>(&some, 1));
         }},
        {"DestroyEntity", [this](Ecs::EntityManager& m) { m.DestroyEntity(values); }},
        {"AddComponent", [this](Ecs::EntityManager& m) { m.AddComponent<Tag_Marked>(some); }},
        {"RemoveComponent", [this](Ecs::EntityManager& m) { m.RemoveComponent<Value>(some); }},
        {"Playback",
         [](Ecs::EntityManager& m) {
             Ecs::EntityCommandBuffer ecb;
             ecb.CreateEntity(Ecs::EntityArchetype{});
             ecb.Playback(m);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // The statement runs in a child process, so whatever it does to the manager is lost with
        // it and each case starts from the same entities. The pattern wants an opening bracket
        // with the function name somewhere after it, so a death for the right reason but reported
        // under another function still fails.
        EXPECT_DEATH(InForEachChunk(c.change),
                     std::string("structural change while an iteration over the chunks runs "
                                 "\\(.*") +
                         c.function);
    }
}

TEST_F(StructuralGuardDeathTest, AStructuralChangeDiesInEveryWrongPlace) {
    SKIP_WITHOUT_DEBUG_CHECKS();
    const Change create = [](Ecs::EntityManager& m) { m.CreateEntity(); };
    EXPECT_DEATH(InForEachChunk(create), "while an iteration over the chunks runs");
    EXPECT_DEATH(Ecs::Run(em, values,
                          [&](const Ecs::ChunkView&, int first) {
                              // Only the view that starts at row 0 makes the change, so it is
                              // attempted once however the rows are divided.
                              if (first == 0) create(em);
                          }),
                 "while an iteration over the chunks runs");
    // A small job runs inline on this (the main) thread.
    EXPECT_DEATH(Ecs::ScheduleParallel(em, values, {},
                                       [&](const Ecs::ChunkView&, int first) {
                                           if (first == 0) create(em);
                                       })
                     .Complete(),
                 "inside a job body");
    // Split over the workers: whichever thread runs the first chunk (a worker, or this thread
    // while it waits) stops.
    EXPECT_DEATH(
        {
            Ecs::JobOptions split;
            split.inlineBelowRows = 0;
            split.minRowsPerTask = 1;
            Ecs::ScheduleParallel(
                em, values, {},
                [&](const Ecs::ChunkView&, int first) {
                    if (first == 0) create(em);
                },
                split)
                .Complete();
        },
        "structural change (off the main thread|inside a job body)");
    // No iteration or job is running at this point, which leaves the calling thread as the only
    // possible reason.
    EXPECT_DEATH(TestSupport::OnAnotherThread([&] { create(em); }),
                 "structural change off the main thread");
}

// Has no skip, since nothing here is expected to die and the outcome must be the same with or
// without the guard.
TEST_F(StructuralGuardDeathTest, ChangesBetweenIterationsAndRecordedFromJobsAreFine) {
    InForEachChunk([](Ecs::EntityManager&) {});
    // Comes right after a finished iteration, so it would die if the guard were not released at
    // the end of one. The new entity has no Value and stays out of the query counted below.
    em.CreateEntity();
    Ecs::EntityCommandBuffer ecb;
    auto writer = ecb.AsParallelWriter();
    Ecs::JobOptions split;
    split.inlineBelowRows = 0;
    split.minRowsPerTask = 1;
    Ecs::ScheduleParallel(
        em, values, {},
        [&](const Ecs::ChunkView& c, int first) {
            // The sort key is the entity's index in the query: a view that starts at row 4 records
            // its third entity under 4 + 2 = 6, so no two records share a key.
            for (int i = 0; i < c.Count(); ++i) writer.DestroyEntity(first + i, c.Entities()[i]);
        },
        split)
        .Complete();
    // Playback is itself a structural change and reads what the job recorded, so it has to wait
    // for Complete.
    ecb.Playback(em);
    EXPECT_EQ(values.CalculateEntityCount(), 0);
}

}  // namespace
