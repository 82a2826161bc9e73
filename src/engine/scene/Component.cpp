#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace Engine {

// A copied component belongs to no object yet and has run no lifecycle step.
Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

std::string Component::ToString() const {
    return (_gameObject ? _gameObject->Name() : std::string("<none>")) + " (" + TypeName() + ")";
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) _gameObject->RefreshActivity();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_pendingDestroy && _gameObject && _gameObject->GetScene() &&
           _gameObject->ActiveInHierarchy();
}

}  // namespace Engine
