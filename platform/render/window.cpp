#include "platform/render/window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/input/input.h"
#include "platform/render/sdl_keys.h"

namespace eng {

namespace {

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

bool TryVideo(const char* driver) {
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void AskForGles3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const RendererOptions& o, std::string& why) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* env = std::getenv("SDL_VIDEODRIVER");
    bool wantOffscreen = o.headless || (env && std::string(env) == "offscreen");
    // A window asked for with no display fails, rather than running unseen.
    bool ok = wantOffscreen ? TryVideo("offscreen") : TryVideo(nullptr);
    if (!ok) {
        why = std::string("no video driver: ") + SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    offscreen_ = wantOffscreen;
    AskForGles3();
    Uint32 flags = SDL_WINDOW_OPENGL | (offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (o.fullscreen && !offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(Win(window_));
    if (!context_) {
        why = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(Win(window_), context_);
    SDL_GL_SetSwapInterval(o.vsync && !offscreen_ ? 1 : 0);
    return true;
}

void Window::Close() {
    if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    cursor_ = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(Win(window_));
    window_ = nullptr;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlVideo_ = false;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(Win(window_));
}

void Window::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(Win(window_), &w, &h);
}

int Window::TouchId(long long finger, bool release) {
    auto used = [&](int id) {
        for (auto& [f, taken] : touchIds_)
            if (taken == id) return true;
        return false;
    };
    auto it = touchIds_.find(finger);
    int id = 1;
    if (it != touchIds_.end()) {
        id = it->second;
    } else {
        while (used(id)) ++id;
        touchIds_[finger] = id;
    }
    if (release) touchIds_.erase(finger);
    return id;
}

bool Window::PumpEvents(Input* input, const std::function<void(const PointerEvent&)>& pointer) {
    bool closed = false;
    int w = 0, h = 0, ww = 0, wh = 0;
    DrawableSize(w, h);
    if (window_) SDL_GetWindowSize(Win(window_), &ww, &wh);
    float sx = ww > 0 ? float(w) / float(ww) : 1.0f, sy = wh > 0 ? float(h) / float(wh) : 1.0f;
    auto toPixels = [&](int x, int y) { return Vec2(float(x) * sx, float(h) - float(y) * sy); };
    auto send = [&](int id, Vec2 p, PointerEvent::Phase ph) {
        if (pointer) pointer(PointerEvent{id, p, ph});
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closed = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (input && !e.key.repeat)
                    if (Key k = KeyFromScancode(e.key.keysym.scancode); k != Key::None)
                        e.type == SDL_KEYDOWN ? input->PressKey(k) : input->ReleaseKey(k);
                break;
            case SDL_MOUSEMOTION:
                if (input) {
                    input->AddMouseMotion(float(e.motion.xrel), float(-e.motion.yrel));
                    input->SetMousePosition(toPixels(e.motion.x, e.motion.y));
                }
                if (e.motion.state & SDL_BUTTON_LMASK) send(0, toPixels(e.motion.x, e.motion.y), PointerEvent::Phase::Move);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                Key k = e.button.button == SDL_BUTTON_LEFT ? Key::Mouse0 : e.button.button == SDL_BUTTON_RIGHT ? Key::Mouse1 : Key::Mouse2;
                if (input) down ? input->PressKey(k) : input->ReleaseKey(k);
                if (e.button.button == SDL_BUTTON_LEFT)
                    send(0, toPixels(e.button.x, e.button.y), down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (input) input->AddScroll(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                bool up = e.type == SDL_FINGERUP;
                int id = TouchId((long long)e.tfinger.fingerId, up);
                Vec2 p{e.tfinger.x * float(w), (1.0f - e.tfinger.y) * float(h)};
                send(id, p, up ? PointerEvent::Phase::Up : e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Move);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input->ReleaseAll();
                break;
            default: break;
        }
    }
    return closed;
}

bool Window::ApplyCursor(const CursorState& c) {
    if (!window_ || offscreen_) return true;
    SDL_SetRelativeMouseMode(c.lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(Win(window_), c.lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    bool software = c.picture && c.mode == CursorMode::ForceSoftware;
    SDL_ShowCursor(c.visible && !software ? SDL_ENABLE : SDL_DISABLE);
    if (cursorVersion_ == c.version) return !software;
    cursorVersion_ = c.version;
    if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    cursor_ = nullptr;
    if (c.picture && !software && c.picture->width() > 0) {
        auto& px = c.picture->pixels();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px.data()), c.picture->width(),
                                                            c.picture->height(), 32, c.picture->width() * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        if (s) {
            cursor_ = SDL_CreateColorCursor(s, int(c.hotSpot.x), int(c.hotSpot.y));
            SDL_FreeSurface(s);
        }
    }
    SDL_SetCursor(cursor_ ? static_cast<SDL_Cursor*>(cursor_) : SDL_GetDefaultCursor());
    return !software;
}

}  // namespace eng
