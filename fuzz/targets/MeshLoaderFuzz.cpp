// Binary glTF models: any bytes give a mesh whose indices all name a vertex, or a refusal.
#include <cstdlib>

#include "FuzzTarget.h"
#include "engine/assets/GlbLoader.h"

WASH_FUZZ_TARGET(MeshLoader) {
    SilenceLog();
    std::string error;
    auto mesh = Engine::LoadGlb(data, size, "Fuzz", &error);
    if (!mesh) return 0;
    const size_t vertices = mesh->positions.size();
    if (mesh->normals.size() != vertices || mesh->colors.size() != vertices ||
        mesh->uvs.size() != vertices || mesh->indices.size() % 3 != 0) {
        std::abort();
    }
    for (uint32_t index : mesh->indices) {
        if (index >= vertices) std::abort();
    }
    return 0;
}
