#include "platform/ui/canvas.h"

#include <cmath>

namespace eng {

void Canvas::Bind(FieldVisitor& f) {
    ENG_FIELD(f, sortOrder);
    ENG_FIELD(f, referenceResolution);
    ENG_FIELD(f, matchWidthOrHeight);
    ENG_FIELD(f, scaleWithScreen);
    ENG_FIELD(f, visible);
    ENG_FIELD(f, keepClearOfBanners);
}

float Canvas::ScaleFactor(Vec2 screen) const {
    if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blend of the width and height ratios in log space, so halving one and doubling the other cancels.
    float w = std::log2(screen.x / referenceResolution.x), h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
}

void UiRect::Bind(FieldVisitor& f) {
    ENG_FIELD(f, anchorMin);
    ENG_FIELD(f, anchorMax);
    ENG_FIELD(f, pivot);
    ENG_FIELD(f, anchoredPosition);
    ENG_FIELD(f, sizeDelta);
}

UiBox UiRect::Place(const UiBox& parent) const {
    Vec2 aMin = parent.min() + anchorMin * parent.size();
    Vec2 aMax = parent.min() + anchorMax * parent.size();
    Vec2 size = (aMax - aMin) + sizeDelta;
    // The pivot sits at the anchors' reference point (blended by the pivot) plus anchoredPosition.
    Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Vec2 lowerLeft = pivotPos - size * pivot;
    return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}

}  // namespace eng
