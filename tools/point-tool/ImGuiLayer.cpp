#include "point-tool/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/log/Log.h"

namespace PointTool {
namespace {

// SDL calls watches as events enter its queue, on the thread that pumps them (the main thread,
// inside the host's event loop), so ImGui sees every event the host sees.
int WatchEvent(void* /*user*/, SDL_Event* event) {
    ImGui_ImplSDL2_ProcessEvent(event);
    return 0;
}

}  // namespace

ImGuiLayer::~ImGuiLayer() {
    Close();
}

bool ImGuiLayer::Open(Engine::AppHost& host) {
    if (_open) return true;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!host.IsOpen() || !window || !context) {
        Engine::Log::Error("point-tool: no GL window for the GUI");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the layout is fixed; nothing to remember
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) ||
        !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        Engine::Log::Error("point-tool: the GUI cannot start on this window");
        ImGui::DestroyContext();
        return false;
    }
    SDL_AddEventWatch(WatchEvent, nullptr);
    _host = &host;
    _frameHook = host.AddFrameHook(Engine::FramePhase::FrameStart, [this] { BuildFrame(); });
    _overlayHook = Engine::Renderer::Instance().AddOverlayHook([](const Engine::CameraFrame&) {
        if (ImDrawData* data = ImGui::GetDrawData()) ImGui_ImplOpenGL3_RenderDrawData(data);
    });
    _open = true;
    return true;
}

void ImGuiLayer::Close() {
    if (!_open) return;
    SDL_DelEventWatch(WatchEvent, nullptr);
    Engine::Renderer::Instance().RemoveHook(_overlayHook);
    if (_host) _host->RemoveFrameHook(Engine::FramePhase::FrameStart, _frameHook);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _open = false;
}

void ImGuiLayer::BuildFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    for (auto& gui : _guis) gui();
    ImGui::Render();
}

}  // namespace PointTool
