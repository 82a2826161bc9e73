#pragma once
// The level lists (normal and challenge) on a screen wider than tall. Their template is laid out
// for a tall phone: three cards a row, two rows and a half in view. On a wide window that would
// leave a row and a half, so there the list shows five cards a row, drawn at kWideScale, with
// its view reaching from under the title to just above the banner: more than three rows whole.
// The panel behind it reaches down with it. Apply runs when the list is shown, before the list
// is (re)built, so the number of cards a row matches the layout.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

class UIDynamic;

class LevelListFit {
public:
    static constexpr int kWidePerLine = 5;
    static constexpr float kWideScale = 0.58f;
    // Canvas units kept free above the view (panel top, title) and below it (the banner).
    static constexpr float kWideTop = 230.0f, kWideBottom = 120.0f;
    static constexpr float kWidePanelBottom = 100.0f;

    // Remembers the template's layout of the screen below `uiRoot` ("Panel", "Scroll View") and
    // of `list`.
    void Capture(Engine::Transform* uiRoot, UIDynamic* list);
    // Lays the list out for the root's present shape. Returns whether it is the wide layout.
    bool Apply();

private:
    struct Placed {
        Engine::Ref<Engine::UI::RectTransform> rect;
        Engine::Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    Engine::Ref<Engine::UI::RectTransform> _root;
    Placed _panel, _view;
    Engine::Ref<UIDynamic> _list;
    int _perLine = 3;
};
