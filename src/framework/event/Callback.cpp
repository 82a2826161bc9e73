#include "framework/event/Callback.h"

#include "engine/scene/Object.h"

namespace Extend::Event {

std::string Detail::ReadableTypeName(const std::type_info& type) {
    return Engine::DemangledTypeName(type.name());
}

bool CallbackCore::Equals(const CallbackCore& other) const {
    if (_signature == nullptr || other._signature == nullptr) return _signature == other._signature;
    return _target == other._target && *_owner == *other._owner &&
           std::memcmp(_method, other._method, kMethodBytes) == 0;
}

std::string CallbackCore::TargetName() const {
    // Free functions have no target; their text form is empty, like a missing argument.
    if (_signature == nullptr || _targetText == nullptr) return {};
    return _targetText(_target);
}

}  // namespace Extend::Event
