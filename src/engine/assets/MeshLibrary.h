#pragma once
// Shared meshes by name: resource-store models ("Models/Level_1" -> Models/Level_1.glb) loaded
// once, and built-in shapes ("builtin:cube", "builtin:sphere", "builtin:quad", "builtin:plane").
// Failures are logged with the path and give null (remembered, not retried). Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/MeshData.h"

namespace Engine {

class MeshLibrary {
public:
    static MeshLibrary& Instance();

    std::shared_ptr<const MeshData> Get(std::string_view path);
    // Registers a mesh under a name (procedural content); replaces an earlier one.
    void Add(std::string name, std::shared_ptr<const MeshData> mesh);
    void Clear();

private:
    MeshLibrary() = default;
    std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> _meshes;
};

}  // namespace Engine
