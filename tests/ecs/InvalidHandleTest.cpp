// Misuse of the entity framework is logged under "Ecs" and answered with a safe value. For each
// kind of handle (entity, buffer, query, archetype, job, blob record, command-buffer writer) every
// operation is called on the handle's invalid forms, and the answer and the log are checked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ecs/BlobAssetStore.h"
#include "ecs/ChunkJob.h"
#include "ecs/EntityCommandBuffer.h"
#include "ecs/EntityManager.h"
#include "engine/log/Log.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// Calls the entity framework with handles that name nothing valid and compares both the answers
// and the log, mostly by crossing a list of bad handles with a list of operations. EntityOps
// supplies the entity operations, and the first test runs each of them on seven bad entities in
// one shared manager, so damage done by one call would still show in the state compared at the
// end. The later tests spell out their calls for the other kinds of handle. Where errors are
// counted, the LogCapture is created after the setup, so only the calls under test are in the
// count.
struct Speed {
    float Value;
};
struct Tag_Marked {};
struct Label : Ecs::ManagedComponent {
    std::string Text;
};
// An aggregate with a base class, so its initialiser starts with {} for the base: {{}, 1, 2, 3}
// gives x = 1, y = 2, z = 3. Label is filled the same way.
struct Sample : Ecs::BufferElement {
    float x, y, z;
};
struct Float3 {
    float x, y, z;
};

// Counts only entries that are both at Error level and tagged "Ecs", so warnings and errors from
// other parts of the engine do not change the result.
int EcsErrors(const LogCapture& log) {
    int n = 0;
    for (const Engine::LogEntry& e : log.Entries())
        if (e.level == LogLevel::Error && e.tag == "Ecs") ++n;
    return n;
}

// One operation on an entity handle: `safe` calls it and says whether the answer was the safe
// one; `logs` says whether the call counts as misuse (a plain question such as Exists does not).
struct EntityOp {
    const char* name;
    bool logs;
    std::function<bool(Ecs::EntityManager&, Ecs::Entity)> safe;
};

// The lambdas capture nothing and take the manager as an argument, so one table built on first use
// serves every caller. A new entity operation is covered by adding a row here; the test that loops
// over the table needs no change.
const std::vector<EntityOp>& EntityOps() {
    using Ecs::Entity;
    using Ecs::EntityManager;
    static const std::vector<EntityOp> ops = {
        {"Exists", false, [](EntityManager& em, Entity e) { return !em.Exists(e); }},
        {"HasComponent", false,
         [](EntityManager& em, Entity e) { return !em.HasComponent<Speed>(e); }},
        {"GetComponentTypes", false,
         [](EntityManager& em, Entity e) { return em.GetComponentTypes(e).empty(); }},
        {"AddComponent", true,
         [](EntityManager& em, Entity e) { return !em.AddComponent<Tag_Marked>(e); }},
        {"RemoveComponent", true,
         [](EntityManager& em, Entity e) { return !em.RemoveComponent<Speed>(e); }},
        {"AddComponentData value", true,
         [](EntityManager& em, Entity e) { return !em.AddComponentData(e, Speed{1}); }},
        {"AddComponentData object", true,
         [](EntityManager& em, Entity e) {
             return !em.AddComponentData(e, Label{{}, "x"});
         }},
        {"GetComponentData", true,
         [](EntityManager& em, Entity e) { return em.GetComponentData<Speed>(e).Value == 0; }},
        {"SetComponentData", true,
         [](EntityManager& em, Entity e) { return !em.SetComponentData(e, Speed{2}); }},
        {"GetComponentObject", true,
         [](EntityManager& em, Entity e) { return em.GetComponentObject<Label>(e) == nullptr; }},
        {"GetComponentSlot", true,
         [](EntityManager& em, Entity e) {
             return em.GetComponentSlot(e, Ecs::TypeOf<Speed>(), true) == nullptr;
         }},
        {"AddBuffer", true,
         [](EntityManager& em, Entity e) { return !em.AddBuffer<Sample>(e).IsValid(); }},
        {"GetBuffer", true,
         [](EntityManager& em, Entity e) { return !em.GetBuffer<Sample>(e).IsValid(); }},
        {"Instantiate", true,
         [](EntityManager& em, Entity e) { return em.Instantiate(e).IsNull(); }},
        {"Instantiate many", true,
         [](EntityManager& em, Entity e) {
             // Callers index the output by batch position, so every place holds Null.
             std::vector<Entity> out;
             // The output starts empty and the comparison covers length as well as content: a
             // count of 3 must give {Null, Null, Null}, and an output left empty would fail.
             em.Instantiate(e, 3, out);
             return out == std::vector<Entity>(3, Entity::Null());
         }},
        {"DestroyEntity", true,
         [](EntityManager& em, Entity e) {
             // DestroyEntity is judged by its effect: a count that drops would mean the bad handle
             // had reached some other, living entity.
             size_t before = em.EntityCount();
             em.DestroyEntity(e);
             return em.EntityCount() == before;
         }},
        {"DestroyEntity list", true,
         [](EntityManager& em, Entity e) {
             size_t before = em.EntityCount();
             em.DestroyEntity(std::span<const Entity>(&e, 1));
             return em.EntityCount() == before;
         }},
        {"command buffer", true,
         [](EntityManager& em, Entity e) {
             size_t before = em.EntityCount();
             // The buffer is given the manager only at Playback, so whether the entity lives there
             // can be settled no earlier. All three records must be dropped without effect, and
             // the buffer must still end up empty.
             Ecs::EntityCommandBuffer ecb;
             ecb.AddComponent(e, Speed{3});
             ecb.SetComponent(e, Speed{4});
             ecb.DestroyEntity(e);
             ecb.Playback(em);
             return em.EntityCount() == before && ecb.IsEmpty();
         }},
    };
    return ops;
}

