#pragma once
// Template readers of the level layer's scene components ("ModelRotate", "BackGroundManager").
// The app registers them before it loads the start scene.
//
// Object references are paths below the component's own object ("" is the object itself).
//   {"type": "ModelRotate", "properties": {"modelAnim": ""}}      object carrying the Animator
//   {"type": "BackGroundManager", "properties": {"gradients": [
//       {"topColor": "#7FD3FF", "botColor": "#E8F7FF"}, ...]}}

namespace LevelTemplates {
void Register();
}
