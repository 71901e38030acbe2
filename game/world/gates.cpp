/*
 * Runs garage gates, doors under the crosshair, and two small per-frame effects, spinning an
 * object and scrolling an image. A gate can be toggled by the remote's key or by the player's view
 * ray, and both paths end in ToggleGarageGates, which flips the state, relights the panels, sets
 * the animator and starts the timed orange lamp. OnStart must have run before a toggle, because it
 * finds the lights and renderers the toggle writes to. The view ray also sets inRange, which picks
 * the crosshair drawn later.
 */
#include "game/world/gates.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/physics/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace world {

// --- Traffic: the garage gate ---

float LinearToGammaSpace(float v) {
    // Zero and negative input give 0, so pow never gets a negative base.
    if (v <= 0.0f) return 0.0f;
    if (v <= 0.0031308f) return 12.92f * v;
    // There is no upper clamp, so the callers here get overbright values: 7 gives about 2.32 and
    // 10 about 2.70.
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

void Traffic::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, open);
    ENG_FIELD(f, closed);
    ENG_FIELD(f, trafficLight);
    ENG_FIELD(f, orangeLight);
    ENG_FIELD(f, garageDoor);
    ENG_FIELD(f, isOpen);
    ENG_OP(f, ToggleGarageGates);
}

void Traffic::OnStart() {
    // These five references are looked up here rather than bound, so the bound trafficLight and
    // orangeLight must be set first.
    pointLight = trafficLight->GetComponentInChildren<eng::Light>(true);
    interior_unit = gameObject().GetComponent<eng::MeshRenderer>();
    exterior_unit = trafficLight->GetComponent<eng::MeshRenderer>();
    r_orangeLamp = orangeLight->GetComponent<eng::MeshRenderer>();
    spotLight = orangeLight->GetComponentInChildren<eng::Light>(true);
}

void Traffic::SetEmissive(eng::MeshRenderer& r, eng::Color c) {
    // No global illumination here: the value is kept on the material for whoever bakes one.
    r.material()->SetColor("_GIEmissiveColor", c);
}

void Traffic::ToggleGarageGates() {
    // The old state is kept because the branches below run after isOpen has flipped.
    const bool wasOpen = isOpen;
    isOpen = !isOpen;
    StartSequence("OrangeLight", OrangeLight());
    if (wasOpen) {
        exterior_unit->material()->SetTexture("_EmissionMap", closed.shared());
        interior_unit->material()->SetTexture("_EmissionMap", closed.shared());
    } else {
        interior_unit->material()->SetTexture("_EmissionMap", open.shared());
        exterior_unit->material()->SetTexture("_EmissionMap", open.shared());
    }
    const float g = LinearToGammaSpace(7.0f);
    // Both states use the same strength in red and alpha; the panels differ only by the emission
    // map chosen above.
    SetEmissive(*interior_unit, {g, 0, 0, g});
    SetEmissive(*exterior_unit, {g, 0, 0, g});
    // A gate that is closing turns the light green, one that is opening turns it red.
    pointLight->color = wasOpen ? eng::Color(0, 1, 0, 1) : eng::Color(1, 0, 0, 1);
    garageDoor->SetBool("open", isOpen);
}

eng::Sequence Traffic::OrangeLight() {
    spotLight->SetEnabled(true);
    const float x = LinearToGammaSpace(10.0f);
    eng::Color c{x, 0.92156863f * x, 0.015686275f * x, x};
    r_orangeLamp->material()->SetColor("_EmissionColor", c);
    SetEmissive(*r_orangeLamp, c);
    // The sequence is suspended here while frames go on; the lines below run three seconds later.
    co_await eng::WaitSeconds(3.0);
    // The input is on the linear part of the curve: 12.92 × 0.0001 is about 0.0013, which takes
    // red from about 2.70 to 0.0035, nearly black.
    const float k = LinearToGammaSpace(0.0001f);
    c = {c.r * k, c.g * k, c.b * k, c.a * k};
    r_orangeLamp->material()->SetColor("_EmissionColor", c);
    SetEmissive(*r_orangeLamp, c);
    spotLight->SetEnabled(false);
}

