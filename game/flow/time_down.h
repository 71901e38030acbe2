#pragma once
// TimeDown: a stand-alone countdown display. When the time is up it fails the level through the
// level manager on its own scene object, once; the display goes on showing 0:00.

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

namespace flow {

class TimeDown : public eng::Component {
    ENG_COMPONENT(TimeDown)
public:
    eng::Ref<eng::Text> _text;
    float seconds = 59;
    float minutes = 0;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;

private:
    void ReportTimeUp();
    bool reported_ = false;
};

}  // namespace flow
