#pragma once
// The machine switcher as the machines see it. The switcher `MenuSceneSym` (game/control)
// enables the control canvas of the active machine and disables the other's: its two
// canvases are the record of which machine is active. The hook, the loads and the trailer
// hold a reference of this type, so they read the switcher without the control library.

#include "platform/core/core.h"
#include "platform/ui/ui.h"

namespace shared {

class MachineSwitcher : public eng::Component {
public:
    /// The switcher component's name, for missing-reference messages.
    static constexpr const char* kTypeName = "MenuSceneSym";

    ~MachineSwitcher() override;

    eng::Ref<eng::Canvas> canvasCompact;  // enabled: crane mode
    eng::Ref<eng::Canvas> canvasTruck;    // enabled: truck mode

    /// The crane is the active machine; throws MissingReference when its canvas is unset.
    bool CraneMode() const { return canvasCompact->enabled(); }
    /// The truck is the active machine; throws MissingReference when its canvas is unset.
    bool TruckMode() const { return canvasTruck->enabled(); }
};

}  // namespace shared
