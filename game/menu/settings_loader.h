#pragma once
// SettingsLoader: applies the stored ambient sound and image-effect switches when its scene
// starts (only the stored value 3 means on). MenuCamera: hides the menu camera in garage scenes.

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/camera.h"

namespace menu {

class SettingsLoader : public eng::Component {
    ENG_COMPONENT(SettingsLoader)
public:
    eng::Ref<eng::AudioSource> AmbiantSound;
    /// Found by the "MainCamera" tag at start when left unset.
    eng::Ref<eng::Camera> mainCamera;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    /// While no camera was found: looks again, as a level's camera may come on after the loader started.
    void OnFrame() override;

    /// Plays or stops the ambient sound.
    void ApplySound(bool on);
    /// Sets the camera's sun shafts and bloom from the stored "Shaft" and "amplifyColor".
    void ApplyEffects();

private:
    /// The tagged camera that draws (the main camera); else the first object tagged "MainCamera" with a camera.
    eng::Camera* FindMainCamera() const;
    bool lookingForCamera_ = false;
};

class MenuCamera : public eng::Component {
    ENG_COMPONENT(MenuCamera)
public:
    void OnStart() override;
};

}  // namespace menu
