#pragma once
// Painting a renderer on its own material instance, so objects sharing the material keep theirs.

#include "platform/render/mesh_renderer.h"

namespace flow {

/// Sets the colour of `renderer`'s own instance of its first material (nothing without one).
void PaintColor(eng::MeshRenderer& renderer, eng::Color color);

}  // namespace flow
