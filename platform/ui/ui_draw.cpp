// Drawing of the canvases and immediate-mode drawing, as screen quads for the renderer.

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"
#include "platform/ui/font.h"
#include "platform/ui/icons.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace eng {

namespace {

constexpr Color kTrack{0.12f, 0.14f, 0.18f, 0.85f};     // slider tracks, toggle boxes, stick bases
constexpr Color kPanel{0.96f, 0.97f, 0.98f, 0.95f};     // drop-down boxes and lists
constexpr Color kHighlight{0.2f, 0.62f, 0.95f, 0.35f};  // the selected option
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1.0f};          // text on light panels
constexpr float kDisabledAlpha = 0.5f;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Relies on TextAnchor counting row by row from the top left, three to a row: value 5 gives x 1
// and y 0.5.
Vec2 AnchorFractions(TextAnchor a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};  // x: 0 left .. 1 right; y: 0 top .. 1 bottom
}

}  // namespace

// Turns a box in canvas units into a screen quad. The rectangle is placed unturned around the
// box's transformed centre, and the rotation is handed over separately with that centre as pivot.
void UiSystem::AddQuad(const Element& e, const UiBox& box, Color c, float radius, float outline,
                       const std::shared_ptr<Texture>& tex, Vec4 uv, float extraRotation) {
    if (c.a <= 0.0f) return;
    // The lengths of the matrix columns are the scales along each axis, whatever the rotation.
    float sx = glm::length(glm::vec2(e.toScreen[0])), sy = glm::length(glm::vec2(e.toScreen[1]));
    glm::vec3 centre = e.toScreen * glm::vec3(box.center(), 1.0f);
    Quad2D q;
    q.rect = {centre.x - box.width * sx * 0.5f, centre.y - box.height * sy * 0.5f, box.width * sx, box.height * sy};
    q.color = c;
    q.texture = tex;
    q.uv = uv;
    // Radius and outline take the smaller scale, so corners stay round when the axes are stretched
    // unequally.
    q.cornerRadius = radius * std::min(sx, sy);
    q.outline = outline * std::min(sx, sy);
    q.rotation = e.rotation + extraRotation;
    q.pivot = Vec2(centre);
    // Plain rounded shapes are the controls and panels: a soft shadow under them, and shading.
    float scale = std::min(sx, sy);
    // The size test equals 12 canvas units at even scaling: a slider track 14 high gets a shadow,
    // one 10 high does not.
    if (!tex && radius > 0 && outline <= 0 && std::min(q.rect.width, q.rect.height) >= 12.0f * scale) {
        Quad2D shadow = q;
        float grow = 3.0f * scale;
        // Grown by 3 units on each side and moved down by 3, the shadow shows 6 below the shape
        // and nothing above it. Its pivot moves down too, so a turned shadow still turns about its
        // own middle.
        shadow.rect = {q.rect.x - grow, q.rect.y - grow - 3.0f * scale, q.rect.width + 2 * grow, q.rect.height + 2 * grow};
        shadow.pivot = q.pivot + Vec2(0, -3.0f * scale);
        shadow.color = {0, 0, 0, 0.3f * c.a};
        shadow.cornerRadius = q.cornerRadius + grow;
        shadow.softness = 6.0f * scale;
        // Added before the shape so that the shape covers it.
        out_->overlay().Add(shadow);
        q.raised = true;
    }
    out_->overlay().Add(q);
}

