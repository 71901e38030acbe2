#pragma once
// The scene's own render target (when it is scaled or multisampled) and the post-effects (bloom, sun
// shafts) added onto the frame. Internal to the renderer.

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
    /// Makes the scene target fit a scene of `w` x `h` pixels with `samples` multisampling.
    bool Fit(int w, int h, int samples);
    /// Framebuffer the scene draws into when it is not drawn straight into the frame.
    GLuint SceneFbo() const { return scene_.fbo; }
    int width() const { return scene_.width; }
    int height() const { return scene_.height; }
    /// Resolves and scales the scene target onto framebuffer `out` of `outW` x `outH`.
    void Present(GLuint out, int outW, int outH);
    /// Adds bloom and sun shafts of the picture in `frame` onto it: the effects run at a quarter of
    /// its size and one full-size pass adds them.
    void AddEffects(const PostSettings& p, const gl::Target& frame);

private:
    /// Compiles the effect programs on first use; false (logged once) when they cannot be built.
    bool BuildPrograms();
    void Pass(GLuint prog, const gl::Target& dst, GLuint srcTex);

    gl::Target scene_, resolved_, bright_, blurA_, blurB_, sum_;
    GLuint bright_prog_ = 0, blur_prog_ = 0, shaft_prog_ = 0, add_prog_ = 0, vao_ = 0, black_ = 0;
    bool failed_ = false;
};

}  // namespace eng
