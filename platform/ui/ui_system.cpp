// Layout, hit testing, pointer events and per-frame feeding of the interface.

#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/font.h"
#include "platform/ui/strings.h"
#include "platform/ui/widgets.h"

namespace eng {

namespace {

// Moves a point by t. glm stores columns, so m[2] is the third column, and it acts only on points
// whose third component is 1.
glm::mat3 Translate2(Vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Scales first, then turns counter-clockwise. The columns are the images of the two axes: 90
// degrees with s = (2, 1) sends (1, 0) to (0, 2).
glm::mat3 RotateScale2(float degrees, Vec2 s) {
    // Most elements stand upright: cos and sin of +0 are exactly 1 and +0.
    const bool upright = degrees == 0.0f && !std::signbit(degrees);
    // A -0 angle takes the long way because its sine is -0, so the shortcut changes no bit of the
    // result.
    float c = upright ? 1.0f : std::cos(degrees * kDeg2Rad), sn = upright ? 0.0f : std::sin(degrees * kDeg2Rad);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0);
    return m;
}

/// Counter-clockwise turn of an interface element about the screen's Z axis, degrees.
float ZAngle(const Quat& q) {
    // Most elements are not turned: the answer for the identity, worked out once.
    static const Quat kIdentity = QuatIdentity();
    static const float kIdentityAngle = SignedAngle180(EulerAngles(kIdentity).z);
    // Compares bits, not values: a quaternion with a -0 in it simply takes the full computation
    // below.
    if (std::memcmp(&q, &kIdentity, sizeof(Quat)) == 0) return kIdentityAngle;
    return SignedAngle180(EulerAngles(q).z);
}

// Pictures and texts catch the pointer only with their own flag set, while an enabled control
// catches it without one. interactable is not asked here, so a greyed-out control still covers
// what lies under it.
bool IsRaycastTarget(const GameObject& o) {
    if (auto* img = o.GetComponent<Image>(); img && img->enabled() && img->raycastTarget) return true;
    if (auto* t = o.GetComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
    auto* c = o.GetComponent<UiControl>();
    return c && c->enabled();
}

}  // namespace

UiSystem::UiSystem(Runtime& rt, Input* input) : rt_(rt), input_(input) {
    rt_.AddSystem(this);
    rt_.SetService<UiSystem>(this);
    if (Renderer* r = rt_.TryGet<Renderer>()) {
        // The callback keeps a bare pointer to this system, so the destructor has to take it out
        // of the renderer again.
        r->onPointer = [this](const PointerEvent& e) {
            switch (e.phase) {
                case PointerEvent::Phase::Down: PointerDown(e.id, e.position); break;
                case PointerEvent::Phase::Move: PointerMove(e.id, e.position); break;
                case PointerEvent::Phase::Up: PointerUp(e.id, e.position); break;
            }
        };
    }
}

UiSystem::~UiSystem() {
    if (Renderer* r = rt_.TryGet<Renderer>()) r->onPointer = nullptr;
    rt_.RemoveSystem(this);
    // Clears the service only while it is still this object, so another system registered since
    // then stays in place.
    if (rt_.TryGet<UiSystem>() == this) rt_.SetService<UiSystem>(nullptr);
}

Vec2 UiSystem::ScreenSize() const {
    const RenderSettings* s = rt_.TryGet<RenderSettings>();
    return s ? s->screenSize : Vec2(1280.0f, 720.0f);
}

// --- Layout ---

void UiSystem::Layout() {
    RefreshCanvasRoots();
    // Pointers from FindElement point into this vector, so none may be kept across a Layout().
    elements_.clear();
    Vec2 screen = ScreenSize();
    for (auto& [obj, canvas] : canvasRoots_) {
        bool shown = obj->activeInHierarchy() && canvas->enabled() && canvas->visible;
        if (shown) LayoutCanvas(*obj, *canvas, screen, true, elements_);
    }
    // Equal orders must keep their scene order, hence the stable sort: canvases with orders 0, 5,
    // 0 come out as first, third, second.
    auto byOrder = [](const Element& a, const Element& b) { return a.canvasOrder < b.canvasOrder; };
    if (!std::is_sorted(elements_.begin(), elements_.end(), byOrder))
        std::stable_sort(elements_.begin(), elements_.end(), byOrder);
    // The index by object is made again only when the elements are other objects than last time.
    bool same = indexed_.size() == elements_.size();
    // The index holds positions, not boxes, so it stays right while the same objects stand in the
    // same order, even if all of them moved.
    for (size_t i = 0; same && i < elements_.size(); ++i) same = indexed_[i] == elements_[i].obj;
    if (same) return;
    elementIndex_.clear();
    indexed_.clear();
    for (size_t i = 0; i < elements_.size(); ++i) {
        elementIndex_.emplace(elements_[i].obj, i);
        indexed_.push_back(elements_[i].obj);
    }
}

// The canvases are found again only when the scene's structure changed.
void UiSystem::RefreshCanvasRoots() const {
    if (canvasRootsGeneration_ == rt_.StructureGeneration()) return;
    canvasRoots_.clear();
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the stack gives the objects back in scene order, which decides
    // what is drawn on top among canvases of equal order.
    for (auto it = rt_.Roots().rbegin(); it != rt_.Roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (Canvas* c = o->GetComponent<Canvas>()) {
            canvasRoots_.emplace_back(o, c);
            // The search does not go below a canvas: a canvas nested in it is laid out by
            // LayoutObject as part of this one.
            continue;
        }
        for (auto ch = o->children().rbegin(); ch != o->children().rend(); ++ch) stack.push_back(ch->get());
    }
    canvasRootsGeneration_ = rt_.StructureGeneration();
}

void UiSystem::LayoutCanvas(GameObject& obj, const Canvas& canvas, Vec2 screen, bool shown,
                            std::vector<Element>& out) const {
    // Boxes are in canvas units, pixels divided by the scale: a 1280x720 screen at scale 2 gives a
    // 640x360 box.
    float scale = canvas.ScaleFactor(screen);
    UiBox box{0, 0, screen.x / scale, screen.y / scale};
    // Insets that together take half the screen height or more are ignored. With 720 pixels, a
    // bottom inset of 100 and scale 2, the box starts at y = 50 and is 310 high.
    if (canvas.keepClearOfBanners && insetBottom_ + insetTop_ < screen.y * 0.5f) {
        box.y = insetBottom_ / scale;
        box.height -= (insetBottom_ + insetTop_) / scale;
    }
    glm::mat3 toScreen = RotateScale2(0, Vec2(scale));
    // The canvas itself goes in ahead of its children. Hit tests skip it, so it never catches a
    // pointer.
    out.push_back({&obj, box, toScreen, 0, scale, canvas.sortOrder, shown});
    for (auto& ch : obj.children()) LayoutObject(*ch, box, toScreen, 0, scale, canvas.sortOrder, shown, out);
}

// Adds an object, then its children in order, so children lie over their parent and later siblings
// over earlier ones. The order is that of the topmost canvas; the sortOrder of a nested one is not
// read.
void UiSystem::LayoutObject(GameObject& obj, const UiBox& parent, const glm::mat3& parentToScreen, float rotation,
                            float scale, int order, bool shown, std::vector<Element>& out) {
    const bool parentShown = shown;
    shown = shown && obj.activeSelf();
    if (Canvas* nested = obj.GetComponent<Canvas>()) shown = shown && nested->enabled() && nested->visible;
    // What is hidden in a shown canvas is left out (ScreenRectOf places it when asked); a canvas laid
    // out hidden keeps every element.
    if (parentShown && !shown) return;
    const UiRect* r = obj.GetComponent<UiRect>();
    // An object without a UiRect takes its parent's whole box and turns about the middle of it.
    UiBox box = r ? r->Place(parent) : parent;
    Vec2 pivot = box.min() + (r ? r->pivot : Vec2(0.5f)) * box.size();
    float angle = ZAngle(obj.transform().localRotation());
    Vec2 s = Vec2(obj.transform().localScale());
    // Read from the right: bring the pivot to the origin, scale and turn, put it back, then apply
    // the parent. The box stays unrotated in its own frame; the matrix alone carries the turn.
    glm::mat3 toScreen = parentToScreen * Translate2(pivot) * RotateScale2(angle, s) * Translate2(-pivot);
    // The element's scale follows the local y scale; a different x scale shows only in toScreen.
    Element e{&obj, box, toScreen, rotation + angle, scale * s.y, order, shown};
    out.push_back(e);
    // What sits on a steering wheel (its spokes) turns with it; the wheel's own frame stays, for dragging.
    glm::mat3 childToScreen = toScreen;
    float childRotation = e.rotation;
    if (const SteeringWheel* wheel = obj.GetComponent<SteeringWheel>(); wheel && wheel->angle() != 0.0f) {
        const Vec2 c = box.center();
        // The wheel's angle counts clockwise while matrices turn counter-clockwise, hence the
        // minus. The turn is about the centre of the box, not about the pivot.
        childToScreen = toScreen * Translate2(c) * RotateScale2(-wheel->angle(), Vec2(1.0f)) * Translate2(-c);
        childRotation -= wheel->angle();
    }
    for (auto& ch : obj.children()) LayoutObject(*ch, box, childToScreen, childRotation, e.scale, order, shown, out);
}

// Looks in the result of the last Layout(). nullptr means the object was hidden then, has no
// canvas above it, or came later.
const UiSystem::Element* UiSystem::FindElement(const GameObject* obj) const {
    auto it = elementIndex_.find(obj);
    return it == elementIndex_.end() ? nullptr : &elements_[it->second];
}

// Undoes rotation and scale, so that a turned element can be tested against its plain upright box.
Vec2 UiSystem::ToLocal(const Element& e, Vec2 pixels) const {
    glm::vec3 p = glm::inverse(e.toScreen) * glm::vec3(pixels, 1.0f);
    return {p.x, p.y};
}

ScreenRect UiSystem::ScreenRectOf(const GameObject& obj) const {
    const Element* e = FindElement(&obj);
    if (!e) {
        // In a canvas that is not shown: place that canvas on its own, as it would be shown.
        RefreshCanvasRoots();
        for (auto& [root, canvas] : canvasRoots_) {
            bool inside = false;
            // Walks up from the object to learn whether this canvas is the one that holds it.
            for (const GameObject* o = &obj; o && !inside; o = o->parent()) inside = o == root;
            if (!inside) continue;
            // A list of its own keeps elements_ and its index as they are. Passing shown = false
            // also places parts that Layout() leaves out.
            std::vector<Element> hidden;
            LayoutCanvas(*root, *canvas, ScreenSize(), false, hidden);
            for (const Element& h : hidden)
                if (h.obj == &obj) return RectOf(h);
            return {};
        }
        return {};
    }
    return RectOf(*e);
}

ScreenRect UiSystem::RectOf(const Element& element) {
    const Element* e = &element;
    glm::vec3 a = e->toScreen * glm::vec3(e->box.min(), 1.0f), b = e->toScreen * glm::vec3(e->box.max(), 1.0f);
    // A negative scale or a half turn swaps the corners; sorting them keeps width and height from
    // going negative.
    Vec2 lo = glm::min(Vec2(a), Vec2(b)), hi = glm::max(Vec2(a), Vec2(b));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiSystem::IsShown(const Component& c) const {
    if (!c.enabled()) return false;
    const Element* e = FindElement(&c.gameObject());
    return e && e->shown;
}

// --- Hit testing ---

UiSystem::Hit UiSystem::HitControl(Vec2 pixels) const {
    // Goes from the top of the drawing order down, and the first target under the pointer decides;
    // nothing below it is asked.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        if (!e.shown || e.obj->GetComponent<Canvas>() || !IsRaycastTarget(*e.obj)) continue;
        if (!e.box.Contains(ToLocal(e, pixels))) continue;
        // Climbs to the nearest enabled control, so a press on a button's label presses the
        // button. The climb ends at a canvas.
        for (GameObject* o = e.obj; o && !o->GetComponent<Canvas>(); o = o->parent())
            if (auto* c = o->GetComponent<UiControl>(); c && c->enabled()) {
                const Element* ce = FindElement(o);
                // A control that is not interactable swallows the press instead of letting it
                // through to the camera.
                if (!c->interactable || !ce) return {nullptr, nullptr, true};
                return {c, ce, false};
            }
        return {nullptr, nullptr, true};
    }
    // Nothing was hit, so blocked stays false and PointerDown may take the finger as a free touch.
    return {};
}

// Picks its target as HitControl does but does not climb to a control: over a button's label it
// returns the label's object.
GameObject* UiSystem::HitTest(Vec2 pixels) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->shown && !it->obj->GetComponent<Canvas>() && IsRaycastTarget(*it->obj) &&
            it->box.Contains(ToLocal(*it, pixels)))
            return it->obj;
    return nullptr;
}

