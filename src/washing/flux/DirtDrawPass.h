#pragma once
// Hands the dirt that can be seen to the renderer, once per frame: attached and falling pieces.
// Parked (OutOfSight) and fallen (FallComplete) pieces are not submitted, so they cost neither
// upload nor vertex work; given a view (DirtView), neither are the attached pieces on the far
// side of the model, which it hides: about half of them, and vertex work is what a software
// rasteriser (or a phone) pays for per piece. They are skipped in the same copy, by the normal
// each piece got from its list (DirtNormal), turned with the piece.
//
// Every piece is made from the world's one dirt template (SpawnDirtSystem) and all of them go
// when the template changes (FluxController), so every piece has the template's look and the
// dirt is one instanced batch with that look. The pass copies each chunk's visible rows straight
// into the renderer's instance buffer (Renderer::ReserveInstances): one copy, no per-row branch
// (CopyVisibleDirt). Large worlds are split over the workers: the drawn rows of each chunk are
// marked (a bit each, the far-side test made once per piece) and counted, then copied by their
// marks, each chunk at its own offset, so the order is the listing order either way. Waits for the
// jobs that write the dirt. Main thread; keeps its lists between frames, so a steady world
// allocates nothing.

#include <vector>

#include "ecs/EntityManager.h"
#include "ecs/Transforms.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/FluxComponents.h"

namespace GameLogic::Flux {

class DirtDrawPass {
public:
    // Worlds with at least this many pieces are copied by all workers (below, the fork and join
    // costs more than the copy: about 1 ns a piece on one core).
    static constexpr int kParallelRows = 64 * 1024;

    // Submits this frame's visible dirt; returns the number of pieces submitted. `placements`
    // is SpawnDirtSystem::Placements(): when the last frame had no visible piece and nothing has
    // been placed since, none can have become visible, and the pass costs nothing (a won level).
    // With `view.cull`, the attached pieces facing away from `view.eye` are left out as well.
    size_t Submit(Ecs::EntityManager& em, uint64_t placements, const DirtView& view = {});

private:
    struct Counts {
        size_t drawn = 0;
        size_t live = 0;  // attached or falling, drawn or not
    };
    Counts Copy(Ecs::EntityManager& em, const DirtView& view);

    struct ChunkRows {
        const Ecs::Position* pos;
        const Ecs::Rotation* rot;
        const DirtMoveData* move;
        const DirtNormal* normal;  // null where the rows have none
        int count;                 // rows to copy
        size_t first;              // where the chunk's first drawn row goes
        int live;                  // attached or falling rows
        bool all;                  // every row is drawn: the copy need not read the states again
        size_t bits;               // where the chunk's drawn-row bits start in _drawn
    };
    Ecs::EntityQuery _dirt;
    Ecs::EntityQuery _configs;
    std::vector<ChunkRows> _chunks;
    std::vector<uint64_t> _drawn;  // split copies: the drawn rows, a bit each, chunk after chunk
    bool _noneVisible = false;     // the last frame had no attached or falling piece...
    uint64_t _placements = 0;      // ...with this many placements
};

}  // namespace GameLogic::Flux
