#pragma once
// A screen-space canvas: the root of a tree of UI objects drawn over the 3D scene by the UI
// camera.
//
// Scaling. A root canvas lays its tree out on a reference resolution (1080 × 1920, portrait, by
// default) and scales it to the window: with w = log2(window width / reference width) and
// h = log2(window height / reference height), the scale is 2^lerp(w, h, match), so match 0 keeps
// the reference width filling the window, match 1 the reference height, and values between
// blend the two. The canvas rectangle is the window size divided by that scale.
//
// Space. A root canvas places itself so that world space is window pixels with the origin at the
// bottom-left corner and +y up: its pivot (the centre) sits at the window centre, its local scale
// is the scale factor. This assumes its parent ("/UIRoot") keeps the identity pose.
//
// Order. Root canvases draw in ascending `sortingOrder` (equal orders keep scene order); the game
// gives the bottom, middle and top canvases 0, 1 and 2. A canvas below another canvas is a nested
// canvas: it only marks a screen's root and draws in its parent's hierarchy order. Inside a canvas
// objects draw depth-first in sibling order, each parent before its children, so the last sibling
// is drawn on top (Transform::SetAsLastSibling brings a screen to the front).
//
// GraphicRaycaster marks a canvas whose graphics take pointer events; a root canvas without one
// is drawn but never hit.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Canvas final : public ComponentBase<Canvas> {
public:
    static constexpr Vec2 kDefaultReference{1080, 1920};

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 r) { _reference = r; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = Clamp01(m); }

    // Scale from reference units to pixels (1 until the first UpdateScreen).
    float ScaleFactor() const { return _scale; }
    Vec2 ScreenSize() const { return _screen; }

    // True when no ancestor carries a canvas.
    bool IsRootCanvas() const;
    // The outermost canvas above (or at) this one.
    Canvas* RootCanvas();

    // Root canvases only: recomputes the scale for a window of this size, places the canvas and
    // lays out its whole tree.
    void UpdateScreen(Vec2 screenPixels);

    static float ComputeScale(Vec2 screen, Vec2 reference, float match);

protected:
    void Awake() override;

private:
    int _sortingOrder = 0;
    Vec2 _reference = kDefaultReference;
    float _match = 0.5f;
    float _scale = 1;
    Vec2 _screen{};
};

// Marks a canvas whose graphics receive pointer events.
class GraphicRaycaster final : public ComponentBase<GraphicRaycaster> {};

}  // namespace Engine::UI
