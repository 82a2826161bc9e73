/*
 * Scrolls by changing the content's anchored position, in response to drags, wheel input,
 * normalized positions and the per-frame Step. Bounds are compared in the viewport's local space.
 * CalculateOffset, the correction that brings the content back to the view's edge, is shared by
 * clamping, the rubber band and the spring. OnBeginDrag has to run before OnDrag because it
 * records both start points. Step moves content that is not being dragged, tracks velocity during
 * a drag, and compares the result with the previous state to decide whether onValueChanged runs.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/GameClock.h"

namespace Engine::UI {
namespace {

float Comp(const Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float& Comp(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}

// How far content pulled `overStretch` past its edge is drawn, for a view of `viewSize`.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result nears viewSize but never reaches it, so a pull gets stiffer with distance: 100
    // past the edge of a 200 wide view gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring step; velocity is read and written back, so the caller has to keep it
// between frames. The polynomial in e approximates exp(-x), which keeps large time steps stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps an elasticity of 0 from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0) == (out > target)) {  // overshoot
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

// Falls back to the object's own rectangle, adding a RectTransform if it has none; null only
// without a game object.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return gameObject() ? EnsureRectTransform(gameObject()) : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = Viewport()->GetRect();
    return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* content = _content.Get();
    if (!content) return {};
    RectTransform* view = Viewport();
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    Mat4 toView = view->transform()->WorldToLocalMatrix();
    // Inverted start values let the first corner set both ends.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec3 c : corners) {
        Vec3 p = toView.MultiplyPoint(c);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view grows to it around the content's pivot, so it rests against
    // the edge the pivot is on instead of floating.
    Bounds v = ViewBounds();
    Vec2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a) {
        // With a view 300 high, content 100 high and pivot y 1, the excess of 200 all goes below,
        // so the content rests at the top.
        float excess = Comp(v.Size(), a) - Comp(b.Size(), a);
        if (excess > 0) {
            Comp(b.min, a) -= excess * Comp(pivot, a);
            Comp(b.max, a) += excess * (1 - Comp(pivot, a));
        }
    }
    return b;
}

// Since ContentBounds is at least as big as the view, no more than one edge per axis can be
// uncovered. A view from 0 to 300 and content moved to 50 to 650 give -50. Disabled axes and
// Unrestricted give 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (_movementType == MovementType::Unrestricted || !_content) return offset;
    Bounds c = ContentBounds(), v = ViewBounds();
    Vec2 min = c.min + delta, max = c.max + delta;
    if (_horizontal) {
        if (min.x > v.min.x)
            offset.x = v.min.x - min.x;
        else if (max.x < v.max.x)
            offset.x = v.max.x - max.x;
    }
    if (_vertical) {
        if (max.y < v.max.y)
            offset.y = v.max.y - max.y;
        else if (min.y > v.min.y)
            offset.y = v.min.y - min.y;
    }
    return offset;
}

float ScrollRect::GetNormalized(int axis) const {
    if (!_content) return 0;
    Bounds c = ContentBounds(), v = ViewBounds();
    float hidden = Comp(c.Size(), axis) - Comp(v.Size(), axis);
    // Without a scroll range the division is skipped, and the answer is 1 or 0 depending on
    // whether the content begins before the view.
    if (hidden <= 0.001f) return Comp(v.min, axis) > Comp(c.min, axis) + 0.001f ? 1.0f : 0.0f;
    // Content from -100 to 500 in a view from 0 to 300 hides 300, so the value is 100 / 300.
    // Content pulled past an edge gives values outside 0 to 1.
    return (Comp(v.min, axis) - Comp(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content) return;
    Bounds c = ContentBounds(), v = ViewBounds();
    float hidden = Comp(c.Size(), axis) - Comp(v.Size(), axis);
    // In that same case value 1 asks for a content minimum of -300, so the position shifts by
    // -200.
    float newMin = Comp(v.min, axis) - Clamp01(value) * std::max(0.0f, hidden);
    Vec2 pos = content->AnchoredPosition();
    float target = Comp(pos, axis) + newMin - Comp(c.min, axis);
    if (std::abs(Comp(pos, axis) - target) > 0.001f) {
        Comp(pos, axis) = target;
        content->SetAnchoredPosition(pos);
        // A real move stops both axes, or leftover inertia would carry the content off the
        // requested place.
        _velocity = {};
    }
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}

// Disabled axes keep their current value, and an unchanged position is not set, which spares a
// layout of the whole content tree.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* content = _content.Get();
    if (!content) return;
    Vec2 cur = content->AnchoredPosition();
    if (!_horizontal) p.x = cur.x;
    if (!_vertical) p.y = cur.y;
    if (!(p == cur)) content->SetAnchoredPosition(p);
}

Vec2 ScrollRect::LocalCursor(const PointerEventData& e) const {
    return Viewport()->ScreenToLocal(e.position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* content = _content.Get();
    if (!content) return;
    // The drag is measured from where the press began, so the threshold travel is not lost.
    _pointerStart = Viewport()->ScreenToLocal(e.pressPosition);
    // OnDrag adds the total pointer travel to this start instead of summing steps, so content held
    // back at an edge stays in line with the pointer when it returns.
    _contentStart = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* content = _content.Get();
    if (!_dragging || !content) return;
    Vec2 pos = _contentStart + (LocalCursor(e) - _pointerStart);
    // The bounds reflect the present position, so the candidate is passed as a difference from it.
    Vec2 offset = CalculateOffset(pos - content->AnchoredPosition());
    pos += offset;
    if (_movementType == MovementType::Elastic) {
        Bounds v = ViewBounds();
        // pos now sits on the edge; this lets part of the pull back in. Pulled 100 past the left
        // edge of a 200 wide view, offset is -100 and the content ends about 43 past it.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, v.Size().x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, v.Size().y);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!_content) return;
    Vec2 delta = e.scrollDelta;
    // Wheel away from the user shows what is above: the content moves down.
    delta.y = -delta.y;
    // A one-axis view takes the stronger wheel component, so an ordinary wheel also scrolls a
    // horizontal list.
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 pos = _content->AnchoredPosition() + delta * _scrollSensitivity;
    // Elastic is held to the edges here just like Clamped; the wheel gets no rubber band.
    if (_movementType == MovementType::Clamped || _movementType == MovementType::Elastic)
        pos += CalculateOffset(pos - _content->AnchoredPosition());
    SetContentAnchoredPosition(pos);
}

void ScrollRect::Step(float dt) {
    RectTransform* content = _content.Get();
    if (!content) return;
    if (dt > 0 && !_dragging) {
        Vec2 offset = CalculateOffset({});
        if (offset.x != 0 || offset.y != 0 || _velocity.x != 0 || _velocity.y != 0) {
            Vec2 pos = content->AnchoredPosition();
            for (int a = 0; a < 2; ++a) {
                // The spring replaces inertia on an axis that is past its edge, while the other
                // axis may go on coasting.
                if (_movementType == MovementType::Elastic && Comp(offset, a) != 0) {
                    float speed = Comp(_velocity, a);
                    Comp(pos, a) = SmoothDamp(Comp(pos, a), Comp(pos, a) + Comp(offset, a), speed,
                                              _elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    Comp(_velocity, a) = speed;
                } else if (_inertia) {
                    // The power makes slowing independent of frame rate: at 0.135, a speed of 1000
                    // is 135 after one second, however many steps that took.
                    Comp(_velocity, a) *= std::pow(_decelerationRate, dt);
                    if (std::abs(Comp(_velocity, a)) < 1) Comp(_velocity, a) = 0;
                    Comp(pos, a) += Comp(_velocity, a) * dt;
                } else {
                    Comp(_velocity, a) = 0;
                }
            }
            if (_movementType == MovementType::Clamped) {
                offset = CalculateOffset(pos - content->AnchoredPosition());
                pos += offset;
            }
            SetContentAnchoredPosition(pos);
        }
    }
    if (_dragging && _inertia && dt > 0) {
        Vec2 now = content->AnchoredPosition();
        // Must run before _prevPosition is overwritten below. Blending by dt * 10 smooths jitter,
        // and holding still before release lets the speed die away.
        Vec2 v = (now - _prevPosition) / dt;
        _velocity = _velocity + (v - _velocity) * Clamp01(dt * 10);
    }
    Bounds c = ContentBounds(), v = ViewBounds();
    Vec2 pos = content->AnchoredPosition();
    bool changed =
        _hasPrev && (!(c == _prevContent) || !(v == _prevView) || !(pos == _prevPosition));
    // Stored before the event runs, so a listener that moves the content is noticed in the next
    // Step.
    _prevContent = c;
    _prevView = v;
    _prevPosition = pos;
    _hasPrev = true;
    if (changed) onValueChanged.Invoke(NormalizedPosition());
}

// Taking a fresh base keeps new content or enabling from counting as a change by itself.
void ScrollRect::RecordState() {
    RectTransform* content = _content.Get();
    if (!content || !gameObject()) return;
    _prevContent = ContentBounds();
    _prevView = ViewBounds();
    _prevPosition = content->AnchoredPosition();
    _hasPrev = true;
}

void ScrollRect::LateUpdate() {
    Step(GameClock::DeltaTime());
}

void ScrollRect::OnDisable() {
    // A drag cut short here would otherwise leave the flag set and keep Step from moving the
    // content later.
    _dragging = false;
    _velocity = {};
}

}  // namespace Engine::UI
