#pragma once
// Screen-space quads drawn over the scene: the user interface and immediate-mode
// drawing queue them during the frame, the renderer draws them in order and clears.

#include <memory>
#include <vector>

#include "platform/render/texture.h"

namespace eng {

/// A rectangle in pixels: x, y of its lower-left corner (origin bottom-left), width, height.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

struct Quad2D {
    ScreenRect rect;
    Color color = Colors::White;
    std::shared_ptr<Texture> texture;  ///< nullptr: plain colour
    Vec4 uv{0, 0, 1, 1};               ///< u0, v0 (bottom-left), u1, v1 (top-right); v up
    float cornerRadius = 0;            ///< pixels; rounded corners with a soft edge
    float rotation = 0;                ///< degrees counter-clockwise about `pivot`
    Vec2 pivot{0.0f};                  ///< pixels
    bool alphaOnlyTexture = false;     ///< texture is a glyph mask: colour times its red channel
    float outline = 0;                 ///< >0: only a ring of this width in pixels (rounded frames)
    float softness = 1;                ///< pixels over which the edge fades (a shadow's blur)
    bool raised = false;               ///< shaded as a control: lit from above, a rim and a top highlight
};

class DrawList2D {
public:
    void Add(const Quad2D& q) { quads_.push_back(q); }
    const std::vector<Quad2D>& quads() const { return quads_; }
    void Clear() { quads_.clear(); }

private:
    std::vector<Quad2D> quads_;
};

}  // namespace eng
