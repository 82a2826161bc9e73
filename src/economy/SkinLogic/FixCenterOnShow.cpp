/*
 * Moves a model's first child, if there is one, to the model's origin.
 */
#include "economy/SkinLogic/FixCenterOnShow.h"

#include "engine/scene/GameObject.h"

void FixCenterOnShow::FixToCenter() {
    if (Engine::Transform* child = transform()->GetChild(0)) child->SetLocalPosition({0, 0, 0});
}
