/*
 * Passes each step of a UI frame on to the canvases, the event system and the draw list code.
 */
#include "engine/ui/UISystem.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDraw.h"

namespace Engine::UI {

void UISystem::Layout() {
    for (Canvas* c : CollectRootCanvases(*_scene)) c->UpdateScreen(_screen);
}

void UISystem::Update(const PointerInput& input) {
    // Comes first so that the pointer is tested against rectangles that fit the current screen
    // size.
    Layout();
    _events.Process(*_scene, input);
}

void UISystem::Prepare() {
    Layout();
    // The returned mesh is ignored; the call is made for the rebuild.
    for (const DrawItem& item : CollectAllDrawItems(*_scene)) item.graphic->GetMesh();
}

void UISystem::BuildDrawList(UiDrawList& out) {
    AppendDrawList(CollectAllDrawItems(*_scene), static_cast<int>(_screen.y), out);
}

bool UISystem::IsPointerOverUI(Vec2 p) const {
    return _events.IsPointerOverUI(*_scene, p);
}

}  // namespace Engine::UI
