#pragma once
// LevelLoader: the game scene holds every level root; once before its first frame the loader
// deactivates them all and activates the one "TruckLevelID" names. A stored id outside the list
// (after Continue on the last level, or Continueson on an early one) plays the nearest level.
// The level roots are deferred in the scene file: only the one to be played is built, when the
// loader is created with the scene (the others stay empty unless something asks for them).

#include <vector>

#include "platform/core/core.h"

namespace flow {

class LevelLoader : public eng::Component {
    ENG_COMPONENT(LevelLoader)
public:
    std::vector<eng::Ref<eng::GameObject>> Levels;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;
    void OnStart() override;

    /// Index of the level root activated at start, or -1 when the list has no live root.
    int activeLevel() const { return activeLevel_; }

private:
    void DeactivateAll();
    int ChooseLevel(int storedId) const;
    int activeLevel_ = -1;
};

}  // namespace flow
