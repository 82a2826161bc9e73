#pragma once
// The touch as the water gun reads it: the first touch only (there is no separate mouse path;
// on desktop the left button arrives as a touch). Positions are screen pixels, bottom-left
// origin.

#include "engine/input/Input.h"
#include "engine/math/Math.h"

class MouseEvent {
public:
    MouseEvent() = delete;

    // The first touch's position (x, y, 0); (0, 0, 0) when no finger touches.
    static Engine::Vec3 Position() {
        const Engine::Vec2 p = Engine::Input::Instance().Position();
        return {p.x, p.y, 0};
    }
    // A finger touches and the first touch has just begun.
    static bool IsPointDown() { return Engine::Input::Instance().IsDown(); }
    // A finger touches, in any phase (including the frames it begins and ends).
    static bool IsPointMove() { return Engine::Input::Instance().IsMove(); }
    // The first touch has ended or was cancelled in this frame.
    static bool IsPointUp() { return Engine::Input::Instance().IsUp(); }
};
