#include "game/flow/level_loader.h"

#include <cstdlib>
#include <string>

#include "game/menu/analytics_control.h"
#include "game/flow/keys.h"
#include "platform/store/store.h"

namespace flow {

void LevelLoader::Bind(eng::FieldVisitor& f) { ENG_FIELD(f, Levels); }

void LevelLoader::OnCreate() {
    // Built with the scene, before its first frame, as a level loaded with it would be.
    const int id = ChooseLevel(Get<eng::ProgressStore>().GetInt(keys::TruckLevelID));
    if (id >= 0) Levels[size_t(id)]->BuildDeferred();
}

void LevelLoader::OnStart() {
    auto& store = Get<eng::ProgressStore>();
    DeactivateAll();
    const int stored = store.GetInt(keys::TruckLevelID);
    activeLevel_ = ChooseLevel(stored);
    if (activeLevel_ < 0) {
        eng::Log::Warn("level", "no level root to activate in LevelLoader on '" + gameObject().Path() + "'");
        return;
    }
    if (activeLevel_ != stored) {
        // Stars, best time and analytics then belong to the level actually played.
        const bool inList = stored >= 0 && stored < int(Levels.size());
        eng::Log::Warn("level", "stored level id " + std::to_string(stored) +
                                    (inList ? " has no level root set" : " is outside Levels") + "; playing level " +
                                    std::to_string(activeLevel_));
        store.SetInt(keys::TruckLevelID, activeLevel_);
    }
    Levels[size_t(activeLevel_)]->SetActive(true);
    if (auto* reporter = menu::analyticsControl::instance())
        reporter->sendStartLevel(store.GetInt(keys::TruckLevelID) + 1);
}

void LevelLoader::DeactivateAll() {
    for (auto& level : Levels)
        if (auto* root = level.TryGet()) root->SetActive(false);
}

int LevelLoader::ChooseLevel(int storedId) const {
    // The live root nearest to the stored id; below 0 that is level 0, past the end the last one.
    auto distance = [storedId](int i) { return std::llabs(static_cast<long long>(i) - storedId); };
    int best = -1;
    for (int i = 0; i < int(Levels.size()); ++i) {
        if (!Levels[size_t(i)]) continue;
        if (best < 0 || distance(i) < distance(best)) best = i;
    }
    return best;
}

}  // namespace flow
