#pragma once
// A screen element's second place, for screens wider than tall. The templates are laid out for
// a tall phone; on a wide window some bands they use run over the model (the menu's hint under
// it, the level's title and bar over a tall model's top), and the element moves to where a wide
// window has room. The check runs at every frame the screen shows, so a turned or resized window
// is followed.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class LandscapeFit : public Engine::ComponentBase<LandscapeFit> {
public:
    // Anchors and corner offsets of a RectTransform.
    struct Placement {
        Engine::Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };

    // Keeps the element's present placement (the template's) for tall screens, `wide` for the
    // others.
    void Set(const Placement& wide);

protected:
    // Also on showing: an element shown now and then (the turn hint) is placed before its first
    // frame is drawn, not one frame late.
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
    Placement _tall{};
    Placement _wide{};
    bool _landscape = false;
    bool _placed = false;  // Set has given the placements
};
