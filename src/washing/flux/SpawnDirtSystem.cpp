#include "washing/flux/SpawnDirtSystem.h"

#include <algorithm>

#include "ecs/ChunkJob.h"
#include "ecs/Transforms.h"
#include "engine/log/Log.h"
#include "washing/flux/FluxComponents.h"
#include "washing/flux/FluxQueries.h"

namespace GameLogic::Flux {

Ecs::Entity FindPointBufferEntity(Ecs::EntityManager& em, const char* system);

void SpawnDirtSystem::OnCreate() {
    _dirt = DirtSpawnQuery(GetEntityManager());
}

void SpawnDirtSystem::OnUpdate() {
    Ecs::EntityManager& em = GetEntityManager();
    ConfigQuery(em).ToEntityArray(_configs);
    for (Ecs::Entity configEntity : _configs) {
        SurfacePointConfig* config = em.GetComponentObject<SurfacePointConfig>(configEntity);
        if (!config) continue;

        // Frame pacing: a batch, then (after the first two) a frame off.
        if (_interval >= 1) {
            --_interval;
            continue;
        }
        _interval = 1;

        if (config->State == EInstantiateState::SetInstantiateValue) {
            _pointindex = 0;
            _interval = 0;
            config->State = EInstantiateState::InstantiateCube;
        } else if (config->State != EInstantiateState::InstantiateCube) {
            continue;
        }

        if (_bufferEntity.IsNull()) {
            _bufferEntity = FindPointBufferEntity(em, "SpawnDirtSystem");
            if (_bufferEntity.IsNull()) continue;
        }
        // The points are read in place: a batch touches only its own (a copy of the whole
        // buffer per batch cost 12 MB at a million points).
        auto points = em.GetBuffer<PointBufferElement>(_bufferEntity).AsSpan();
        const int n = int(points.size());
        // Point i's normal, or none (all zero) when the list came without them.
        auto normals = em.GetBuffer<PointNormalElement>(_bufferEntity).AsSpan();
        auto normalOf = [&normals](int i) {
            return size_t(i) < normals.size() ? normals[size_t(i)].Value : DirtNormal{};
        };

        ++_placements;
        // Reuse: the first r pieces in listing order take points 0..r-1, the rest are parked.
        if (_pointindex == 0 && !_dirt.IsEmpty()) {
            const int m = _dirt.CalculateEntityCount();
            const int r = std::min(n, m);
            _pointindex += r;
            Ecs::Run(em, _dirt, [&](const Ecs::ChunkView& chunk, int first) {
                Ecs::Position* pos = chunk.Write<Ecs::Position>();
                Ecs::Rotation* rot = chunk.Write<Ecs::Rotation>();
                DirtMoveData* move = chunk.Write<DirtMoveData>();
                DirtNormal* normal = chunk.Write<DirtNormal>();
                for (int i = 0; i < chunk.Count(); ++i) {
                    int k = first + i;
                    bool used = k < n;
                    pos[i].Value = used ? points[size_t(k)].Value : OUT_SIGHT_POS;
                    rot[i].Value = Engine::Quat::Identity();
                    move[i] = DirtMoveData{used ? EDirtState::Attach : EDirtState::OutOfSight, {}};
                    normal[i] = normalOf(k);
                }
            });
        }

        // New pieces from the template, one batch.
        const int s = _pointindex;
        const int e = std::min(s + INSTANTIATE_COUNT_PER_FRAME, n);
        if (e > s) {
            if (!em.Exists(config->DirtPrefab)) {
                Engine::Log::Error("SpawnDirtSystem: the dirt template entity does not exist",
                                   "Flux");
                continue;
            }
            _created.clear();
            em.Instantiate(config->DirtPrefab, e - s, _created);
            // New entities may have moved buffer storage: read the points again.
            points = em.GetBuffer<PointBufferElement>(_bufferEntity).AsSpan();
            normals = em.GetBuffer<PointNormalElement>(_bufferEntity).AsSpan();
            for (int i = s; i < e; ++i) {
                Ecs::Entity piece = _created[size_t(i - s)];
                em.SetComponentData(piece, Ecs::Position{points[size_t(i)].Value});
                em.SetComponentData(piece, Ecs::Rotation{Engine::Quat::Identity()});
                em.SetComponentData(piece, DirtMoveData{EDirtState::Attach, {}});
                em.SetComponentData(piece, normalOf(i));
            }
        }
        _pointindex = e;

        if (n <= s + INSTANTIATE_COUNT_PER_FRAME) {
            config->State = EInstantiateState::Complete;
            if (OnSpawnComplete) OnSpawnComplete.Invoke(n);
        }
    }
}

}  // namespace GameLogic::Flux
