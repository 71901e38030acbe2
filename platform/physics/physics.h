#pragma once
// Rigid-body physics for the game: colliders, rigid bodies, wheels, joints,
// constant forces, ray casts, triggers and collision events.
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel.h"
#include "platform/physics/world.h"
