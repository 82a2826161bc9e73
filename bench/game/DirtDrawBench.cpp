// dirt-draw-bench: draws only the dirt pieces of a point list, every frame, the way the game
// draws them, and prints the median frame time (frame start to frame start, as washgame --stats
// measures it).
//
//   dirt-draw-bench [--points LIST.txt] [--frames N] [--fixed-dt S] [--screenshot FILE]
//                   [--sync none|flush|finish] [--all-sides] [--dirt-scale K]
//
// As the game does, it leaves out the pieces on the far side of the model from the camera, by
// the normals the content build writes beside the list (LIST.normals.txt; without that file every
// piece is drawn). --all-sides draws them all the same. --dirt-scale K repeats the list (and its
// normals) K times with the game's jitter, as `washgame --dirt-scale K` does.
//
// --sync: what happens after each frame's swap. "none" (the default) is what the game does;
// "flush" hands the frame's GL commands to the driver, "finish" also waits for them. Off screen
// (pbuffer) the swap itself does neither, and Mesa's software rasteriser then queues frame after
// frame, with the buffers each one uploaded: the resident memory printed at the end shows it.
//
// The dirt look comes from the template "Prefabs/Dirt/Cube"; the camera and the light are read
// from the start scene template's "Main Camera" and "Directional Light" (the file
// assets/Resources/Scenes/Start.prefab, found through the resource store's folders), with the
// background gradient the game clears to. Without --points it draws <build>/bench-data/Car10k.txt.

#include <GLES3/gl3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "washing/PointList.h"
#include "washing/flux/DirtKernels.h"
#include "washing/flux/SetPointBufferSystem.h"

namespace {

using Engine::Vec3;
using nlohmann::json;

// Points of a list "x,y,z;x,y,z;..." (read by the game's own reader), repeated `times` times
// with `jitter` as the game repeats a level's list.
bool ReadPoints(const std::string& path, std::vector<Vec3>& out, int times = 1,
                float jitter = 0.0f) {
    std::ifstream in(path);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<GameLogic::Flux::SurfacePoint> points;
    if (!GameLogic::Flux::PointList::Read(text, points)) return false;
    GameLogic::Flux::PointList::Repeat(points, times, jitter);
    for (const auto& p : points) out.push_back({p.x, p.y, p.z});
    return !out.empty();
}

const json* FindRoot(const json& scene, const std::string& name) {
    auto children = scene.find("children");
    if (children == scene.end() || !children->is_array()) return nullptr;
    for (const json& child : *children)
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

Vec3 ReadVec3(const json& node, const char* key, Vec3 fallback) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 3) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

const json* ComponentProps(const json& object, const std::string& type) {
    auto comps = object.find("components");
    if (comps == object.end()) return nullptr;
    for (const json& c : *comps)
        if (c.value("type", "") == type) return c.contains("properties") ? &c["properties"] : &c;
    return nullptr;
}

// The start scene's main camera and light, as plain scene objects.
bool BuildStage(const std::string& scenePath, Engine::Scene& scene, Vec3& eye) {
    std::ifstream in(scenePath);
    if (!in) return false;
    const json start = json::parse(in, nullptr, false);
    const json* cam = FindRoot(start, "Main Camera");
    const json* light = FindRoot(start, "Directional Light");
    if (!cam || !light) return false;

    Engine::GameObject* camObj = Engine::GameObject::Create("Main Camera", nullptr, &scene);
    const json& ct = cam->value("transform", json::object());
    camObj->transform()->SetPosition(ReadVec3(ct, "position", {}));
    camObj->transform()->SetEulerAngles(ReadVec3(ct, "rotation", {}));
    eye = camObj->transform()->Position();
    auto* camera = camObj->AddComponent<Engine::Camera>();
    if (const json* p = ComponentProps(*cam, "Camera")) {
        camera->fieldOfView = p->value("fieldOfView", camera->fieldOfView);
        camera->nearClipPlane = p->value("near", camera->nearClipPlane);
        camera->farClipPlane = p->value("far", camera->farClipPlane);
    }
    camera->clearFlags = Engine::CameraClearFlags::Gradient;  // the game's background pass

    Engine::GameObject* lightObj = Engine::GameObject::Create("Light", nullptr, &scene);
    const json& lt = light->value("transform", json::object());
    lightObj->transform()->SetEulerAngles(ReadVec3(lt, "rotation", {}));
    auto* l = lightObj->AddComponent<Engine::Light>();
    if (const json* p = ComponentProps(*light, "Light")) {
        const Vec3 c = ReadVec3(*p, "color", {1, 1, 1});
        const Vec3 a = ReadVec3(*p, "ambient", {l->ambient.r, l->ambient.g, l->ambient.b});
        l->color = {c.x, c.y, c.z, 1};
        l->ambient = {a.x, a.y, a.z, 1};
        l->intensity = p->value("intensity", l->intensity);
    }
    return true;
}

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    Engine::AppOptions options;
    options.title = "Dirt draw bench";
    options.frames = 600;
    Engine::ParsedArgs parsed = Engine::ParseAppArgs(argc, argv, options);
    if (!parsed.ok) return 2;
    std::string pointsPath;
#ifdef WASH_BENCH_DATA_DIR
    pointsPath = std::string(WASH_BENCH_DATA_DIR) + "/Car10k.txt";
#endif
    std::string sync = "none";
    bool allSides = false;
    int dirtScale = 1;
    std::string scenePath = std::string(WASH_SOURCE_DIR) + "/assets/Resources/Scenes/Start.prefab";
    for (size_t i = 0; i < parsed.rest.size(); ++i) {
        if (parsed.rest[i] == "--points" && i + 1 < parsed.rest.size()) {
            pointsPath = parsed.rest[++i];
        } else if (parsed.rest[i] == "--all-sides") {
            allSides = true;
        } else if (parsed.rest[i] == "--dirt-scale" && i + 1 < parsed.rest.size()) {
            dirtScale = std::atoi(parsed.rest[++i].c_str());
            if (dirtScale < 1 || dirtScale > 1000) {
                Engine::Log::Error("dirt-draw-bench: --dirt-scale takes 1..1000");
                return 2;
            }
        } else if (parsed.rest[i] == "--sync" && i + 1 < parsed.rest.size() &&
                   (parsed.rest[i + 1] == "none" || parsed.rest[i + 1] == "flush" ||
                    parsed.rest[i + 1] == "finish")) {
            sync = parsed.rest[++i];
        } else {
            Engine::Log::Error("dirt-draw-bench: unknown argument " + parsed.rest[i]);
            return 2;
        }
    }

