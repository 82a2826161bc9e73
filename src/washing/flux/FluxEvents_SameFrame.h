#pragma once
// The channel that carries events raised inside parallel jobs to main-thread callbacks in the
// same frame.
//
// A system takes a fresh trigger (GetEventTrigger) and copies it into its job; the job raises
// events with TriggerEvent, which records "create an event entity holding t" in a command buffer
// through its parallel writer, keyed by the raising entity's index in the job's query. Right
// after scheduling, the system calls CaptureEvents: the main thread waits for the job, plays the
// buffer back (event entities appear in key order), hands every event to the callback in that
// order, and destroys the event entities. Every event of a frame is thus delivered before the
// raising system's update returns, and none survives the frame.

#include <functional>
#include <memory>
#include <vector>

#include "ecs/EntityCommandBuffer.h"
#include "ecs/World.h"

namespace GameLogic::Flux {

template <class T>
class FluxEvents_SameFrame {
public:
    using Callback = std::function<void(const T&)>;

    struct EventTrigger {
        Ecs::EntityCommandBuffer::ParallelWriter entityCommandBufferConcurrent;
        Ecs::EntityArchetype entityArchetype;

        // Any job thread.
        void TriggerEvent(int entityInQueryIndex, const T& t) const {
            entityCommandBufferConcurrent.CreateEntityWith(entityInQueryIndex, entityArchetype, t);
        }

        // Main thread: wait, play back, deliver, clean up. `events` is the caller's kept
        // list, reused frame after frame.
        static void Playback(Ecs::JobHandle job, Ecs::EntityCommandBuffer& buffer,
                             Ecs::EntityManager& em, const Ecs::EntityQuery& query,
                             const Callback& callback, std::vector<T>& events) {
            job.Complete();
            // A frame that raised nothing (the jet on clean ground, or on pieces already loose:
            // most frames of play) has nothing to play back, deliver or destroy, since no event
            // entity outlives its frame. Skipping the playback also skips its wait for every
            // other job in the world and the structural change of the destroy: about 0.2 us a
            // frame, a tenth of a 10,000-piece release job.
            if (buffer.IsEmpty() && query.IsEmpty()) return;
            buffer.Playback(em);
            if (!query.IsEmpty()) {
                query.template ToComponentDataArray<T>(events);
                if (callback)
                    for (const T& e : events) callback(e);
            }
            em.DestroyEntity(query);
        }
    };

    FluxEvents_SameFrame(Ecs::World& w, Callback defaultCallback)
        : world(&w),
          entityManager(&w.GetEntityManager()),
          OnEventAction(std::move(defaultCallback)) {
        eventEntityArchetype = entityManager->CreateArchetype({Ecs::TypeOf<T>()});
        eventEntityQuery = entityManager->CreateEntityQuery({Ecs::ReadOnly<T>()});
    }

    // A buffer played back last frame is empty again and is reused: its per-thread record
    // storage keeps its capacity, so a steady stream of events allocates nothing.
    EventTrigger GetEventTrigger() {
        if (!entityCommandBuffer || !entityCommandBuffer->IsEmpty())
            entityCommandBuffer = std::make_unique<Ecs::EntityCommandBuffer>();
        eventCaller = EventTrigger{entityCommandBuffer->AsParallelWriter(), eventEntityArchetype};
        return eventCaller;
    }

    Ecs::World& GetWorld() const { return *world; }

    void CaptureEvents(Ecs::JobHandle job, const Callback& callback = {}) {
        if (!entityCommandBuffer) {
            job.Complete();
            return;
        }
        EventTrigger::Playback(job, *entityCommandBuffer, *entityManager, eventEntityQuery,
                               callback ? callback : OnEventAction, events);
    }

private:
    Ecs::World* world;
    Ecs::EntityManager* entityManager;
    Ecs::EntityArchetype eventEntityArchetype;
    Ecs::EntityQuery eventEntityQuery;
    Callback OnEventAction;
    EventTrigger eventCaller;
    std::unique_ptr<Ecs::EntityCommandBuffer> entityCommandBuffer;
    std::vector<T> events;  // this frame's events, storage kept between frames
};

}  // namespace GameLogic::Flux
