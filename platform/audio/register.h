#pragma once
// Registers the audio components (AudioSource, AudioListener) and the clip loader.

#include "platform/core/registry.h"

namespace eng {

/// Adds AudioSource and AudioListener to `registry` and the "AudioClip" loader to the global asset library.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace eng
