/*
 * Turns a type's demangled name into a scene object name, writing "::" as a dot: Game::Level
 * becomes Game.Level.
 */
#include "framework/singleton/ScenoSingleton.h"

#include "engine/scene/Object.h"

std::string SingletonDetail::SceneObjectName(const std::type_info& type) {
    std::string name = Engine::DemangledTypeName(type.name());
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            // Steps over the second colon; a lone colon is copied unchanged.
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}
