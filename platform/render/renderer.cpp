/*
 * Drives a drawn frame through one kept picture, `frame`, from window events to presentation.
 * BeginFrame pumps input, Draw renders the 3D scene into `frame` directly or through the post
 * chain, and AfterGui adds the queued quads, saves pending screenshots and copies the result to
 * the window. `drawing_` links the last two: Draw sets it, AfterGui acts on it and clears it, so
 * they must run in that order with the interface filling `overlay_` between them. Open and Close
 * make and release the GL objects around this loop.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/gl_util.h"
#include "platform/render/overlay_draw.h"
#include "platform/render/post.h"
#include "platform/render/scene_draw.h"
#include "platform/render/window.h"

namespace eng {

using Clock = std::chrono::steady_clock;

struct Renderer::Impl {
    Window window;
    SceneDraw scene;
    OverlayDraw overlay;
    PostChain post;
    gl::Target frame;  // the finished frame, kept for read-back
    RendererOptions options;
    int samples = 0;
    // -1 never equals the settings' counter, which starts at 0, so the first Draw after an Open
    // picks up the sample count.
    int expensiveVersion = -1;
    Clock::time_point drawStart, lastPresent;
    bool presentedOnce = false;

    double Since(Clock::time_point t) const { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
};

Renderer::Renderer(Runtime& rt) : rt_(rt), impl_(std::make_unique<Impl>()) {
    rt_.AddSystem(this);
    rt_.SetService<Renderer>(this);
    rt_.SetService<RenderSettings>(&settings_);
}

Renderer::~Renderer() {
    Close();
    rt_.RemoveSystem(this);
    // A service is cleared only while it still points here, so another renderer registered later
    // on the same runtime keeps its place.
    if (rt_.TryGet<Renderer>() == this) rt_.SetService<Renderer>(nullptr);
    if (rt_.TryGet<RenderSettings>() == &settings_) rt_.SetService<RenderSettings>(nullptr);
}

bool Renderer::Open(const RendererOptions& options) {
    Close();
    stats_ = FrameStats();
    impl_->options = options;
    std::string why;
    bool ok = impl_->window.Open(options, why);
    if (ok) {
        // Model buffers remember the generation they were made in; a new number stops names from
        // an earlier context being used in this one.
        gl::NewContextGeneration();
        ok = impl_->scene.Init(why) && impl_->overlay.Init(why) && impl_->post.Init(why);
    }
    openError_ = ok ? "" : why;
    if (!ok) {
        Log::Warn("render", "drawing is off: " + why);
        // After a partly failed Init the window is open, so this also frees the passes that were
        // already built.
        Close();
        return false;
    }
    int w = 0, h = 0;
    impl_->window.DrawableSize(w, h);
    settings_.screenSize = Vec2(float(w), float(h));
    return true;
}

bool Renderer::IsOpen() const { return impl_->window.IsOpen(); }

void Renderer::Close() {
    // GL objects can only be deleted while their context lives, so this comes before the window
    // closes.
    if (impl_->window.IsOpen()) {
        impl_->scene.Free();
        impl_->overlay.Free();
        impl_->post.Free();
        impl_->frame.Free();
        gl::NewContextGeneration();
    }
    impl_->window.Close();
    impl_->expensiveVersion = -1;
}

int Renderer::width() const {
    int w = impl_->options.width, h = 0;
    if (IsOpen()) impl_->window.DrawableSize(w, h);
    return w;
}

int Renderer::height() const {
    int w = 0, h = impl_->options.height;
    if (IsOpen()) impl_->window.DrawableSize(w, h);
    return h;
}

void Renderer::BeginFrame(double) {
    if (!IsOpen()) return;
    if (impl_->window.PumpEvents(input_, onPointer)) {
        closeRequested_ = true;
        rt_.Quit();
    }
    impl_->window.FeedControllers(input_);
    settings_.screenSize = Vec2(float(width()), float(height()));
}

void Renderer::Draw() {
    overlay_.Clear();
    drawing_ = IsOpen() && (!impl_->options.drawOnlyForScreenshots || !pendingShots_.empty());
    if (!drawing_) return;
    Impl& im = *impl_;
    ++stats_.framesDrawn;
    im.drawStart = Clock::now();
    int w = width(), h = height();
    settings_.screenSize = Vec2(float(w), float(h));
    const QualityPreset& q = settings_.Quality();
    // The sample count is read only when the version moves, which is how a costly change can wait;
    // the resolution scale below is read every frame.
    if (im.expensiveVersion != settings_.ExpensiveVersion()) {
        im.expensiveVersion = settings_.ExpensiveVersion();
        im.samples = q.msaaSamples;
    }
    // For a 1280x720 window, a quality scale of 0.75 and a renderScale of 0.2, the latter is
    // clamped to 0.5, giving 0.375 and a 480x270 scene.
    const float scale = q.resolutionScale * std::clamp(settings_.renderScale, 0.5f, 1.0f);
    int sw = std::max(1, int(float(w) * scale)), sh = std::max(1, int(float(h) * scale));
    if (im.frame.width != w || im.frame.height != h) im.frame.Make(w, h, true, true, 0);

    Camera* cam = Camera::Main(rt_);
    if (!cam) cam = rt_.FindObjectOfType<Camera>();
    if (!cam || !cam->isActiveAndEnabled()) {
        // With no active camera the frame is cleared to black, and `drawing_` stays true so
        // AfterGui still puts the interface on it.
        glBindFramebuffer(GL_FRAMEBUFFER, im.frame.fbo);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        stats_.drawCalls = 0;
        return;
    }
    PostSettings ps;
    ps.bloom = cam->bloom && q.postEffects;
    ps.sunShafts = cam->sunShafts && q.postEffects;
    // Without scaling or multisampling the scene goes straight into the frame; the effects are added onto it.
    bool direct = sw == w && sh == h && im.samples == 0;
    if (!direct) im.post.Fit(sw, sh, im.samples);
    GLuint target = direct ? im.frame.fbo : im.post.SceneFbo();
    stats_.drawCalls = im.scene.Draw(rt_, settings_, *cam, direct ? w : sw, direct ? h : sh, target);
    if (!direct) im.post.Present(im.frame.fbo, w, h);
    if (!ps.bloom && !ps.sunShafts) return;
    // sunDirection() is the way the light travels, so going 1000 metres against it gives a point
    // towards the sun; a positive z means it lies ahead of the camera.
    Vec3 sunView = cam->WorldToViewportPoint(cam->transform().position() - im.scene.sunDirection() * 1000.0f);
    ps.sunScreen = Vec2(sunView);
    ps.sunVisible = sunView.z > 0;
    im.post.AddEffects(ps, im.frame);
}

void Renderer::AfterGui() {
    if (!drawing_) {
        overlay_.Clear();
        // While open, a request made after this frame's Draw is kept for the next one; with no
        // window it could never be met, so it is dropped.
        if (!IsOpen()) pendingShots_.clear();
        return;
    }
    drawing_ = false;
    Impl& im = *impl_;
    int w = im.frame.width, h = im.frame.height;
    if (!im.window.ApplyCursor(settings_.cursor()) && settings_.cursor().visible && input_) {
        const CursorState& c = settings_.cursor();
        Quad2D q;
        Vec2 m = input_->MousePosition();
        // The hot spot counts down from the picture's top while y counts up. With the mouse at y
        // 100, a height of 32 and a hot spot of 4, the bottom is 72 and the top 104, which puts
        // the hot spot back at 100.
        q.rect = {m.x - c.hotSpot.x, m.y - float(c.picture->height()) + c.hotSpot.y, float(c.picture->width()),
                  float(c.picture->height())};
        q.texture = c.picture;
        overlay_.Add(q);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, im.frame.fbo);
    // The quads go in before the screenshots are taken, so saved pictures include the interface
    // and the drawn cursor.
    stats_.drawCalls += im.overlay.Draw(overlay_, w, h);
    overlay_.Clear();
    for (const std::string& path : pendingShots_)
        if (!SaveScreenshot(path)) {
            Log::Warn("render", "cannot write the screenshot '" + path + "'");
            ++failedScreenshots_;
        }
    pendingShots_.clear();
    if (!im.window.offscreen()) {  // offscreen, nobody sees the window's own buffer
        glBindFramebuffer(GL_READ_FRAMEBUFFER, im.frame.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        im.window.Swap();
    } else {
        // No swap happens offscreen, so the queued GL commands are pushed out here.
        glFlush();
    }
    stats_.drawMs = im.Since(im.drawStart);
    stats_.textureBytes = gl::TextureBytes();
    stats_.meshBytes = gl::MeshBytes();
    // The first frame has no earlier present to measure from.
    if (im.presentedOnce) stats_.frameMs = im.Since(im.lastPresent);
    im.lastPresent = Clock::now();
    im.presentedOnce = true;
}

void Renderer::RequestScreenshot(const std::string& path) { pendingShots_.push_back(path); }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!IsOpen() || !impl_->frame.fbo) return false;
    w = impl_->frame.width;
    h = impl_->frame.height;
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->frame.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    size_t row = size_t(w) * 4;
    // GL returns the bottom row first. At a height of 720, output row 0 comes from raw row 719.
    for (int y = 0; y < h; ++y) std::copy_n(&raw[size_t(h - 1 - y) * row], row, &rgba[size_t(y) * row]);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window shows no transparency
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    return ReadPixels(px, w, h) && WritePng(path, w, h, px);
}

}  // namespace eng
