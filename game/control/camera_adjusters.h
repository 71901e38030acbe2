#pragma once
// Small components that tune the vehicle chase camera: three give a scene its
// fixed framing when it starts, two apply a slider value every frame so the player
// can move the camera farther away or higher up.

#include "platform/core/core.h"
#include "platform/services/chase_camera.h"

namespace control {

// A slider value applied every frame to the scene's first chase camera, `kamera`.
class ChaseSlider : public eng::Component {
public:
    eng::Ref<eng::ChaseCamera> kamera;

    void OnStart() override;
};

// Distance slider: applies `deger` as the chase distance every frame.
class kameraacisi : public ChaseSlider {
    ENG_COMPONENT(kameraacisi)
public:
    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;

    /// Slider: chase distance to apply, scene units (not clamped).
    void setvolume(float vol);
    /// Slider: stores a height value; kamerayuksek is the one that applies a height.
    void setyukske(float vols);

private:
    float deger = 12.72f;
    float yuksek = 6.38f;
};

// Height slider: applies `degerli` as the chase height every frame.
class kamerayuksek : public ChaseSlider {
    ENG_COMPONENT(kamerayuksek)
public:
    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;

    /// Slider: chase height to apply, scene units (not clamped).
    void setvolume(float vol);

private:
    float degerli = 6.38f;
};

// A framing written once, when the scene starts, into the chase camera `vinc`.
class CameraFraming : public eng::Component {
public:
    eng::Ref<eng::ChaseCamera> vinc;

    void Bind(eng::FieldVisitor& f) override;
};

// Crane scenes' framing, on the first chase camera of the scene.
class kameravinc : public CameraFraming {
    ENG_COMPONENT(kameravinc)
public:
    void OnStart() override;
};

// Dozer scenes' framing; the camera's height stays as the scene has it.
class dozerkamera : public CameraFraming {
    ENG_COMPONENT(dozerkamera)
public:
    void OnStart() override;
};

// Tracked-machine scenes' framing.
class paletcamera : public CameraFraming {
    ENG_COMPONENT(paletcamera)
public:
    void OnStart() override;
};

}  // namespace control
