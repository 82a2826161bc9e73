/*
 * Exercises the entity store through its public calls: creating, destroying and cloning entities,
 * moving them between archetypes as components come and go, and reading them back through queries
 * and buffers. The storage tests give each entity a value derived from its index, disturb the
 * rows, then read it through the same handle, so a row that moved without its handle following
 * shows up as a wrong value. Each test builds its own EntityManager and shares no entities with
 * the others.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "ecs/ChunkJob.h"
#include "ecs/EntityManager.h"

namespace {

struct Speed {
    float Value;
};
struct Health {
    int Value;
};
// Carries no data: adding it only changes which archetype an entity belongs to and which queries
// match it.
struct Tag_Marked {};
// The base type makes Instantiate leave this component behind when the source is a Prefab.
struct SharedLook : Ecs::TemplateComponent {
    int Mesh = 0;
};
// Held by reference and reached through a pointer. The base class is why aggregate initialisation
// needs a leading {}, as in Label{{}, "dirt"}.
struct Label : Ecs::ManagedComponent {
    std::string Text;
};
struct Sample : Ecs::BufferElement {
    float x, y, z;
};

TEST(EcsEntities, DestroyedHandleNeverReachesTheSlotsNextEntity) {
    Ecs::EntityManager em;
    Ecs::Entity a = em.CreateEntity();
    em.DestroyEntity(a);
    // The freed slot is handed out again at once, so both handles share an index and only the
    // version tells them apart.
    Ecs::Entity b = em.CreateEntity();
    EXPECT_EQ(a.Index, b.Index);
    EXPECT_NE(a.Version, b.Version);
    EXPECT_FALSE(em.Exists(a));
    EXPECT_TRUE(em.Exists(b));
    EXPECT_FALSE(em.Exists(Ecs::Entity::Null()));
    EXPECT_EQ(em.EntityCount(), 1u);
}

TEST(EcsEntities, ComponentsSurviveArchetypeMovesAndChunkCompaction) {
    Ecs::EntityManager em;
    auto arch = em.CreateArchetype({Ecs::TypeOf<Speed>(), Ecs::TypeOf<Health>()});
    std::vector<Ecs::Entity> es;
    const int n = 3000;  // several chunks
    em.CreateEntities(arch, n, &es);
    for (int i = 0; i < n; ++i) {
        em.SetComponentData(es[i], Speed{float(i)});
        em.SetComponentData(es[i], Health{i * 2});
    }
    // Destroy every third (rows move into the holes), tag every fifth (moves archetype).
    for (int i = 0; i < n; i += 3) em.DestroyEntity(es[i]);
    // Of 1, 6, 11, 16, 21 and 26, the multiples of three (6 and 21) are already destroyed and must
    // be skipped.
    for (int i = 1; i < n; i += 5)
        if (i % 3) em.AddComponent<Tag_Marked>(es[i]);
    for (int i = 0; i < n; ++i) {
        if (i % 3 == 0) {
            EXPECT_FALSE(em.Exists(es[i]));
            continue;
        }
        ASSERT_EQ(em.GetComponentData<Speed>(es[i]).Value, float(i));
        ASSERT_EQ(em.GetComponentData<Health>(es[i]).Value, i * 2);
        ASSERT_EQ(em.HasComponent<Tag_Marked>(es[i]), (i - 1) % 5 == 0);
    }
    // Entity 1 also got the tag above, so this is its second archetype move; Speed has to follow
    // it again.
    em.RemoveComponent<Health>(es[1]);
    EXPECT_FALSE(em.HasComponent<Health>(es[1]));
    EXPECT_EQ(em.GetComponentData<Speed>(es[1]).Value, 1.0f);
}

// A large archetype moves from small chunks to large ones: listing order stays creation order,
// values stay with their entities through destruction, compaction and reuse of both chunk sizes,
// and a parallel job sees every entity once.
TEST(EcsEntities, ArchetypeGrowingIntoLargeChunksKeepsOrderAndValues) {
    Ecs::EntityManager em;
    auto arch = em.CreateArchetype({Ecs::TypeOf<Speed>(), Ecs::TypeOf<Health>()});
    // Derived from the chunk size, so the test still reaches large chunks if that constant
    // changes.
    const int n = int(3 * Ecs::kLargeChunkBytes / 16);  // 16 bytes a row: small, then large chunks
    std::vector<Ecs::Entity> es;
    em.CreateEntities(arch, n, &es);
    for (int i = 0; i < n; ++i) em.SetComponentData(es[i], Speed{float(i)});
    auto query = em.CreateEntityQuery({Ecs::ReadOnly<Speed>()});
    EXPECT_EQ(query.ToEntityArray(), es);

    // Empty some chunks of both sizes, then fill the space again.
    int kept = n;
    // Indices 0 to 1000 stay untouched; above them each odd index goes, while kept counts down to
    // the number of survivors.
    for (int i = 1001; i < n; i += 2, --kept) em.DestroyEntity(es[i]);
    std::vector<Ecs::Entity> more;
    em.CreateEntities(arch, n / 3, &more);
    // Newcomers get negated values, so past zero a row mixed up with an original entity's cannot
    // pass unnoticed.
    for (size_t k = 0; k < more.size(); ++k) em.SetComponentData(more[k], Speed{-float(k)});
    for (int i = 0; i < n; ++i) {
        if (i > 1000 && i % 2 == 1) continue;
        ASSERT_EQ(em.GetComponentData<Speed>(es[i]).Value, float(i));
    }
    for (size_t k = 0; k < more.size(); ++k)
        ASSERT_EQ(em.GetComponentData<Speed>(more[k]).Value, -float(k));

    // Atomic because chunks may be handled by several workers at once. The lambda holds it by
    // reference, so Complete must return before the total is read.
    std::atomic<int64_t> seen{0};
    Ecs::ScheduleParallel(em, query, {}, [&](const Ecs::ChunkView& c, int) {
        seen += c.Count();
    }).Complete();
    EXPECT_EQ(seen.load(), int64_t(query.CalculateEntityCount()));
    EXPECT_EQ(query.CalculateEntityCount(), kept + int(more.size()));
}

TEST(EcsEntities, TemplateIsSkippedByQueriesAndInstancesCloneEveryKind) {
    Ecs::EntityManager em;
    Ecs::Entity prefab = em.CreateEntity();
    em.AddComponentData(prefab, Speed{3});
    em.AddComponentData(prefab, Label{{}, "dirt"});
    em.AddBuffer<Sample>(prefab).Add({{}, 1, 2, 3});
    // From here on the entity is a template: it still has Speed, yet the query below counts zero.
    em.AddComponent<Ecs::Prefab>(prefab);

    auto query = em.CreateEntityQuery({Ecs::ReadOnly<Speed>()});
    EXPECT_EQ(query.CalculateEntityCount(), 0);

    Ecs::Entity a = em.Instantiate(prefab);
    Ecs::Entity b = em.Instantiate(prefab);
    EXPECT_EQ(query.CalculateEntityCount(), 2);
    // The copies drop the Prefab tag, which is why the query counts both of them.
    EXPECT_FALSE(em.HasComponent<Ecs::Prefab>(a));
    EXPECT_EQ(em.GetComponentData<Speed>(a).Value, 3);
    // Held-by-reference components and buffers are the instance's own copies.
    Label* la = em.GetComponentObject<Label>(a);
    Label* lb = em.GetComponentObject<Label>(b);
    ASSERT_TRUE(la && lb);
    EXPECT_NE(la, lb);
    la->Text = "changed";
    EXPECT_EQ(lb->Text, "dirt");
    EXPECT_EQ(em.GetComponentObject<Label>(prefab)->Text, "dirt");
    auto buf = em.GetBuffer<Sample>(a);
    // Only a's buffer grows to two elements; b keeps the single one cloned from the template.
    buf.Add({{}, 4, 5, 6});
    EXPECT_EQ(em.GetBuffer<Sample>(b).Length(), 1);
    EXPECT_EQ(em.GetBuffer<Sample>(a).Length(), 2);
}

// What stays with a template is the template's alone: its copies go without it, and an entity
// that is no template keeps it in its copies.
TEST(EcsEntities, TemplateComponentsStayWithTheTemplate) {
    Ecs::EntityManager em;
    Ecs::Entity prefab = em.CreateEntity();
    em.AddComponentData(prefab, Speed{3});
    em.AddComponentData(prefab, SharedLook{{}, 7});
    em.AddComponent<Ecs::Prefab>(prefab);
    std::vector<Ecs::Entity> copies;
    em.Instantiate(prefab, 3, copies);
    for (Ecs::Entity e : copies) {
        EXPECT_FALSE(em.HasComponent<SharedLook>(e));
        EXPECT_EQ(em.GetComponentData<Speed>(e).Value, 3);
    }
    EXPECT_EQ(em.GetComponentData<SharedLook>(prefab).Mesh, 7);

    // Never tagged as Prefab, so SharedLook is copied like an ordinary component and the clone
    // reads 9.
    Ecs::Entity plain = em.CreateEntity();
    em.AddComponentData(plain, SharedLook{{}, 9});
    EXPECT_EQ(em.GetComponentData<SharedLook>(em.Instantiate(plain)).Mesh, 9);
}

TEST(EcsQueries, RequiredExcludedAndListingOrder) {
    Ecs::EntityManager em;
    std::vector<Ecs::Entity> plain, marked;
    for (int i = 0; i < 5; ++i) {
        Ecs::Entity e = em.CreateEntity();
        em.AddComponentData(e, Speed{float(i)});
        if (i % 2) {
            // Tagging moves the entity to another archetype, so the query for Speed alone has to
            // gather from two. Speeds 1 and 3 end up marked, 0, 2 and 4 plain.
            em.AddComponent<Tag_Marked>(e);
            marked.push_back(e);
        } else {
            plain.push_back(e);
        }
    }
    auto all = em.CreateEntityQuery({Ecs::ReadOnly<Speed>()});
    // The second list names the excluded types: an entity holding one is left out even if it has
    // everything required.
    auto unmarked = em.CreateEntityQuery({Ecs::ReadOnly<Speed>()}, {Ecs::TypeOf<Tag_Marked>()});
    auto onlyMarked = em.CreateEntityQuery({Ecs::ReadOnly<Speed>(), Ecs::ReadOnly<Tag_Marked>()});
    EXPECT_EQ(all.CalculateEntityCount(), 5);
    EXPECT_EQ(unmarked.ToEntityArray(), plain);
    EXPECT_EQ(onlyMarked.ToEntityArray(), marked);
    auto speeds = onlyMarked.ToComponentDataArray<Speed>();
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds[0].Value, 1);
    EXPECT_EQ(speeds[1].Value, 3);

    Ecs::Entity single;
    // Five entities match, so there is no singleton: the call returns false and the handle stays
    // null.
    EXPECT_FALSE(all.TryGetSingletonEntity(single));
    EXPECT_TRUE(single.IsNull());

    // Destroys every match of the query, leaving 5 - 2 = 3. The older query object sees the new
    // count without being rebuilt.
    em.DestroyEntity(onlyMarked);
    EXPECT_EQ(all.CalculateEntityCount(), 3);
    for (Ecs::Entity e : marked) EXPECT_FALSE(em.Exists(e));
}

TEST(EcsBuffers, ReinterpretSharesTheStorage) {
    // Has the same three floats as Sample, which is what lets the buffer be viewed as either type.
    struct Float3 {
        float x, y, z;
    };
    Ecs::EntityManager em;
    Ecs::Entity e = em.CreateEntity();
    auto buf = em.AddBuffer<Sample>(e);
    // A second view of the same buffer, not a copy. It stays valid while the buffer grows to 100
    // elements, and the Sample view fetched afterwards reads what was added through it.
    auto points = buf.Reinterpret<Float3>();
    for (int i = 0; i < 100; ++i) points.Add({float(i), 0, 0});
    EXPECT_EQ(em.GetBuffer<Sample>(e).Length(), 100);
    EXPECT_EQ(em.GetBuffer<Sample>(e)[99].x, 99.0f);
    // Clearing through the other type empties the entity's own buffer too.
    points.Clear();
    EXPECT_EQ(em.GetBuffer<Sample>(e).Length(), 0);
}

}  // namespace
