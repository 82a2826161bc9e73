// iconrender: pictures of the generated models drawn by the game's own renderer, off screen.
//
//   iconrender [--size 256] --level-icon MODEL.glb=OUT.png... --skin-icon MODEL.glb=OUT.png...
//       icons with a transparent background: level models in a three-quarter view from above,
//       gun skins from the side with the muzzle to the right
//   iconrender --sheet OUT.png --dirt DIRT.glb [--per-row 3] --sheet-level MODEL.glb=LIST.txt...
//       a contact sheet: each level model covered by its dirt (one piece per point of its list),
//       seen from the game's camera, front and back
//
// Icons are drawn four times larger than they are saved and averaged down, which smooths the
// edges that the renderer draws without multisampling.

#include <stb_image_write.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/GlbLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DataDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "iconrender/IconFraming.h"
#include "washing/PointList.h"

namespace fs = std::filesystem;
using namespace IconRender;
using Engine::Vec3;

namespace {

constexpr int kWindow = 1024;
constexpr uint8_t kKey[3] = {255, 0, 255};

// The game's start scene: main camera and light (kept in step with Scenes/Start).
constexpr Vec3 kGameCameraPosition{0, 3.5f, 6.4f};
constexpr Vec3 kGameCameraEuler{-30, 0, 0};
constexpr float kGameCameraFov = 42;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::shared_ptr<const Engine::MeshData> LoadMesh(const fs::path& path) {
    auto bytes = ReadFile(path);
    if (!bytes) {
        Engine::Log::Error("iconrender: cannot read " + path.string());
        return nullptr;
    }
    std::string error;
    auto mesh = Engine::LoadGlb(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(),
                                path.string(), &error);
    if (!mesh) {
        Engine::Log::Error("iconrender: " + path.string() + ": " + error);
        return nullptr;
    }
    return std::make_shared<const Engine::MeshData>(std::move(*mesh));
}

bool SplitPair(const std::string& text, fs::path& a, fs::path& b) {
    const size_t eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) {
        Engine::Log::Error("iconrender: expected A=B, not \"" + text + "\"");
        return false;
    }
    a = text.substr(0, eq);
    b = text.substr(eq + 1);
    return true;
}

