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
// Instanced boxes drawn from the three faces turned to the eye (BoxForm.h), without instancing:
// vertex i belongs to record i / 7 of the uniform block "Instances", which holds `records`
// records. The faces are lit in the vertex stage and drawn flat (BoxFragmentSource): for boxes
// whose faces have one colour each.
std::string BoxVertexSource(int records);
std::string BoxFragmentSource();
std::string MeshFragmentSource();
std::string GradientVertexSource();
std::string GradientFragmentSource();
std::string BillboardVertexSource();
std::string BillboardFragmentSource();
std::string UiVertexSource();
std::string UiFragmentSource();

}  // namespace Engine::Gl
