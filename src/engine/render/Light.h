#pragma once
// The scene's light: one directional light shining along its object's forward (local -Z), plus an
// ambient term. When several are enabled the first in scene order is used; with none, objects are
// lit by a soft default from above.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Light : public ComponentBase<Light> {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};

    // World direction the light travels in.
    Vec3 Direction() const;
    // The first enabled light of the active scene, else null.
    static Light* Current();
};

}  // namespace Engine
