#pragma once
// Turns the graphics of the canvases into the renderer's 2D draw list: each graphic's cached mesh
// placed on the screen by its world matrix, coloured by its vertex colours × tint × cross-fade
// alpha, clipped by its masks (scissor rectangles), consecutive graphics with the same texture
// and clip merged into one command. Graphics wholly outside their clip rectangle, or wholly
// transparent, are left out.

#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/ui/CanvasWalk.h"

namespace Engine::UI {

// Appends `items` (in drawing order) to `out` for a target `targetHeight` pixels tall.
void AppendDrawList(const std::vector<DrawItem>& items, int targetHeight, UiDrawList& out);

}  // namespace Engine::UI
