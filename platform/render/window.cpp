/*
 * Owns the SDL window, its OpenGL ES 3 context, the cursor and the open game controllers, and
 * turns SDL events into engine input. Open starts video, opens the controllers and creates the
 * context; when a step fails it undoes the earlier ones and explains itself in `why`. PumpEvents
 * then delivers keys, mouse and touches at once, but only records stick positions in axes_.
 * FeedControllers turns those into axes or mouse motion, so it belongs after PumpEvents in a
 * frame. Positions leave here in drawable pixels with y upwards.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/core/quiet_stderr.h"
#include "platform/input/input.h"
#include "platform/render/sdl_keys.h"

namespace eng {

namespace {

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

/// Starts SDL video with `driver` forced, or (nullptr) as the environment and platform choose.
bool TryVideo(const char* driver) {
    // Override priority is needed because a plain hint loses to an SDL_VIDEODRIVER set in the
    // environment. The reset drops a driver forced by an earlier call, which would otherwise
    // stick.
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    QuietStderr quiet;  // the drivers tried on the way print their own errors
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

/// Drivers that draw nowhere a person can see.
bool Unseen(const char* driver) {
    std::string d = driver ? driver : "";
    return d == "offscreen" || d == "dummy" || d == "evdev";
}

// SDL reads these attributes when the window and context are created, so this must run before
// SDL_CreateWindow.
void AskForGles3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Every pass draws into the renderer's own targets and the frame is blitted here colour only, so the
    // window's buffer needs no depth (3.5 MB at 1280x720).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const RendererOptions& o, std::string& why) {
    // Stops SDL from also reporting a finger as a mouse and a mouse as a finger; one touch would
    // otherwise arrive twice, under two pointer ids.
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
    // SDL may fall back to an invisible driver and still report success. The message is built
    // before video is shut down, while the driver's name can still be asked for.
    if (!wantOffscreen && Unseen(SDL_GetCurrentVideoDriver())) {
        why = std::string("no display: only the '") + SDL_GetCurrentVideoDriver() + "' video driver started";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Set as soon as video runs, so that Close shuts SDL down if a later step fails.
    sdlVideo_ = true;
    offscreen_ = wantOffscreen;
    mapping_ = o.controller;
    // Failure here is not an error: the window simply opens without controllers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    AskForGles3();
    Uint32 flags = SDL_WINDOW_OPENGL | (offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (o.fullscreen && !offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(Win(window_));
    // One test covers both failures, since context_ stays null without a window. The error text is
    // taken before Close, whose own SDL calls could replace it.
    if (!context_) {
        why = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(Win(window_), context_);
    // Needs the context made current above. Offscreen there is no display to wait for, so frames
    // are not held back.
    SDL_GL_SetSwapInterval(o.vsync && !offscreen_ ? 1 : 0);
    return true;
}

// Goes from dependants to what they depend on: controllers and cursor before SDL's subsystems, the
// context before its window. Handles are reset on the way, so a second call, such as the
// destructor after a failed Open, does nothing.
void Window::Close() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    controllers_.clear();
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
    if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    cursor_ = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(Win(window_));
    window_ = nullptr;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    sdlVideo_ = false;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(Win(window_));
}

void Window::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(Win(window_), &w, &h);
}

// Gives each finger the smallest free id from 1 up; 0 belongs to the mouse. With fingers A and B
// down as 1 and 2, lifting A frees 1, and the next finger C gets 1 while B keeps 2. On release the
// id is still returned, so that the Up event carries the same id as its Down.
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

namespace {

/// What one batch of events is delivered to, with the window-to-pixel scale.
struct EventSink {
    Input* input;
    // A reference, so a sink must not outlive the PumpEvents call that received the callback.
    const std::function<void(const PointerEvent&)>& pointer;
    float width, height;  // drawable pixels
    float sx, sy;         // drawable pixels per window unit
    // SDL counts y down in window units, the engine up in pixels. In a 1280x720 window with a
    // 2560x1440 drawable, (100, 50) becomes (200, 1440 - 100) = (200, 1340).
    Vec2 ToPixels(int x, int y) const { return {float(x) * sx, height - float(y) * sy}; }
    void Send(int id, Vec2 p, PointerEvent::Phase ph) const {
        if (pointer) pointer(PointerEvent{id, p, ph});
    }
};

void OnKey(const SDL_KeyboardEvent& k, bool down, const EventSink& out) {
    // Auto-repeat is dropped, so holding a key presses it once.
    if (!out.input || k.repeat) return;
    if (Key key = KeyFromScancode(k.keysym.scancode); key != Key::None)
        down ? out.input->PressKey(key) : out.input->ReleaseKey(key);
}

void OnMouseButton(const SDL_MouseButtonEvent& b, bool down, const EventSink& out) {
    // Any button other than left and right counts as Mouse2, side buttons included.
    Key k = b.button == SDL_BUTTON_LEFT ? Key::Mouse0 : b.button == SDL_BUTTON_RIGHT ? Key::Mouse1 : Key::Mouse2;
    if (out.input) down ? out.input->PressKey(k) : out.input->ReleaseKey(k);
    if (b.button == SDL_BUTTON_LEFT)
        out.Send(0, out.ToPixels(b.x, b.y), down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up);
}

void OnMouseMotion(const SDL_MouseMotionEvent& m, const EventSink& out) {
    if (out.input) {
        out.input->AddMouseMotion(float(m.xrel), float(-m.yrel));
        out.input->SetMousePosition(out.ToPixels(m.x, m.y));
    }
    // Motion reaches the pointer callback only while the left button is held, so the mouse gives
    // the same Down, Move, Up sequence as a finger.
    if (m.state & SDL_BUTTON_LMASK) out.Send(0, out.ToPixels(m.x, m.y), PointerEvent::Phase::Move);
}

}  // namespace

bool Window::PumpEvents(Input* input, const std::function<void(const PointerEvent&)>& pointer) {
    int w = 0, h = 0, ww = 0, wh = 0;
    DrawableSize(w, h);
    if (window_) SDL_GetWindowSize(Win(window_), &ww, &wh);
    // A zero window size falls back to scale 1 instead of dividing by zero. The scale is taken
    // once per call, so a resize within this batch counts from the next call.
    EventSink out{input, pointer, float(w), float(h), ww > 0 ? float(w) / float(ww) : 1.0f,
                  wh > 0 ? float(h) / float(wh) : 1.0f};
    bool closed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closed = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: OnKey(e.key, e.type == SDL_KEYDOWN, out); break;
            case SDL_MOUSEMOTION: OnMouseMotion(e.motion, out); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: OnMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN, out); break;
            case SDL_MOUSEWHEEL:
                if (input) input->AddScroll(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                bool up = e.type == SDL_FINGERUP;
                auto phase = up ? PointerEvent::Phase::Up
                                : e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Move;
                // Finger positions are fractions of the window, so they scale straight to the
                // drawable: (0.25, 0.25) at 1280x720 gives (320, 540).
                out.Send(TouchId((long long)e.tfinger.fingerId, up),
                         {e.tfinger.x * out.width, (1.0f - e.tfinger.y) * out.height}, phase);
                break;
            }
            // For an added device `which` is a device index, for a removed one an instance id;
            // that is why controllers_ is keyed by instance id.
            case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                    controllers_.erase(it);
                    // The removed controller sends no more axis events, so a stick held at that
                    // moment would stay deflected. axes_ is shared by all controllers, so another
                    // one's stick also reads zero until it next moves.
                    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: OnControllerAxis(e.caxis.axis, float(e.caxis.value) / 32767.0f); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: OnControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, input); break;
            case SDL_WINDOWEVENT:
                // Key releases after this go to another window; without this, held keys would stay
                // down.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input->ReleaseAll();
                break;
            default: break;
        }
    }
    return closed;
}

void Window::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

// SDL's range is -32768 to 32767, so full negative travel comes in slightly below -1 and is
// clamped.
void Window::OnControllerAxis(int axis, float value) {
    if (axis >= 0 && axis < int(std::size(axes_))) axes_[axis] = Clamp(value, -1.0f, 1.0f);
}

void Window::OnControllerButton(int button, bool down, Input* input) {
    if (!input) return;
    const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button));
    // The search does not stop at the first match, so one button may drive several keys. SDL gives
    // no name for a button it does not know, and then nothing matches.
    for (const auto& [buttonName, key] : mapping_.buttons)
        if (name && buttonName == name) down ? input->PressKey(key) : input->ReleaseKey(key);
}

namespace {

/// Stick travel past the dead zone, rescaled to 0..1.
float PastDeadZone(float v, float dz) {
    float a = std::abs(v);
    // Output starts from 0 at the dead zone's edge, with no jump: with dz 0.2, a stick at 0.6
    // gives (0.6 - 0.2) / 0.8 = 0.5, and at 1 still gives 1.
    return a <= dz ? 0.0f : Sign(v) * (a - dz) / (1.0f - dz);
}

}  // namespace

void Window::FeedControllers(Input* input) {
    if (!input) return;
    // The upper limit keeps the divisor 1 - dz in PastDeadZone at 0.05 or more.
    float dz = Clamp(mapping_.deadZone, 0.0f, 0.95f);
    // SDL reports a stick pushed up as negative, so y is negated.
    Vec2 left{PastDeadZone(axes_[SDL_CONTROLLER_AXIS_LEFTX], dz), -PastDeadZone(axes_[SDL_CONTROLLER_AXIS_LEFTY], dz)};
    Vec2 right{PastDeadZone(axes_[SDL_CONTROLLER_AXIS_RIGHTX], dz), -PastDeadZone(axes_[SDL_CONTROLLER_AXIS_RIGHTY], dz)};
    // Axes are written while a stick is off centre and once more when it comes back, so that
    // on-screen pedals and the keyboard keep the axis the rest of the time.
    bool leftHeld = left != Vec2(0.0f), rightHeld = right != Vec2(0.0f);
    if (leftHeld || leftWasHeld_) {
        if (!mapping_.leftStickX.empty()) input->SetVirtualAxis(mapping_.leftStickX, left.x);
        if (!mapping_.leftStickY.empty()) input->SetVirtualAxis(mapping_.leftStickY, left.y);
    }
    // A named on-screen joystick holds its last value and so needs the final zero when the stick
    // is centred. Mouse motion is added up instead and needs none; it is added once per call, so
    // turning speed follows the call rate.
    if (!mapping_.rightStickJoystick.empty() && (rightHeld || rightWasHeld_))
        input->SetJoystick(mapping_.rightStickJoystick, right);
    else if (mapping_.rightStickJoystick.empty() && rightHeld)
        input->AddMouseMotion(right.x * mapping_.rightStickMouseScale, right.y * mapping_.rightStickMouseScale);
    leftWasHeld_ = leftHeld;
    rightWasHeld_ = rightHeld;
}

// Returns false when the picture is to be drawn in software, with the system cursor hidden; true
// when nothing needs drawing by the caller.
bool Window::ApplyCursor(const CursorState& c) {
    if (!window_ || offscreen_) return true;
    SDL_SetRelativeMouseMode(c.lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(Win(window_), c.lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    bool software = c.picture && c.mode == CursorMode::ForceSoftware;
    SDL_ShowCursor(c.visible && !software ? SDL_ENABLE : SDL_DISABLE);
    // Grab and visibility are applied on each call, but the cursor image is rebuilt only for a new
    // version. A changed picture or hot spot under the same version would not show.
    if (cursorVersion_ == c.version) return !software;
    cursorVersion_ = c.version;
    if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    cursor_ = nullptr;
    if (c.picture && !software && c.picture->width() > 0) {
        // The surface borrows these bytes rather than copying them, so they must stay put until
        // SDL_FreeSurface. SDL makes its own copy for the cursor, so the surface can go right
        // after.
        auto& px = c.picture->pixels();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px.data()), c.picture->width(),
                                                            c.picture->height(), 32, c.picture->width() * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        if (s) {
            cursor_ = SDL_CreateColorCursor(s, int(c.hotSpot.x), int(c.hotSpot.y));
            SDL_FreeSurface(s);
        }
    }
    // With no picture, or when creating the cursor failed, the system's default arrow is used.
    SDL_SetCursor(cursor_ ? static_cast<SDL_Cursor*>(cursor_) : SDL_GetDefaultCursor());
    return !software;
}

}  // namespace eng