TEST(EcsInvalidHandles, EveryEntityOperationOnADeadHandleIsLoggedAndSafe) {
    Ecs::EntityManager em;
    // A live neighbour whose slot a stale handle names: no operation may reach it.
    Ecs::Entity destroyed = em.CreateEntity();
    em.DestroyEntity(destroyed);
    Ecs::Entity occupant = em.CreateEntity();
    // The stale handle is only a useful case if the new entity took over its slot, so that the two
    // differ in version alone. Without the reuse the test would prove less than it claims, hence
    // the stop here.
    ASSERT_EQ(occupant.Index, destroyed.Index);
    em.AddComponentData(occupant, Speed{7});
    em.AddBuffer<Sample>(occupant).Add({{}, 1, 2, 3});
    Ecs::Entity prefab = em.CreateEntity();
    em.AddComponentData(prefab, Speed{5});
    em.AddComponent<Ecs::Prefab>(prefab);
    Ecs::Entity prefabGone = em.Instantiate(prefab);
    // Nothing is created after this, so the slot stays free. The loop below keeps it that way as
    // long as no operation creates an entity by mistake.
    em.DestroyEntity(prefabGone);

    struct Case {
        const char* name;
        Ecs::Entity entity;
    };
    // The last case has the right index and a version one ahead of the living entity, so a check
    // that refused only older versions would let it through. The index 1000000 lies far past the
    // few slots made here.
    const Case cases[] = {
        {"null", Ecs::Entity::Null()},
        {"destroyed, slot reused", destroyed},
        {"destroyed, slot free", prefabGone},
        {"never handed out", {1000000, 1}},
        {"slot 0 with a version", {0, 1}},
        {"placeholder of a command buffer", {0, 0x80000000u}},
        {"future version", {occupant.Index, occupant.Version + 1}},
    };
    const size_t live = em.EntityCount();
    for (const Case& c : cases) {
        for (const EntityOp& op : EntityOps()) {
            SCOPED_TRACE(std::string(c.name) + " / " + op.name);
            // A fresh capture for each pair ties the count to a single call. The number of errors
            // is left open, since one operation may log several times, as the command buffer with
            // its three records may.
            LogCapture log;
            EXPECT_TRUE(op.safe(em, c.entity));
            if (op.logs)
                EXPECT_GT(EcsErrors(log), 0);
            else
                EXPECT_EQ(EcsErrors(log), 0);
        }
    }
    EXPECT_EQ(em.EntityCount(), live);
    // The operations tried to write speeds 1, 2, 3 and 4, to add a buffer and to add a tag. A
    // speed of 7, one buffer element and no tag show that none of it landed on the entity in the
    // reused slot.
    EXPECT_EQ(em.GetComponentData<Speed>(occupant).Value, 7);
    EXPECT_EQ(em.GetBuffer<Sample>(occupant).Length(), 1);
    EXPECT_FALSE(em.HasComponent<Tag_Marked>(occupant));
}

