/*
 * Turns the point text of a configuration at stage ReadConfig into two buffers that
 * SpawnDirtSystem reads with one shared index. A list is parsed, repeated and copied, then its
 * normals are stored, and last the callback runs and the stage moves on. When the points cannot be
 * had, the loop goes to the next configuration with the stage unchanged; bad normals do not stop a
 * level.
 */
#include "washing/flux/SetPointBufferSystem.h"

#include <utility>

#include "ecs/EntityManager.h"
#include "engine/log/Log.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/FluxComponents.h"
#include "washing/flux/FluxQueries.h"

namespace GameLogic::Flux {

namespace {
// The single Tag_PointBuff entity, or Null (logged) when the world has none or several.
Ecs::Entity FindPointBuffer(Ecs::EntityManager& em, const char* system) {
    Ecs::Entity e;
    if (!em.CreateEntityQuery({Ecs::ReadOnly<Tag_PointBuff>()}).TryGetSingletonEntity(e))
        Engine::Log::Error(
            std::string(system) + ": the world needs exactly one Tag_PointBuff entity", "Flux");
    return e;
}
}  // namespace

// SpawnDirtSystem.cpp declares this function itself instead of including a header, so a changed
// signature must be changed there too.
Ecs::Entity FindPointBufferEntity(Ecs::EntityManager& em, const char* system) {
    return FindPointBuffer(em, system);
}

void SetPointBufferSystem::StoreNormals(Ecs::EntityManager& em, SurfacePointConfig& config,
                                        size_t listPoints) {
    auto normals = em.GetBuffer<PointNormalElement>(_bufferEntity);
    if (!normals.IsValid()) return;
    // Emptied ahead of the early returns, so normals of the previous list cannot end up on the new
    // points.
    normals.Clear();
    const std::optional<std::string> text = std::exchange(config.NormalsTxt, std::nullopt);
    if (!text || listPoints == 0) return;
    if (!PointList::Read(*text, _normals) || _normals.size() != listPoints) {
        Engine::Log::Error(
            "SetPointBufferSystem: the normals do not match the surface point list (" +
                std::to_string(_normals.size()) + " for " + std::to_string(listPoints) +
                " points); all pieces are drawn",
            "Flux");
        _normals = {};
        return;
    }
    // Whole lists are written one after another, so normal i fits point i only while
    // PointList::Repeat orders its copies the same way. With 3 normals and Repeat 2, element 4 is
    // normal 1 again.
    const int times = Repeat > 1 ? Repeat : 1;
    normals.Reserve(int(listPoints) * times);
    for (int copy = 0; copy < times; ++copy)
        for (const SurfacePoint& n : _normals)
            normals.Add(PointNormalElement{{}, PackNormal({n.x, n.y, n.z})});
    _normals = {};
}

void SetPointBufferSystem::OnUpdate() {
    Ecs::EntityManager& em = GetEntityManager();
    ConfigQuery(em).ToEntityArray(_configs);
    for (Ecs::Entity configEntity : _configs) {
        SurfacePointConfig* config = em.GetComponentObject<SurfacePointConfig>(configEntity);
        if (!config || config->State != EInstantiateState::ReadConfig) continue;
        // Whoever puts a new text into the configuration must also clear ListParsed, or the old
        // points are used again.
        if (config->ListParsed && !_bufferEntity.IsNull()) {
            // The same list again: the buffer still holds its points.
            const int count = em.GetBuffer<PointBufferElement>(_bufferEntity).Length();
            if (OnConfigSerialized) OnConfigSerialized.Invoke(count);
            config->State = EInstantiateState::SetInstantiateValue;
            continue;
        }
        if (!config->ConfigTxt) {
            Engine::Log::Error("SetPointBufferSystem: the surface point list has no text", "Flux");
            continue;
        }
        bool parsed = PointList::Read(*config->ConfigTxt, _points);
        if (parsed) PointList::Repeat(_points, Repeat, kRepeatJitter);
        if (_bufferEntity.IsNull()) {
            _bufferEntity = FindPointBuffer(em, "SetPointBufferSystem");
            if (_bufferEntity.IsNull()) continue;
            // Both buffers are added before either is fetched, since adding to an entity may move
            // its storage.
            em.AddBuffer<PointBufferElement>(_bufferEntity);
            em.AddBuffer<PointNormalElement>(_bufferEntity);
        }
        auto buffer = em.GetBuffer<PointBufferElement>(_bufferEntity).Reinterpret<SurfacePoint>();
        if (!buffer.IsValid()) continue;
        buffer.Clear();
        buffer.AddRange(_points);
        // The normals text covers the list before repetition: 6 points with Repeat 2 give 3 here,
        // the count StoreNormals must find.
        const size_t listPoints = Repeat > 1 ? _points.size() / size_t(Repeat) : _points.size();
        // The points live in the buffer now; neither the parse nor the text is kept.
        _points = {};
        StoreNormals(em, *config, parsed ? listPoints : 0);
        if (!parsed) continue;  // logged by the reader; the buffer keeps what was read
        config->ConfigTxt.reset();
        config->ListParsed = true;
        int count = buffer.Length();
        // Runs before the stage changes, so a State set by the listener is overwritten on the next
        // line.
        if (OnConfigSerialized) OnConfigSerialized.Invoke(count);
        config->State = EInstantiateState::SetInstantiateValue;
    }
}

}  // namespace GameLogic::Flux
