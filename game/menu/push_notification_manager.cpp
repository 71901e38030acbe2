/*
 * Initializes push notifications at scene start, if the service is present.
 */
#include "game/menu/push_notification_manager.h"

#include "platform/services/push.h"

namespace menu {

void pushNotificationManager::OnStart() {
    if (auto* push = runtime().TryGet<eng::PushService>()) push->Initialize();
}

}  // namespace menu
