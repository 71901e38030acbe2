#pragma once
// analyticsControl: the one analytics reporter of the run, kept across scene loads. Reports
// level progression ("level " + level number) to the analytics service.

#include "platform/core/core.h"
#include "platform/services/analytics.h"

namespace menu {

class analyticsControl : public eng::Component {
    ENG_COMPONENT(analyticsControl)
public:
    /// The reporter of the run, or nullptr.
    static analyticsControl* instance();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void Bind(eng::FieldVisitor& f) override;

    void sendStartLevel(int level);
    void sendComplateLevel(int level);
    void sendFailedLevel(int level);

private:
    void Send(eng::ProgressionStatus status, int level);
};

}  // namespace menu
