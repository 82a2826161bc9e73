#pragma once
// Point loading: when a level's list is to be read, parses SurfacePointConfig.ConfigTxt into the
// point buffer (element i is point i) and moves the stage on to spawning. The text is dropped once
// it is parsed (ListParsed): the same list asked for again is taken from the buffer, which holds
// exactly its points. Main thread, direct entity changes. A missing or malformed list fails with
// an error and leaves the stage at ReadConfig, so it is tried (and fails) again every frame.
// With Repeat above 1 every list parsed is repeated that many times with a small jitter
// (PointList::Repeat) before it goes into the buffer: the systems see a level that many times
// denser. The list's normals (SurfacePointConfig.NormalsTxt), when there are as many as points,
// go packed into a second buffer on the same entity (PointNormalElement), repeated with the
// points; otherwise (logged when they do not match) that buffer is left empty.

#include <vector>

#include "ecs/EntityManager.h"
#include "ecs/System.h"
#include "framework/event/Callback.h"
#include "washing/PointList.h"
#include "washing/flux/FluxComponents.h"

namespace GameLogic::Flux {

class SetPointBufferSystem : public Ecs::SystemBase {
public:
    Extend::Event::Callback<int> OnConfigSerialized;  // the number of points after each parse
    int Repeat = 1;                                   // how many times each list is repeated
    // How far (in each coordinate) a repeated point may sit from its original: a fraction of the
    // spacing of the game's lists (about 0.03) and of a dirt piece's size.
    static constexpr float kRepeatJitter = 0.01f;

protected:
    void OnUpdate() override;

private:
    // Fills the normals buffer for a list of `listPoints` points (0: the list did not parse).
    void StoreNormals(Ecs::EntityManager& em, SurfacePointConfig& config, size_t listPoints);

private:
    Ecs::Entity _bufferEntity;
    std::vector<SurfacePoint> _points;   // parse scratch, released once the buffer has the points
    std::vector<SurfacePoint> _normals;  // the same for the normals
    std::vector<Ecs::Entity> _configs;   // this frame's configuration entities, storage kept
};

}  // namespace GameLogic::Flux
