#pragma once
// A polyline in world space, drawn by the tool's GUI overlay (the engine's renderer has no line
// primitive; the tool only needs thin outlines on top of the scene).

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class LineRenderer : public Engine::ComponentBase<LineRenderer> {
public:
    Engine::Color color{1.0f, 0.85f, 0.1f, 1.0f};
    float width = 2.0f;  // pixels

    void SetPositionCount(size_t count) { _positions.resize(count); }
    size_t PositionCount() const { return _positions.size(); }
    void SetPosition(size_t index, Engine::Vec3 p) {
        if (index < _positions.size()) _positions[index] = p;
    }
    const std::vector<Engine::Vec3>& Positions() const { return _positions; }

private:
    std::vector<Engine::Vec3> _positions;
};
