#pragma once
// Statistics: the statistics screen. When shown it writes the level manager's totals (levels won
// and failed, coins, experience, hits) and the best times of the timed levels into its texts.

#include <vector>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

namespace menu {

class Statistics : public eng::Component {
    ENG_COMPONENT(Statistics)
public:
    eng::Ref<eng::Text> passed, passedLevels, failed, coins, experience, collisions;
    /// One text per level id: its best time ("--:--" when it has none).
    std::vector<eng::Ref<eng::Text>> bestTimes;

    void Bind(eng::FieldVisitor& f) override;
    void OnEnabled() override;
    /// Reads the store again (the screen's open button calls it too).
    void Refresh();
};

}  // namespace menu
