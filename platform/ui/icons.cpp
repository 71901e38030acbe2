/*
 * Draws the control pictures from signed distance functions: small primitives are joined into one
 * function per picture, and the atlas samples that function at the centre of each pixel of the
 * picture's cell. A picture's place in the table decides its place in the name list, its cell and
 * its texture coordinates, so the three agree as long as they use the same index. The table, the
 * name list and the atlas are made on first use and kept from then on; looking up a known name
 * also builds the atlas.
 */
#include "platform/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace eng {

namespace {

constexpr int kCell = 64;  // pixels per picture
constexpr int kColumns = 8;
// A point 28 px from the middle lands about 24 px out, 8 px short of the cell's edge at 32.
constexpr float kFill = 0.86f;  // pictures are drawn on +-28 px, shrunk to keep a margin in the cell

using Shape = std::function<float(Vec2)>;  // signed distance in pixels, negative inside

// A bar with round ends of radius r. The nearest point on the line is clamped to the segment, and
// the 1e-6 floor turns a segment of zero length into a circle instead of dividing by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = Clamp01(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f));
    return glm::length(pa - ba * h) - r;
}

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// w is half the band's thickness: r 11 with w 3.5 covers radii 7.5 to 14.5.
float Ring(Vec2 p, Vec2 c, float r, float w) { return std::abs(glm::length(p - c) - r) - w; }

/// Ring from angle a0 to a1 (degrees, counter-clockwise from +x), with round ends.
float Arc(Vec2 p, Vec2 c, float r, float w, float a0, float a1) {
    Vec2 d = p - c;
    // atan2 gives -180 to 180, and the angle is then raised by whole turns until it reaches a0, so
    // a range may pass 360. For 125 to 415, a point at 0 degrees becomes 360 and is inside, while
    // one at 90 becomes 450 and falls in the gap. The loop only adds, so a0 must not be below
    // -180.
    float a = std::atan2(d.y, d.x) * kRad2Deg;
    while (a < a0) a += 360.0f;
    if (a <= a1) return std::abs(glm::length(d) - r) - w;
    auto end = [&](float deg) { return c + Vec2(std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)) * r; };
    return std::min(glm::length(p - end(a0)), glm::length(p - end(a1))) - w;
}

