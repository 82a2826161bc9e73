/*
 * Picks the light that shades the active scene and reads its direction from the transform of its
 * object.
 */
#include "engine/render/Light.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

Vec3 Light::Direction() const {
    return transform()->Forward();
}

Light* Light::Current() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    for (Light* l : scene->FindObjectsOfType<Light>())
        if (l->Enabled()) return l;
    return nullptr;
}

}  // namespace Engine
