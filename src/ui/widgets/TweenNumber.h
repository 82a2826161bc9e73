#pragma once
// A number label that counts: TweenTo drives the text on the same object linearly from one
// integer to another, writing every step in decimal. Counts run on the engine's tweens (game
// time); each is tied to this object, so none writes into a destroyed label.
//
// A count started while another still runs does not stop it: both write the text until each
// ends (the newer one writes last in every frame, so the label follows the newer count).

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

class TweenNumber : public Engine::ComponentBase<TweenNumber> {
public:
    // Counts from the number the text shows now (0 if it shows none) to `tonumber`; nothing when
    // `tonumber` is already the target.
    void TweenTo(int tonumber, float duration, float delay);
    // Shows `fromNumber` at once, then counts from it to `tonumber`.
    void TweenTo(int fromNumber, int tonumber, float duration, float delay);

    int ToNumber() const { return _toNumber; }
    Engine::UI::Text* NumText() const { return _numText.Get(); }
    const Engine::Tween& Tweener() const { return _tweener; }

    // The whole text as a decimal integer (surrounding spaces allowed), else 0.
    static int ParseNumber(const std::string& text);

    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(_numText); }

protected:
    void Awake() override;

private:
    void StartCount(int from, int to, float duration, float delay);
    Engine::UI::Text* Label();

    Engine::Ref<Engine::UI::Text> _numText;
    int _toNumber = 0;
    Engine::Tween _tweener;
};
