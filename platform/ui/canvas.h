#pragma once
// Canvases and anchored layout. A canvas scales a reference resolution to the screen;
// every element below it has a UiRect placed in canvas units against its parent's
// rectangle, so one layout fits any window size and landscape phone aspect ratios.
// Canvas units have their origin at the lower-left with y up.

#include "platform/core/component.h"

namespace eng {

/// Shows everything under its object while enabled; draws and hit-tests in sortOrder.
class Canvas : public Component {
    ENG_COMPONENT(Canvas)
public:
    /// Higher draws on top and is hit first.
    int sortOrder = 0;
    /// Size the layout is made for, canvas units.
    Vec2 referenceResolution{1280.0f, 720.0f};
    /// 0: scale by width, 1: by height, between: a blend (as logarithms).
    float matchWidthOrHeight = 0.5f;
    /// False: one canvas unit is one pixel.
    bool scaleWithScreen = true;
    /// False: still enabled (what reads `enabled` sees no change) but neither drawn nor hit, and
    /// controls held on it are released; a panel in front sets it.
    bool visible = true;
    /// Lays out in the screen less the strips the ad banners take (UiSystem::SetScreenInsets).
    bool keepClearOfBanners = true;

    void Bind(FieldVisitor& f) override;
    /// Pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFactor(Vec2 screen) const;
};

/// A rectangle in canvas units: x, y of the lower-left corner, width, height.
struct UiBox {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

/// Anchored placement against the parent's rectangle: the anchors are fractions of the
/// parent (0,0 lower-left .. 1,1 upper-right); sizeDelta is added to the anchors' span;
/// anchoredPosition moves the pivot from the anchors' reference point.
/// The object's local Z rotation turns the element about its pivot (dials, wheels);
/// its local scale scales it.
class UiRect : public Component {
    ENG_COMPONENT(UiRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    void Bind(FieldVisitor& f) override;
    /// The rectangle inside a parent rectangle, canvas units, before rotation and scale.
    UiBox Place(const UiBox& parent) const;
    /// Sets anchors and pivot together (corner or stretch presets in code).
    void SetAnchors(Vec2 min, Vec2 max, Vec2 pivotPoint) {
        anchorMin = min;
        anchorMax = max;
        pivot = pivotPoint;
    }
};

}  // namespace eng
