#pragma once
// Registers the drawing components and the asset kinds "Texture" and "Material".

#include "platform/core/registry.h"

namespace eng {

/// Adds MeshRenderer, Light, LineRenderer and Camera to `registry`; the "Texture" loader
/// (image files under the asset root) and the "Material" maker to the global asset library.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
