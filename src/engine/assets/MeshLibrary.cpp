/*
 * Answers mesh requests by name from one process-wide map that fills on demand. A name not yet in
 * the map is built as a primitive or read from the resource store and parsed by LoadGlb, and the
 * outcome is stored, null included, before it is returned. Later requests share that object until
 * Add replaces it or Clear empties the map.
 */
#include "engine/assets/MeshLibrary.h"

#include "engine/assets/GlbLoader.h"
#include "engine/assets/Primitives.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"

namespace Engine {

MeshLibrary& MeshLibrary::Instance() {
    static MeshLibrary library;
    return library;
}

std::shared_ptr<const MeshData> MeshLibrary::Get(std::string_view path) {
    if (auto it = _meshes.find(path); it != _meshes.end()) return it->second;

    std::shared_ptr<const MeshData> mesh;
    if (path == "builtin:cube") {
        mesh = std::make_shared<MeshData>(Primitives::Cube());
    } else if (path == "builtin:sphere") {
        mesh = std::make_shared<MeshData>(Primitives::Sphere());
    } else if (path == "builtin:quad") {
        mesh = std::make_shared<MeshData>(Primitives::Quad());
    } else if (path == "builtin:plane") {
        mesh = std::make_shared<MeshData>(Primitives::Plane());
    } else if (path.starts_with("builtin:")) {
        // Unknown names under this prefix stop here and never reach the resource store.
        Log::Error("Mesh " + std::string(path) + ": no such built-in shape");
    } else if (auto bytes = ResourceStore::Instance().LoadBytes(path, ResourceKind::Mesh)) {
        std::string error;
        if (auto data = LoadGlb(bytes->data(), bytes->size(), std::string(path), &error))
            mesh = std::make_shared<MeshData>(std::move(*data));
        else
            Log::Error("Mesh " + std::string(path) + ": " + error);
    }
    // The store already logged a missing file. Failures are remembered so a bad path in a
    // template cloned every frame logs once, not every frame.
    _meshes.emplace(std::string(path), mesh);
    return mesh;
}

void MeshLibrary::Add(std::string name, std::shared_ptr<const MeshData> mesh) {
    _meshes[std::move(name)] = std::move(mesh);
}

// Forgets remembered failures too, so a path that gave null is tried again on the next Get.
void MeshLibrary::Clear() {
    _meshes.clear();
}

}  // namespace Engine