void GateRemote::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, gate);
    ENG_FIELD(f, key);
}

void GateRemote::OnFrame() {
    // No distance is checked, so the key works from wherever the truck is.
    if (Get<eng::Input>().GetKeyDown(key)) gate->ToggleGarageGates();
}

// --- WH_Doors: look at a door and press E ---

void WH_Doors::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, cam);
    ENG_FIELD(f, showCrosshair);
    ENG_FIELD(f, crosshair_Default);
    ENG_FIELD(f, crosshair_Yellow);
    ENG_FIELD(f, inRange);
    ENG_FIELD(f, interactionDistance, "m");
}

// Replaces whatever camera the bound field held.
void WH_Doors::OnStart() { cam = runtime().FindObjectOfType<eng::Camera>(); }

void WH_Doors::OnFrame() {
    const eng::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f});
    eng::RaycastHit hit;
    const bool pressed = Get<eng::Input>().GetKeyDown(eng::Key::E);
    if (Get<eng::PhysicsWorld>().Raycast(ray.origin, ray.direction, hit, interactionDistance)) {
        eng::GameObject& obj = *hit.gameObject();
        // inRange is set whether or not E is down, and the early return keeps it from being
        // cleared at the end.
        if (obj.GetComponent<Door_ID>()) {
            inRange = true;
            anim = obj.GetComponent<eng::Animator>();
            // The animator's own bool is the door's only state, so the new value is read back from
            // it and inverted.
            if (pressed) anim->SetBool("open", !anim->GetBool("open"));
            return;
        }
        // The component must sit on the very object the ray hit; parents are not searched.
        if (auto* gate = obj.GetComponent<Traffic>()) {
            inRange = true;
            if (pressed) gate->ToggleGarageGates();
            return;
        }
    }
    inRange = false;
}

void WH_Doors::CrosshairRect(int screenW, int screenH, int texW, int texH, int& x, int& y) {
    // Integer halves: a 64-pixel texture on a 1920-pixel screen starts at 960 - 32 = 928.
    x = screenW / 2 - texW / 2;
    y = screenH / 2 - texH / 2;
}

void WH_Doors::OnDrawGui() {
    if (!showCrosshair) return;
    // The default texture is required even when the yellow one is drawn, because its size places
    // and scales both.
    eng::Texture* def = crosshair_Default.get();
    if (!def) throw eng::MissingReference("crosshair_Default", "Texture");
    auto* ui = runtime().TryGet<eng::UiSystem>();
    if (!ui) return;  // nothing drawn (headless tests)
    const eng::Vec2 screen = ui->ScreenSize();
    int x = 0, y = 0;
    CrosshairRect(int(screen.x), int(screen.y), def->width(), def->height(), x, y);
    const auto& tex = inRange ? crosshair_Yellow.shared() : crosshair_Default.shared();
    ui->DrawTexture(float(x), float(y), float(def->width()), float(def->height()), tex);
}

// --- Rotator and Parallax ---

void Rotator::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, target);
    ENG_FIELD(f, dir);
    ENG_FIELD(f, speed, "deg/s");
}

// Scaling by the frame time keeps the rate steady: 100 deg/s over a 0.02 s frame turns 2 degrees.
void Rotator::OnFrame() { target->Rotate(dir * speed * time().deltaTime, eng::Space::Self); }

void Parallax::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, speed);
    ENG_FIELD(f, start);
    ENG_FIELD(f, offset);
}

void Parallax::OnFrame() {
    // Computed from the running time, not accumulated, so a loaded offset is overwritten and
    // changing speed midway makes the texture jump. With start 0 and speed 0.5, the offset at 4 s
    // is 2.
    offset.x = start + float(time().time) * speed;
    offset.y = 0;
    auto* image = gameObject().GetComponent<eng::Image>();
    if (!image || !image->material) throw eng::MissingReference("Image.material", eng::Image::kTypeName);
    image->material->mainTextureOffset = offset;
}

}  // namespace world
