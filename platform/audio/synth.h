#pragma once
// Clips made from code at start (internal to the audio layer).

#include <memory>
#include <string_view>

namespace eng {

class AudioClip;

/// Sample rate of synthesised clips, Hz.
inline constexpr int kSynthSampleRate = 44100;

/// The synthesised clip of `kind`, or nullptr for an unknown kind (not logged).
std::shared_ptr<AudioClip> MakeSynthClip(std::string_view kind);

}  // namespace eng
