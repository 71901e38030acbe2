#pragma once
// The scene's render targets and the post-effects (bloom, sun shafts) that bring it to
// the window. Internal to the renderer.

#include <string>

#include "platform/render/gl_util.h"

namespace eng {

struct PostSettings {
    bool bloom = false;
    bool sunShafts = false;
    Vec2 sunScreen{0.5f};  ///< sun position in 0..1 of the view
    bool sunVisible = false;
};

class PostChain {
public:
    bool Init(std::string& error);
    void Free();
    /// Makes the targets fit a scene of `w` x `h` pixels with `samples` multisampling.
    bool Fit(int w, int h, int samples);
    /// Framebuffer the scene draws into.
    GLuint SceneFbo() const { return scene_.fbo; }
    int width() const { return scene_.width; }
    int height() const { return scene_.height; }
    /// Resolves the scene and draws it with the effects onto framebuffer `out` of `outW` x `outH`.
    void Finish(const PostSettings& p, GLuint out, int outW, int outH);

private:
    /// Compiles the effect programs on first use; false (logged once) when they cannot be built.
    bool BuildPrograms();
    void Pass(GLuint prog, const gl::Target& dst, GLuint srcTex);
    GLuint resolvedTexture() const { return scene_.samples > 0 ? resolved_.color : scene_.color; }

    gl::Target scene_, resolved_, bright_, blurA_, blurB_, shafts_;
    GLuint bright_prog_ = 0, blur_prog_ = 0, shaft_prog_ = 0, composite_prog_ = 0, vao_ = 0, black_ = 0;
    bool failed_ = false;
};

}  // namespace eng
