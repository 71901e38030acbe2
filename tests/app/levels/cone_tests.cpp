// Traffic cones are light bodies: every machine pushes them aside or knocks them over without
// losing its way, and its first touch counts one hit on the level manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "tests/app/levels/machine_scene.h"

namespace levels {
namespace {

/// The machine's forward-most point, from its solid colliders.
float FrontOf(GameObject& machine) {
    float front = -1e9f;
    for (auto* c : machine.GetComponentsInChildren<eng::Collider>())
        if (!c->isTrigger) front = std::max(front, c->bounds().max().z);
    return front;
}

enum class Travel { Pedal, Tracks };

struct MachineCase {
    const char* name;
    const char* prefab;
    const char* body;  // the object whose position tells how far the machine went
    Travel travel;
};

/// Where the cone stands across the machine's way.
struct Lane {
    const char* name;
    float x;
};

class ConeHit : public ::testing::TestWithParam<std::tuple<MachineCase, Lane>> {};

// One drive of `c`'s machine forward for 10 s, with or without a cone 3 m ahead of it.
struct Drive {
    float went = 0, sideways = 0, coneMoved = 0, fastest = 0, coneFastest = 0;
    bool coneSlept = false;
    int hits = 0, storedHits = 0;
    std::string hitText;
};

Drive DriveAhead(const MachineCase& c, float laneX, bool withCone) {
    MachineScene s;
    GameObject& machine = s.Place(c.prefab, Vec3(0, 0.3f, 0));
    GameObject& body = *machine.Find(c.body);
    s.Simulate(1.5);  // settle on the ground
    const Vec3 spot(laneX, 0, FrontOf(machine) + 3);
    GameObject* cone = withCone ? &s.Place("prefabs/cone.json", spot) : nullptr;
    s.Simulate(2.5);
    Drive d;
    if (cone) {
        auto* rb = cone->GetComponent<eng::Rigidbody>();
        d.coneSlept = rb && rb->IsSleeping();
    }
    const Vec3 start = body.transform().position();
    if (c.travel == Travel::Pedal) {
        s.HoldAxis(machine, "Vertical", 1);
    } else {
        s.PressKey(eng::Key::Q);  // both tracks forward
        s.PressKey(eng::Key::E);
    }
    eng::Rigidbody* coneBody = cone ? cone->GetComponent<eng::Rigidbody>() : nullptr;
    Vec3 last = body.transform().position();
    for (double t = 0; t < 10; t += s.dt()) {
        s.Frame();
        d.fastest = std::max(d.fastest, eng::Distance(body.transform().position(), last) / float(s.dt()));
        last = body.transform().position();
        if (coneBody) d.coneFastest = std::max(d.coneFastest, eng::Length(coneBody->velocity()));
    }
    d.went = body.transform().position().z - start.z;
    d.sideways = std::abs(body.transform().position().x - start.x);
    if (cone) d.coneMoved = eng::Distance(cone->transform().position(), spot);
    d.hits = s.manager->CollisionCount;
    d.storedHits = s.StoredHits();
    d.hitText = s.manager->CollistionCountText->text;
    return d;
}

TEST_P(ConeHit, TheMachinePushesTheConeAsideAndCountsOneHit) {
    const auto& [c, lane] = GetParam();
    const Drive free = DriveAhead(c, lane.x, false);
    const Drive d = DriveAhead(c, lane.x, true);
    EXPECT_TRUE(d.coneSlept) << "a cone at rest sleeps";
    EXPECT_GT(d.went, 3 + 2) << "the machine's front went past the cone's spot";
    EXPECT_GT(d.went, free.went * 0.98f) << "the cone barely slowed it (" << free.went << " m without it)";
    EXPECT_LT(d.sideways, 0.5f) << "and it kept its way";
    EXPECT_GT(d.coneMoved, 0.5f) << "the cone was pushed aside";
    EXPECT_LT(d.coneFastest, 1.5f * d.fastest + 2) << "not flung: no tyre stood on it";
    EXPECT_EQ(d.hits, 1);
    EXPECT_EQ(d.storedHits, 1);
    EXPECT_EQ(d.hitText, "1");
    EXPECT_EQ(free.hits, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, ConeHit,
    ::testing::Combine(::testing::Values(MachineCase{"truck", "prefabs/truck.json", ".", Travel::Pedal},
                                         MachineCase{"crane_truck", "prefabs/crane_truck.json", ".", Travel::Pedal},
                                         MachineCase{"dump_truck", "prefabs/dump_truck.json", ".", Travel::Pedal},
                                         MachineCase{"backhoe", "prefabs/backhoe.json", ".", Travel::Pedal},
                                         MachineCase{"excavator", "prefabs/excavator.json", "Undercarriage",
                                                     Travel::Tracks}),
                       ::testing::Values(Lane{"middle", 0}, Lane{"wheel_track", 1.05f})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace levels