void UiSystem::AddLabel(const Element& e, const UiBox& box, const std::string& text, int fontSize, Color color,
                        bool bold, Vec2 align) {
    if (text.empty() || color.a <= 0.0f) return;
    if (!fonts_) fonts_ = std::make_unique<FontCache>();
    float sy = glm::length(glm::vec2(e.toScreen[1])), sx = glm::length(glm::vec2(e.toScreen[0]));
    // The font is laid out at its real screen size, so 24 units at scale 1.5 are baked at 36 px
    // instead of being stretched.
    float px = float(fontSize) * sy;
    TextLayout t = fonts_->Layout(text, px, bold, box.width * sx, align.x);
    if (!t.atlas) return;
    // Text block placed in the box (pixels of the unturned element), then each glyph turned with the element.
    float boxW = box.width * sx, boxH = box.height * sy;
    // The layout has already aligned the lines across the box's width, so only the height is
    // placed here. In a box 100 high, a block 40 high with align.y 0.5 starts 20 above the centre.
    Vec2 topLeft{-boxW * 0.5f, boxH * 0.5f - (boxH - t.size.y) * align.y};
    glm::vec3 centre = e.toScreen * glm::vec3(box.center(), 1.0f);
    float c = std::cos(e.rotation * kDeg2Rad), s = std::sin(e.rotation * kDeg2Rad);
    for (const GlyphBox& g : t.glyphs) {
        Vec2 local = topLeft + Vec2(g.rect.x, g.rect.y);
        Quad2D q;
        q.texture = t.atlas;
        q.alphaOnlyTexture = true;
        q.color = color;
        q.uv = g.uv;
        // An upright glyph is moved to whole pixels, which keeps the baked letters sharp.
        if (e.rotation == 0.0f) {
            q.rect = {std::round(centre.x + local.x), std::round(centre.y + local.y), g.rect.width, g.rect.height};
        } else {
            // The glyph's middle is turned about the box's centre, then the glyph about its own
            // middle by the same angle; together the text turns as one piece. At 90 degrees, a
            // middle at (10, 0) moves to (0, 10).
            Vec2 mid = local + Vec2(g.rect.width, g.rect.height) * 0.5f;
            Vec2 p = Vec2(centre) + Vec2(mid.x * c - mid.y * s, mid.x * s + mid.y * c);
            q.rect = {p.x - g.rect.width * 0.5f, p.y - g.rect.height * 0.5f, g.rect.width, g.rect.height};
            q.rotation = e.rotation;
            q.pivot = p;
        }
        out_->overlay().Add(q);
    }
}

void UiSystem::DrawImage(const Element& e, const Image& img, Color tint) {
    Vec4 uv{0, 0, 1, 1};
    // The material's offset and scale pick a part of the texture: offset 0.5 with scale 0.5 shows
    // 0.5 to 1.
    if (const Material* m = img.material.get()) {
        uv = {m->mainTextureOffset.x, m->mainTextureOffset.y, m->mainTextureOffset.x + m->mainTextureScale.x,
              m->mainTextureOffset.y + m->mainTextureScale.y};
    }
    float turn = 0;
    // Negated because quads turn counter-clockwise with y up, so a positive wheel angle turns the
    // picture clockwise.
    if (auto* wheel = e.obj->GetComponent<SteeringWheel>()) turn = -wheel->angle();
    // Square plain buttons are drawn as the others: rounded, so they get the controls' shading.
    float radius = img.cornerRadius;
    // A quarter of the shorter side, at most 8: a button 20 high gets 5, and from 32 up it is 8.
    if (radius <= 0 && !img.texture && img.outline <= 0 && (e.obj->GetComponent<Button>() || e.obj->GetComponent<AxisButton>()))
        radius = std::min(8.0f, std::min(e.box.width, e.box.height) * 0.25f);
    AddQuad(e, e.box, Times(img.color, tint), radius, img.outline, img.texture.shared(), uv, turn);
}

void UiSystem::DrawText(const Element& e, const Text& t) {
    // A control's label is its child: the icon may sit on either.
    const Icon* icon = e.obj->GetComponent<Icon>();
    if (!icon && e.obj->parent()) icon = e.obj->parent()->GetComponent<Icon>();
    if (icon && icon->enabled() && DrawIconLabel(e, t, icon->icon)) return;
    AddLabel(e, e.box, t.Shown(), t.fontSize, t.color, t.bold, AnchorFractions(t.alignment));
}

// Draws the icon and the text together, beside or above each other, or returns false before
// anything is drawn, so that DrawText can fall back to the plain label.
bool UiSystem::DrawIconLabel(const Element& e, const Text& t, const std::string& icon) {
    const std::string shown = t.Shown();
    Vec4 uv;
    if (t.alignment != TextAnchor::MiddleCenter || e.rotation != 0.0f || t.color.a <= 0.0f || !IconUv(icon, uv))
        return false;
    if (!fonts_) fonts_ = std::make_unique<FontCache>();
    float sx = glm::length(glm::vec2(e.toScreen[0])), sy = glm::length(glm::vec2(e.toScreen[1]));
    if (sx <= 0.0f || sy <= 0.0f) return false;
    const UiBox& b = e.box;
    // This layout only measures. Its size is divided by the scales to compare with the box in
    // canvas units, hence the test for zero scales before it.
    TextLayout lay = fonts_->Layout(shown, float(t.fontSize) * sy, t.bold, b.width * sx, 0.5f);
    float tw = lay.size.x / sx, th = lay.size.y / sy;  // canvas units
    constexpr float kGap = 4, kPad = 6;
    float side = std::min(b.height * 0.42f, 24.0f);
    Vec2 c = b.center();
    if (shown.empty()) {
        AddQuad(e, {c.x - side * 0.5f, c.y - side * 0.5f, side, side}, t.color, 0, 0, IconAtlas(), uv);
        return true;
    }
    // In a box 160 by 50 the icon is 21 wide; a text 90 wide makes 115 with the gap, within the
    // 148 allowed, and the row starts 57.5 left of the centre.
    if (lay.lines == 1 && tw + kGap + side <= b.width - 2 * kPad) {
        // Beside: icon and text centred together on one line.
        float x0 = c.x - (side + kGap + tw) * 0.5f;
        AddQuad(e, {x0, c.y - side * 0.5f, side, side}, t.color, 0, 0, IconAtlas(), uv);
        // The 2 extra units keep the text from wrapping at a box exactly as wide as itself.
        AddLabel(e, {x0 + side + kGap, b.y, tw + 2.0f, b.height}, shown, t.fontSize, t.color, t.bold, {0.0f, 0.5f});
        return true;
    }
    side = std::min(side, 22.0f);
    // In a box 60 high, the icon of 22, the gap and a text 20 high make 46, within the 54 allowed.
    // The icon then spans 1 to 23 above the centre and the text 3 to 23 below it.
    if (th + kGap + side <= b.height - kPad) {
        // Above: a smaller icon over the text, the two centred together.
        float total = side + kGap + th, top = c.y + total * 0.5f;
        AddQuad(e, {c.x - side * 0.5f, top - side, side, side}, t.color, 0, 0, IconAtlas(), uv);
        AddLabel(e, {b.x, top - total, b.width, th}, shown, t.fontSize, t.color, t.bold, {0.5f, 0.5f});
        return true;
    }
    return false;
}

