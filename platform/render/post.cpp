/*
 * Holds the scene's off-screen target, copies it to an output framebuffer and lays bloom and sun
 * shafts over a frame. Fit has to size the target before the scene is drawn into it and Present
 * copies it out. AddEffects works on the frame it is given: bright parts are drawn into small
 * targets, blurred or spread into shafts, then blended back. Init supplies the vertex array and
 * black texture those passes use; their programs wait for the first effect.
 */
#include "platform/render/post.h"

#include "platform/core/log.h"
#include "platform/render/shaders.h"

namespace eng {

namespace {
constexpr float kBloomThreshold = 0.9f;  // brightness where bloom starts, 0..1
constexpr float kBloomGain = 0.6f;
constexpr float kShaftGain = 0.3f;
constexpr int kEffectDivisor = 4;  // effects run at a quarter of the frame's size
}  // namespace

bool PostChain::BuildPrograms() {
    // The programs build in a chain, each only if the one before succeeded, so a non-zero
    // add_prog_ means all four exist. After a failure failed_ stops further attempts until Free.
    if (add_prog_) return true;
    if (failed_) return false;
    using namespace shaders;
    std::string error;
    bright_prog_ = gl::BuildProgram(kFullscreenVertex, kBrightFragment, error);
    blur_prog_ = bright_prog_ ? gl::BuildProgram(kFullscreenVertex, kBlurFragment, error) : 0;
    shaft_prog_ = blur_prog_ ? gl::BuildProgram(kFullscreenVertex, kShaftFragment, error) : 0;
    add_prog_ = shaft_prog_ ? gl::BuildProgram(kFullscreenVertex, kAddFragment, error) : 0;
    if (!add_prog_) {
        Log::Warn("render", "post-effects are off: " + error);
        failed_ = true;
    }
    return !failed_;
}

bool PostChain::Init(std::string&) {
    glGenVertexArrays(1, &vao_);
    // One black texel, bound as the shaft pass's bloom input when bloom is off.
    uint8_t px[4] = {0, 0, 0, 255};
    glGenTextures(1, &black_);
    glBindTexture(GL_TEXTURE_2D, black_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    return true;
}

void PostChain::Free() {
    for (gl::Target* t : {&scene_, &resolved_, &bright_, &blurA_, &blurB_, &sum_}) t->Free();
    for (GLuint p : {bright_prog_, blur_prog_, shaft_prog_, add_prog_})
        if (p) glDeleteProgram(p);
    bright_prog_ = blur_prog_ = shaft_prog_ = add_prog_ = 0;
    // Lets a later Init and use try the programs again.
    failed_ = false;
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (black_) glDeleteTextures(1, &black_);
    vao_ = black_ = 0;
}

bool PostChain::Fit(int w, int h, int samples) {
    if (scene_.fbo && scene_.width == w && scene_.height == h && scene_.samples == samples) return true;
    bool ok = scene_.Make(w, h, true, true, samples);
    if (!ok && samples > 0) ok = scene_.Make(w, h, true, true, 0);  // no multisampling here
    // Tests the count scene_ ended up with, not the one asked for, so the fallback above makes no
    // resolve target.
    if (scene_.samples > 0) ok = ok && resolved_.Make(w, h, true, false, 0);
    return ok;
}

// The caller sets the program's other uniforms, the vertex array and the blend state first.
// Texture unit 0 is left active.
void PostChain::Pass(GLuint prog, const gl::Target& dst, GLuint srcTex) {
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, dst.width, dst.height);
    glUseProgram(prog);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, srcTex);
    glUniform1i(glGetUniformLocation(prog, "uTex"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostChain::Present(GLuint out, int outW, int outH) {
    GLuint from = scene_.fbo;
    if (scene_.samples > 0) {
        // A multisampled source can't be scaled by a blit, so the samples are resolved at equal
        // size first and the second blit does the scaling.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolved_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out);
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT,
                      outW == scene_.width && outH == scene_.height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, out);
}

void PostChain::AddEffects(const PostSettings& p, const gl::Target& frame) {
    bool shafts = p.sunShafts && p.sunVisible;
    if ((!p.bloom && !shafts) || !frame.color || !BuildPrograms()) return;
    // A 1280 x 720 frame gives 320 x 180; the floor of 1 keeps a frame under 4 pixels from giving
    // an empty target.
    int ew = std::max(1, frame.width / kEffectDivisor), eh = std::max(1, frame.height / kEffectDivisor);
    // The four effect targets are made together at one size, so blurA_ stands for them all.
    if (blurA_.width != ew || blurA_.height != eh) {
        bool ok = true;
        for (gl::Target* t : {&bright_, &blurA_, &blurB_, &sum_}) ok = ok && t->Make(ew, eh, true, false, 0);
        if (!ok) return;
    }
    glDisable(GL_DEPTH_TEST);
    // The targets are not cleared between frames, so blending here would mix in the previous
    // contents.
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    glUseProgram(bright_prog_);
    glUniform1f(glGetUniformLocation(bright_prog_, "uThreshold"), kBloomThreshold);
    Pass(bright_prog_, bright_, frame.color);
    GLuint added = bright_.color;
    float gain = kBloomGain;
    if (p.bloom) {
        glUseProgram(blur_prog_);
        // One texel along x, then one along y: the blur runs as two passes, and bright_ stays
        // untouched for the shafts.
        glUniform2f(glGetUniformLocation(blur_prog_, "uStep"), 1.0f / float(ew), 0.0f);
        Pass(blur_prog_, blurA_, bright_.color);
        glUniform2f(glGetUniformLocation(blur_prog_, "uStep"), 0.0f, 1.0f / float(eh));
        Pass(blur_prog_, blurB_, blurA_.color);
        added = blurB_.color;
    }
    if (shafts) {  // the rays from the bright parts, the bloom added to them
        glUseProgram(shaft_prog_);
        glUniform2f(glGetUniformLocation(shaft_prog_, "uSun"), p.sunScreen.x, p.sunScreen.y);
        glUniform1f(glGetUniformLocation(shaft_prog_, "uShaftGain"), kShaftGain);
        glUniform1f(glGetUniformLocation(shaft_prog_, "uBloomGain"), kBloomGain);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, p.bloom ? blurB_.color : black_);
        glUniform1i(glGetUniformLocation(shaft_prog_, "uBloom"), 1);
        Pass(shaft_prog_, sum_, bright_.color);
        added = sum_.color;
        // The shaft pass has already been given both gains, so the sum is added at 1; bloom alone
        // is added at 0.6.
        gain = 1.0f;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(add_prog_);
    glUniform1f(glGetUniformLocation(add_prog_, "uGain"), gain);
    Pass(add_prog_, frame, added);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace eng
