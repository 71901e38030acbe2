// Steering at full lock: the tyres keep their grip at large slip angles, so the truck drives a
// circle about as wide as its wheelbase and steering lock give, instead of standing still.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/truck/truck_scene.h"

namespace {

struct Circle {
    float x = 0, z = 0, radius = 0, rms = 0;  // rms: how far the points lie off the circle
};

// Least-squares circle through points on the ground (x, z).
Circle FitCircle(const std::vector<eng::Vec3>& pts) {
    double mx = 0, mz = 0;
    for (auto& p : pts) {
        mx += p.x;
        mz += p.z;
    }
    mx /= double(pts.size());
    mz /= double(pts.size());
    double suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
    for (auto& p : pts) {
        double u = p.x - mx, v = p.z - mz;
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    double a = 0.5 * (suuu + suvv), b = 0.5 * (svvv + svuu), det = suu * svv - suv * suv;
    double uc = (a * svv - b * suv) / det, vc = (b * suu - a * suv) / det;
    Circle c;
    c.x = float(uc + mx);
    c.z = float(vc + mz);
    c.radius = float(std::sqrt(uc * uc + vc * vc + (suu + svv) / double(pts.size())));
    double dev = 0;
    for (auto& p : pts) {
        double d = std::hypot(p.x - c.x, p.z - c.z) - c.radius;
        dev += d * d;
    }
    c.rms = float(std::sqrt(dev / double(pts.size())));
    return c;
}

struct LockCase {
    const char* name;
    float steer;     // "Horizontal": -1 full left, 1 full right
    float throttle;  // "Vertical"
};

class FullLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(FullLock, TheTruckDrivesACircle) {
    const LockCase& c = GetParam();
    TruckScene s;
    s.AddTruck();
    s.Simulate(1.5);
    s.Axis("Horizontal", c.steer);
    s.Axis("Vertical", c.throttle);

    // The middle of the rear tandem turns about the centre; a truck follows a circle of about
    // wheelbase / tan(lock) there, wider as the tyres slip at speed.
    const ZelkTruckController& t = s.truck();
    const eng::Transform& root = t.transform();
    const float tandem = 0.5f * (t.wheelColBL1->transform().localPosition().z + t.wheelColBL2->transform().localPosition().z);
    const float wheelbase = t.wheelColFL->transform().localPosition().z - tandem;
    const float geometric = wheelbase / std::tan(t.steer * eng::kDeg2Rad);

    float turned = 0, lastYaw = root.eulerAngles().y, slowest = 1e9f;
    std::vector<eng::Vec3> path;
    for (double time = 0; time < 30; time += s.dt) {
        s.Frame();
        float yaw = root.eulerAngles().y;
        turned += eng::DeltaAngle(lastYaw, yaw);
        lastYaw = yaw;
        if (time > 10) {
            slowest = std::min(slowest, eng::Length(s.truckBody().velocity()));
            path.push_back(root.TransformPoint(eng::Vec3(0, 0, tandem)));
        }
    }
    EXPECT_GT(slowest, 2.0f) << "it keeps moving: m/s";
    EXPECT_GT(turned * c.steer, 360.0f) << "the heading turns round more than once, toward the lock";
    Circle circle = FitCircle(path);
    EXPECT_GT(circle.radius, 0.9f * geometric) << "geometric radius " << geometric;
    EXPECT_LT(circle.radius, 2.0f * geometric) << "geometric radius " << geometric;
    EXPECT_LT(circle.rms, 0.05f * circle.radius) << "the path is a circle";
    EXPECT_GT(root.up().y, 0.97f) << "upright";
}

INSTANTIATE_TEST_SUITE_P(Locks, FullLock,
                         ::testing::Values(LockCase{"right_half_throttle", 1, 0.5f},
                                           LockCase{"left_half_throttle", -1, 0.5f},
                                           LockCase{"right_full_throttle", 1, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
