#pragma once
// Rectangle layout of a screen-space UI object.
//
// Every UI object carries a RectTransform component next to its Transform. The RectTransform
// holds the layout values and is the only writer of the Transform's local x and y: its layout
// places the object's pivot at
//     lerp(anchor min corner, anchor max corner, pivot) + anchoredPosition
// inside the parent's rectangle, and sizes it to (anchor span × parent size) + sizeDelta. Local
// rotation, local scale and local z stay the Transform's own values, so the usual Transform calls
// rotate and scale a widget. World space of a canvas is window pixels with the origin at the
// bottom-left corner and +y up (see Canvas.h), so LocalToWorldMatrix maps a widget's rectangle
// straight to the screen.
//
// The rectangle is a pure function of the parent's rectangle and the object's own values: Rect()
// computes it on demand, and every setter re-lays out the object and its descendants at once, so
// reading the Transform right after a change gives the new place. The canvas also lays out its
// whole tree once per frame, which catches changes of the window size.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine::UI {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public ComponentBase<RectTransform> {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 v);
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 v);
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v);

    // Edges relative to the anchor corners: offsetMin is the lower-left corner's distance from the
    // anchor min corner, offsetMax the upper-right corner's from the anchor max corner.
    Vec2 OffsetMin() const {
        return _anchoredPosition - Vec2{_sizeDelta.x * _pivot.x, _sizeDelta.y * _pivot.y};
    }
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretch over the whole parent: anchors (0,0)-(1,1), offsets 0 (pivot unchanged).
    void StretchToParent();
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in this object's local space (its pivot at the origin).
    Rect GetRect() const;
    Vec2 Size() const;
    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Axis-aligned screen bounds of the world corners (y up, pixels).
    Rect WorldBounds() const;
    // True when the screen point (y up) lies inside the rectangle, whatever the rotation.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // Screen point (y up) into this object's local space (its rect's space).
    Vec2 ScreenToLocal(Vec2 screenPoint) const;

    // A root canvas sets its own size from the screen instead of from a parent.
    void SetDrivenSize(Vec2 size);
    void ClearDrivenSize() { _driven = false; }
    bool IsDriven() const { return _driven; }

    // Writes the local position from the layout, then lays out every descendant.
    void ApplyLayout();

    // The RectTransform of the object's parent (null for a root or a parent without one).
    RectTransform* ParentRect() const;

private:
    void LayoutSelf();
    void Changed() { ApplyLayout(); }

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100, 100};
    Vec2 _drivenSize{};
    bool _driven = false;
};

// The RectTransform of an object, added when it has none.
RectTransform* EnsureRectTransform(GameObject* object);

}  // namespace Engine::UI
