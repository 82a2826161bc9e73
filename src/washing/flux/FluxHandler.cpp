#include "washing/flux/FluxHandler.h"

#include "ecs/ChunkJob.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/TemplateStore.h"
#include "washing/flux/DirtLook.h"
#include "washing/flux/FluxComponents.h"
#include "washing/flux/FluxWorld.h"
#include "washing/flux/SpawnDirtSystem.h"

namespace GameLogic::Flux {
namespace {

std::optional<std::string> LoadPointList(const std::string& path) {
    return Engine::ResourceStore::Instance().LoadText(path, Engine::ResourceKind::Text);
}

// The dirt template's look: the first mesh of the template and its material, registered with the
// renderer once. Every dirt entity shares it, so all dirt goes out in one instanced draw. `state`
// receives what was registered (for the per-level tint).
Ecs::Entity ConvertDirtTemplate(Ecs::World& world, const std::string& path,
                                FluxHandler::DirtLookState& state) {
    const Engine::GameObject* temp = Engine::TemplateStore::Instance().Load(path);
    if (!temp) return Ecs::Entity::Null();  // the template store logged the missing file
    auto* filter = temp->GetComponentInChildren<Engine::MeshFilter>(true);
    auto* renderer = temp->GetComponentInChildren<Engine::MeshRenderer>(true);
    if (!filter || !filter->mesh || !renderer) {
        Engine::Log::Error("Dirt template " + path + " has no MeshFilter with a MeshRenderer");
        return Ecs::Entity::Null();
    }
    Engine::Renderer& gpu = Engine::Renderer::Instance();
    Ecs::RenderMesh look;
    look.Mesh = gpu.RegisterMesh(filter->mesh);
    // The pieces come in a few sizes, so the dirt reads as grime rather than a grid of cubes.
    Engine::Material material = renderer->material;
    material.sizeVariety = true;
    // ...and a few shades, as a cluster of specks would show.
    material.shadeVariety = true;
    look.Material = gpu.CreateMaterial(material);
    look.Layer = renderer->gameObject()->Layer();
    const Engine::Vec3 scale = renderer->transform()->LossyScale();
    look.Scale = scale.x;
    state.mesh = filter->mesh;
    state.material = look.Material;
    state.base = material;
    return FluxWorld::CreateDirtTemplate(world.GetEntityManager(), look);
}

}  // namespace

void FluxHandler::Initialize() {
    Ecs::World& world = Ecs::World::DefaultWorld();
    // The scene's single entities come with the systems, once: a second Initialize (or a second
    // handler) must not add another configuration or hit record.
    if (FluxWorld::CreateSystems(world)) FluxWorld::CreateSceneEntities(world);
    FluxResources resources;
    resources.LoadText = LoadPointList;
    resources.ConvertDirtTemplate = [this](Ecs::World& w, const std::string& path) {
        return ConvertDirtTemplate(w, path, _dirtLook);
    };
    resources.DirtScale = s_dirtScale;
    _controller.Initialize(world, std::move(resources));  // logged when it fails
}

void FluxHandler::UpdateWorld(float deltaTime) {
    if (Ecs::World* world = _controller.World()) world->Update(deltaTime);
    _guideTime += deltaTime;
}

void FluxHandler::SubmitDraw() {
    Ecs::World* world = _controller.World();
    if (!world) return;
    // A level's dirt shows once all of it is in place, together with its model.
    if (!_controller.DirtInPlace()) return;
    const SpawnDirtSystem* spawner = world->GetExistingSystem<SpawnDirtSystem>();
    // Seen by the main camera: the pieces on the model's far side from it are left out.
    DirtView view;
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        view.eye = camera->transform()->Position();
        view.cull = true;
    }
    _dirtPass.Submit(world->GetEntityManager(), spawner ? spawner->Placements() : 0, view);
    _renderPass.Submit(world->GetEntityManager());
    _guide.Step(world->GetEntityManager(), _guideTime);
}

void FluxHandler::AttachedPieces(std::vector<Engine::Vec3>& out) {
    out.clear();
    Ecs::World* world = _controller.World();
    if (!world) return;
    Ecs::EntityManager& em = world->GetEntityManager();
    if (!_attachedQuery.IsValid())
        _attachedQuery =
            em.CreateEntityQuery({Ecs::ReadOnly<Tag_Dirt>(), Ecs::ReadOnly<Ecs::Position>(),
                                  Ecs::ReadOnly<DirtMoveData>()});
    Ecs::Run(em, _attachedQuery, [&](const Ecs::ChunkView& chunk, int) {
        const Ecs::Position* pos = chunk.Read<Ecs::Position>();
        const DirtMoveData* move = chunk.Read<DirtMoveData>();
        if (!pos || !move) return;
        for (int i = 0; i < chunk.Count(); ++i)
            if (move[i].DirtState == EDirtState::Attach) out.push_back(pos[i].Value);
    });
}

void FluxHandler::ContrastDirtWith(const Engine::GameObject* model) {
    if (!model || !_dirtLook.mesh || _dirtLook.material == Engine::kNoHandle) return;
    std::vector<const Engine::MeshData*> meshes;
    for (const Engine::MeshFilter* filter :
         model->GetComponentsInChildren<Engine::MeshFilter>(true))
        if (filter->mesh) meshes.push_back(filter->mesh.get());
    const PaletteChoice choice = PickDirtPalette(meshes, *_dirtLook.mesh);
    Engine::Material material = _dirtLook.base;
    material.color = kDirtPalettes[choice.index].tint;
    Engine::Renderer::Instance().SetMaterial(_dirtLook.material, material);
    _dirtPalette = choice.index;
    _guide.SetColorLow(DirtGuide::kColorsLow[PickPulseColour(meshes, DirtGuide::kColorsLow).index]);
}

Engine::WorldPhases FluxHandler::FramePhases() {
    Engine::WorldPhases phases;
    phases.Update = [](float deltaTime) {
        if (FluxHandler* handler = Existing()) handler->UpdateWorld(deltaTime);
    };
    phases.SubmitDraw = [] {
        if (FluxHandler* handler = Existing()) handler->SubmitDraw();
    };
    return phases;
}

}  // namespace GameLogic::Flux
