#pragma once
// LevelSelect: the level-select screen of the menu scene. When it starts it hides the locks of
// the unlocked levels and shows each level's stars and best time; its buttons store the chosen
// level id and start the game scene through the scene loader.

#include <vector>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

namespace flow {

class LevelSelect : public eng::Component {
    ENG_COMPONENT(LevelSelect)
public:
    std::vector<eng::Ref<eng::GameObject>> Locks;
    std::vector<eng::Ref<eng::GameObject>> star1Level, star2Level, star3Level;
    std::vector<eng::Ref<eng::Text>> bestTime;
    /// Marks shown on the levels already won (below the unlock counter less one).
    std::vector<eng::Ref<eng::GameObject>> Done;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;

    /// Starts level `id` when it is at most the unlock counter read at start.
    void SelectLevel(int id);
    /// Stores the last accepted id as "TruckLevelID" without loading.
    void SelectLevelNow();
    /// The `delete` button: erases the whole progress store.
    void Delete();

    int unlockCounter() const { return temp; }
    int selectedId() const { return tempID; }

private:
    void HideUnlockedLocks();
    void ShowLevel(int id);
    void ShowStars(int id, int stars);

    int temp = 0;
    int tempID = 0;
};

}  // namespace flow
