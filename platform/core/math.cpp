/*
 * Implements the rotation, interpolation, angle and colour helpers. Rotations are built from
 * axis-angle quaternions, and Euler conversion relies on the same Y * X * Z product in both
 * directions, so the two must change together. Lengths near zero are caught before division and
 * get a plain fallback, and cosines are limited before acos, where rounding past 1 would give NaN.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return QuatIdentity();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat Euler(Vec3 d) {
    // Applied Z first, then X, then Y: R = Ry * Rx * Rz.
    return AngleAxis(d.y, Dir::Up) * AngleAxis(d.x, Dir::Right) * AngleAxis(d.z, Dir::Forward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Reads the angles out of the matrix Ry * Rx * Rz, where row 1, column 2 holds -sin(x). The other
// two angles come from entries scaled by cos(x), which vanish near x = 90 or 270. There Euler(90,
// 30, 10) comes back as (90, 20, 0), the same rotation.
Vec3 EulerAngles(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto M = [&](int row, int col) { return m[col][row]; };
    float sx = Clamp(-M(1, 2), -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: fold the roll into the yaw.
        x = std::asin(sx);
        z = 0.0f;
        y = std::atan2(-M(2, 0), M(0, 0));
    } else {
        x = std::asin(sx);
        y = std::atan2(M(0, 2), M(2, 2));
        z = std::atan2(M(1, 0), M(1, 1));
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float flen = glm::length(forward);
    if (flen < 1e-9f) return QuatIdentity();
    Vec3 f = forward / flen;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up hint parallel to forward: pick any perpendicular up.
        Vec3 alt = std::fabs(f.y) < 0.9f ? Dir::Up : Dir::Forward;
        r = glm::cross(alt, f);
    }
    r = glm::normalize(r);
    // Both inputs are unit length and perpendicular, so u is too. The given up is only a hint and
    // is replaced by this one.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping the sign when the dot product is negative avoids
    // the long way round.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
           a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float AngleBetween(const Quat& a, const Quat& b) {
    // The absolute value makes q and -q count as equal, keeping the result within 0..180.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Vec3 RotatePointAbout(Vec3 p, Vec3 pivot, Vec3 axis, float degrees) {
    return pivot + AngleAxis(degrees, axis) * (p - pivot);
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Approach(float p, float target, float t) { return p + (target - p) * Clamp01(t); }
Vec3 Approach(Vec3 p, Vec3 target, float t) { return p + (target - p) * Clamp01(t); }

float MoveToward(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

Vec3 MoveToward(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test also guards the division when maxDelta is negative.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float Repeat(float t, float length) {
    // Repeat(-1, 360): floor(-1 / 360) is -1, so -1 + 360 gives 359. The clamp absorbs rounding at
    // either end.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// From 350 to 10 the difference -340 repeats to 20; from 10 to 350 it is 340, which becomes -20.
// Exactly 180 stays positive.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float SignedAngle180(float degrees) {
    float a = Repeat(degrees, 360.0f);
    return a > 180.0f ? a - 360.0f : a;
}

bool Approximately(float a, float b) {
    // The fixed floor of 0.000008 rules while both values are below 8 in size; around 1000 the
    // tolerance is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

float LinearToGamma(float v) {
    if (v <= 0.0f) return 0.0f;
    if (v <= 0.0031308f) return 12.92f * v;
    if (v < 1.0f) return 1.055f * std::pow(v, 0.41666f) - 0.055f;
    // Values above 1 are not cut off but follow a plain power curve.
    return std::pow(v, 0.45454545f);
}

Color LinearToGamma(Color c) { return {LinearToGamma(c.r), LinearToGamma(c.g), LinearToGamma(c.b), c.a}; }

Vec3 Normalize(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-9f ? v / len : Vec3(0);
}

float AngleBetween(Vec3 a, Vec3 b) {
    float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0.0f;
    return std::acos(Clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    float angle = AngleBetween(a, b);
    // Parallel or opposite vectors have a zero cross product and keep the positive angle.
    return glm::dot(axis, glm::cross(a, b)) < 0 ? -angle : angle;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-15f) return v;
    // Dividing by the squared length lets `normal` have any length that is not nearly zero.
    return v - normal * (glm::dot(v, normal) / n2);
}

}  // namespace eng