bool WritePng(const fs::path& path, const Picture& picture) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp.png";
    if (!stbi_write_png(temp.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        Engine::Log::Error("iconrender: cannot write " + path.string());
        return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

// One stage per picture: camera, the game's light, the model.
struct Stage {
    Engine::Scene scene{"IconStage"};
    Engine::Camera* camera = nullptr;
    Engine::GameObject* model = nullptr;

    explicit Stage(std::shared_ptr<const Engine::MeshData> mesh) {
        Engine::Scene::SetActive(&scene);
        auto* camObj = Engine::GameObject::Create("Camera", nullptr, &scene);
        camObj->SetTag("MainCamera");
        camera = camObj->AddComponent<Engine::Camera>();
        camera->nearClipPlane = 0.05f;
        camera->farClipPlane = 100;
        auto* lightObj = Engine::GameObject::Create("Light", nullptr, &scene);
        lightObj->transform()->SetEulerAngles({-48, -32, 0});
        auto* light = lightObj->AddComponent<Engine::Light>();
        light->color = {1, 0.97f, 0.92f, 1};
        light->intensity = 0.9f;
        light->ambient = {0.45f, 0.47f, 0.52f, 1};
        model = Engine::GameObject::Create("Model", nullptr, &scene);
        model->AddComponent<Engine::MeshFilter>()->mesh = std::move(mesh);
        model->AddComponent<Engine::MeshRenderer>();
    }
    ~Stage() { Engine::Scene::SetActive(nullptr); }

    Picture Render() {
        Engine::Renderer& renderer = Engine::Renderer::Instance();
        renderer.RenderFrame(scene);
        Picture p;
        renderer.ReadPixels(p.rgba, p.width, p.height);
        return p;
    }
};

bool RenderIcon(const fs::path& modelPath, const fs::path& out, bool gun, int size) {
    auto mesh = LoadMesh(modelPath);
    if (!mesh) return false;
    Stage stage(mesh);
    stage.camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    stage.camera->backgroundColor = {1, 0, 1, 1};
    stage.camera->fieldOfView = 30;
    // Guns from their right-hand side (muzzle, local -Z, to the right); levels turned a little
    // towards the viewer's left and seen from above, as the player sees them.
    const Framing f = gun ? FrameMesh(mesh->positions, -12, 75, 30, 0.9f)
                          : FrameMesh(mesh->positions, -22, 28, 30, 0.88f);
    stage.camera->transform()->SetPosition(f.position);
    stage.camera->transform()->SetRotation(f.rotation);
    const Picture full = stage.Render();
    if (full.width < size || full.height < size) return false;
    const int factor = std::min(full.width, full.height) / size;
    const int side = factor * size;
    const Picture square =
        Crop(full, (full.width - side) / 2, (full.height - side) / 2, side, side);
    return WritePng(out, DownsampleKeyed(square, factor, kKey));
}

struct SheetLevel {
    fs::path model, list;
};

bool RenderSheet(const fs::path& out, const fs::path& dirtPath,
                 const std::vector<SheetLevel>& levels, int kPerRow) {
    auto dirt = LoadMesh(dirtPath);
    if (!dirt) return false;
    Engine::Renderer& renderer = Engine::Renderer::Instance();
    const Engine::MeshHandle dirtMesh = renderer.RegisterMesh(dirt);
    const Engine::MaterialHandle dirtMaterial = renderer.CreateMaterial(Engine::Material{});

    // Each cell is the middle of the game camera's picture at full resolution (the camera's
    // field of view spans the window's 1024 pixels, as it spans a phone's height), centred where
    // the model root stands, so bare patches show at the size a player would see them.
    constexpr int kCellH = 448, kCellW = 448;
    constexpr int kGap = 6;  // each level is shown front and back
    const int rows = (static_cast<int>(levels.size()) + kPerRow - 1) / kPerRow;
    Picture sheet{kPerRow * (2 * kCellW + kGap) + kGap, rows * (kCellH + kGap) + kGap, {}};
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 40);

    for (size_t n = 0; n < levels.size(); ++n) {
        auto mesh = LoadMesh(levels[n].model);
        auto text = ReadFile(levels[n].list);
        std::vector<GameLogic::Flux::SurfacePoint> points;
        if (!mesh || !text || !GameLogic::Flux::PointList::Read(*text, points)) {
            Engine::Log::Error("iconrender: cannot show " + levels[n].model.string() + " with " +
                               levels[n].list.string());
            return false;
        }
        for (int view = 0; view < 2; ++view) {
            Stage stage(mesh);
            stage.camera->fieldOfView = kGameCameraFov;
            stage.camera->transform()->SetPosition(kGameCameraPosition);
            stage.camera->transform()->SetEulerAngles(kGameCameraEuler);
            // The back view turns the model and its dirt together, as the game's spin does.
            const Engine::Quat turn = Engine::Quat::AngleAxis(view * 180.0f, {0, 1, 0});
            stage.model->transform()->SetRotation(turn);
            std::vector<Vec3> positions;
            positions.reserve(points.size());
            for (const auto& p : points) positions.push_back(turn * Vec3{p.x, p.y, p.z});
            const std::vector<Engine::Quat> rotations(positions.size(), turn);
            renderer.SubmitInstances(dirtMesh, dirtMaterial, positions.data(), rotations.data(),
                                     positions.size(), 0);
            const Picture full = stage.Render();
            const Vec3 origin = stage.camera->WorldToScreenPoint({0, 0.3f, 0});
            const int cx = static_cast<int>(origin.x),
                      cy = full.height - static_cast<int>(origin.y);
            const Picture cell = Crop(full, cx - kCellW / 2, cy - kCellH / 2, kCellW, kCellH);
            const int col = static_cast<int>(n % kPerRow), row = static_cast<int>(n / kPerRow);
            Paste(sheet, cell, kGap + col * (2 * kCellW + kGap) + view * kCellW,
                  kGap + row * (kCellH + kGap));
        }
        Engine::Log::Info("iconrender: " + levels[n].model.stem().string() + " with " +
                          std::to_string(points.size()) + " pieces");
    }
    return WritePng(out, sheet);
}

}  // namespace

int main(int argc, char** argv) {
    Engine::ApplyDataDirArgs(argc, argv);
    CLI::App app{"Icons and contact sheets of the generated models, drawn by the game's renderer"};
    int size = 256, perRow = 3;
    std::vector<std::string> levelIcons, skinIcons, sheetLevels;
    std::string sheet, dirt, dataDir;
    app.add_option("--size", size, "icon size in pixels")->check(CLI::Range(16, 256));
    app.add_option("--level-icon", levelIcons, "MODEL.glb=OUT.png, a level icon");
    app.add_option("--skin-icon", skinIcons, "MODEL.glb=OUT.png, a gun skin icon");
    app.add_option("--sheet", sheet, "contact sheet to write");
    app.add_option("--dirt", dirt, "the dirt piece model (.glb) for the sheet");
    app.add_option("--sheet-level", sheetLevels, "MODEL.glb=LIST.txt, one level of the sheet");
    app.add_option("--per-row", perRow, "levels per row of the sheet")->check(CLI::Range(1, 18));
    app.add_option("--data-dir", dataDir, "data folder (unused)");
    CLI11_PARSE(app, argc, argv);

    Engine::AppOptions options;
    options.title = "iconrender";
    options.width = options.height = kWindow;
    options.hidden = true;
    options.resizable = false;
    options.vsync = false;
    Engine::AppHost host;
    if (!host.Open(options)) return 1;

    bool ok = true;
    for (bool gun : {false, true}) {
        for (const std::string& pair : gun ? skinIcons : levelIcons) {
            fs::path model, out;
            ok = SplitPair(pair, model, out) && RenderIcon(model, out, gun, size) && ok;
        }
    }
    if (!sheet.empty()) {
        std::vector<SheetLevel> levels;
        for (const std::string& pair : sheetLevels) {
            SheetLevel level;
            if (!SplitPair(pair, level.model, level.list)) return 2;
            levels.push_back(level);
        }
        if (dirt.empty()) {
            Engine::Log::Error("iconrender: --sheet needs --dirt");
            return 2;
        }
        ok = RenderSheet(sheet, dirt, levels, perRow) && ok;
    }
    return ok ? 0 : 1;
}
