/*
 * Collects the active buttons of the shown screens as rounded window rectangles and prints them
 * when they differ from the last report. Tick calls ShownButtons, which starts Walk at each shown
 * screen, compares the result with _last and passes a changed list to LayoutLines. The comparison
 * depends on order too, so the same buttons in another sibling order count as a change.
 */
#include "autoplay/LayoutReport.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"

namespace App {
namespace {

// Goes depth first, adding a parent before its children. An inactive object ends its branch, while
// an active one without a button is still searched and still adds its name to the path.
void Walk(Engine::Transform& node, const std::string& screen, const std::string& path,
          float windowHeight, std::vector<WidgetRect>& out) {
    for (Engine::Transform* child : node.Children()) {
        Engine::GameObject* go = child->gameObject();
        if (!go || !go->ActiveInHierarchy()) continue;
        const std::string childPath = path.empty() ? go->Name() : path + "/" + go->Name();
        if (go->GetComponent<Engine::UI::Button>()) {
            if (auto* rect = go->GetComponent<Engine::UI::RectTransform>()) {
                const Engine::UI::Rect b = rect->WorldBounds();
                // World y runs up from the bottom, so the top edge is flipped: y 20 and height 100
                // in a 720-pixel window give 600.
                out.push_back({screen, childPath, static_cast<int>(std::lround(b.x)),
                               static_cast<int>(std::lround(windowHeight - b.y - b.height)),
                               static_cast<int>(std::lround(b.width)),
                               static_cast<int>(std::lround(b.height))});
            }
        }
        Walk(*child, screen, childPath, windowHeight, out);
    }
}

}  // namespace

std::vector<WidgetRect> ShownButtons() {
    std::vector<WidgetRect> out;
    const UIManager& ui = UIManager::Instance();
    const float windowHeight = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
    for (Engine::Transform* canvas : {ui.BottomCanvas(), ui.MiddleCanvas(), ui.TopCanvas()}) {
        if (!canvas) continue;
        for (Engine::Transform* view : canvas->Children()) {
            Engine::GameObject* go = view->gameObject();
            if (!go || !go->ActiveInHierarchy() || !ui.IsTheUIShowing(go->Name())) continue;
            Walk(*view, go->Name(), "", windowHeight, out);
        }
    }
    return out;
}

std::string LayoutLines(const std::vector<WidgetRect>& widgets) {
    std::string out;
    // Holds only the four numbers, at most 50 characters with the terminator; names are appended
    // outside it, so their length does not matter.
    char line[64];
    for (const WidgetRect& w : widgets) {
        std::snprintf(line, sizeof line, " %d %d %d %d\n", w.x, w.y, w.w, w.h);
        out += "layout: " + w.screen + " " + w.path + line;
    }
    return out + "layout end\n";
}

void LayoutReport::Tick() {
    if (_frames++ % kEveryFrames != 0) return;
    std::vector<WidgetRect> now = ShownButtons();
    // _printed lets an empty first layout through, which would otherwise equal the empty _last and
    // leave the reader without a report.
    if (_printed && now == _last) return;
    const std::string text = LayoutLines(now);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    _last = std::move(now);
    _printed = true;
}

}  // namespace App