// --- Pointers ---

UiControl* UiSystem::Live(const Held& h) const { return h.life.expired() ? nullptr : h.control; }

void UiSystem::PointerDown(int id, Vec2 pixels) {
    // The press must meet the elements where they are now, since the scene may have changed after
    // the frame's layout.
    Layout();
    // A second press with the same id first ends the old one; otherwise its control would lose its
    // entry without getting a release.
    if (held_.count(id)) PointerUp(id, pixels);
    // An open drop-down list takes the next press wherever it lands.
    for (const Element& e : elements_)
        if (auto* d = e.obj->GetComponent<Dropdown>(); d && d->expanded() && e.shown) {
            d->PointerDown(ToLocal(e, pixels), e.box);
            // Holding the list makes the matching release reach it, and that release closes it.
            held_[id] = {d, d->Life(), e.obj};
            return;
        }
    Hit hit = HitControl(pixels);
    if (!hit.control) {
        if (id != 0 && !hit.blocked) freeTouches_[id] = pixels;  // a finger on the scene turns and zooms the camera
        return;
    }
    hit.control->PointerDown(ToLocal(*hit.element, pixels), hit.element->box);
    held_[id] = {hit.control, hit.control->Life(), hit.element->obj};
}

void UiSystem::PointerMove(int id, Vec2 pixels) {
    // The mouse position goes to Input even while a control is held or nothing is under the
    // pointer.
    if (input_ && id == 0) input_->SetMousePosition(pixels);
    if (auto f = freeTouches_.find(id); f != freeTouches_.end()) {
        MoveFreeTouch(f, pixels);
        return;
    }
    auto it = held_.find(id);
    if (it == held_.end()) return;
    UiControl* c = Live(it->second);
    const Element* e = c ? FindElement(it->second.obj) : nullptr;
    // The position is passed on even when it lies outside the box, so a slider or wheel keeps
    // following the pointer.
    if (c && e) c->PointerDrag(ToLocal(*e, pixels), e->box);
}

