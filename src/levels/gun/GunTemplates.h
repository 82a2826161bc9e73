#pragma once
// Template readers of the water gun's components ("WaterGun", "WaterEffect", "WaterDrop") and
// the gun animator's behaviour "WaterGunAnimEvnt". The gun's "ActorTrans", "GunTrans" and
// "WaterParent" are paths below the gun's own object. The app registers them before it loads any
// template that uses them.

namespace GunTemplates {
void Register();
}
