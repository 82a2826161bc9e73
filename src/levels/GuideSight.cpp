/*
 * Tests a line to a dirt piece by how far from the piece its ray hits the model.
 */
#include "levels/GuideSight.h"

#include "engine/physics/Physics.h"
#include "levels/gun/WaterGun.h"
#include "washing/WashingConst.h"

namespace GuideSight {

float JetReach() {
    return Const::CleanReach();
}

bool ShutOff(Engine::Vec3 from, Engine::Vec3 piece, float tolerance) {
    const Engine::Vec3 to = piece - from;
    const float distance = to.Length();
    if (distance <= tolerance) return false;
    Engine::RaycastHit hit;
    const uint32_t mask = Engine::Layers::GetMask({WaterGun::kHitLayer});
    // With tolerance 0.1, a hit 0.5 from the piece gives true; a miss gives false.
    return Engine::Physics::Raycast(from, to, distance, mask, hit) &&
           (piece - hit.point).Length() > tolerance;
}

}  // namespace GuideSight
