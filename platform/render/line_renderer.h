#pragma once
// Line renderers: a strip through points in world space, facing the camera, with
// a width that runs from startWidth to endWidth and a colour from startColor to endColor.

#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace eng {

class LineRenderer : public Component {
    ENG_COMPONENT(LineRenderer)
public:
    /// Points in world space, in order.
    std::vector<Vec3> positions;
    /// Widths at the first and last point, metres.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Colors::White;
    Color endColor = Colors::White;
    /// Drawn unlit in its colour times startColor..endColor; white when unset.
    AssetRef<Material> material;

    void Bind(FieldVisitor& f) override;

    int positionCount() const { return int(positions.size()); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(int n);
    /// Sets point `i`; grows the list when `i` is past its end.
    void SetPosition(int i, Vec3 p);
    Vec3 GetPosition(int i) const { return positions.at(size_t(i)); }
    void SetPositions(const std::vector<Vec3>& ps) { positions = ps; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
};

}  // namespace eng
