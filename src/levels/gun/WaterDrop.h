#pragma once
// The splash shown where the jet hits the model. It lives in the splash pool; every time it is
// handed out (becomes active) it returns itself to the pool 0.3 s of game time later.

#include "engine/scene/Component.h"

class WaterDrop : public Engine::ComponentBase<WaterDrop> {
public:
    static constexpr float kLifeSeconds = 0.3f;

    WaterDrop() = default;
    WaterDrop(const WaterDrop& other);
    ~WaterDrop() override;

    void RecycleSelf();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
