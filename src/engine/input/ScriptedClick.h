#pragma once
// A click for programs driven by a script or the command line: a press on one frame and the
// release on the next, at a window pixel. Its text form is "X,Y@FRAME" with X and Y in window
// pixels from the top-left corner (as screenshots and xdotool count them) and FRAME the
// GameClock frame of the press.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace Engine {

class Input;

struct ScriptedClick {
    float x = 0, y = 0;  // window pixels, top-left origin
    uint64_t frame = 0;
};

// "X,Y@FRAME"; nullopt when the text has another shape or a part is not a number.
std::optional<ScriptedClick> ParseScriptedClick(const std::string& text);

// Queues the press at click.frame and the release at click.frame + 1, through the same path as
// a finger. `windowHeight` (drawable pixels) turns the top-left y into the input's bottom-left.
void QueueScriptedClick(Input& input, const ScriptedClick& click, float windowHeight);

}  // namespace Engine