/// Convex triangle (any winding).
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // The sign of the cross product tells the winding; with it, each edge distance is positive on
    // the outer side whichever way the corners run.
    float s = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
    auto edge = [&](Vec2 u, Vec2 v) {
        Vec2 e = glm::normalize(v - u);
        return -s * (e.x * (p.y - u.y) - e.y * (p.x - u.x));
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// `half` is the full half size, rounding included: {14, 6} with r 2 is a 12 by 4 core grown by 2.
// The first term measures outside the core, the second inside it.
float Box(Vec2 p, Vec2 c, Vec2 half, float r = 0) {
    Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

/// An arrow from `from` to `to` (its head at `to`).
float Arrow(Vec2 p, Vec2 from, Vec2 to, float head = 13.0f, float w = 4.5f) {
    // `from` and `to` must differ, since their difference is normalised. The shaft runs 2 px into
    // the head so that no seam shows between them.
    Vec2 d = glm::normalize(to - from), n(-d.y, d.x);
    Vec2 base = to - d * head;
    return std::min(Segment(p, from, base + d * 2.0f, w),
                    Triangle(p, to, base + n * (head * 0.95f), base - n * (head * 0.95f)));
}

/// A turning arrow round the centre: counter-clockwise when `ccw`.
float Turn(Vec2 p, bool ccw) {
    float r = 16.0f, a0 = ccw ? -60.0f : 120.0f, a1 = ccw ? 200.0f : 380.0f;
    // Arc's angles run counter-clockwise, so the head sits at the arc's last angle for a
    // counter-clockwise turn and at its first for a clockwise one. `along` is the tangent there,
    // in the direction of the turn.
    float tip = ccw ? a1 : a0;
    Vec2 at(std::cos(tip * kDeg2Rad) * r, std::sin(tip * kDeg2Rad) * r);
    Vec2 along = ccw ? Vec2(-std::sin(tip * kDeg2Rad), std::cos(tip * kDeg2Rad))
                     : Vec2(std::sin(tip * kDeg2Rad), -std::cos(tip * kDeg2Rad));
    Vec2 n(-along.y, along.x);
    float head = std::min(Triangle(p, at + along * 10.0f, at + n * 10.0f, at - n * 10.0f), 1e9f);
    return std::min(Arc(p, {0, 0}, r, 4.0f, a0, a1), head);
}

/// The crane's boom (a bar rising to the right on its foot) with an arrow up or down beside it.
float Boom(Vec2 p, bool up) {
    float boom = std::min(Segment(p, {-20, -18}, {12, 14}, 4.5f), Box(p, {-20, -20}, {8, 4}, 2));
    return std::min(boom, up ? Arrow(p, {20, -14}, {20, 22}, 10.0f, 3.5f) : Arrow(p, {20, 18}, {20, -20}, 10.0f, 3.5f));
}

/// The crane's legs spread out (or drawn in) under its body.
float Legs(Vec2 p, bool out) {
    float body = Box(p, {0, 12}, {14, 6}, 2);
    float spread = out ? 20.0f : 9.0f;
    // The legs end at y -14 with radius 3.5 and so reach -17.5, below the feet's top at -15; the
    // overlap joins them at either spread.
    float legs = std::min(Segment(p, {-8, 8}, {-spread, -14}, 3.5f), Segment(p, {8, 8}, {spread, -14}, 3.5f));
    float feet = std::min(Box(p, {-spread, -18}, {7, 3}), Box(p, {spread, -18}, {7, 3}));
    return std::min({body, legs, feet});
}

struct Picture {
    const char* name;
    Shape shape;
};

// The order here is the atlas order. Names must differ, because the lookup stops at the first
// match.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"up", [](Vec2 p) { return Arrow(p, {0, -22}, {0, 24}, 18.0f, 5.0f); }},
        {"down", [](Vec2 p) { return Arrow(p, {0, 22}, {0, -24}, 18.0f, 5.0f); }},
        {"left", [](Vec2 p) { return Arrow(p, {22, 0}, {-24, 0}, 18.0f, 5.0f); }},
        {"right", [](Vec2 p) { return Arrow(p, {-22, 0}, {24, 0}, 18.0f, 5.0f); }},
        {"rotate_cw", [](Vec2 p) { return Turn(p, false); }},
        {"rotate_ccw", [](Vec2 p) { return Turn(p, true); }},
        {"extend", [](Vec2 p) {
             return std::min({Arrow(p, {-4, 0}, {-25, 0}, 11.0f, 3.5f), Arrow(p, {4, 0}, {25, 0}, 11.0f, 3.5f),
                              Box(p, {0, 0}, {2.5f, 14})});
         }},
        {"retract", [](Vec2 p) {
             return std::min({Arrow(p, {-26, 0}, {-5, 0}, 11.0f, 3.5f), Arrow(p, {26, 0}, {5, 0}, 11.0f, 3.5f),
                              Box(p, {0, 0}, {2.5f, 14})});
         }},
        {"power", [](Vec2 p) { return std::min(Arc(p, {0, -3}, 18.0f, 4.0f, 125.0f, 415.0f), Segment(p, {0, 2}, {0, 24}, 4.0f)); }},
        {"hook", [](Vec2 p) {
             float shank = Segment(p, {4, 24}, {4, -4}, 4.0f);
             // The lower half circle runs from x -14 to x 4, exactly where the tip and the shank
             // stand.
             float bend = Arc(p, {-5, -4}, 9.0f, 4.0f, 180.0f, 360.0f);
             float tip = Segment(p, {-14, -4}, {-14, 2}, 4.0f);
             return std::min({shank, bend, tip, Ring(p, {4, 24}, 4.0f, 2.5f)});
         }},
        {"camera", [](Vec2 p) {
             // The max with the negated circle cuts a hole of radius 9 into the body; the smaller
             // disc then sits in it as the lens.
             float body = std::max(Box(p, {0, -4}, {22, 14}, 4), -Circle(p, {0, -4}, 9.0f));
             return std::min({body, Circle(p, {0, -4}, 4.5f), Box(p, {-9, 12}, {7, 4}, 1)});
         }},
        {"attach", [](Vec2 p) { return std::min(Ring(p, {-9, 0}, 11.0f, 3.5f), Ring(p, {9, 0}, 11.0f, 3.5f)); }},
        {"release", [](Vec2 p) {
             return std::min({Arrow(p, {0, 24}, {0, -8}, 14.0f, 4.5f), Box(p, {0, -20}, {20, 3.5f}, 1.5f)});
         }},
        {"brake", [](Vec2 p) {
             float ring = Ring(p, {0, 0}, 15.0f, 3.5f);
             float sides = std::min(Arc(p, {0, 0}, 24.0f, 3.0f, -40.0f, 40.0f), Arc(p, {0, 0}, 24.0f, 3.0f, 140.0f, 220.0f));
             float mark = std::min(Segment(p, {0, 8}, {0, -1}, 3.0f), Circle(p, {0, -8}, 3.0f));
             return std::min({ring, sides, mark});
         }},
        {"light", [](Vec2 p) {
             // The max with p.x keeps only the disc's part left of x 0, which gives the lamp its
             // flat front.
             float lamp = std::max(Circle(p, {-6, 0}, 14.0f), p.x - 0.0f);
             lamp = std::min(lamp, Box(p, {-1, 0}, {3, 14}));
             float rays = std::min({Segment(p, {8, 10}, {24, 12}, 3.0f), Segment(p, {8, 0}, {24, 0}, 3.0f),
                                    Segment(p, {8, -10}, {24, -12}, 3.0f)});
             return std::min(lamp, rays);
         }},
        {"signal", [](Vec2 p) {
             return std::min(Triangle(p, {-26, 0}, {-6, 14}, {-6, -14}), Triangle(p, {26, 0}, {6, 14}, {6, -14}));
         }},
        {"door", [](Vec2 p) {
             // The absolute distance turns the filled box into a frame reaching 3 px to either
             // side of its edge.
             return std::min(std::abs(Box(p, {0, 0}, {15, 23}, 2)) - 3.0f, Circle(p, {7, -1}, 3.5f));
         }},
        {"mode", [](Vec2 p) {
             return std::min(Arrow(p, {-22, 9}, {24, 9}, 11.0f, 3.5f), Arrow(p, {22, -9}, {-24, -9}, 11.0f, 3.5f));
         }},
        {"legs_out", [](Vec2 p) { return Legs(p, true); }},
        {"legs_in", [](Vec2 p) { return Legs(p, false); }},
        {"boom_up", [](Vec2 p) { return Boom(p, true); }},
        {"boom_down", [](Vec2 p) { return Boom(p, false); }},
    };
    return pictures;
}

