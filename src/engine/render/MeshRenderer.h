#pragma once
// MeshFilter holds the mesh of an object; MeshRenderer draws it with a material in every camera
// whose culling mask includes the object's layer.

#include <memory>
#include <string>

#include "engine/assets/MeshData.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshFilter : public ComponentBase<MeshFilter> {
public:
    // Meshes are shared, never copied: clones of a template point at the same data.
    std::shared_ptr<const MeshData> mesh;
    // Where the mesh came from ("Models/Level1", "builtin:cube"); informational.
    std::string source;
};

class MeshRenderer : public ComponentBase<MeshRenderer> {
public:
    Material material;
};

}  // namespace Engine
