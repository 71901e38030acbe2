/*
 * Measures a laid-out interface against the HUD layout rules and returns the broken ones as text.
 * LayoutProblems walks the elements once, reporting off-screen and text-fit problems on the way
 * and collecting controls and free-standing texts as items. Those items then go through three
 * passes: against each other, against the keep-out objects, and against the centre zone. The
 * rectangles come from the last layout, so the caller lays out for the same screen size first.
 */
#include "tests/app/hud/hud_layout.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/ui/font.h"
#include "platform/ui/widgets.h"

namespace hud {
namespace {

// Points at the element instead of copying it, so the element list must stay unchanged until the
// passes over the items are done.
struct Item {
    const eng::UiSystem::Element* e;
    eng::ScreenRect r;
};

/// A label inside a control is part of it: checked for fit, while the control is checked for room.
bool InsideControl(const eng::GameObject& o) {
    for (const eng::GameObject* p = o.parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<eng::UiControl>(); c && c->enabled()) return true;
    return false;
}

// Strict: an object is not its own ancestor, which is why the keep-out pass compares with the
// strip itself separately.
bool IsAncestor(const eng::GameObject* a, const eng::GameObject* b) {
    for (const eng::GameObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Transforms two opposite corners and sorts them, so a mirrored element still gets a positive
// size. Two corners are enough only without rotation; LayoutProblems skips turned elements before
// calling this.
eng::ScreenRect Rect(const eng::UiSystem::Element& e) {
    glm::vec3 a = e.toScreen * glm::vec3(e.box.min(), 1.0f), b = e.toScreen * glm::vec3(e.box.max(), 1.0f);
    eng::Vec2 lo = glm::min(eng::Vec2(a), eng::Vec2(b)), hi = glm::max(eng::Vec2(a), eng::Vec2(b));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Both sides are tested before multiplying, since two negative gaps would give a positive area.
// Spans 0..100 and 80..180 share a width of 20; touching edges give 0.
float OverlapArea(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

std::string Show(const eng::ScreenRect& r) {
    return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.width, r.height);
}

/// True for text with a letter or digit in it; symbols alone ("▲" rays of a star) are pictures.
bool HasWords(const std::string& s) {
    // Bytes C2 to DF open two-byte UTF-8 sequences. "▲" is E2 96 B2, so none of its bytes match.
    // The unsigned type keeps isalnum defined for bytes above 127.
    for (unsigned char ch : s)
        if (std::isalnum(ch) || (ch >= 0xC2 && ch <= 0xDF)) return true;  // ASCII, or a Latin letter like "Ç"
    return false;
}

const eng::Text* ShownText(const eng::GameObject& o) {
    auto* t = o.GetComponent<eng::Text>();
    return t && t->enabled() && t->color.a > 0 && HasWords(t->Shown()) ? t : nullptr;
}

}  // namespace

eng::ScreenRect CentreZone(eng::Vec2 screen, float insetBottom, float insetTop) {
    // A banner's strip is added on its edge: what hangs from that edge moves by it, and so does the zone's side.
    return {screen.x * 0.3f, screen.y * 0.2f + insetBottom, screen.x * 0.4f, screen.y * 0.58f - insetBottom - insetTop};
}

std::vector<std::string> LayoutProblems(const eng::UiSystem& ui, eng::Vec2 screen, LayoutCheck check) {
    std::vector<std::string> out;
    std::vector<Item> items;
    eng::FontCache fonts;
    const float slack = 0.5f;
    for (const auto& e : ui.Elements()) {
        // Turned elements are pictures (dials, a star's rays, the steering wheel's spoke).
        if (!e.shown || !e.obj->GetComponent<eng::UiRect>() || e.rotation != 0.0f) continue;
        auto* c = e.obj->GetComponent<eng::UiControl>();
        const eng::Text* t = ShownText(*e.obj);
        if (!(c && c->enabled()) && !t) continue;
        eng::ScreenRect r = Rect(e);
        if (r.x < -slack || r.y < -slack || r.x + r.width > screen.x + slack || r.y + r.height > screen.y + slack)
            out.push_back(fmt::format("{} {} reaches off the screen", e.obj->Path(), Show(r)));
        if (t) {
            eng::TextLayout l = fonts.Layout(t->Shown(), float(t->fontSize) * e.scale, t->bold, r.width, 0.5f);
            // The text is laid out at its on-screen font size within the box width, so a text too
            // long for one line can show up as too high.
            if (l.size.x > r.width + 1 || l.size.y > r.height + 1)
                out.push_back(fmt::format("{} text \"{}\" needs {:.0f}x{:.0f} px in a {:.0f}x{:.0f} box", e.obj->Path(),
                                          t->Shown(), l.size.x, l.size.y, r.width, r.height));
        }
        if ((c && c->enabled()) || !InsideControl(*e.obj)) items.push_back({&e, r});
    }
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item &a = items[i], &b = items[j];
            // A control nested in another lies over it by design.
            if (IsAncestor(a.e->obj, b.e->obj) || IsAncestor(b.e->obj, a.e->obj)) continue;
            // More than one square pixel counts, so rounding along a shared edge is no overlap.
            if (OverlapArea(a.r, b.r) > 1.0f)
                out.push_back(fmt::format("{} {} overlaps {} {}", a.e->obj->Path(), Show(a.r), b.e->obj->Path(),
                                          Show(b.r)));
        }
    }
    for (const eng::GameObject* strip : check.keepOut) {
        const eng::ScreenRect zone = ui.ScreenRectOf(*strip);
        for (const Item& it : items)
            if (it.e->obj != strip && !IsAncestor(strip, it.e->obj) && OverlapArea(it.r, zone) > 1.0f)
                out.push_back(fmt::format("{} {} reaches into {} {}", it.e->obj->Path(), Show(it.r), strip->Path(),
                                          Show(zone)));
    }
    if (check.centreClear) {
        eng::ScreenRect zone = CentreZone(screen, ui.insetBottom(), ui.insetTop());
        for (const Item& it : items)
            if (OverlapArea(it.r, zone) > 1.0f)
                out.push_back(fmt::format("{} {} sits in the middle of the screen {}", it.e->obj->Path(), Show(it.r),
                                          Show(zone)));
    }
    return out;
}

}  // namespace hud
