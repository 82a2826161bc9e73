/*
 * Counts a label by running an integer tween whose steps write the text. Both TweenTo forms record
 * the target and end in StartCount; they differ in where the starting number comes from.
 */
#include "ui/widgets/TweenNumber.h"

#include <charconv>
#include <string>

#include "engine/scene/GameObject.h"

void TweenNumber::Awake() {
    _numText = gameObject()->GetComponent<Engine::UI::Text>();
}

Engine::UI::Text* TweenNumber::Label() {
    // A counter used before its object first woke (set up while hidden) still finds its text.
    if (!_numText && gameObject()) _numText = gameObject()->GetComponent<Engine::UI::Text>();
    return _numText.Get();
}

int TweenNumber::ParseNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    if (begin < end && *begin == '+') ++begin;
    int value = 0;
    // from_chars takes a minus sign but no plus, hence the skip above.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Accepts only a fully consumed number: "12a", an empty text and a value too large for int all
    // give 0.
    if (ec != std::errc() || ptr != end || begin == end) return 0;
    return value;
}

void TweenNumber::TweenTo(int tonumber, float duration, float delay) {
    // Compares with the last requested target, not with the text, so repeating a call during a
    // count does not restart it.
    if (tonumber == _toNumber) return;
    _toNumber = tonumber;
    Engine::UI::Text* text = Label();
    const int from = text ? ParseNumber(text->GetText()) : 0;
    StartCount(from, tonumber, duration, delay);
}

void TweenNumber::TweenTo(int fromNumber, int tonumber, float duration, float delay) {
    if (Engine::UI::Text* text = Label()) text->SetText(std::to_string(fromNumber));
    _toNumber = tonumber;
    StartCount(fromNumber, tonumber, duration, delay);
}

void TweenNumber::StartCount(int from, int to, float duration, float delay) {
    Engine::Ref<Engine::UI::Text> label = Label();
    // The callback holds a reference and looks the label up at every step, rather than keeping a
    // raw pointer.
    _tweener = Engine::Tweens::Int(from, to, duration,
                                   [label](int v) {
                                       if (Engine::UI::Text* t = label.Get())
                                           t->SetText(std::to_string(v));
                                   })
                   .SetEase(Engine::Ease::Linear)
                   .SetDelay(delay)
                   .SetTarget(gameObject());
}
