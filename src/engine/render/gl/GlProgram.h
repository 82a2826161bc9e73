#pragma once
// Shader programs of the renderer (GLSL ES 3.00) and a small helper to build them. Internal to
// src/engine/render: the only place besides Renderer.cpp that includes GL.

#include <GLES3/gl3.h>

#include <string>

namespace Engine::Gl {

// Compiles and links; 0 (logged with the GL info log) on failure.
GLuint BuildProgram(const char* name, const std::string& vertex, const std::string& fragment);

// Attribute locations shared by the mesh programs.
enum Attrib : GLuint {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    kInstancePos = 4,  // instanced meshes: position; billboards: position + size
    kInstanceRot = 5,  // instanced meshes: rotation quaternion; billboards: colour
};

std::string MeshVertexSource(bool instanced);
std::string MeshFragmentSource();
std::string GradientVertexSource();
std::string GradientFragmentSource();
std::string BillboardVertexSource();
std::string BillboardFragmentSource();
std::string UiVertexSource();
std::string UiFragmentSource();

}  // namespace Engine::Gl
