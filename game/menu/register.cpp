/*
 * Hands the menu, garage, settings, advertising and analytics component types to the engine's
 * registry in one call. Register takes the class itself as its template argument, so each type
 * needs its header included here. Nothing is created at this point.
 */
#include "game/menu/register.h"

#include "game/menu/ad_manager.h"
#include "game/menu/analytics_control.h"
#include "game/menu/billboard_ads.h"
#include "game/menu/color_picker.h"
#include "game/menu/garage.h"
#include "game/menu/kontrol.h"
#include "game/menu/push_notification_manager.h"
#include "game/menu/settings.h"
#include "game/menu/settings_loader.h"
#include "game/menu/statistics.h"

namespace menu {

// A new menu component needs its own line here, since a type left out is not registered by this
// call.
void RegisterMenuComponents(eng::ComponentRegistry& registry) {
    registry.Register<kontrol>();
    registry.Register<SettingsLoader>();
    registry.Register<MenuCamera>();
    registry.Register<ColorPicker>();
    registry.Register<ColorLoader>();
    registry.Register<Settings>();
    registry.Register<AdManager>();
    registry.Register<banner>();
    registry.Register<ReklamInterstitial>();
    registry.Register<AdsGate>();
    registry.Register<InitializeBillboardAds>();
    registry.Register<billboardAdControl>();
    registry.Register<analyticsControl>();
    registry.Register<pushNotificationManager>();
    registry.Register<Statistics>();
    registry.Register<Turntable>();
    registry.Register<GarageSelect>();
}

}  // namespace menu
