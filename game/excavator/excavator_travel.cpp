// Tracked travel of ExcavatorScript: every step turns the root about one track's pivot,
// writes that track's texture offset and spins its two wheels.

#include <cmath>

#include "game/excavator/excavator_script.h"

namespace excavator {

namespace {
constexpr float kWheelSpin = 4;      // wheel degrees per degree of turn
constexpr float kPivotRate = 10;     // deg/s of the single-track turns kodsag and kodsol
}  // namespace

float ExcavatorScript::Theta() const { return rotSpeed * time().deltaTime; }

// The remainder keeps the sign of the dividend: F+ in [0, 1), F- in (-1, 0].
float ExcavatorScript::ForwardOffset() const { return float(std::fmod(time().time * double(scrollSpeed), 1.0)); }
float ExcavatorScript::BackwardOffset() const { return float(std::fmod(-(time().time * double(scrollSpeed)), 1.0)); }

void ExcavatorScript::TurnAbout(const eng::Ref<eng::GameObject>& pivot, float degrees) {
    eng::Vec3 p = pivot->transform().position();
    transform().RotateAround(p, eng::Dir::Up, degrees);
}

void ExcavatorScript::Spin(const eng::Ref<eng::GameObject>& wheel, float degrees) {
    wheel->transform().Rotate(eng::Dir::Forward, degrees, eng::Space::Self);
}

void ExcavatorScript::RightTrackForward(float theta) {
    TurnAbout(leftTread, -theta);
    offsetR = ForwardOffset();
    Spin(WheelFrontRight, kWheelSpin * theta);
    Spin(WheelBackRight, kWheelSpin * theta);
}

void ExcavatorScript::RightTrackBackward(float theta) {
    TurnAbout(leftTread, theta);
    offsetR = BackwardOffset();
    Spin(WheelFrontRight, -kWheelSpin * theta);
    Spin(WheelBackRight, -kWheelSpin * theta);
}

void ExcavatorScript::LeftTrackForward(float theta) {
    TurnAbout(rightTread, theta);
    offsetL = ForwardOffset();
    Spin(WheelFrontLeft, -kWheelSpin * theta);
    Spin(WheelBackLeft, -kWheelSpin * theta);
}

void ExcavatorScript::LeftTrackBackward(float theta) {
    TurnAbout(rightTread, -theta);
    offsetL = BackwardOffset();
    Spin(WheelFrontLeft, kWheelSpin * theta);
    Spin(WheelBackLeft, kWheelSpin * theta);
}

// The second turn reads the right pivot after the first turn: two equal and opposite turns
// about two points make a pure translation.
void ExcavatorScript::kodileri() {
    float theta = Theta();
    RightTrackForward(theta);
    LeftTrackForward(theta);
}

void ExcavatorScript::kodgeri() {
    float theta = Theta();
    RightTrackBackward(theta);
    LeftTrackBackward(theta);
}

void ExcavatorScript::kodsag() { LeftTrackForward(kPivotRate * time().deltaTime); }

void ExcavatorScript::kodsol() { LeftTrackBackward(kPivotRate * time().deltaTime); }

}  // namespace excavator
