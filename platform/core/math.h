#pragma once
// Math with the game's conventions: X right, Y up, Z forward; angles in degrees;
// Euler angles are applied Z, then X, then Y; rotations are unit quaternions.
// A positive angle about +Y turns +Z toward +X.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

/// RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vec4 ToVec4() const { return {r, g, b, a}; }
};

namespace Colors {
constexpr Color White{1, 1, 1, 1};
constexpr Color Black{0, 0, 0, 1};
constexpr Color Red{1, 0, 0, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
constexpr Color Yellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color Clear{0, 0, 0, 0};
}  // namespace Colors

namespace Dir {
constexpr Vec3 Right{1, 0, 0};
constexpr Vec3 Up{0, 1, 0};
constexpr Vec3 Forward{0, 0, 1};
}  // namespace Dir

/// Identity rotation.
inline Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

/// Rotation of `degrees` about `axis` (normalised here).
Quat AngleAxis(float degrees, Vec3 axis);

/// Rotation from Euler degrees, applied Z, then X, then Y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

/// Euler degrees of a rotation, each in 0..360, such that Euler(EulerAngles(q)) == q.
Vec3 EulerAngles(const Quat& q);

/// Rotation whose +Z looks along `forward` and whose +Y leans toward `up`.
/// A zero forward gives identity; a forward parallel to `up` keeps a valid rotation.
Quat LookRotation(Vec3 forward, Vec3 up = Dir::Up);

/// Normalised linear interpolation of rotations, t clamped to 0..1, along the short way.
Quat Nlerp(const Quat& a, const Quat& b, float t);

/// Spherical interpolation, t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);

/// Angle in degrees between two rotations (0..180).
float AngleBetween(const Quat& a, const Quat& b);

/// Rotates `q` by `degrees` (Euler, Z X Y) in its own frame.
inline Quat RotateSelf(const Quat& q, Vec3 degrees) { return q * Euler(degrees); }
/// Rotates `q` by `degrees` (Euler, Z X Y) about the world axes.
inline Quat RotateWorld(const Quat& q, Vec3 degrees) { return Euler(degrees) * q; }

/// Point `p` turned by `degrees` about `axis` through `pivot`.
Vec3 RotatePointAbout(Vec3 p, Vec3 pivot, Vec3 axis, float degrees);

/// Clamp of a scalar.
float Clamp(float v, float lo, float hi);
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int ClampInt(int v, int lo, int hi);

/// Linear interpolation with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);

/// "approach": p + (target - p) * t, t clamped to 0..1.
float Approach(float p, float target, float t);
Vec3 Approach(Vec3 p, Vec3 target, float t);

/// "move toward": moves by at most `maxDelta`, landing on the target when within reach.
float MoveToward(float current, float target, float maxDelta);
Vec3 MoveToward(Vec3 current, Vec3 target, float maxDelta);

/// Floating remainder into 0..length (length > 0): Repeat(-1, 360) == 359.
float Repeat(float t, float length);

/// Shortest signed difference from `current` to `target` in degrees, -180..180.
float DeltaAngle(float current, float target);

/// Angle in 0..360 read as -180..180.
float SignedAngle180(float degrees);

/// Sign of a value: 1 for v >= 0, else -1.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

/// Approximate equality with a small tolerance scaled to the values.
bool Approximately(float a, float b);

/// Linear-to-gamma conversion of one colour channel (sRGB curve).
float LinearToGamma(float linear);
Color LinearToGamma(Color linear);

/// Length, normalisation and products, named once for the game.
inline float Length(Vec3 v) { return glm::length(v); }
inline float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
Vec3 Normalize(Vec3 v);  // zero stays zero
inline float Dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
/// Unsigned angle in degrees between two directions.
float AngleBetween(Vec3 a, Vec3 b);
/// Signed angle in degrees from `a` to `b` about `axis`.
float SignedAngle(Vec3 a, Vec3 b, Vec3 axis);
/// Part of `v` perpendicular to `normal`.
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);

}  // namespace eng
