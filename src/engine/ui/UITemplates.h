#pragma once
// Registers the UI toolkit's component types with the template registry, so screen templates
// (".prefab" JSON, see README.md in this folder) can name them: RectTransform, Canvas,
// GraphicRaycaster, Image, RawImage, Text, Outline, Shadow, Button, Toggle, ScrollRect,
// RectMask2D. Call once at start-up, before the first screen template is loaded.

namespace Engine::UI {

void RegisterUIComponents();

}  // namespace Engine::UI