// Rounds up: the 22 pictures fill 3 rows of 8, the last one partly.
int Rows() { return (int(Pictures().size()) + kColumns - 1) / kColumns; }

}  // namespace

const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Picture& p : Pictures()) out.push_back(p.name);
        return out;
    }();
    return names;
}

std::shared_ptr<Texture> IconAtlas() {
    static const std::shared_ptr<Texture> atlas = [] {
        // The height doubles up to a power of two: 3 rows need 192 px and get 256, the rest
        // staying transparent.
        int w = kCell * kColumns, h = 1;
        while (h < kCell * Rows()) h *= 2;
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
        for (size_t i = 0; i < Pictures().size(); ++i) {
            int cx = int(i) % kColumns, cy = int(i) / kColumns;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    // Pixel centre in the picture's space: origin in the middle, y up.
                    Vec2 p(float(x) + 0.5f - kCell * 0.5f, kCell * 0.5f - float(y) - 0.5f);
                    // The point is divided by kFill to reach the picture's space, and the distance
                    // multiplied by it to return to atlas pixels. The edge thus fades over one
                    // pixel: cover is 1 at half a pixel inside, 0.5 on the edge and 0 at half a
                    // pixel outside.
                    float cover = Clamp01(0.5f - Pictures()[i].shape(p / kFill) * kFill);
                    size_t at = (size_t(cy * kCell + y) * size_t(w) + size_t(cx * kCell + x)) * 4;
                    // Colour is white even where alpha is 0, so blending between neighbouring
                    // pixels brings no dark fringe.
                    rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
                    rgba[at + 3] = uint8_t(std::lround(cover * 255.0f));
                }
        }
        auto t = std::make_shared<Texture>(w, h, std::move(rgba));
        t->repeat = false;
        return t;
    }();
    return atlas;
}

// `uv` is left as it was for an unknown name. "power" has index 8, so column 0 and row 1: u runs
// from 0 to 0.125 and v from 0.5 to 0.75.
bool IconUv(const std::string& name, Vec4& uv) {
    const auto& names = IconNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return false;
    int i = int(it - names.begin()), cx = i % kColumns, cy = i / kColumns;
    std::shared_ptr<Texture> t = IconAtlas();
    float w = float(t->width()), h = float(t->height());
    // Rows from the top of the picture; v runs up from its bottom row.
    uv = {float(cx * kCell) / w, 1.0f - float((cy + 1) * kCell) / h, float((cx + 1) * kCell) / w, 1.0f - float(cy * kCell) / h};
    return true;
}

}  // namespace eng
