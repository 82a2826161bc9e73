#pragma once
// The remaining-dirt guide's arrow: two marks at the screen's sides, one of which pulses while
// the guide says to push the gun that way (most of the last pieces are round the back of the
// model). The side comes through a hook that the in-game bar connects (-1 left, 0 none, +1 right).
// Without a source both marks stay hidden. A third mark, the turn hint, shows while its own hook
// says so and no arrow does. Main thread.

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

class GuideArrow : public Engine::ComponentBase<GuideArrow> {
public:
    using Source = std::function<int32_t()>;
    static constexpr float kPulseHz = 2.0f;

    static void SetSource(Source source);
    static bool HasSource();
    using HintSource = std::function<bool()>;
    static void SetHintSource(HintSource source);
    static bool HasHintSource();

    // The marks (template references "left", "right").
    void SetLeft(Engine::UI::Text* mark) { _left = mark; }
    void SetRight(Engine::UI::Text* mark) { _right = mark; }
    Engine::UI::Text* Left() const { return _left.Get(); }
    Engine::UI::Text* Right() const { return _right.Get(); }
    // The turn hint's panel, shown and hidden whole (optional).
    void SetHint(Engine::GameObject* hint) { _hint = hint; }
    Engine::GameObject* Hint() const { return _hint.Get(); }

    // Reads the source and shows, hides and pulses the marks; `time` in seconds.
    void Refresh(float time);

    void RemapReferences(const Engine::CloneMap& map) override {
        map.Remap(_left);
        map.Remap(_right);
        map.Remap(_hint);
    }

protected:
    void OnEnable() override;
    void Update() override;

private:
    Engine::Ref<Engine::UI::Text> _left;
    Engine::Ref<Engine::UI::Text> _right;
    Engine::Ref<Engine::GameObject> _hint;
};
