#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle (which clips it through a
// RectMask2D) by dragging and by the mouse wheel.
//
// Movement types: Unrestricted (free), Elastic (content may be pulled past its edges and springs
// back; `elasticity` is the spring's smoothing time in seconds), Clamped (never past the edges).
// After a drag the content keeps its velocity and slows down (inertia, `decelerationRate` of the
// velocity is left after one second).
//
// Normalized position: 0 to 1 per axis over the scroll range; horizontal 0 shows the content's
// left edge, vertical 0 its bottom edge (1 the top). Content no bigger than the view has no
// range. onValueChanged runs (with the normalized position) in the frame step whenever the
// content's position, its size or the view changed; Step(dt) is that frame step, which the
// component's LateUpdate runs with the frame's delta.

#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public ComponentBase<ScrollRect>,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    UIEvent<Vec2> onValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* c) {
        _content = c;
        RecordState();
    }
    // The viewport; none: the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) { _viewport = v; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType m) { _movementType = m; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float e) { _elasticity = e; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }
    // Canvas units moved per wheel step.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float s) { _scrollSensitivity = s; }

    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }

    Vec2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vec2 v);
    float HorizontalNormalizedPosition() const { return GetNormalized(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float VerticalNormalizedPosition() const { return GetNormalized(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

    void Step(float dt);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void RemapReferences(const CloneMap& map) override {
        map.Remap(_content);
        map.Remap(_viewport);
    }

    // How far the content must move to be inside the view after moving by `delta` (view space).
    Vec2 CalculateOffset(Vec2 delta) const;

protected:
    void LateUpdate() override;
    void OnEnable() override { RecordState(); }
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;  // in viewport space, grown to the view where smaller
    float GetNormalized(int axis) const;
    void SetNormalized(float value, int axis);
    void SetContentAnchoredPosition(Vec2 p);
    // Remembers the current content and view, the base of the next change test.
    void RecordState();
    Vec2 LocalCursor(const PointerEventData& e) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 60;

    Vec2 _velocity;
    bool _dragging = false;
    Vec2 _pointerStart;
    Vec2 _contentStart;
    Vec2 _prevPosition;
    Bounds _prevContent, _prevView;
    bool _hasPrev = false;
};

}  // namespace Engine::UI
