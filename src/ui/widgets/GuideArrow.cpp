#include "ui/widgets/GuideArrow.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/time/GameClock.h"

namespace {
GuideArrow::Source& SourceSlot() {
    static GuideArrow::Source source;
    return source;
}

GuideArrow::HintSource& HintSlot() {
    static GuideArrow::HintSource source;
    return source;
}

void Show(Engine::UI::Text* text, bool on, float wave) {
    if (!text) return;
    Engine::GameObject* mark = text->gameObject();
    if (mark->ActiveSelf() != on) mark->SetActive(on);
    if (!on) return;
    // Grows and shrinks with the pulse, so it catches the eye. It stays opaque: the mark's fill
    // is drawn over its own dark outline, so a faded fill reads as a dull olive, not yellow.
    const float scale = 0.85f + 0.3f * wave;
    mark->transform()->SetLocalScale({scale, scale, 1});
}
}  // namespace

void GuideArrow::SetSource(Source source) {
    SourceSlot() = std::move(source);
}

bool GuideArrow::HasSource() {
    return static_cast<bool>(SourceSlot());
}

void GuideArrow::SetHintSource(HintSource source) {
    HintSlot() = std::move(source);
}

bool GuideArrow::HasHintSource() {
    return static_cast<bool>(HintSlot());
}

void GuideArrow::OnEnable() {
    Refresh(Engine::GameClock::Time());
}

void GuideArrow::Update() {
    Refresh(Engine::GameClock::Time());
}

void GuideArrow::Refresh(float time) {
    const Source& source = SourceSlot();
    const int32_t side = source ? source() : 0;
    const float wave = 0.5f - 0.5f * std::cos(time * kPulseHz * 2.0f * Engine::kPi);
    Show(_left.Get(), side < 0, wave);
    Show(_right.Get(), side > 0, wave);
    const HintSource& hint = HintSlot();
    if (Engine::GameObject* panel = _hint.Get()) {
        const bool on = side == 0 && hint && hint();
        if (panel->ActiveSelf() != on) panel->SetActive(on);
    }
}
