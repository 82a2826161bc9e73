#include "washing/flux/SetPointBufferSystem.h"

#include "ecs/EntityManager.h"
#include "engine/log/Log.h"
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

Ecs::Entity FindPointBufferEntity(Ecs::EntityManager& em, const char* system) {
    return FindPointBuffer(em, system);
}

void SetPointBufferSystem::OnUpdate() {
    Ecs::EntityManager& em = GetEntityManager();
    ConfigQuery(em).ToEntityArray(_configs);
    for (Ecs::Entity configEntity : _configs) {
        SurfacePointConfig* config = em.GetComponentObject<SurfacePointConfig>(configEntity);
        if (!config || config->State != EInstantiateState::ReadConfig) continue;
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
            em.AddBuffer<PointBufferElement>(_bufferEntity);
        }
        auto buffer = em.GetBuffer<PointBufferElement>(_bufferEntity).Reinterpret<SurfacePoint>();
        if (!buffer.IsValid()) continue;
        buffer.Clear();
        buffer.AddRange(_points);
        // The points live in the buffer now; neither the parse nor the text is kept.
        _points = {};
        if (!parsed) continue;  // logged by the reader; the buffer keeps what was read
        config->ConfigTxt.reset();
        config->ListParsed = true;
        int count = buffer.Length();
        if (OnConfigSerialized) OnConfigSerialized.Invoke(count);
        config->State = EInstantiateState::SetInstantiateValue;
    }
}

}  // namespace GameLogic::Flux
