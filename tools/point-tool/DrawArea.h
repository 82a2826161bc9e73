#pragma once
// Shows where the "cube" button will cast: keeps the line renderer on its own object on the
// closed outline of the grid rectangle framed by this object's transform, in the plane z = 0.

#include "engine/scene/Component.h"

class LineRenderer;

class DrawArea : public Engine::ComponentBase<DrawArea> {
public:
    LineRenderer* lineRenderer = nullptr;

protected:
    void Start() override;
    void Update() override;
};
