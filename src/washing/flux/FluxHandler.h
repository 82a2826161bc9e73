#pragma once
// The washing-world controller as the scene component the game finds and creates under "Main"
// (GameLogic.Flux.FluxHandler). The behaviour lives in FluxController; this adds what a running
// game provides: the app's default entity world, point lists from the resource store
// ("LvConfig/{0}"), the dirt template converted from the scene template "Prefabs/Dirt/Cube", and
// the per-frame update of the world after all scene components (with the dirt drawn from its
// position and rotation in one instanced draw per mesh).

#include "ecs/Transforms.h"
#include "engine/platform/FrameHooks.h"
#include "framework/singleton/ScenoSingleton.h"
#include "washing/flux/FluxController.h"

namespace GameLogic::Flux {

class FluxHandler : public ScenoSingleton<FluxHandler>, public FluxController {
public:
    // Builds the default world's washing systems and scene entities when they are missing,
    // then sets up the controller. Called once by the level manager.
    void Initialize() override;

    // The scene template "Prefabs/Dirt/Cube" as an entity template of `world`: its mesh,
    // material, layer and scale become the pieces' look. Null (logged) when it cannot be loaded
    // or has no mesh.
    static Ecs::Entity ConvertDirtTemplate(Ecs::World& world, const std::string& path);

protected:
    void OnDestroy() override;

private:
    Engine::CallbackList::Id _frameHook = 0;
    Ecs::RenderMeshPass _drawDirt;
};

}  // namespace GameLogic::Flux
