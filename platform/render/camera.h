#pragma once
// Perspective cameras. The camera looks along its object's +Z with +Y up (left-handed
// view: X right, Y up, Z forward). The main camera is the active one tagged "MainCamera".

#include "platform/core/component.h"

namespace eng {

class Runtime;

/// A half-line: origin and unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    ENG_COMPONENT(Camera)
public:
    /// Vertical field of view, degrees (1..179).
    float fieldOfView = 60.0f;
    /// Near and far clip distances, metres.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Clears to the sky when true, else to backgroundColor.
    bool clearToSky = true;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Higher draws later (on top) when several cameras are enabled.
    float depth = 0;
    /// Post-effects on this camera, each switchable.
    bool bloom = false;
    bool sunShafts = false;

    void Bind(FieldVisitor& f) override;

    /// The enabled camera on an active object tagged "MainCamera" with the highest depth (the
    /// first such one on a tie); nullptr when none.
    static Camera* Main(const Runtime& rt);

    /// Width over height of the screen the camera draws to.
    float aspect() const;
    /// Screen size in pixels (the window, or 1280x720 when nothing is drawn).
    Vec2 pixelSize() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    /// Ray from the camera through a viewport point (0,0 bottom-left .. 1,1 top-right).
    Ray ViewportPointToRay(Vec2 viewport) const;
    /// Ray through a screen point in pixels (origin bottom-left).
    Ray ScreenPointToRay(Vec2 pixels) const;
    /// Screen position of a world point: x, y in pixels (origin bottom-left), z = distance
    /// in front of the camera along its forward axis (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Same as WorldToScreenPoint with x, y in 0..1 across the viewport.
    Vec3 WorldToViewportPoint(Vec3 world) const;
};

}  // namespace eng
