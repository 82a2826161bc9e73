/*
 * Builds the tool's GUI for one frame with Dear ImGui and, from the mouse and keyboard state of
 * that frame, the CamInput that steers the camera. The buttons come first because their hover and
 * active state decides whether a left click belongs to the GUI or to the scene. DrawPointGui must
 * run between ImGui's NewFrame and Render.
 */
#include "point-tool/DrawPointGui.h"

#include <SDL.h>
#include <imgui.h>

#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "point-tool/DrawPoint.h"
#include "point-tool/LineRenderer.h"

namespace PointTool {
namespace {

// Mouse movement in pixels is turned into the camera's angle units at this rate.
constexpr float kDegreesPerPixel = 0.25f;

void DrawLines(const Engine::Scene& scene) {
    Engine::Camera* cam = Engine::Camera::Main();
    if (!cam) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // Camera screen points count y from the bottom and ImGui from the top, so y is flipped: with
    // height 600, y = 100 is drawn at 500.
    const float height = static_cast<float>(cam->PixelHeight());
    for (LineRenderer* line : scene.FindObjectsOfType<LineRenderer>()) {
        const auto& points = line->Positions();
        const ImU32 color = ImGui::ColorConvertFloat4ToU32(
            {line->color.r, line->color.g, line->color.b, line->color.a});
        for (size_t i = 1; i < points.size(); ++i) {
            const Engine::Vec3 a = cam->WorldToScreenPoint(points[i - 1]);
            const Engine::Vec3 b = cam->WorldToScreenPoint(points[i]);
            if (a.z <= 0 || b.z <= 0) continue;  // behind the camera
            list->AddLine({a.x, height - a.y}, {b.x, height - b.y}, color, line->width);
        }
    }
}

}  // namespace

std::string CountLabel(int count) {
    return "count:" + std::to_string(count);
}

CamInput DrawPointGui(DrawPoint& tool, const Engine::Scene& scene) {
    const ImGuiIO& io = ImGui::GetIO();
    using L = DrawPointLayout;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("DrawPoint", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::SetCursorPos({L::kLabelX, 4});
    ImGui::TextUnformatted(CountLabel(tool.MarkerCount()).c_str());
    for (int i = 0; i < 5; ++i) {
        ImGui::SetCursorPos({L::kButtonX, L::kButtonY[i]});
        // The caption is also the command, so a caption changed in the layout must change in
        // DrawPoint::Press too.
        if (ImGui::Button(L::kButtons[i], {L::kButtonW, L::kButtonH})) tool.Press(L::kButtons[i]);
    }
    // An item stays active while the mouse button is held, even after the pointer has slid off it.
    const bool overButton = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
    ImGui::End();
    DrawLines(scene);

    CamInput in;
    in.rightHeld = io.MouseDown[1];
    // Signed for the engine's right-handed angles (a positive yaw turns left, a positive pitch
    // looks up), so the view follows the mouse: leftward and downward movement count positive.
    in.mouseDelta = {-io.MouseDelta.x * kDegreesPerPixel, io.MouseDelta.y * kDegreesPerPixel};
    in.leftPressed = io.MouseClicked[0] && !overButton;
    const float scale = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f;
    const float height = io.DisplaySize.y * scale;
    // Scaled to framebuffer pixels and flipped to a bottom-left origin: display height 600, scale
    // 2 and mouse y 100 give 1200 - 200 = 1000.
    in.mousePosition = {io.MousePos.x * scale, height - io.MousePos.y * scale};
    // Typing into a GUI field must not fly the camera.
    if (!io.WantCaptureKeyboard) {
        // Scancodes name physical keys, so the movement keys keep their places on other keyboard
        // layouts; the array belongs to SDL and is not freed.
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        in.w = keys[SDL_SCANCODE_W];
        in.s = keys[SDL_SCANCODE_S];
        in.a = keys[SDL_SCANCODE_A];
        in.d = keys[SDL_SCANCODE_D];
        in.e = keys[SDL_SCANCODE_E];
        in.q = keys[SDL_SCANCODE_Q];
    }
    return in;
}

}  // namespace PointTool
