#pragma once
// What the level layer needs of the washing world: the calls the level controls and the level
// manager make on the washing-world controller, and its two reports (all dirt of a level in
// place, with the count; one piece washed off).
//
// The level layer talks to the world only through this interface, so its track rules, counting
// and timing can be exercised without an entity world. The game's implementation forwards every
// call to the washing-world controller (FluxLevelWorld.h). Main thread only.

#include <cstdint>
#include <span>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "framework/event/Callback.h"

// The world's states as the level layer switches them; same values as the controller's.
enum class ELevelWorldState : int32_t { Load = 0, Play = 1, Over = 2 };

class ILevelWorld {
public:
    using LoadCompleteCallback = Extend::Event::Callback<int32_t>;
    using DirtCleanCallback = Extend::Event::Callback<>;

    virtual ~ILevelWorld() = default;

    // One-time set-up (the level manager's initialisation).
    virtual void Initialize() = 0;
    // Told the number of dirt pieces once the level's dirt is in place; null clears it.
    virtual void SetOnLoadComplete(const LoadCompleteCallback& callback) = 0;
    // Told once for every piece washed off; null clears it.
    virtual void SetOnDirtClean(const DirtCleanCallback& callback) = 0;
    virtual void SetDirtObj(const std::string& name) = 0;
    virtual void SetConfig(const std::string& name) = 0;
    virtual void SetState(ELevelWorldState state) = 0;
    // Every piece still on the model or falling leaves view at the cleaning step's next update.
    virtual void CleanAllDirt() = 0;
    virtual void SetHitData(bool isHit, Engine::Vec3 position) = 0;
    // Radians per second; the attached dirt turns with the model.
    virtual void SetRotateSpeed(float speed) = 0;
    // Picks the dirt's colour to stand out on the level's model (a world without a choice of
    // colours ignores it).
    virtual void ContrastDirtWith(const Engine::GameObject* /*model*/) {}
    // The remaining-dirt guide: while on, the attached pieces pulse in a bright colour. A world
    // without one ignores it.
    virtual void SetGuide(bool /*on*/) {}
    // GuidePieces() kept while the guide is off too, for the turn hint's look at the view.
    virtual void SetGuideSampling(bool /*sampling*/) {}
    // World positions of the attached pieces as the guide saw them last frame (empty while off).
    virtual std::span<const Engine::Vec3> GuidePieces() const { return {}; }
};