void UiSystem::MoveFreeTouch(std::map<int, Vec2>::iterator touch, Vec2 pixels) {
    // With three or more free fingers neither branch runs; only the last position is kept up to
    // date.
    if (input_ && freeTouches_.size() == 1) {
        // One finger drags like the mouse: "Mouse X" and "Mouse Y".
        Vec2 d = pixels - touch->second;
        input_->AddMouseMotion(d.x, d.y);
    } else if (input_ && freeTouches_.size() == 2) {
        // Two fingers pinch: spreading them scrolls forward ("Mouse ScrollWheel").
        auto other = freeTouches_.begin();
        if (other == touch) ++other;
        // touch->second is still the old position here, so it may be replaced only at the end.
        // Spreading from 200 to 250 pixels at 0.02 notches per pixel scrolls 1 notch.
        float before = glm::length(touch->second - other->second);
        float after = glm::length(pixels - other->second);
        input_->AddScroll((after - before) * pinchNotchesPerPixel);
    }
    touch->second = pixels;
}

void UiSystem::PointerUp(int id, Vec2 pixels) {
    freeTouches_.erase(id);
    auto it = held_.find(id);
    if (it == held_.end()) return;
    Held h = it->second;
    // The entry goes before the control is told, so anything its calls set off finds this pointer
    // already free. That is why h is a copy.
    held_.erase(it);
    UiControl* c = Live(h);
    const Element* e = c ? FindElement(h.obj) : nullptr;
    // A control with no element now still gets its release, but as one outside, so it does not
    // count as a click.
    if (c) c->PointerUp(e && e->box.Contains(ToLocal(*e, pixels)));
}

