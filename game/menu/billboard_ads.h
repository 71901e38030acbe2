#pragma once
// Billboard ads in the 3D world. InitializeBillboardAds starts the billboard service with a
// camera (the main camera when none is set); billboardAdControl starts it and keeps it pointed
// at whichever camera is the main camera, so the billboards count what the player sees.

#include "platform/core/core.h"
#include "platform/render/camera.h"

namespace menu {

class InitializeBillboardAds : public eng::Component {
    ENG_COMPONENT(InitializeBillboardAds)
public:
    eng::Ref<eng::Camera> GameCamera;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
};

class billboardAdControl : public eng::Component {
    ENG_COMPONENT(billboardAdControl)
public:
    void OnStart() override;
    void OnFrame() override;
    eng::Camera* camera() const { return cam.TryGet(); }

private:
    eng::Ref<eng::Camera> cam;
};

}  // namespace menu
