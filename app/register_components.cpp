/*
 * Passes one registry through the registration call of each layer, the platform's first and then
 * the game's. GameHarness::Build() runs it before it registers the scene files, so the component
 * types are in place by the time a scene is loaded.
 */
#include "app/register_components.h"

#include "game/backhoe/register.h"
#include "game/control/register.h"
#include "game/crane/register.h"
#include "game/excavator/register.h"
#include "game/flow/register.h"
#include "game/hydraulics/register.h"
#include "game/menu/register.h"
#include "game/truck/register.h"
#include "game/world/register.h"
#include "platform/anim/register.h"
#include "platform/audio/register.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/services/register.h"
#include "platform/ui/register.h"

// Each layer with components adds its registration call here.

void RegisterAllComponents(eng::ComponentRegistry& registry) {
    // A new layer needs its include above and a call in this list. The frame-time overlay is
    // absent because code attaches it directly by type.
    eng::RegisterPhysicsComponents(registry);
    eng::RegisterRenderComponents(registry);
    eng::RegisterUiComponents(registry);
    eng::RegisterAudioComponents(registry);
    eng::RegisterAnimComponents(registry);
    eng::RegisterServiceComponents(registry);
    menu::RegisterMenuComponents(registry);
    flow::RegisterFlowComponents(registry);
    truck::RegisterTruckComponents(registry);
    crane::RegisterCraneComponents(registry);
    control::RegisterControlComponents(registry);
    excavator::RegisterExcavatorComponents(registry);
    world::RegisterWorldComponents(registry);
    hydraulics::RegisterHydraulicsComponents(registry);
    backhoe::RegisterBackhoeComponents(registry);
}