bool UiSystem::PressButtonByPath(const std::string& path, bool down) {
    GameObject* obj = rt_.Find(path);
    if (!obj) return false;
    Layout();
    const Element* e = FindElement(obj);
    auto* c = obj->GetComponent<UiControl>();
    // Hidden, disabled and non-interactable controls refuse the script with false, for a release
    // as well as a press.
    if (!c || !e || !e->shown || !c->enabled() || !c->interactable) return false;
    auto held = scriptHolds_.find(path);
    if (down) {
        // Pressing a path that is already held does nothing more, yet still returns true.
        if (held == scriptHolds_.end()) {
            c->PointerDown(e->box.center(), e->box);
            scriptHolds_[path] = {c, c->Life(), obj};
        }
    } else {
        if (held != scriptHolds_.end()) scriptHolds_.erase(held);
        // A script's release counts as inside, so it clicks.
        c->PointerUp(true);
    }
    return true;
}

// Script pointers use id 0 and so share the mouse's hold. Both callbacks keep a bare this, so the
// player must not call them after this system is gone.
void UiSystem::Connect(ScriptPlayer& player) {
    player.onButton = [this](const std::string& path, bool down) { return PressButtonByPath(path, down); };
    player.onPointer = [this](Vec2 pos, PointerPhase phase) {
        if (phase == PointerPhase::Down)
            PointerDown(0, pos);
        else if (phase == PointerPhase::Move)
            PointerMove(0, pos);
        else
            PointerUp(0, pos);
    };
}

