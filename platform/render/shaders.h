#pragma once
// GLSL ES 3.00 sources of the renderer's programs. Internal to the renderer.

namespace eng::shaders {

constexpr int kMaxLights = 8;

extern const char* kSceneLamps;
extern const char* kSceneVertex;
extern const char* kSceneFragment;
extern const char* kShadowVertex;
extern const char* kShadowFragment;
extern const char* kFullscreenVertex;
extern const char* kSkyFragment;
extern const char* kBrightFragment;
extern const char* kBlurFragment;
extern const char* kShaftFragment;
extern const char* kAddFragment;
extern const char* kOverlayVertex;
extern const char* kOverlayFragment;

}  // namespace eng::shaders
