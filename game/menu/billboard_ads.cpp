/*
 * Starts the ad service's billboards and gives them a camera, doing nothing without an ad service.
 * InitializeBillboardAds sets the camera once, at start. billboardAdControl remembers the main
 * camera and passes on a new one when it changes.
 */
#include "game/menu/billboard_ads.h"

#include "platform/services/ads.h"

namespace menu {

void InitializeBillboardAds::Bind(eng::FieldVisitor& f) { ENG_FIELD(f, GameCamera); }

void InitializeBillboardAds::OnStart() {
    if (!GameCamera.TryGet()) GameCamera = eng::Camera::Main(runtime());
    auto* service = runtime().TryGet<eng::AdService>();
    if (!service) return;
    service->SetBillboardCamera(GameCamera.TryGet());
    service->InitializeBillboards(eng::BillboardUserData{}, nullptr);
}

void billboardAdControl::OnStart() {
    auto* service = runtime().TryGet<eng::AdService>();
    if (!service) return;
    service->InitializeBillboards(eng::BillboardUserData{}, nullptr);
    cam = eng::Camera::Main(runtime());
    service->SetBillboardCamera(cam.TryGet());
}

void billboardAdControl::OnFrame() {
    eng::Camera* main = eng::Camera::Main(runtime());
    // An unchanged main camera ends the frame here, so the service hears only of switches.
    if (main == cam.TryGet()) return;
    cam = main;
    if (auto* service = runtime().TryGet<eng::AdService>()) service->SetBillboardCamera(main);
}

}  // namespace menu
