#include "ui/widgets/WashProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/time/GameClock.h"

namespace {
// The hook is the seam between the screen and the level layer: one function, set at start-up.
WashProgressBar::Source& SourceSlot() {
    static WashProgressBar::Source source;
    return source;
}
}  // namespace

void WashProgressBar::SetSource(Source source) {
    SourceSlot() = std::move(source);
}

bool WashProgressBar::HasSource() {
    return static_cast<bool>(SourceSlot());
}

float WashProgressBar::Fraction(WashProgress progress) {
    // A level of one piece has threshold 0 (99 % of 1, rounded down) and is won by its first
    // release, so a release against threshold 0 is a full bar; nothing released reads empty.
    if (progress.threshold <= 0) return progress.released > 0 ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(progress.released) / progress.threshold, 0.0f, 1.0f);
}

void WashProgressBar::OnEnable() {
    // A new play starts from an empty bar rather than draining the last level's full one.
    Refresh(-1);
}

void WashProgressBar::Update() {
    Refresh(Engine::GameClock::DeltaTime());
}

void WashProgressBar::Refresh(float deltaSeconds) {
    const Source& source = SourceSlot();
    _target = source ? Fraction(source()) : 0.0f;
    // The win shows at once: the threshold release is the last frame the bar is on screen.
    if (deltaSeconds < 0 || _target < _shown || _target >= 1.0f) {
        _shown = _target;
    } else {
        const float step = 1.0f - std::exp(-kFollowRate * deltaSeconds);
        _shown += (_target - _shown) * step;
        if (std::abs(_target - _shown) < 0.001f) _shown = _target;
    }
    Apply();
}

void WashProgressBar::Apply() {
    if (Engine::UI::Image* fill = _fill.Get()) fill->SetFillAmount(_shown);
    // Rounded down, and never 100 before the threshold is reached: "100%" means won.
    int percent = static_cast<int>(std::floor(_shown * 100.0f + 0.0001f));
    if (_target < 1.0f) percent = std::min(percent, 99);
    if (percent == _shownPercent) return;
    _shownPercent = percent;
    if (Engine::UI::Text* label = _label.Get()) label->SetText(std::to_string(percent) + "%");
}
