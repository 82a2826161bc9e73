#pragma once
// The smooth scroll of a recycling list (UIDynamic): brings a line into sight by tweening the
// scroll view's normalized position, and calls back once the duration has passed (a one-shot
// scheduler timer, removed again when the component is disabled or destroyed, so a hidden
// screen gets no late call). Sits next to the list; the list adds it on first need.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "framework/event/Callback.h"

class UIDynamic;

class UIDynamicAnim final : public Engine::ComponentBase<UIDynamicAnim> {
public:
    using Done = Extend::Event::Callback<>;

    Engine::Ref<UIDynamic> UIDynamicComp;

    UIDynamicAnim() = default;
    UIDynamicAnim(const UIDynamicAnim& other);
    UIDynamicAnim& operator=(const UIDynamicAnim&) = delete;

    // Finds the list on the same object.
    void Init();
    // Scrolls over `duration` seconds so that the line of `index` is in sight (at the top when
    // it lies above the view, at the bottom when below, not at all when already visible); runs
    // `callback` after `duration` seconds. A new call replaces a pending one.
    void SetIndexInSightSmoothly(int index, float duration, const Done& callback);

    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(UIDynamicComp); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnTimeUp();
    void RemoveTimer();

    Done _callback;
    Engine::Tween _tween;
};
