#pragma once
// The doors and windows of a vehicle cab. Each part has a key and a swing angle:
// a press turns its target by the angle about its own up axis, the next press turns
// it back, and every frame the part eases toward its target. Each press plays the
// door sound on the cab's own audio source.

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace control {

class Cabin : public eng::Component {
    ENG_COMPONENT(Cabin)
public:
    eng::Ref<eng::Transform> Door_Left;
    eng::Key keyLeftDoor = eng::Key::None;
    float angelFB_LeftDoor = 0;
    eng::Ref<eng::Transform> Door_Right;
    eng::Key keyRightDoor = eng::Key::None;
    float angelFB_RightDoor = 0;
    eng::Ref<eng::Transform> Window_Left;
    eng::Key keyLeftWindow = eng::Key::None;
    float angelFB_LeftWindow = 0;
    eng::Ref<eng::Transform> Window_Right;
    eng::Key keyRightWindow = eng::Key::None;
    float angelFB_RightWindow = 0;
    eng::AssetRef<eng::AudioClip> doorS;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

private:
    static constexpr float kDoorVolume = 0.7f;

    static void TakeStart(const eng::Ref<eng::Transform>& part, eng::Quat& target);
    void Toggle(eng::Key key, float angle, eng::Quat& target, bool& openNext);
    void Ease(eng::Transform& part, const eng::Quat& target, float t);

    float smooth = 0.3f;
    eng::Quat tRotationLeft_Door = eng::QuatIdentity();
    bool a = true;
    eng::Quat tRotationRight_Door = eng::QuatIdentity();
    bool b = true;
    eng::Quat tRotationLeft_Window = eng::QuatIdentity();
    bool c = true;
    eng::Quat tRotationRight_Window = eng::QuatIdentity();
    bool d = true;
    eng::Ref<eng::AudioSource> sound_Door;
};

}  // namespace control
