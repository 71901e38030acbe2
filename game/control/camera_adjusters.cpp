/*
 * Writes pitch, distance and height into a chase camera, either once at start or again on every
 * frame. The slider setters only store a number, which the next OnFrame carries to the camera. A
 * slider working on the same camera as a framing therefore replaces that framing's distance or
 * height.
 */
#include "game/control/camera_adjusters.h"

#include <optional>

namespace control {

namespace {

// The first chase camera of the scene, or nothing.
eng::Ref<eng::ChaseCamera> FindChaseCamera(const eng::Component& self) {
    return eng::Ref<eng::ChaseCamera>(self.runtime().FindObjectOfType<eng::ChaseCamera>());
}

struct Framing {
    float pitch = 0;
    float distance = 0;
    // Empty means the camera keeps the height it has, which a plain 0 could not express.
    std::optional<float> height;
};

void Apply(eng::ChaseCamera& cam, const Framing& framing) {
    cam.pitch = framing.pitch;
    cam.distance = framing.distance;
    if (framing.height) cam.height = *framing.height;
}

}  // namespace

// The search may find nothing; the frame methods test the reference and then do nothing.
void ChaseSlider::OnStart() { kamera = FindChaseCamera(*this); }

void kameraacisi::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, kamera);
    ENG_FIELD(f, deger, "m");
    ENG_FIELD(f, yuksek, "m");
    ENG_OP_FLOAT(f, setvolume);
    ENG_OP_FLOAT(f, setyukske);
}

void kameraacisi::OnFrame() {
    if (eng::ChaseCamera* cam = kamera.TryGet()) cam->distance = deger;
}

void kameraacisi::setvolume(float vol) { deger = vol; }
void kameraacisi::setyukske(float vols) { yuksek = vols; }

void kamerayuksek::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, kamera);
    ENG_FIELD(f, degerli, "m");
    ENG_OP_FLOAT(f, setvolume);
}

void kamerayuksek::OnFrame() {
    if (eng::ChaseCamera* cam = kamera.TryGet()) cam->height = degerli;
}

void kamerayuksek::setvolume(float vol) { degerli = vol; }

void CameraFraming::Bind(eng::FieldVisitor& f) { ENG_FIELD(f, vinc); }

void kameravinc::OnStart() {
    // The search result replaces whatever reference was bound, whereas the two framings below use
    // the bound camera.
    vinc = FindChaseCamera(*this);
    if (eng::ChaseCamera* cam = vinc.TryGet()) Apply(*cam, {.pitch = 12.2f, .distance = 18.0f, .height = 7.0f});
}

void dozerkamera::OnStart() { Apply(*vinc, {.pitch = 15.4f, .distance = 10.35f}); }

void paletcamera::OnStart() { Apply(*vinc, {.pitch = 14.2f, .distance = 12.12f, .height = 6.72f}); }

}  // namespace control
