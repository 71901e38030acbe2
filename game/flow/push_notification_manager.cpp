/*
 * Initializes the push service at start; without one it does nothing.
 */
#include "game/flow/push_notification_manager.h"

#include "platform/services/push.h"

namespace flow {

void pushNotificationManager::OnStart() {
    if (auto* push = runtime().TryGet<eng::PushService>()) push->Initialize();
}

}  // namespace flow
