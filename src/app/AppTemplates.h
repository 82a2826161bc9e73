#pragma once
// Template readers of every game component the start scene names: the app entry ("Main") and
// those of the level layer and the water gun. The game program calls Register() once before it
// loads the start scene.

namespace AppTemplates {
void Register();
}
