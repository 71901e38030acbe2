/*
 * Runs a per-frame callback with a measured time step until it asks to stop, then runs a closing
 * callback. The desktop build loops in place; the browser build moves both callbacks and the clock
 * into a heap object that is handed to the page's frame scheduler. Page-hidden notices go through
 * one stored callback shared by two browser events.
 */
#include "platform/core/main_loop.h"

#include <algorithm>
#include <chrono>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace eng {

namespace {

/// Measures the time between frames the way the loop hands it to the game.
class FrameClock {
public:
    double Next() {
        auto now = std::chrono::steady_clock::now();
        // A three-second stall is reported as 0.1 s and the rest is dropped, because last_ takes
        // the real time.
        double dt = first_ ? 1.0 / 60.0 : std::clamp(std::chrono::duration<double>(now - last_).count(), 0.001, 0.1);
        first_ = false;
        last_ = now;
        return dt;
    }

private:
    bool first_ = true;
    std::chrono::steady_clock::time_point last_;
};

#ifdef __EMSCRIPTEN__
struct BrowserLoop {
    std::function<bool(double)> frame;
    std::function<void()> atEnd;
    FrameClock clock;
};

// Owns `arg` once the frame callback returns false: the loop is cancelled before the delete, so no
// later frame receives a dangling pointer.
void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame(loop->clock.Next())) return;
    emscripten_cancel_main_loop();
    if (loop->atEnd) loop->atEnd();
    delete loop;
}

std::function<void()>& HiddenCallback() {
    static std::function<void()> callback;
    return callback;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden && HiddenCallback()) HiddenCallback()();
    return EM_FALSE;
}

// Hiding and closing can both fire, so the callback must tolerate repeated calls. Returning null
// asks for no leave-page prompt.
const char* OnUnload(int, const void*, void*) {
    if (HiddenCallback()) HiddenCallback()();
    return nullptr;
}
#endif

}  // namespace

void RunMainLoop(std::function<bool(double dt)> frame, std::function<void()> atEnd) {
#ifdef __EMSCRIPTEN__
    // In the browser this function returns while frames are still to come, so callbacks must not
    // refer to the caller's local variables.
    auto* loop = new BrowserLoop{std::move(frame), std::move(atEnd), {}};
    // 0: the browser's own frame rate. The loop object lives until the last frame.
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, false);
#else
    FrameClock clock;
    while (frame(clock.Next())) {
    }
    if (atEnd) atEnd();
#endif
}

void OnPageHidden(std::function<void()> onHidden) {
#ifdef __EMSCRIPTEN__
    HiddenCallback() = std::move(onHidden);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, OnUnload);
#else
    (void)onHidden;
#endif
}

bool MainLoopIsBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

}  // namespace eng