// Draws the parts a control has beyond its Image and Text. A type without a branch here, such as
// Button, adds nothing.
void UiSystem::DrawControl(const Element& e, UiControl& c) {
    const UiBox& b = e.box;
    Color fade{1, 1, 1, c.interactable ? 1.0f : kDisabledAlpha};
    if (auto* s = dynamic_cast<Slider*>(&c)) {
        float h = std::min(b.height * 0.35f, 14.0f), r = std::min(b.height * 0.5f, 16.0f);
        UiBox track{b.x, b.center().y - h * 0.5f, b.width, h};
        AddQuad(e, track, Times(kTrack, fade), h * 0.5f);
        AddQuad(e, {track.x, track.y, track.width * s->normalizedValue(), h}, Times(s->fillColor, fade), h * 0.5f);
        // The handle's centre travels the whole track, so at either end the handle sticks out by
        // its radius.
        float hx = b.x + b.width * s->normalizedValue();
        AddQuad(e, {hx - r, b.center().y - r, 2 * r, 2 * r}, Times(s->handleColor, fade), r);
    } else if (auto* t = dynamic_cast<Toggle*>(&c)) {
        float side = std::min(b.height, 40.0f);
        UiBox box{b.x, b.center().y - side * 0.5f, side, side};
        AddQuad(e, box, Times(kTrack, fade), side * 0.2f);
        // The mark is inset by a fifth on each side: 24 wide in a box of 40.
        if (t->isOn) AddQuad(e, {box.x + side * 0.2f, box.y + side * 0.2f, side * 0.6f, side * 0.6f}, t->checkColor, side * 0.12f);
    } else if (auto* d = dynamic_cast<Dropdown*>(&c)) {
        AddQuad(e, b, Times(kPanel, fade), 8);
        bool valid = d->value >= 0 && d->value < int(d->options.size());  // a scene may set any index
        std::string label = valid ? d->options[size_t(d->value)] : "";
        // The label starts 12 in and ends 36 before the right edge, where the arrow's box begins.
        UiBox text{b.x + 12, b.y, b.width - 48, b.height};
        AddLabel(e, text, label, d->fontSize, kInk, false, {0, 0.5f});
        AddLabel(e, {b.x + b.width - 36, b.y, 28, b.height}, d->expanded() ? "\u25B2" : "\u25BC", d->fontSize, kInk, false, {0.5f, 0.5f});
    } else if (auto* j = dynamic_cast<Joystick*>(&c)) {
        float r = std::min(b.width, b.height) * 0.5f;
        // An Image on the same object takes the place of the drawn base; the handle is drawn
        // either way.
        if (!e.obj->GetComponent<Image>()) AddQuad(e, {b.center().x - r, b.center().y - r, 2 * r, 2 * r}, kTrack, r);
        float hr = r * 0.42f;
        // With a handleRange of 1, a full push puts the handle's centre on the rim of the base.
        Vec2 hc = b.center() + j->shownValue() * r * j->handleRange;
        AddQuad(e, {hc.x - hr, hc.y - hr, 2 * hr, 2 * hr}, Times(j->handleColor, fade), hr);
    } else if (auto* w = dynamic_cast<SteeringWheel*>(&c); w && !e.obj->GetComponent<Image>()) {
        float r = std::min(b.width, b.height) * 0.5f;
        UiBox ring{b.center().x - r, b.center().y - r, 2 * r, 2 * r};
        AddQuad(e, ring, kTrack, r, r * 0.22f);
        AddQuad(e, {b.center().x - r * 0.08f, b.center().y - r * 0.1f, r * 0.16f, r * 1.05f}, kTrack, r * 0.08f, 0,
                nullptr, {0, 0, 1, 1}, -w->angle());
    }
}

