#pragma once
// The washing-world controller as a scene component: the one bridge between the level controls
// and the dirt entities. It wraps FluxController over the app's default entity world, gives it
// the resource store (point lists) and the dirt template converted from "Prefabs/Dirt/Cube". The
// program gives the app host its FramePhases(), so the world's systems run once per frame after
// every scene component and the dirt goes to the renderer right before the frame is drawn.

#include <memory>
#include <string>
#include <vector>

#include "ecs/Transforms.h"
#include "engine/assets/MeshData.h"
#include "engine/platform/FrameHooks.h"
#include "engine/render/RenderTypes.h"
#include "framework/singleton/ScenoSingleton.h"
#include "washing/flux/DirtDrawPass.h"
#include "washing/flux/DirtGuide.h"
#include "washing/flux/FluxController.h"

namespace Engine {
class GameObject;
}

namespace GameLogic::Flux {

class FluxHandler : public ScenoSingleton<FluxHandler> {
public:
    FluxHandler() = default;
    // A copy is a new controller: it shares none of the callbacks.
    FluxHandler(const FluxHandler&) : ScenoSingleton<FluxHandler>() {}

    void Initialize() override;

    const std::optional<std::string>& CurDirtName() const { return _controller.CurDirtName(); }
    const std::optional<std::string>& CurConfigName() const { return _controller.CurConfigName(); }
    EFluxState FluxState() const { return _controller.FluxState(); }

    void SetOnLoadComplete(const Extend::Event::Callback<int>& callback) {
        _controller.OnLoadComplete = callback;
    }
    void SetOnDirtClean(const Extend::Event::Callback<>& callback) {
        _controller.OnDirtClean = callback;
    }
    void SetDirtObj(const std::string& name) { _controller.SetDirtObj(name); }
    void SetConfig(const std::string& name) { _controller.SetConfig(name); }
    void SetState(EFluxState state) { _controller.SetState(state); }
    void SetHitData(bool isHit, Engine::Vec3 position) { _controller.SetHitData(isHit, position); }
    void SetRotateSpeed(float speed) { _controller.SetRotateSpeed(speed); }
    void CleanAllDirt() { _controller.CleanAllDirt(); }
    // Tints the dirt with the grime palette that stands out most on `model` (DirtLook.h).
    void ContrastDirtWith(const Engine::GameObject* model);
    size_t DirtPaletteIndex() const { return _dirtPalette; }

    // What the dirt template registered with the renderer.
    struct DirtLookState {
        std::shared_ptr<const Engine::MeshData> mesh;
        Engine::MaterialHandle material = Engine::kNoHandle;
        Engine::Material base;
    };

    // The remaining-dirt guide (DirtGuide.h): on, the attached pieces pulse from the next frame.
    void SetGuide(bool on) { _guide.SetOn(on); }
    // The guide's positions picked while it is off too (DirtGuide::SetSampling).
    void SetGuideSampling(bool sampling) { _guide.SetSampling(sampling); }
    const DirtGuide& Guide() const { return _guide; }

    // World positions of every piece still on the model, as of the world's last update: one pass
    // over all the dirt. For the program's report of the dirt in view (scripted players).
    void AttachedPieces(std::vector<Engine::Vec3>& out);

    FluxController& Controller() { return _controller; }
    // The world's systems for this frame (nothing before Initialize).
    void UpdateWorld(float deltaTime);
    // The dirt that can be seen, and whatever else the world draws, to the renderer.
    void SubmitDraw();

    // The app host's world phases, forwarded to the live handler (none yet: nothing to do).
    static Engine::WorldPhases FramePhases();

    // A program option, set where the program is assembled before its scene is loaded: every
    // level's point list repeated k times (FluxResources::DirtScale), taken up by Initialize.
    static void SetDirtScale(int k) { s_dirtScale = k < 1 ? 1 : k; }
    static int DirtScale() { return s_dirtScale; }

private:
    static inline int s_dirtScale = 1;
    FluxController _controller;
    DirtDrawPass _dirtPass;
    Ecs::RenderMeshPass _renderPass{{Ecs::TypeOf<Tag_Dirt>()}};  // whatever else the world draws
    DirtGuide _guide;
    Ecs::EntityQuery _attachedQuery;
    DirtLookState _dirtLook;
    size_t _dirtPalette = 0;
    float _guideTime = 0;
};

}  // namespace GameLogic::Flux
