#pragma once
// pushNotificationManager: registers the game with the push-notification service when its
// scene starts. The application identifier is the service's setting.

#include "platform/core/core.h"

namespace menu {

class pushNotificationManager : public eng::Component {
    ENG_COMPONENT(pushNotificationManager)
public:
    void OnStart() override;
};

}  // namespace menu
