#pragma once
// Dear ImGui on the app host's window, for the tool's buttons and overlays. The host does not
// hand out its SDL window or its events, so this glue takes the window from the current GL
// context and watches SDL's event queue itself; the GUI is built at the start of every frame and
// drawn on the window after every camera (the renderer's overlay hook), before the swap, so it
// also shows in --screenshot pictures.

#include <functional>
#include <vector>

#include "engine/platform/AppHost.h"
#include "engine/render/Renderer.h"

namespace PointTool {

class ImGuiLayer {
public:
    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Needs the host open (its GL context current). False (logged) when ImGui cannot start.
    bool Open(Engine::AppHost& host);
    void Close();

    // Called every frame between ImGui's NewFrame and Render, in the order added.
    void AddGui(std::function<void()> gui) { _guis.push_back(std::move(gui)); }

private:
    void BuildFrame();

    Engine::AppHost* _host = nullptr;
    Engine::CallbackList::Id _frameHook = 0;
    Engine::Renderer::HookId _overlayHook = 0;
    std::vector<std::function<void()>> _guis;
    bool _open = false;
};

}  // namespace PointTool
