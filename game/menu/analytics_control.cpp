/*
 * Turns level starts, completions and failures into progression events for the analytics service.
 * The first component created claims the shared reference and is kept across scene loads; a later
 * copy disables itself and destroys its object. The three send operations meet in Send, which
 * drops the event when there is no analytics service.
 */
#include "game/menu/analytics_control.h"

#include <string>

namespace menu {

namespace {
eng::Ref<analyticsControl>& Instance() {
    static eng::Ref<analyticsControl> reporter;
    return reporter;
}
}  // namespace

analyticsControl* analyticsControl::instance() { return Instance().TryGet(); }

void analyticsControl::OnCreate() {
    analyticsControl* live = instance();
    if (live && live != this) {
        // A copy placed in a scene loaded again: the run already has its reporter.
        SetEnabled(false);
        runtime().Destroy(gameObject());
        return;
    }
    Instance() = this;
    runtime().KeepAcrossLoads(gameObject());
}

void analyticsControl::OnStart() {
    // Only the component holding the reference initializes the service, so a duplicate cannot do
    // it again.
    if (instance() != this) return;
    if (auto* service = runtime().TryGet<eng::AnalyticsService>()) service->Initialize();
}

void analyticsControl::OnDestroyed() {
    // A duplicate being destroyed must leave the live reporter's claim alone.
    if (Instance() == this) Instance().Reset();
}

void analyticsControl::Bind(eng::FieldVisitor& f) {
    ENG_OP_INT(f, sendStartLevel);
    ENG_OP_INT(f, sendComplateLevel);
    ENG_OP_INT(f, sendFailedLevel);
}

void analyticsControl::sendStartLevel(int level) { Send(eng::ProgressionStatus::Start, level); }
void analyticsControl::sendComplateLevel(int level) { Send(eng::ProgressionStatus::Complete, level); }
void analyticsControl::sendFailedLevel(int level) { Send(eng::ProgressionStatus::Fail, level); }

void analyticsControl::Send(eng::ProgressionStatus status, int level) {
    auto* service = runtime().TryGet<eng::AnalyticsService>();
    if (!service) return;
    service->SendProgression(status, "level " + std::to_string(level), time().time);
}

}  // namespace menu
