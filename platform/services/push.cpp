/*
 * Copies the configured identifier into the registered one and counts the call; an empty
 * identifier changes neither, so an earlier registration stays.
 */
#include "platform/services/push.h"

#include "platform/core/log.h"

namespace eng {

bool LocalPush::Initialize() {
    if (applicationId_.empty()) {
        Log::Warn("push", "no push application identifier in the settings; not registered");
        return false;
    }
    registeredId_ = applicationId_;
    ++registrations_;
    Log::Write("push: registered with application '" + registeredId_ + "'");
    return true;
}

}  // namespace eng
