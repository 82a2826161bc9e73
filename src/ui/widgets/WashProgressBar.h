#pragma once
// The in-game bar's wash progress: a filled image that grows from 0 to 100 % as the pieces washed
// off in this play approach the level's completion threshold, with a "{n}%" label.
//
// The numbers come through a hook that the level layer connects once at start-up:
//
//     WashProgressBar::SetSource([] {
//         const LevelControlBase* lc = LevelManager::Instance().LvControl_Current();
//         return lc ? WashProgress{lc->CleanDirtCount(), lc->TmpMaxDirtCount()} : WashProgress{};
//     });
//
// The bar reads it every frame while it is shown and eases its fill towards the value, so a burst
// of washed-off pieces reads as a smooth rise. The label is the share of the threshold washed off,
// rounded down: it reads "100%" exactly when the threshold release has come (the fill then jumps
// to full) and at most "99%" before. Without a source the bar stays empty. Main thread.

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct WashProgress {
    int32_t released = 0;  // pieces washed off in this play
    // Pieces that complete the level: 0 when nothing is loaded, and also for a level of one
    // piece, whose first release wins.
    int32_t threshold = 0;
};

class WashProgressBar : public Engine::ComponentBase<WashProgressBar> {
public:
    using Source = std::function<WashProgress()>;

    // Fill speed: the share of the remaining gap closed per second.
    static constexpr float kFollowRate = 8.0f;

    // An empty function disconnects the source.
    static void SetSource(Source source);
    static bool HasSource();
    // released / threshold clamped to 0..1; with threshold 0, 1 once a piece is released and 0
    // before.
    static float Fraction(WashProgress progress);

    // The filled image and the optional percent label (template references "fill", "label").
    void SetFill(Engine::UI::Image* fill) { _fill = fill; }
    void SetLabel(Engine::UI::Text* label) {
        _label = label;
        _shownPercent = -1;
    }
    Engine::UI::Image* Fill() const { return _fill.Get(); }
    Engine::UI::Text* Label() const { return _label.Get(); }

    // Shown fill (0..1) and the target it follows.
    float Shown() const { return _shown; }
    float Target() const { return _target; }

    // Reads the source and moves the fill by `deltaSeconds` (the frame step calls it with the
    // frame's game delta; a negative delta jumps straight to the target).
    void Refresh(float deltaSeconds);

    void RemapReferences(const Engine::CloneMap& map) override {
        map.Remap(_fill);
        map.Remap(_label);
    }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply();

    Engine::Ref<Engine::UI::Image> _fill;
    Engine::Ref<Engine::UI::Text> _label;
    float _shown = 0;
    float _target = 0;
    int _shownPercent = -1;
};
