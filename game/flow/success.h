#pragma once
// Success: the results screen. Its operations sit on the buttons of the finish and failure
// panels: next level, ten levels back, retry, main menu, quit, hint panel, graphics quality.
// Every move between levels changes the stored level id and reloads the game scene.

#include "game/flow/parking_manager.h"

namespace flow {

class Success : public eng::Component {
    ENG_COMPONENT(Success)
public:
    eng::Ref<ParkingManager> manager;
    /// The campaign-complete panel, shown instead of a reload when the last level is won.
    eng::Ref<eng::GameObject> ending;
    /// Its totals (stars, coins, hits).
    eng::Ref<eng::Text> endingText;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;

    void Continue();
    void Continueson();
    void Retry();
    void giris();
    void Exit();
    void ActiveHelper();
    void highs();
    void med();
    void low();
    /// True when an ending is set and the stored level is the last of the scene's level loader.
    bool OnLastLevel() const;
    /// Opens the ending with the campaign's totals.
    void ShowEnding();

private:
    eng::Sequence FindManager();
    /// Moves the stored level id and the unlock counter by `levels` and reloads the scene.
    void MoveLevels(int levels);
    void SetQuality(int level);
};

}  // namespace flow
