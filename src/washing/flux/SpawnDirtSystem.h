#pragma once
// Spawning: puts one dirt piece on every point of the buffer. Existing pieces (from earlier
// levels) are reused first, all in one frame; surplus ones are parked out of sight; missing ones
// are instantiated from the dirt template, at most INSTANTIATE_COUNT_PER_FRAME per batch, with
// batches after the second one frame apart. When every point has its piece the stage becomes
// Complete and the count is reported. Main thread, direct entity changes.

#include <vector>

#include "ecs/EntityManager.h"
#include "ecs/System.h"
#include "engine/math/Math.h"
#include "framework/event/Callback.h"

namespace GameLogic::Flux {

class SpawnDirtSystem : public Ecs::SystemBase {
public:
    static constexpr Engine::Vec3 OUT_SIGHT_POS{0, -66, 0};
    static constexpr int INSTANTIATE_COUNT_PER_FRAME = 2000;

    Extend::Event::Callback<int> OnSpawnComplete;  // the number of points, once all are placed

    int PointIndex() const { return _pointindex; }
    int Interval() const { return _interval; }
    // Counts the frames in which this system placed pieces. Only placing makes a hidden piece
    // visible again (every other step only hides), so while it stands still a world without
    // visible dirt stays so (DirtDrawPass relies on it).
    uint64_t Placements() const { return _placements; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Ecs::Entity _bufferEntity;
    int _pointindex = 0;
    int _interval = 0;
    uint64_t _placements = 0;
    Ecs::EntityQuery _dirt;
    std::vector<Ecs::Entity> _created;
    std::vector<Ecs::Entity> _configs;  // this frame's configuration entities, storage kept
};

}  // namespace GameLogic::Flux