TEST(EcsInvalidHandles, EveryBufferOperationOnAnInvalidBufferIsLoggedAndSafe) {
    Ecs::EntityManager em;
    Ecs::Entity plain = em.CreateEntity();
    Ecs::Entity dead = em.CreateEntity();
    em.DestroyEntity(dead);

    struct Case {
        const char* name;
        std::function<Ecs::DynamicBuffer<Sample>()> make;
    };
    const Case cases[] = {
        {"default", [] { return Ecs::DynamicBuffer<Sample>(); }},
        {"missing buffer", [&] { return em.GetBuffer<Sample>(plain); }},
        {"dead entity", [&] { return em.GetBuffer<Sample>(dead); }},
        {"added to a dead entity", [&] { return em.AddBuffer<Sample>(dead); }},
    };
    const Sample s{{}, 1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the capture starts, because GetBuffer and AddBuffer log an error of their
        // own on a bad entity, which would break the check for zero errors below.
        Ecs::DynamicBuffer<Sample> b = c.make();
        // The const reference selects the const overloads of Data, AsSpan and the index operator,
        // which need the same answers as the others.
        const Ecs::DynamicBuffer<Sample>& cb = b;
        LogCapture log;
        EXPECT_FALSE(b.IsValid());
        EXPECT_EQ(b.Length(), 0);
        EXPECT_EQ(b.Capacity(), 0);
        EXPECT_EQ(b.Data(), nullptr);
        EXPECT_EQ(cb.Data(), nullptr);
        EXPECT_TRUE(b.AsSpan().empty());
        EXPECT_TRUE(cb.AsSpan().empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);  // questions are not misuse

        // Writes change nothing and the element read is a default one.
        b.Clear();
        b.Reserve(16);
        b.ResizeUninitialized(4);
        b.Add(s);
        b.AddRange(std::span<const Sample>(&s, 1));
        // The write needs somewhere to go, yet the next read must give 0 again, so a value written
        // through one bad access may not leak into the next.
        b[0].x = 9;
        EXPECT_EQ(b[0].x, 0);
        EXPECT_EQ(cb[0].x, 0);
        EXPECT_FALSE(b.Reinterpret<Float3>().IsValid());
        EXPECT_EQ(b.Length(), 0);
        EXPECT_EQ(b.Capacity(), 0);
        EXPECT_GE(EcsErrors(log), 7);
    }
    // Neither asking for the missing buffer nor writing through the invalid one may add the
    // component to the entity.
    EXPECT_FALSE(em.HasComponent<Sample>(plain));
}

TEST(EcsInvalidHandles, BufferIndexAndSizeOutOfRangeAreLoggedAndSafe) {
    Ecs::EntityManager em;
    Ecs::Entity e = em.CreateEntity();
    Ecs::DynamicBuffer<Sample> b = em.AddBuffer<Sample>(e);
    b.Add({{}, 1, 2, 3});
    b.Add({{}, 4, 5, 6});
    const Ecs::DynamicBuffer<Sample>& cb = b;

    LogCapture log;
    // With two elements the valid indices are 0 and 1, so this tries one below, the first one past
    // the end and one far beyond.
    for (int i : {-1, 2, 1 << 30}) {
        SCOPED_TRACE(i);
        b[i].x = 99;
        EXPECT_EQ(b[i].x, 0);
        EXPECT_EQ(cb[i].x, 0);
    }
    b.Reserve(-1);
    b.ResizeUninitialized(-5);
    // Three indices with three accesses each make 9 errors, and the two negative sizes bring the
    // total to 11.
    EXPECT_GE(EcsErrors(log), 11);
    EXPECT_EQ(b.Length(), 2);
    EXPECT_EQ(b[1].x, 4);
    // Fetched anew from the manager, so the check covers the stored elements and not just the view
    // held in b.
    EXPECT_EQ(em.GetBuffer<Sample>(e)[0].x, 1);
}

