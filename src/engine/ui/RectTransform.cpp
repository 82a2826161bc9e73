/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and into the Transform's
 * local x and y. Each setter stores its values and ends in Changed, which lays out this object and
 * then its descendants. Sizes are not cached: Size climbs the parents on every call until it meets
 * a driven size or an object without a parent rectangle. The corner and hit-test methods combine
 * that rectangle with the Transform's matrices.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Engine::UI {

void RectTransform::SetAnchorMin(Vec2 v) {
    _anchorMin = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    _anchorMax = v;
    Changed();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}
void RectTransform::SetPivot(Vec2 v) {
    _pivot = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    _anchoredPosition = v;
    Changed();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    _sizeDelta = v;
    Changed();
}

Vec2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vec2{_sizeDelta.x * (1 - _pivot.x), _sizeDelta.y * (1 - _pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, position 0
// and size 100 the edges are -50 and 50; setting -30 gives delta 20, size 80 and position 10, so
// the edges become -30 and 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 delta = v - OffsetMin();
    _sizeDelta -= delta;
    _anchoredPosition += Vec2{delta.x * (1 - _pivot.x), delta.y * (1 - _pivot.y)};
    Changed();
}

// Mirror case of SetOffsetMin: the size grows by delta, and the position shifts by the pivot's
// share so that the lower-left corner stays put.
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 delta = v - OffsetMax();
    _sizeDelta += delta;
    _anchoredPosition += Vec2{delta.x * _pivot.x, delta.y * _pivot.y};
    Changed();
}

void RectTransform::StretchToParent() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _anchoredPosition = {};
    _sizeDelta = {};
    Changed();
}

// Solves Size() for sizeDelta: under a 400 wide parent with anchors 0 and 1, a size of 300 stores
// -100. Without a parent rectangle the span is 0 and sizeDelta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 parentSize{};
    if (RectTransform* p = ParentRect()) parentSize = p->Size();
    float span = i == 0 ? (_anchorMax.x - _anchorMin.x) * parentSize.x
                        : (_anchorMax.y - _anchorMin.y) * parentSize.y;
    (i == 0 ? _sizeDelta.x : _sizeDelta.y) = size - span;
    Changed();
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* go = gameObject();
    GameObject* parent = go ? go->Parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::Size() const {
    if (_driven) return _drivenSize;
    Vec2 parentSize{};
    if (RectTransform* p = ParentRect()) parentSize = p->Size();
    return {(_anchorMax.x - _anchorMin.x) * parentSize.x + _sizeDelta.x,
            (_anchorMax.y - _anchorMin.y) * parentSize.y + _sizeDelta.y};
}

Rect RectTransform::GetRect() const {
    Vec2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetDrivenSize(Vec2 size) {
    _driven = true;
    _drivenSize = size;
    Changed();
}

// Anchors are measured in the parent's rectangle, whose origin is the parent's pivot. A 400 wide
// parent with pivot 0.5 spans -200 to 200; anchors 0 and 1, own pivot 0.25 and anchored x 10 give
// -100 + 10 = -90. A driven or parentless object keeps its position.
void RectTransform::LayoutSelf() {
    Transform* t = transform();
    if (!t || _driven) return;
    RectTransform* p = ParentRect();
    if (!p) return;
    Rect pr = p->GetRect();
    Vec2 amin{pr.x + _anchorMin.x * pr.width, pr.y + _anchorMin.y * pr.height};
    Vec2 amax{pr.x + _anchorMax.x * pr.width, pr.y + _anchorMax.y * pr.height};
    Vec2 pos{LerpF(amin.x, amax.x, _pivot.x) + _anchoredPosition.x,
             LerpF(amin.y, amax.y, _pivot.y) + _anchoredPosition.y};
    Vec3 old = t->LocalPosition();
    // Unchanged places are not written, so repeated layout passes leave the Transform alone; z is
    // passed through untouched.
    if (old.x != pos.x || old.y != pos.y) t->SetLocalPosition({pos.x, pos.y, old.z});
}

void RectTransform::ApplyLayout() {
    LayoutSelf();
    Transform* t = transform();
    if (!t) return;
    // A child without a RectTransform ends the descent, so nothing below it is laid out from here.
    for (Transform* child : t->Children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->ApplyLayout();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = GetRect();
    const Mat4& m = transform()->LocalToWorldMatrix();
    out[0] = m.MultiplyPoint({r.x, r.y, 0});
    out[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
    out[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::WorldBounds() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocal(Vec2 p) const {
    // Screen-space UI lies in the z = 0 plane of its canvas, so the inverse of the world matrix
    // maps a screen point to the local plane directly.
    Vec3 l = transform()->WorldToLocalMatrix().MultiplyPoint({p.x, p.y, 0});
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    return GetRect().Contains(ScreenToLocal(p));
}

RectTransform* EnsureRectTransform(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

}  // namespace Engine::UI
