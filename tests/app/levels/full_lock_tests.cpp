// Every wheeled machine at full steering lock and half throttle drives round: its tyres keep
// their grip at large slip angles, whatever its axles (a tandem behind a steered axle, a
// counter-steered third axle).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/app/levels/machine_scene.h"

namespace levels {
namespace {

struct LockCase {
    const char* name;
    const char* prefab;
    float speed;  // m/s it keeps up after half a minute, at least
};

class MachineFullLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(MachineFullLock, DrivesRoundAtHalfThrottle) {
    const LockCase& c = GetParam();
    MachineScene s;
    GameObject& m = s.Place(c.prefab, Vec3(0, 0.3f, 0));
    s.Simulate(1.5);
    s.HoldAxis(m, "Horizontal", 1);
    s.HoldAxis(m, "Vertical", 0.5f);
    const eng::Transform& t = m.transform();
    const Vec3 start = t.position();
    float turned = 0, last = t.eulerAngles().y, farthest = 0;
    for (double time = 0; time < 30; time += s.dt()) {
        s.Frame();
        turned += eng::DeltaAngle(last, t.eulerAngles().y);
        last = t.eulerAngles().y;
        farthest = std::max(farthest, eng::Distance(t.position(), start));
    }
    EXPECT_GT(turned, 300.0f) << "it turns round toward the lock";
    EXPECT_GT(eng::Length(m.GetComponent<eng::Rigidbody>()->velocity()), c.speed);
    EXPECT_LT(farthest, 40.0f) << "on a circle, not driving away";
    EXPECT_GT(t.up().y, 0.97f) << "upright";
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineFullLock,
                         ::testing::Values(LockCase{"truck", "prefabs/truck.json", 3.0f},
                                           LockCase{"crane_truck", "prefabs/crane_truck.json", 3.0f},
                                           LockCase{"dump_truck", "prefabs/dump_truck.json", 3.0f},
                                           LockCase{"backhoe", "prefabs/backhoe.json", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace levels
