/*
 * Moves an element between two placements as its parent becomes wider than tall or the reverse.
 * Set stores both placements, and Fit writes to the rect only when the shape has changed.
 */
#include "ui/screens/LandscapeFit.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

void LandscapeFit::Set(const Placement& wide) {
    auto* rect = Engine::UI::EnsureRectTransform(gameObject());
    // The present placement is read as the tall one, so Set must be called while the element still
    // stands there.
    _tall = {rect->AnchorMin(), rect->AnchorMax(), rect->OffsetMin(), rect->OffsetMax()};
    _wide = wide;
    _landscape = false;
    _placed = true;
    Fit();
}

void LandscapeFit::Fit() {
    Engine::Transform* parent = transform()->Parent();
    if (!parent || !_placed) return;
    const Engine::UI::Rect r = Engine::UI::EnsureRectTransform(parent->gameObject())->GetRect();
    // A square parent counts as tall.
    const bool landscape = r.width > r.height;
    if (landscape == _landscape) return;
    _landscape = landscape;
    const Placement& place = landscape ? _wide : _tall;
    auto* rect = Engine::UI::EnsureRectTransform(gameObject());
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->SetOffsetMin(place.offsetMin);
    rect->SetOffsetMax(place.offsetMax);
}