void UiSystem::DrawDropdownList(const Element& e, const Dropdown& d) {
    for (int i = 0; i < int(d.options.size()); ++i) {
        UiBox o = d.OptionBox(e.box, i);
        AddQuad(e, o, kPanel, 4);
        // The highlight is translucent and lies over the panel colour. When the value is outside
        // the options, no row gets it.
        if (i == d.value) AddQuad(e, o, kHighlight, 4);
        AddLabel(e, {o.x + 12, o.y, o.width - 24, o.height}, d.options[size_t(i)], d.fontSize, kInk, false, {0, 0.5f});
    }
}

// The tint reaches only the Image; the other parts of a control fade by themselves in DrawControl.
// The Text comes last and so lies on top.
void UiSystem::DrawElement(const Element& e) {
    Color tint = Colors::White;
    if (auto* btn = e.obj->GetComponent<Button>(); btn && btn->enabled() && btn->ShownPressed()) tint = btn->pressedTint;
    if (auto* ctl = e.obj->GetComponent<UiControl>(); ctl && ctl->enabled()) {
        // Buttons are left out because they have their own pressedTint, which this grey would
        // overwrite.
        if (!dynamic_cast<Button*>(ctl) && ctl->ShownPressed()) tint = Color(0.8f, 0.8f, 0.8f, 1.0f);
        if (!ctl->interactable) tint.a *= kDisabledAlpha;
    }
    if (auto* img = e.obj->GetComponent<Image>(); img && img->enabled()) DrawImage(e, *img, tint);
    for (UiControl* c : e.obj->GetComponents<UiControl>())
        if (c->enabled()) DrawControl(e, *c);
    if (auto* t = e.obj->GetComponent<Text>(); t && t->enabled()) DrawText(e, *t);
}

// Null when there is no renderer or it skips this frame. Each public drawing call asks again, as
// it may run outside Draw.
Renderer* UiSystem::OpenRenderer() const {
    Renderer* r = rt_.TryGet<Renderer>();
    return r && r->DrawsThisFrame() ? r : nullptr;
}

void UiSystem::Draw() {
    out_ = OpenRenderer();
    if (!out_) return;
    RelabelTexts();  // texts made during this frame (a banner that just loaded) show in the chosen language too
    Layout();
    for (const Element& e : elements_)
        if (e.shown) DrawElement(e);
    // Open lists get a second pass, so they also cover elements that come later in the order.
    for (const Element& e : elements_)
        if (auto* d = e.obj->GetComponent<Dropdown>(); d && e.shown && d->expanded()) DrawDropdownList(e, *d);
}

void UiSystem::DrawTexture(float x, float y, float width, float height, const std::shared_ptr<Texture>& texture,
                           Color tint) {
    out_ = OpenRenderer();
    if (!out_ || !texture) return;
    Quad2D q;
    // Callers count y down from the top, quads up from the bottom: on a screen 720 high, y 10 with
    // height 50 puts the lower edge at 660.
    q.rect = {x, ScreenSize().y - y - height, width, height};
    q.texture = texture;
    q.color = tint;
    out_->overlay().Add(q);
}

void UiSystem::DrawRect(float x, float y, float width, float height, Color color) {
    out_ = OpenRenderer();
    if (!out_) return;
    Quad2D q;
    q.rect = {x, ScreenSize().y - y - height, width, height};
    q.color = color;
    out_->overlay().Add(q);
}

void UiSystem::DrawLabel(float x, float y, const std::string& text, float size, Color color) {
    out_ = OpenRenderer();
    if (!out_) return;
    Vec2 screen = ScreenSize();
    // An element made up for this call, with an identity transform, so that canvas units equal
    // pixels in AddLabel.
    Element e;
    e.toScreen = glm::mat3(1.0f);
    // The box reaches from the given point to the right and bottom screen edges, so long text
    // wraps at the right edge. For (100, 20) on 1280 by 720 it is 1180 by 700, and the text hangs
    // from its top left corner.
    UiBox box{x, 0, screen.x - x, screen.y - y};
    AddLabel(e, box, text, int(std::lround(size)), color, false, {0, 0});
}

}  // namespace eng
