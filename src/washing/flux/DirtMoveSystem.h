#pragma once
// Moves every dirt piece once per frame while a level is played: attached pieces turn with the
// model about the vertical axis through the origin, released ones fall until they are below
// height -5. Nothing is destroyed here. Runs as a parallel job that the system does not wait
// for; later access to the dirt components waits for it through the world's tracking.

#include "ecs/ChunkJob.h"
#include "ecs/System.h"

namespace GameLogic::Flux {

class DirtMoveSystem : public Ecs::SystemBase {
public:
    // Radians per second about +Y, the same value the level model turns with.
    float Speed = 0;

    Ecs::JobOptions Options;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Ecs::EntityQuery _dirt;
};

}  // namespace GameLogic::Flux
