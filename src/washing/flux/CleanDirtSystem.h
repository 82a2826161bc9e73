#pragma once
// The washing itself. Each frame the water hits the model, every attached piece within the
// clean radius of the hit point comes loose (random speed away from the hit, random rotation)
// and is reported once, on the main thread, before this system's update returns. On request the
// system instead parks every remaining piece at once, without reports.

#include <optional>

#include "ecs/ChunkJob.h"
#include "ecs/System.h"
#include "framework/event/Callback.h"
#include "washing/flux/FluxEvents_SameFrame.h"

namespace GameLogic::Flux {

class CleanDirtSystem : public Ecs::SystemBase {
public:
    // The record of one release, raised inside the job.
    struct EventComponent {
        bool fall = false;
    };

    Extend::Event::Callback<> OnDirtClean;  // once per released piece
    bool CleanAll = false;                  // park everything in the next update

    Ecs::JobOptions Options;

    // This frame's motion, which DirtMoveSystem hands over when this system runs right after it.
    // The next update carries it out before anything else it does: in a frame with a hit as one
    // pass per chunk together with the release pass (the chunk is still in cache when its
    // release test runs), otherwise as the motion job alone.
    struct MotionStep {
        float deltaTime = 0;
        float angle = 0;
        Ecs::JobOptions options;
    };
    void TakeOverMotion(const MotionStep& step) { _motion = step; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Ecs::EntityQuery _dirt;
    Ecs::EntityQuery _hits;
    std::unique_ptr<FluxEvents_SameFrame<EventComponent>> _fluxEvnt;
    std::optional<MotionStep> _motion;
};

}  // namespace GameLogic::Flux