TEST(EcsInvalidHandles, EveryQueryOperationOnAnInvalidQueryIsLoggedAndSafe) {
    Ecs::EntityManager em;
    // One living entity gives a wrongly accepted query something to visit or destroy; in an empty
    // manager the checks on calls and on the entity count would prove nothing.
    em.AddComponentData(em.CreateEntity(), Speed{1});
    Ecs::EntityQuery invalid;
    int calls = 0;

    LogCapture log;
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_TRUE(invalid.Desc().All.empty());
    EXPECT_EQ(invalid.CalculateEntityCount(), 0);
    EXPECT_TRUE(invalid.IsEmpty());
    EXPECT_TRUE(invalid.ToEntityArray().empty());
    EXPECT_TRUE(invalid.Chunks().empty());
    // Starts as a non-null value, so the null found afterwards shows that the failed call
    // overwrote it.
    Ecs::Entity single{5, 5};
    EXPECT_FALSE(invalid.TryGetSingletonEntity(single));
    EXPECT_TRUE(single.IsNull());
    EXPECT_EQ(invalid.Manager(), nullptr);
    EXPECT_EQ(invalid.Data(), nullptr);
    invalid.Dispose();
    EXPECT_EQ(EcsErrors(log), 0);  // questions are not misuse

    EXPECT_TRUE(invalid.ToComponentDataArray<Speed>().empty());
    invalid.ForEachChunk([&](const Ecs::ChunkView&) { ++calls; });
    em.DestroyEntity(invalid);
    Ecs::JobHandle job =
        Ecs::ScheduleParallel(em, invalid, {}, [&](const Ecs::ChunkView&, int) { ++calls; });
    EXPECT_TRUE(job.IsCompleted());
    Ecs::Run(em, invalid, [&](const Ecs::ChunkView&, int) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(em.EntityCount(), 1u);
    EXPECT_GE(EcsErrors(log), 5);
}

TEST(EcsInvalidHandles, AQueryOfAnotherManagerIsRefusedByJobsAndDestroy) {
    Ecs::EntityManager em, other;
    em.AddComponentData(em.CreateEntity(), Speed{1});
    other.AddComponentData(other.CreateEntity(), Speed{2});
    // The query is valid and asks for a component that both managers hold, so its owner is the
    // only ground for refusing it.
    Ecs::EntityQuery foreign = other.CreateEntityQuery({Ecs::ReadWrite<Speed>()});
    int calls = 0;

    LogCapture log;
    Ecs::ScheduleParallel(em, foreign, {}, [&](const Ecs::ChunkView&, int) { ++calls; }).Complete();
    Ecs::Run(em, foreign, [&](const Ecs::ChunkView&, int) { ++calls; });
    em.DestroyEntity(foreign);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(em.EntityCount(), 1u);
    EXPECT_EQ(other.EntityCount(), 1u);
    // One error for each refused call. Complete on the handle of the refused job must return and
    // add none.
    EXPECT_EQ(EcsErrors(log), 3);
}

TEST(EcsInvalidHandles, TheDefaultArchetypeIsTheEmptyOne) {
    Ecs::EntityManager em;
    Ecs::EntityArchetype none;
    EXPECT_FALSE(none.IsValid());
    Ecs::Entity e = em.CreateEntity(none);
    std::vector<Ecs::Entity> more;
    em.CreateEntities(none, 2, &more);
    // A negative count creates nothing, so the list keeps the two entities from the call before.
    em.CreateEntities(none, -3, &more);
    EXPECT_TRUE(em.Exists(e));
    EXPECT_EQ(more.size(), 2u);
    EXPECT_TRUE(em.GetComponentTypes(e).empty());
    Ecs::EntityCommandBuffer ecb;
    Ecs::Entity placeholder = ecb.CreateEntity(none);
    ecb.AddComponent(placeholder, Speed{4});
    ecb.Playback(em);
    // One entity from CreateEntity, two from the first CreateEntities, none from the second and
    // one from the playback make 4.
    EXPECT_EQ(em.EntityCount(), 4u);
}

TEST(EcsInvalidHandles, TheDefaultJobHandleIsComplete) {
    Ecs::JobHandle none;
    EXPECT_TRUE(none.IsCompleted());
    none.Complete();
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_TRUE(Ecs::JobHandle::CombineDependencies({none, Ecs::JobHandle()}).IsCompleted());
    EXPECT_TRUE(
        Ecs::JobHandle::CombineDependencies(std::span<const Ecs::JobHandle>()).IsCompleted());
    EXPECT_EQ(none, Ecs::JobHandle());
}

TEST(EcsInvalidHandles, AnEmptyBlobReferenceReadsAsADefaultRecord) {
    struct Record {
        int hits;
        float radius;
    };
    Ecs::BlobAssetReference<Record> none;
    LogCapture log;
    EXPECT_FALSE(none.IsCreated());
    EXPECT_EQ(EcsErrors(log), 0);
    none.Value().hits = 5;  // goes nowhere
    EXPECT_EQ(none.Value().hits, 0);
    EXPECT_EQ(none.Value().radius, 0);
    // Each of the three Value calls logs once, the one used for writing included, while IsCreated
    // adds nothing.
    EXPECT_EQ(EcsErrors(log), 3);
}

TEST(EcsInvalidHandles, ADefaultCommandBufferWriterRecordsNothing) {
    Ecs::EntityManager em;
    // Not obtained from AsParallelWriter, so there is no command buffer behind it to record into.
    Ecs::EntityCommandBuffer::ParallelWriter none;
    Ecs::EntityArchetype arch = em.CreateArchetype({Ecs::TypeOf<Speed>()});
    LogCapture log;
    EXPECT_TRUE(none.CreateEntity(0, arch).IsNull());
    EXPECT_TRUE(none.CreateEntityWith(0, arch, Speed{1}).IsNull());
    none.SetComponent(0, Ecs::Entity{1, 1}, Speed{2});
    none.AddComponent(0, Ecs::Entity{1, 1}, Speed{3});
    none.DestroyEntity(0, Ecs::Entity{1, 1});
    EXPECT_EQ(EcsErrors(log), 5);
    EXPECT_EQ(em.EntityCount(), 0u);
}

}  // namespace
