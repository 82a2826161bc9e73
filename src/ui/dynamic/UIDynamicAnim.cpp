/*
 * Turns a data index into a line, works out the scroll offset that brings that line into view, and
 * tweens the scroll view's normalized position to it. The completion callback comes from a
 * scheduler timer and not from the tween, so it also runs when nothing needs to move. Disabling
 * the component drops the pending timer; destroying it also kills the tween.
 */
#include "ui/dynamic/UIDynamicAnim.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "framework/scheduler/Scheduler.h"
#include "ui/dynamic/UIDynamic.h"

// A clone takes over only the list reference; the pending callback and the running tween stay with
// the original.
UIDynamicAnim::UIDynamicAnim(const UIDynamicAnim& other)
    : ComponentBase(other), UIDynamicComp(other.UIDynamicComp) {}

void UIDynamicAnim::Init() {
    if (gameObject()) UIDynamicComp = gameObject()->GetComponent<UIDynamic>();
}

void UIDynamicAnim::RemoveTimer() {
    Scheduler::Instance().RemoveTimer(EXTEND_CALLBACK(this, &UIDynamicAnim::OnTimeUp));
}

void UIDynamicAnim::OnTimeUp() {
    if (_callback) _callback();
}

void UIDynamicAnim::OnDisable() {
    RemoveTimer();
}

void UIDynamicAnim::OnDestroy() {
    RemoveTimer();
    _tween.Kill();
}

void UIDynamicAnim::SetIndexInSightSmoothly(int index, float duration, const Done& callback) {
    _callback = callback;
    RemoveTimer();
    Scheduler::Instance().AddTimer(duration, false,
                                   EXTEND_CALLBACK(this, &UIDynamicAnim::OnTimeUp));

    UIDynamic* list = UIDynamicComp.Get();
    if (!list) return;
    Engine::UI::ScrollRect* sr = list->scrollRect.Get();
    const float lineSize = list->LineSize();
    const float range = std::abs(list->MaxAnchorPos());
    if (!sr || lineSize <= 0 || range <= 0) return;

    // The lower bound of 1 avoids a division by zero when maxPerLine is 0.
    const int target = index / std::max(1, list->maxPerLine);
    const float view = list->ViewSize();
    const int current = list->CurrentScrollLine();
    const int lastVisible = current + static_cast<int>(std::floor(view / lineSize));
    float offset;
    // The current line counts as above the view because it may be partly scrolled off. With lines
    // of 100, a view of 450 and current 0, lastVisible is 4, so target 12 needs offset 1300 − 450
    // = 850.
    if (target < current + 1)
        offset = lineSize * static_cast<float>(target);  // the target line at the top (left)
    else if (target > lastVisible)
        offset = lineSize * static_cast<float>(target + 1) - view;  // at the bottom (right)
    else
        return;
    const float v = Engine::Clamp01(offset / range);

    _tween.Kill();
    // The tween's functions hold a Ref and test it at each step, since the scroll view may be
    // destroyed while the tween runs.
    Engine::Ref<Engine::UI::ScrollRect> scroll = sr;
    // Vertical normalized position is 1 at the top, so the share is inverted: offset 850 of range
    // 1550 gives v ≈ 0.55 and a tween target of about 0.45.
    if (list->arrangement == UIDynamic::Arrangement::Vertical) {
        _tween = Engine::Tweens::To(
            [scroll] { return scroll ? scroll->VerticalNormalizedPosition() : 0.0f; },
            [scroll](float p) {
                if (scroll) scroll->SetVerticalNormalizedPosition(p);
            },
            1 - v, duration);
    } else {
        // Horizontal normalized 0 shows the left edge, so the share of the range is the target.
        _tween = Engine::Tweens::To(
            [scroll] { return scroll ? scroll->HorizontalNormalizedPosition() : 0.0f; },
            [scroll](float p) {
                if (scroll) scroll->SetHorizontalNormalizedPosition(p);
            },
            v, duration);
    }
    _tween.SetTarget(gameObject());
}
