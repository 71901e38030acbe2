#pragma once
// Which on-screen buttons the excavator's keys light: the same keys drive the tracks in drive mode
// and the arm in arm mode, so only the buttons of the current mode show their keys held.

#include <vector>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

namespace excavator {

class ExcavatorScript;

class ModeKeys : public eng::Component {
    ENG_COMPONENT(ModeKeys)
public:
    eng::Ref<ExcavatorScript> excavator;
    /// Buttons whose keys work in drive mode, and in arm mode.
    std::vector<eng::Ref<eng::Button>> driveButtons;
    std::vector<eng::Ref<eng::Button>> armButtons;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
};

}  // namespace excavator
