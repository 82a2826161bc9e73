#pragma once
// A vertical two-colour gradient over the graphic on the same object: every vertex takes the
// colour between bottomColor (at the lowest vertex) and topColor (at the highest) by its height.
// The vertex colours are replaced, not blended, so the graphic's own colour does not show. On a
// text the whole text spans the gradient, each glyph taking the colours of its height.

#include <vector>

#include "engine/ui/Graphic.h"

class Gradient : public Engine::ComponentBase<Gradient, Engine::UI::BaseMeshEffect> {
public:
    Engine::Color topColor = Engine::Color::White();
    Engine::Color bottomColor = Engine::Color::Black();

    void SetColors(Engine::Color top, Engine::Color bottom);

    void ModifyMesh(Engine::UI::VertexHelper& vh) override;
    // Colours the vertices [start, end) of `list`. When they all share one height there is no
    // span to interpolate over; they take the colour halfway between the two.
    void ApplyGradient(std::vector<Engine::UI::UIVertex>& list, int start, int end) const;
};
