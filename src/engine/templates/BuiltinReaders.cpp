// Template readers of the engine's own components.

#include "engine/animation/ExtrasReaders.h"
#include "engine/assets/MeshLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateContext.h"
#include "engine/templates/TemplateJson.h"
#include "engine/ui/UITemplates.h"

namespace Engine {
namespace {

using nlohmann::json;
using namespace TemplateJson;

// "Everything", "Nothing", a number, or a list of layer names / numbers.
uint32_t ReadMask(const json& props, std::string_view key, uint32_t def, TemplateContext& ctx) {
    // A missing key gives `def` without an error, so a template may leave the mask out.
    auto it = props.find(key);
    if (it == props.end()) return def;
    const json& v = *it;
    // A bare number is the mask itself, not a layer number: 5 is binary 101 and selects layers 0
    // and 2, while the list [5] selects layer 5 alone, mask 32. -1 converts to all 32 bits set.
    if (v.is_number_unsigned() || v.is_number_integer()) return v.get<uint32_t>();
    if (v.is_string()) {
        if (v == "Everything") return Layers::Everything;
        if (v == "Nothing") return 0;
    }
    // The mask starts from 0 and not from `def`, so an empty list selects nothing. For example [0,
    // 5] gives 1 | 32 = 33.
    if (v.is_array()) {
        uint32_t mask = 0;
        for (const json& e : v) {
            // Stays -1 for an element that is neither an integer nor a string, so the range check
            // below reports it too.
            int layer = -1;
            if (e.is_number_integer()) layer = e.get<int>();
            if (e.is_string()) layer = Layers::NameToLayer(e.get<std::string>());
            // A bad element is logged and skipped while the others still count. The check also
            // keeps the shift below within the 32 bits of the mask.
            if (layer < 0 || layer > 31)
                ctx.Error("unknown layer " + e.dump() + " in \"" + std::string(key) + "\"");
            else
                mask |= 1u << layer;
        }
        return mask;
    }
    // Reached by a string other than the two words above, even a valid layer name outside a list,
    // and by fractions, booleans, null and objects.
    ctx.Error("\"" + std::string(key) + "\" should be a list of layer names");
    return def;
}

Component* ReadCamera(GameObject& go, const json& p, TemplateContext& ctx) {
    // The component is added first so that its own initial values can serve as the fallbacks of
    // the reads below; a template then needs to name only what differs.
    auto* c = go.AddComponent<Camera>();
    c->depth = Float(p, "depth", c->depth, &ctx);
    // The fallback here is the literal "Gradient", not the component's current value as in the
    // other reads.
    std::string clear = String(p, "clearFlags", "Gradient", &ctx);
    if (clear == "Gradient")
        c->clearFlags = CameraClearFlags::Gradient;
    else if (clear == "SolidColor")
        c->clearFlags = CameraClearFlags::SolidColor;
    else if (clear == "DepthOnly")
        c->clearFlags = CameraClearFlags::DepthOnly;
    else if (clear == "Nothing")
        c->clearFlags = CameraClearFlags::Nothing;
    else
        ctx.Error("Camera: unknown clearFlags \"" + clear + "\"; using Gradient");
    c->backgroundColor = ReadColor(p, "backgroundColor", c->backgroundColor, &ctx);
    c->cullingMask = ReadMask(p, "cullingMask", c->cullingMask, ctx);
    c->orthographic = Bool(p, "orthographic", c->orthographic, &ctx);
    c->fieldOfView = Float(p, "fieldOfView", c->fieldOfView, &ctx);
    c->orthographicSize = Float(p, "orthographicSize", c->orthographicSize, &ctx);
    c->nearClipPlane = Float(p, "near", c->nearClipPlane, &ctx);
    c->farClipPlane = Float(p, "far", c->farClipPlane, &ctx);
    // Without this property the camera's target is left as it was. Width and height fall back
    // separately, so giving only a width of 256 asks for 256 x 512.
    if (auto rt = p.find("renderTexture"); rt != p.end()) {
        int w = Int(*rt, "width", 512, &ctx), h = Int(*rt, "height", 512, &ctx);
        // The size is checked before Create is called. A rejected size costs only the render
        // target: the camera is still returned with its other settings.
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
            ctx.Error("Camera: renderTexture size out of range; rendering to the window");
        else
            c->SetTargetTexture(RenderTexture::Create(w, h, Int(*rt, "depth", 16, &ctx)));
    }
    return c;
}

Component* ReadLight(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* l = go.AddComponent<Light>();
    l->color = ReadColor(p, "color", l->color, &ctx);
    l->intensity = Float(p, "intensity", l->intensity, &ctx);
    l->ambient = ReadColor(p, "ambient", l->ambient, &ctx);
    return l;
}

Component* ReadMeshFilter(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* f = go.AddComponent<MeshFilter>();
    // The name is kept in `source` even when it is empty, and the filter is returned either way,
    // so a missing mesh name does not stop the component from being added.
    f->source = String(p, "mesh", "", &ctx);
    if (f->source.empty())
        ctx.Error("MeshFilter on \"" + go.Name() + "\" names no mesh");
    else
        f->mesh = MeshLibrary::Instance().Get(f->source);
    return f;
}

Component* ReadMeshRenderer(GameObject& go, const json& p, TemplateContext& ctx) {
    auto* r = go.AddComponent<MeshRenderer>();
    // A reference, so the assignments below change the component's own material and not a copy.
    Material& m = r->material;
    m.color = ReadColor(p, "color", m.color, &ctx);
    m.vertexColors = Bool(p, "vertexColors", m.vertexColors, &ctx);
    m.lit = Bool(p, "lit", m.lit, &ctx);
    m.transparent = Bool(p, "transparent", m.transparent, &ctx);
    m.doubleSided = Bool(p, "doubleSided", m.doubleSided, &ctx);
    m.onlyOverNearer = Bool(p, "onlyOverNearer", m.onlyOverNearer, &ctx);
    return r;
}

}  // namespace

// Runs from inside the registry's first table access, and each Register call enters that same
// access again. This works because the registry sets its seeded flag before calling here. Since
// seeding comes before the first outside registration is stored, a game that registers "Camera"
// itself replaces the reader set here.
void RegisterBuiltinComponentReaders() {
    ComponentRegistry::Register("Camera", ReadCamera);
    ComponentRegistry::Register("Light", ReadLight);
    ComponentRegistry::Register("MeshFilter", ReadMeshFilter);
    ComponentRegistry::Register("MeshRenderer", ReadMeshRenderer);
    // The rest of the engine's component types: colliders, animator, particles, audio, UI.
    RegisterExtrasComponentReaders();
    UI::RegisterUIComponents();
}

}  // namespace Engine