// --- Frame ---

void UiSystem::ReleaseHidden() {
    // A control that vanished or was disabled while held gets a release outside: its pressed state
    // ends without a click. One that no longer exists is only dropped.
    auto hidden = [&](const Held& h) {
        UiControl* c = Live(h);
        if (!c) return true;
        const Element* e = FindElement(h.obj);
        bool gone = !e || !e->shown || !c->enabled();
        if (gone) c->PointerUp(false);
        return gone;
    };
    std::erase_if(held_, [&](auto& kv) { return hidden(kv.second); });
    std::erase_if(scriptHolds_, [&](auto& kv) { return hidden(kv.second); });
}

void UiSystem::FeedControls(float dt) {
    if (!input_) return;
    // Controls on the same axis are added up before anything is written: -1 and +1 held together
    // give 0, and two at +1 give 2, clamped to 1 below.
    std::map<std::string, float> axes;
    for (const Element& e : elements_) {
        if (!e.shown) continue;
        for (UiControl* c : e.obj->GetComponents<UiControl>()) {
            if (!c->enabled()) continue;
            c->ShowInput(*input_);
            c->Feed(*input_, dt);
            std::string axis;
            float v = 0;
            if (c->AxisValue(axis, v)) axes[axis] += v;
        }
    }
    // An axis no control drives is left to other feeders (input scripts); a released one gets its 0 once.
    for (auto& [axis, v] : axes) {
        // Example: a held button writes 1 and is remembered; on release 0 is written and the axis
        // forgotten; from the next frame on it is skipped.
        bool wasFed = fedAxes_.count(axis) > 0;
        if (v == 0.0f && !wasFed) continue;
        input_->SetVirtualAxis(axis, Clamp(v, -1.0f, 1.0f));
        if (v == 0.0f)
            fedAxes_.erase(axis);
        else
            fedAxes_.insert(axis);
    }
}

void UiSystem::RelabelTexts() {
    const unsigned version = Strings::Global().Version(), generation = rt_.StructureGeneration();
    // The version tells of another language, the generation of new objects. If either moved, all
    // are visited, and each Relabel passes over those already up to date.
    if (version == labelledVersion_ && generation == labelledGeneration_) return;
    labelledVersion_ = version;
    labelledGeneration_ = generation;
    for (Text* t : rt_.ComponentsOf<Text>(true)) t->Relabel();
    for (Dropdown* d : rt_.ComponentsOf<Dropdown>(true)) d->Relabel();
}

void UiSystem::BeginFrame(double dt) {
    RelabelTexts();
    // Layout comes before the two steps below, which read its elements, and releases come before
    // feeding so that a vanished control has let go by then.
    Layout();
    ReleaseHidden();
    FeedControls(float(dt));
}

// Drops the holds on the object without a release, so that no entry keeps a pointer to it.
void UiSystem::ObjectRemoved(GameObject& obj) {
    std::erase_if(held_, [&](auto& kv) { return kv.second.obj == &obj; });
    std::erase_if(scriptHolds_, [&](auto& kv) { return kv.second.obj == &obj; });
}

}  // namespace eng
