#pragma once
// Lights: directional (the sun, along the object's +Z), point and spot.
// The component's enabled flag switches the light.

#include <string>

#include "platform/core/component.h"

namespace eng {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
    ENG_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    Color color = Colors::White;
    /// Brightness multiplier, 0..8.
    float intensity = 1.0f;
    /// Reach of point and spot lights, metres.
    float range = 10.0f;
    /// Full cone angle of spot lights, degrees.
    float spotAngle = 30.0f;
    /// The directional light casts shadows on high quality.
    bool shadows = false;

    /// Scene files write the type as "Directional", "Point" or "Spot".
    void Bind(FieldVisitor& f) override;
};

/// Name of a light type ("Directional"); and the type by name (false for an unknown name).
const char* LightTypeName(LightType t);
bool LightTypeFromName(const std::string& name, LightType& out);

}  // namespace eng
