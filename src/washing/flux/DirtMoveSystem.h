#pragma once
// Moves every dirt piece once per frame while a level is played: attached pieces turn with the
// model about the vertical axis through the origin, released ones fall until they are below
// height -5. Nothing is destroyed here. Runs as a parallel job that the system does not wait
// for; later access to the dirt components waits for it through the world's tracking.
//
// When the cleaning system runs right after this one, the frame's motion is handed to it
// instead (CleanDirtSystem::TakeOverMotion): in a frame with a hit it moves and releases each
// chunk in one pass, and otherwise schedules the same motion job as below, so the pieces end up
// the same either way.

#include "ecs/ChunkJob.h"
#include "ecs/System.h"

namespace GameLogic::Flux {

// The motion job over `dirt` (the query of DirtWriteQuery): every piece moved by one step of
// `deltaTime` seconds, attached ones turned by `angle` radians. Returns the job's handle.
Ecs::JobHandle ScheduleDirtMotion(Ecs::EntityManager& em, const Ecs::EntityQuery& dirt,
                                  Ecs::JobHandle dependsOn, float deltaTime, float angle,
                                  Ecs::JobOptions options);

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
