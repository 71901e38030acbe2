/*
 * Turns progression events into JSON lines appended to a local file. The file is opened anew for
 * each event and flushed before the call returns, so no handle or buffered line is held between
 * events. The constructor sets the path through SetLogPath, and a later call redirects only the
 * events that follow.
 */
#include "platform/services/analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace eng {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "start";
}

LocalAnalytics::LocalAnalytics(std::string path) { SetLogPath(std::move(path)); }

void LocalAnalytics::SetLogPath(std::string path) {
    path_ = path.empty() ? DefaultLogPath() : std::move(path);
    // A new path gets its own warning, and WriteFailed() reads false until a write there fails.
    warned_ = false;
}

std::string LocalAnalytics::DefaultLogPath() { return DefaultDataDir() + "/analytics.jsonl"; }

void LocalAnalytics::Initialize() {
    ++initializeCount_;
    Log::Write("analytics: local analytics started; events go to '" + path_ + "'");
}

void LocalAnalytics::SendProgression(ProgressionStatus status, const std::string& progressionName,
                                     double timeSeconds) {
    nlohmann::json event = {
        {"status", ProgressionStatusName(status)}, {"name", progressionName}, {"time", timeSeconds}};
    std::ofstream out(path_, std::ios::app);
    if (out) out << event.dump() << '\n' << std::flush;
    // Tested after the write, so a failed open and a failed write both land here and neither is
    // counted in sent_.
    if (!out) {
        // A lost analytics event never stops the game; say so once per file.
        if (!warned_) Log::Warn("analytics", "cannot append to '" + path_ + "'; events are dropped");
        warned_ = true;
        return;
    }
    ++sent_;
}

}  // namespace eng
