#pragma once
// The GUI pass of the authoring tool (Dear ImGui, window mode only): DrawPoint's label and
// buttons at their fixed places, the outlines of every line renderer, and the input snapshot the
// fly camera reads this frame.

#include "point-tool/CamControl.h"

namespace Engine {
class Scene;
}
class DrawPoint;

namespace PointTool {

// Layout of DrawPoint's GUI, in window pixels from the top-left corner.
struct DrawPointLayout {
    static constexpr float kLabelX = 400;
    static constexpr float kButtonX = 10;
    static constexpr float kButtonW = 100;
    static constexpr float kButtonH = 50;
    static constexpr const char* kButtons[5] = {"cube", "save", "rot x", "rot y", "rot z"};
    static constexpr float kButtonY[5] = {10, 70, 130, 190, 250};
};

// The label text, "count:{0}".
std::string CountLabel(int count);

// Draws one frame of the GUI; returns the camera input for this frame (clicks on a button are
// not passed on to the scene).
CamInput DrawPointGui(DrawPoint& drawPoint, const Engine::Scene& scene);

}  // namespace PointTool
