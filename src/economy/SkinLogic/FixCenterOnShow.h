#pragma once
// Marks a preview model whose first child must sit at the model's origin when shown (the skin
// preview calls FixToCenter each time it shows such a model).

#include "engine/scene/Component.h"

class FixCenterOnShow : public Engine::ComponentBase<FixCenterOnShow> {
public:
    void FixToCenter();
};
