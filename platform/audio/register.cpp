/*
 * Puts both audio components into the caller's registry, but the clip loader into the global asset
 * library whichever registry is given.
 */
#include "platform/audio/register.h"

#include "platform/audio/audio.h"
#include "platform/core/assets.h"

namespace eng {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
    RegisterAudioAssets(AssetLibrary::Global());
}

}  // namespace eng
