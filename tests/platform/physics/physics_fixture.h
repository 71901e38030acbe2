#pragma once
// The least scene for physics tests: a runtime with the physics world attached.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/physics/scene_builders.h"
#include "tests/support/quiet_log.h"

namespace physics_tests {

using namespace physics_scenes;
using eng::Vec3;

class PhysicsTest : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    PhysicsTest() {
        physics.Attach(rt);
    }
    void Simulate(double seconds) { rt.Simulate(seconds); }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) rt.Frame(0.02);
    }

    eng::Runtime rt;
    eng::PhysicsWorld physics;
};

/// Counts the trigger and collision events an object receives.
class EventLog : public eng::Component {
    ENG_COMPONENT(EventLog)
public:
    int enters = 0, stays = 0, exits = 0, starts = 0, ends = 0;
    std::vector<std::string> otherNames;
    void OnTriggerEnter(eng::Component& other) override {
        ++enters;
        otherNames.push_back(other.gameObject().name);
    }
    void OnTriggerStay(eng::Component&) override { ++stays; }
    void OnTriggerExit(eng::Component&) override { ++exits; }
    void OnCollisionStart(const eng::Collision& c) override {
        ++starts;
        otherNames.push_back(c.other ? c.other->name : "?");
    }
    void OnCollisionEnd(const eng::Collision&) override { ++ends; }
};

}  // namespace physics_tests
