#pragma once
// MainUtility: the first-run values of the progress store, written when the component is created
// in a scene that loads before the level-select screen reads the store.

#include "platform/core/core.h"

namespace flow {

class MainUtility : public eng::Component {
    ENG_COMPONENT(MainUtility)
public:
    /// Coins of a fresh install.
    int startingScore = 0;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;
};

}  // namespace flow
