#pragma once
// An invisible touch area: a raycast target that draws nothing (its mesh is always empty), for
// enlarging a small button's hit area or catching touches over a whole screen.

#include "engine/ui/Graphic.h"

class Empty4Raycast : public Engine::ComponentBase<Empty4Raycast, Engine::UI::Graphic> {
protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vh) override { vh.Clear(); }
};
