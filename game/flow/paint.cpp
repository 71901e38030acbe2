/*
 * Tints a single renderer; a null material() leaves it unchanged.
 */
#include "game/flow/paint.h"

namespace flow {

void PaintColor(eng::MeshRenderer& renderer, eng::Color color) {
    if (eng::Material* own = renderer.material()) own->color = color;
}

}  // namespace flow
