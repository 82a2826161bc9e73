#include "washing/flux/FluxHandler.h"

#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateStore.h"
#include "engine/time/GameClock.h"
#include "washing/flux/FluxWorld.h"

namespace GameLogic::Flux {

void FluxHandler::Initialize() {
    Ecs::World& world = Ecs::World::DefaultWorld();
    if (FluxWorld::CreateSystems(world)) FluxWorld::CreateSceneEntities(world);

    FluxResources resources;
    resources.LoadText = [](const std::string& path) {
        return Engine::ResourceStore::Instance().LoadText(path);
    };
    resources.ConvertDirtTemplate = &FluxHandler::ConvertDirtTemplate;
    FluxController::Initialize(world, std::move(resources));

    // The world runs after every scene component's Update, then hands the dirt to the renderer.
    if (Engine::AppHost* host = Engine::AppHost::Current(); host && _frameHook == 0) {
        _frameHook = host->AddFrameHook(Engine::FramePhase::AfterComponents, [this] {
            Ecs::World& w = Ecs::World::DefaultWorld();
            w.Update(Engine::GameClock::DeltaTime());
            _drawDirt.Submit(w.GetEntityManager());
        });
    }
}

void FluxHandler::OnDestroy() {
    if (Engine::AppHost* host = Engine::AppHost::Current(); host && _frameHook != 0)
        host->RemoveFrameHook(Engine::FramePhase::AfterComponents, _frameHook);
    _frameHook = 0;
    ScenoSingleton<FluxHandler>::OnDestroy();
}

Ecs::Entity FluxHandler::ConvertDirtTemplate(Ecs::World& world, const std::string& path) {
    const Engine::GameObject* source = Engine::TemplateStore::Instance().Load(path);
    if (!source) return Ecs::Entity::Null();  // the store has logged why
    const auto* filter = source->GetComponentInChildren<Engine::MeshFilter>(true);
    const auto* renderer = source->GetComponentInChildren<Engine::MeshRenderer>(true);
    if (!filter || !filter->mesh) {
        Engine::Log::Error("FluxHandler: the dirt template " + path + " has no mesh", "Flux");
        return Ecs::Entity::Null();
    }
    Engine::Renderer& gfx = Engine::Renderer::Instance();
    Ecs::RenderMesh look;
    look.Mesh = gfx.RegisterMesh(filter->mesh);
    look.Material = gfx.CreateMaterial(renderer ? renderer->material : Engine::Material{});
    look.Layer = filter->gameObject()->Layer();
    look.Scale = filter->gameObject()->transform()->LossyScale().x;
    return FluxWorld::CreateDirtTemplate(world.GetEntityManager(), look);
}

}  // namespace GameLogic::Flux
