#pragma once
// Timer: shows the running time of the level as "MM : SS : hh" on a label. It starts when its
// scene object starts (every load of the game scene) and never stops by itself.

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

namespace flow {

class Timer : public eng::Component {
    ENG_COMPONENT(Timer)
public:
    eng::Ref<eng::Text> timerLabel;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    /// Seconds the level has run (game time: not while paused).
    float Elapsed() const { return timecount; }

private:
    void SplitElapsed(double elapsed);
    void ShowTime();

    double starttime = 0;
    float timecount = 0;
    int minutes = 0;
    int seconds = 0;
    int fraction = 0;
};

}  // namespace flow
