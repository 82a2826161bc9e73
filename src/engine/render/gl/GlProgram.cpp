/*
 * Turns GLSL text into linked GL programs and supplies that text for meshes, boxes, the background
 * gradient, billboards and the 2D UI. The source functions only assemble strings and make no GL
 * calls, while BuildProgram needs a current context. Each vertex source pairs with a fragment
 * source through outputs that must agree in name and type, and one mesh fragment source serves
 * both mesh vertex variants. Mesh and box programs light linear colours and encode them to sRGB at
 * the end; gradient, billboard and UI programs write their colours as given.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/log/Log.h"

namespace Engine::Gl {
namespace {

// Returns a shader the caller must delete, or 0 after logging the driver's message under `name`;
// the failed shader object is already deleted then.
GLuint Compile(const char* name, GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminating zero and is 0 when there is no log. At least
        // one zeroed char keeps log.data() a valid, empty C string in that case.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        Log::Error(std::string("Shader ") + name + " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Expects a unit quaternion with w last; any other length would also scale the vector. Negating
// xyz gives the inverse turn, which the box shader uses. Example: q = (0, 0, 0.7071, 0.7071) and v
// = (1, 0, 0) give t = (0, 1.414, 0) and the result (0, 1, 0), a quarter turn about z.
constexpr const char* kQuatRotate = R"(
vec3 QuatRotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
)";

// The instanced programs' size and shade picks.
constexpr const char* kVariety = R"(
// A hash of the cell of an instance at p, 0..1, for the pick of its size (salt 0) or its shade.
// One of four sizes (mean 1) for an instance at p. The key is the height and the distance from
// the up axis, in cells of about 2.4 cm: both stay put while a model turns about that axis, and the
// cells are offset so the rows of a point grid do not sit on their borders, where the rounding
// of a turning position would flip the size from frame to frame.
float CellHash(vec3 p, float salt) {
    vec2 cell = floor(vec2(p.y, length(p.xz)) * 41.3 + 0.37);
    return fract(sin(dot(cell, vec2(12.9898, 78.233)) + salt) * 43758.5453);
}
float SizeAt(vec3 p) {
    float h = CellHash(p, 0.0);
    return h < 0.25 ? 0.75 : (h < 0.5 ? 0.9 : (h < 0.8 ? 1.1 : 1.3));
}
// One of four shades (mean about 1), picked the same way and independently of the size.
float ShadeAt(vec3 p) {
    float h = CellHash(p, 7.13);
    return h < 0.25 ? 0.86 : (h < 0.5 ? 0.95 : (h < 0.8 ? 1.03 : 1.1));
}
)";

}  // namespace

// Returns a program the caller owns and must delete, or 0 after logging. No shader or program
// object is left behind on a failure path.
GLuint BuildProgram(const char* name, const std::string& vertex, const std::string& fragment) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    // Tested only after both stages have compiled, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them with the program.
    // That is why a failed link needs nothing beyond glDeleteProgram.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(program, len, nullptr, log.data());
        Log::Error(std::string("Shader ") + name + " does not link: " + log.data());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

std::string MeshVertexSource(bool instanced) {
    std::string s = "#version 300 es\n";
    // GLSL ES requires #version on the very first line, so the define and the shared functions
    // have to follow it.
    if (instanced) s += "#define INSTANCED 1\n";
    s += kQuatRotate;
    if (instanced) s += kVariety;
    s += R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in vec3 iPos;
layout(location = 5) in vec4 iRot;
uniform float uScale;
uniform float uSizeVariety;
uniform float uShadeVariety;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main() {
#ifdef INSTANCED
    float size = uScale * mix(1.0, SizeAt(iPos), uSizeVariety);
    vec3 world = iPos + QuatRotate(iRot, aPos * size);
    vNormal = QuatRotate(iRot, aNormal);
#else
    vec3 world = (uModel * vec4(aPos, 1.0)).xyz;
    vNormal = uNormalMatrix * aNormal;
#endif
    vColor = aColor;
#ifdef INSTANCED
    vColor.rgb *= mix(1.0, ShadeAt(iPos), uShadeVariety);
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";
    return s;
}

// `records` sizes the uniform block at 32 bytes a record, so 2048 records take 64 KiB. It must be
// at least 1 and fit the GPU's block limit, and uSkip plus the copies in a draw must not exceed
// it.
std::string BoxVertexSource(int records) {
    std::string s = "#version 300 es\n";
    s += "#define RECORDS " + std::to_string(records) + "\n";
    s += kQuatRotate;
    s += kVariety;
    // Vertex 16 is corner v = 2 of piece 2; with uSkip 3 it reads uRecords[10] and [11]. For an
    // unrotated box from -0.5 to 0.5 and an eye at (5, 0, 0), high is (true, false, false), so the
    // near corner is (0.5, -0.5, -0.5). Corner 2 flips y and z (mask 6), giving (0.5, 0.5, 0.5)
    // and the +x face's colour. Triangle winding reverses with the side of the eye on each axis,
    // so these draws cannot rely on back-face culling. The scale must not be 0, as the eye is
    // divided by it.
    s += R"(
// The instances as the renderer's records (InstanceRecord, eight floats): position xyz and the
// rotation's x, then the rotation's y z w and a spare float.
layout(std140) uniform Instances {
    vec4 uRecords[RECORDS * 2];
};
uniform int uSkip;  // records of the bound range before this draw's first
uniform vec3 uEye;
uniform vec3 uBoxLow;
uniform vec3 uBoxHigh;
uniform vec4 uBoxColor[6];  // BoxForm: per face slot (axis * 2, + 1 for the - side)
uniform float uScale;
uniform float uSizeVariety;
uniform float uShadeVariety;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform float uUseVertexColor;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
// Faces of one colour are lit alike all over (one normal each): the vertex lights its face as
// the mesh program's fragment stage would, and the triangle takes it flat from its last vertex.
flat out vec4 vLit;
void main() {
    // Seven vertices per instance: the corner nearest the eye (0), then the six corners round
    // the three faces turned to the eye; triangle i is (0, i + 1, i + 2 wrapping to 1), faces
    // x x y y z z. Vertex v > 0 is the near corner with the axes of kFlips[v - 1] flipped, and
    // carries the colour of the face of the triangle it ends.
    const int kFlips[6] = int[6](2, 6, 4, 5, 1, 3);
    const int kFaceAxis[6] = int[6](2, 0, 0, 1, 1, 2);
    int piece = gl_VertexID / 7;
    int v = gl_VertexID - piece * 7;
    vec4 a = uRecords[(uSkip + piece) * 2];
    vec4 b = uRecords[(uSkip + piece) * 2 + 1];
    vec3 iPos = a.xyz;
    vec4 iRot = vec4(a.w, b.xyz);
    float size = uScale * mix(1.0, SizeAt(iPos), uSizeVariety);
    // The eye in the box's own frame: across each axis the face on the eye's side of the
    // middle is the one that can face it.
    vec3 local = QuatRotate(vec4(-iRot.xyz, iRot.w), uEye - iPos) / size - 0.5 * (uBoxLow + uBoxHigh);
    bvec3 high = greaterThan(local, vec3(0.0));
    int flips = v == 0 ? 0 : kFlips[v - 1];
    bvec3 flip = bvec3((flips & 1) != 0, (flips & 2) != 0, (flips & 4) != 0);
    vec3 corner = mix(uBoxLow, uBoxHigh, vec3(notEqual(high, flip)));
    int axis = v == 0 ? 0 : kFaceAxis[v - 1];
    bool plus = axis == 0 ? high.x : (axis == 1 ? high.y : high.z);
    vec3 normal = vec3(axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0);
    normal *= plus ? 1.0 : -1.0;
    vec3 world = iPos + QuatRotate(iRot, corner * size);
    vec4 color = uBoxColor[axis * 2 + (plus ? 0 : 1)];
    color.rgb *= mix(1.0, ShadeAt(iPos), uShadeVariety);
    vec4 base = uColor * mix(vec4(1.0), color, uUseVertexColor);
    vec3 n = QuatRotate(iRot, normal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    vLit = vec4(clamp(mix(base.rgb, lit, uLit), 0.0, 1.0), base.a);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";
    return s;
}

// The vertex stage has already clamped vLit to 0..1, which pow needs because a negative base is
// undefined. Linear 0.5 comes out as about 0.735; alpha stays linear. An sRGB framebuffer would
// encode the result a second time.
std::string BoxFragmentSource() {
    return R"(#version 300 es
precision highp float;
flat in vec4 vLit;
out vec4 fragColor;
void main() {
    // Display (sRGB) values, as the mesh program writes them.
    vec3 c = vLit.rgb;
    vec3 srgb = mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
    fragColor = vec4(srgb, vLit.a);
}
)";
}

// Interpolation and uNormalMatrix can change the normal's length, hence the normalize; back faces
// flip it so both sides are lit. uLightDir is the unit direction the light travels. With base 0.5,
// ambient 0.3, light 0.8 and diffuse 0.5 the linear result is 0.5 * (0.3 + 0.4) = 0.35. uLit 0
// keeps the base colour.
std::string MeshFragmentSource() {
    return R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform float uUseVertexColor;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor * mix(vec4(1.0), vColor, uUseVertexColor);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    // Mesh colours are linear (glTF's vertex colours and material factors are); light them in
    // linear space and write display (sRGB) values, as the UI and the gradient are.
    vec3 c = clamp(mix(base.rgb, lit, uLit), 0.0, 1.0);
    vec3 srgb = mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
    fragColor = vec4(srgb, base.a);
}
)";
}

// Draw exactly three vertices: they land on (-1, -1), (3, -1) and (-1, 3), so vT runs from 0 at
// the bottom of the screen to 1 at the top and the excess is clipped.
std::string GradientVertexSource() {
    // One triangle covering the screen, from the vertex id alone (no buffers).
    return R"(#version 300 es
out float vT;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vT = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

// uFlip 1 turns the gradient upside down: vT 0.25 becomes t = 0.75, nearer uTop.
std::string GradientFragmentSource() {
    return R"(#version 300 es
precision mediump float;
in float vT;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform float uFlip;
out vec4 fragColor;
void main() {
    float t = clamp(mix(vT, 1.0 - vT, uFlip), 0.0, 1.0);
    fragColor = mix(uBottom, uTop, t);
}
)";
}

// Needs six vertices per instance and unit uRight and uUp vectors. An edge length of 2 puts corner
// (1, 0) at offset (1, -1) from the centre. V is flipped because texture rows start at the top.
std::string BillboardVertexSource() {
    return R"(#version 300 es
layout(location = 4) in vec4 iPosSize;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    // Two triangles from the vertex id: corners (0,0) (1,0) (1,1) (0,0) (1,1) (0,1).
    int id = gl_VertexID;
    vec2 c = vec2((id == 1 || id == 2 || id == 4) ? 1.0 : 0.0, (id == 2 || id == 4 || id == 5) ? 1.0 : 0.0);
    vUv = vec2(c.x, 1.0 - c.y);
    vColor = iColor;
    vec2 o = (c - 0.5) * iPosSize.w;
    vec3 world = iPosSize.xyz + uRight * o.x + uUp * o.y;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";
}

// The dot is solid out to r = 0.45, half transparent at 0.725 and gone at 1, where it touches the
// square's edges. Discarding nearly invisible fragments also keeps them from writing depth.
std::string BillboardFragmentSource() {
    return R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uHasTexture;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    vec4 dot = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.45, 1.0, r));
    vec4 t = uHasTexture > 0.5 ? texture(uTexture, vUv) : dot;
    fragColor = vColor * t;
    if (fragColor.a < 0.004) discard;
}
)";
}

// Positions are pixels from the top left corner: (135, 240) on a 540 by 960 target becomes (-0.5,
// 0.5). uFlipY is 1 or -1; -1 mirrors the picture vertically and reverses triangle winding too.
std::string UiVertexSource() {
    return R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
uniform float uFlipY;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 ndc = vec2(aPos.x / uTargetSize.x * 2.0 - 1.0, 1.0 - aPos.y / uTargetSize.y * 2.0);
    ndc.y *= uFlipY;
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";
}

// The texture always multiplies the colour, so a plain fill has to sample a white, opaque texel.
std::string UiFragmentSource() {
    return R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";
}

}  // namespace Engine::Gl
