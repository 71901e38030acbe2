/*
 * Declares the single call that registers the menu's component types.
 */
#pragma once
#include "platform/core/registry.h"

namespace menu {

void RegisterMenuComponents(eng::ComponentRegistry& registry);

}  // namespace menu
