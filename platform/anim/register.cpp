/*
 * Adds the Animator component type to whichever registry the caller passes in.
 */
#include "platform/anim/register.h"

#include "platform/anim/animator.h"

namespace eng {

void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<Animator>(); }

}  // namespace eng
