/*
 * Adapts the washing-world controller to ILevelWorld. The factory looks the controller up once,
 * and the adapter keeps it in an Engine::Ref that each method reads again through Handler(). When
 * that gives null the call does nothing, so level code needs no check of its own. States cross
 * over by number, which the assertions after the class protect.
 */
#include "levels/FluxLevelWorld.h"

#include "engine/log/Log.h"
#include "washing/flux/FluxHandler.h"

namespace {

using GameLogic::Flux::EFluxState;
using GameLogic::Flux::FluxHandler;

// Forwards to the scene's washing-world controller, found (or made under "Main") when the level
// manager sets itself up.
class FluxLevelWorld final : public ILevelWorld {
public:
    explicit FluxLevelWorld(FluxHandler* handler) : _handler(handler) {}

    void Initialize() override {
        if (FluxHandler* h = Handler()) h->Initialize();
    }
    void SetOnLoadComplete(const LoadCompleteCallback& callback) override {
        if (FluxHandler* h = Handler()) h->SetOnLoadComplete(callback);
    }
    void SetOnDirtClean(const DirtCleanCallback& callback) override {
        if (FluxHandler* h = Handler()) h->SetOnDirtClean(callback);
    }
    void SetDirtObj(const std::string& name) override {
        if (FluxHandler* h = Handler()) h->SetDirtObj(name);
    }
    void SetConfig(const std::string& name) override {
        if (FluxHandler* h = Handler()) h->SetConfig(name);
    }
    void SetState(ELevelWorldState state) override {
        // The cast keeps the number and checks nothing, so it relies on both enums agreeing: Play
        // is 1 on either side.
        if (FluxHandler* h = Handler()) h->SetState(static_cast<EFluxState>(state));
    }
    void CleanAllDirt() override {
        if (FluxHandler* h = Handler()) h->CleanAllDirt();
    }
    void SetHitData(bool isHit, Engine::Vec3 position) override {
        if (FluxHandler* h = Handler()) h->SetHitData(isHit, position);
    }
    void SetRotateSpeed(float speed) override {
        if (FluxHandler* h = Handler()) h->SetRotateSpeed(speed);
    }
    void ContrastDirtWith(const Engine::GameObject* model) override {
        if (FluxHandler* h = Handler()) h->ContrastDirtWith(model);
    }
    void SetGuide(bool on) override {
        if (FluxHandler* h = Handler()) h->SetGuide(on);
    }
    void SetGuideSampling(bool sampling) override {
        if (FluxHandler* h = Handler()) h->SetGuideSampling(sampling);
    }
    std::span<const Engine::Vec3> GuidePieces() const override {
        FluxHandler* h = Handler();
        // A span owns no elements, so callers get a view rather than their own copy; without a
        // controller it is empty.
        return h ? h->Guide().Pieces() : std::span<const Engine::Vec3>{};
    }

private:
    FluxHandler* Handler() const { return _handler.Get(); }
    Engine::Ref<FluxHandler> _handler;
};

// Renumbering either enum stops the build here instead of letting SetState switch the controller
// to a different state.
static_assert(static_cast<int>(ELevelWorldState::Load) == static_cast<int>(EFluxState::Load));
static_assert(static_cast<int>(ELevelWorldState::Play) == static_cast<int>(EFluxState::Play));
static_assert(static_cast<int>(ELevelWorldState::Over) == static_cast<int>(EFluxState::Over));

}  // namespace

std::unique_ptr<ILevelWorld> MakeFluxLevelWorld() {
    FluxHandler* handler = FluxHandler::Instance();
    // The null result reaches the level controls as a missing world, which LevelLoad() logs before
    // giving up on the load.
    if (!handler) {
        Engine::Log::Error("LevelManager: no scene object \"Main\" to hold the washing world");
        return nullptr;
    }
    return std::make_unique<FluxLevelWorld>(handler);
}
