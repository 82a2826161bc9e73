#include "engine/templates/ComponentRegistry.h"

#include <map>

namespace Engine {

// Defined with the engine's own component readers (BuiltinReaders.cpp).
void RegisterBuiltinComponentReaders();

namespace {

std::map<std::string, ComponentRegistry::Reader, std::less<>>& Table() {
    // Built-ins go in on first use rather than from static initialisers, which a static
    // library may drop at link time.
    static std::map<std::string, ComponentRegistry::Reader, std::less<>> table;
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        RegisterBuiltinComponentReaders();
    }
    return table;
}

}  // namespace

void ComponentRegistry::Register(std::string name, Reader reader) {
    Table()[std::move(name)] = std::move(reader);
}

void ComponentRegistry::Unregister(std::string_view name) {
    auto& t = Table();
    if (auto it = t.find(name); it != t.end()) t.erase(it);
}

const ComponentRegistry::Reader* ComponentRegistry::Find(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, reader] : Table()) out.push_back(name);
    return out;
}

}  // namespace Engine
