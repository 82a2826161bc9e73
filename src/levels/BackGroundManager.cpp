/*
 * Picks one of the configured gradients at random when the component wakes, or by index on
 * request, and hands its two colours to the renderer as the background.
 */
#include "levels/BackGroundManager.h"

#include <cmath>
#include <random>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

// The colour as the 8-bit colour it is stored as.
Engine::Color To8Bit(Engine::Color c) {
    // Clamps before scaling so the result fits a byte, then rounds: 0.5 gives 127.5, stored as
    // 128.
    auto q = [](float v) {
        const float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint8_t>(std::lround(clamped * 255.0f));
    };
    return Engine::Color::FromRGBA8(q(c.r), q(c.g), q(c.b), q(c.a));
}

}  // namespace

BackGroundManager* BackGroundManager::Instance() {
    Engine::Scene* scene = Engine::Scene::Active();
    if (!scene) return nullptr;
    // An existing manager is reused; one is created only when the active scene has none.
    if (auto* found = scene->FindObjectOfType<BackGroundManager>()) return found;
    return Engine::GameObject::Create("BackGroundManager")->AddComponent<BackGroundManager>();
}

void BackGroundManager::Awake() {
    SetRandomGradient();
}

void BackGroundManager::SetRandomGradient() {
    if (gradients.empty()) return;
    // Both bounds are inclusive. The empty check above keeps size() - 1 from wrapping round.
    std::uniform_int_distribution<size_t> pick(0, gradients.size() - 1);
    SetGradient(pick(_random));
}

void BackGroundManager::SetGradient(size_t index) {
    // An index out of range changes nothing.
    if (index >= gradients.size()) return;
    _current = index;
    Engine::Renderer::Instance().SetBackgroundGradient(To8Bit(gradients[index].topColor),
                                                       To8Bit(gradients[index].botColor));
}
