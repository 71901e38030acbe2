#pragma once
// Puts a visible wheel where its physics wheel was at the last physics step.

#include "platform/core/object.h"
#include "platform/physics/wheel.h"

namespace shared {

inline void PutOnWheel(const eng::WheelCollider& col, eng::Transform& visible) {
    eng::Vec3 pos;
    eng::Quat rot;
    col.GetWorldPose(pos, rot);
    visible.SetPositionAndRotation(pos, rot);
}

}  // namespace shared