    std::vector<Vec3> points;
    if (!ReadPoints(pointsPath, points, dirtScale,
                    GameLogic::Flux::SetPointBufferSystem::kRepeatJitter)) {
        Engine::Log::Error("dirt-draw-bench: no points in " + pointsPath);
        return 1;
    }

    Engine::AppHost host;
    if (!host.Open(options)) return 1;
    if (!Engine::ResourceStore::Instance().MountDefault()) return 1;
    Engine::Scene scene("DirtDraw");
    Engine::Scene::SetActive(&scene);
    Vec3 eye;
    if (!BuildStage(scenePath, scene, eye)) {
        Engine::Log::Error("dirt-draw-bench: no main camera and light in " + scenePath);
        return 1;
    }
    // The game's background gradient (the first of the start scene's list).
    Engine::Renderer::Instance().SetBackgroundGradient(Engine::Color::FromRGBA8(0x6E, 0xC6, 0xFF),
                                                       Engine::Color::FromRGBA8(0xE3, 0xF6, 0xFF));

    // The dirt look, taken from its template exactly as the washing world takes it.
    const Engine::GameObject* dirt = Engine::TemplateStore::Instance().Load("Prefabs/Dirt/Cube");
    auto* filter = dirt ? dirt->GetComponentInChildren<Engine::MeshFilter>(true) : nullptr;
    auto* look = dirt ? dirt->GetComponentInChildren<Engine::MeshRenderer>(true) : nullptr;
    if (!filter || !filter->mesh || !look) {
        Engine::Log::Error("dirt-draw-bench: Prefabs/Dirt/Cube has no mesh and renderer");
        return 1;
    }
    Engine::Renderer& gpu = Engine::Renderer::Instance();
    const Engine::MeshHandle mesh = gpu.RegisterMesh(filter->mesh);
    // With the washing world's changes to the template's material (FluxHandler).
    Engine::Material dirtMaterial = look->material;
    dirtMaterial.sizeVariety = true;
    dirtMaterial.shadeVariety = true;
    const Engine::MaterialHandle material = gpu.CreateMaterial(dirtMaterial);
    const int layer = look->gameObject()->Layer();
    const float scale = look->transform()->LossyScale().x;

    // Attached pieces sit unturned on their points, as the spawner leaves them.
    const std::vector<Engine::Quat> rotations(points.size(), Engine::Quat::Identity());
    // Their normals, packed as the game keeps them; none when the list has no normals file.
    std::vector<GameLogic::Flux::DirtNormal> normals;
    std::vector<Vec3> normalList;
    const std::string normalsPath =
        pointsPath.substr(0, pointsPath.size() - (pointsPath.ends_with(".txt") ? 4 : 0)) +
        ".normals.txt";
    if (!allSides && ReadPoints(normalsPath, normalList, dirtScale) &&
        normalList.size() == points.size())
        for (Vec3 n : normalList) normals.push_back(GameLogic::Flux::PackNormal(n));
    std::vector<Vec3> drawnPos;
    std::vector<Engine::Quat> drawnRot;
    drawnPos.reserve(points.size());
    drawnRot.reserve(points.size());

    std::vector<double> frameMs;
    std::optional<std::chrono::steady_clock::time_point> last;
    host.AddFrameHook(Engine::FramePhase::FrameStart, [&] {
        const auto now = std::chrono::steady_clock::now();
        if (last) frameMs.push_back(std::chrono::duration<double, std::milli>(now - *last).count());
        last = now;
    });
    host.AddFrameHook(Engine::FramePhase::AfterComponents, [&] {
        // The game's rule, piece by piece (DirtDrawPass does it in its copy).
        drawnPos.clear();
        drawnRot.clear();
        const float marginSq =
            GameLogic::Flux::DirtView{}.margin * GameLogic::Flux::DirtView{}.margin;
        for (size_t i = 0; i < points.size(); ++i) {
            if (!normals.empty() &&
                GameLogic::Flux::FacesAway(points[i], rotations[i], normals[i], eye, marginSq))
                continue;
            drawnPos.push_back(points[i]);
            drawnRot.push_back(rotations[i]);
        }
        gpu.SubmitInstances(mesh, material, drawnPos.data(), drawnRot.data(), drawnPos.size(),
                            layer, scale);
    });
    if (sync != "none")
        host.AddFrameHook(Engine::FramePhase::AfterRender, [&sync] {
            if (sync == "flush")
                glFlush();
            else
                glFinish();
        });
    const int code = host.Run(scene);
    std::printf(
        "dirt-draw-bench: %zu pieces (%zu drawn, %s), %zu frames at %dx%d, sync %s, median "
        "frame time %.2f ms, RSS at exit %ld kB\n",
        points.size(), drawnPos.size(), normals.empty() ? "all sides" : "near side only",
        frameMs.size() + 1, options.width, options.height, sync.c_str(), Median(frameMs),
        ResidentKb());
    return code;
}
