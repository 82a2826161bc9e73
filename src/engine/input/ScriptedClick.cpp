/*
 * Parses a click from text and queues it as two scripted pointer events.
 */
#include "engine/input/ScriptedClick.h"

#include <exception>

#include "engine/input/Input.h"

namespace Engine {

std::optional<ScriptedClick> ParseScriptedClick(const std::string& text) {
    const size_t comma = text.find(','), at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) return std::nullopt;
    ScriptedClick click;
    try {
        click.x = std::stof(text.substr(0, comma));
        click.y = std::stof(text.substr(comma + 1, at - comma - 1));
        click.frame = std::stoull(text.substr(at + 1));
    } catch (const std::exception&) {
        // std::stof and std::stoull throw when a part has no leading number or is out of range;
        // both cases end here.
        return std::nullopt;
    }
    return click;
}

void QueueScriptedClick(Input& input, const ScriptedClick& click, float windowHeight) {
    // With windowHeight 960, a y of 100 from the top becomes 860 from the bottom.
    const Vec2 p{click.x, windowHeight - click.y};
    input.QueueScripted({click.frame, PointerPhase::Down, p});
    input.QueueScripted({click.frame + 1, PointerPhase::Up, p});
}

}  // namespace Engine
