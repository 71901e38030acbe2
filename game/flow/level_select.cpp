/*
 * Turns saved progress into the level-select display, and a button press into a stored level id.
 * OnStart copies the unlock counter into temp once; the locks, the won marks and the check in
 * SelectLevel all work from that copy. Stars and times are read per level, under the composite
 * keys ParkingManager writes.
 */
#include "game/flow/level_select.h"

#include <string>

#include "game/flow/aclan.h"
#include "game/flow/keys.h"
#include "game/flow/time_text.h"
#include "platform/services/scene_loader.h"
#include "platform/store/store.h"

namespace flow {

void LevelSelect::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, Locks);
    ENG_FIELD(f, temp);
    ENG_FIELD(f, star1Level);
    ENG_FIELD(f, star2Level);
    ENG_FIELD(f, star3Level);
    ENG_FIELD(f, bestTime);
    ENG_FIELD(f, Done);
    ENG_FIELD(f, tempID);
    ENG_OP_INT(f, SelectLevel);
    ENG_OP(f, SelectLevelNow);
    f.Op("delete", eng::Operation([this] { Delete(); }));  // `delete` is the button's name
}

void LevelSelect::OnStart() {
    auto& store = Get<eng::ProgressStore>();
    eng::Log::Write("suanki level" + std::to_string(store.GetInt(keys::TruckLevelNum)));
    temp = store.GetInt(keys::TruckLevelNum);
    HideUnlockedLocks();
    for (int id = 0; id < int(bestTime.size()); ++id) ShowLevel(id);
}

void LevelSelect::HideUnlockedLocks() {
    // With a counter of 3, locks 0 to 2 are hidden; a counter beyond the list stops at its end.
    for (int i = 0; i < temp && i < int(Locks.size()); ++i) Locks[size_t(i)]->SetActive(false);
}

// With temp at 3, levels 0 and 1 get the won mark and level 2 does not.
void LevelSelect::ShowLevel(int id) {
    auto& store = Get<eng::ProgressStore>();
    const float minutes = store.GetFloat(eng::CompositeKey(keys::TruckMinutes, id));
    const float seconds = store.GetFloat(eng::CompositeKey(keys::TruckSeconds, id));
    bestTime[size_t(id)]->text = BestTimeText(minutes, seconds);
    ShowStars(id, store.GetInt(eng::CompositeKey(keys::Star, id)));
    // A level is won once the unlock counter has moved past the next one.
    if (size_t(id) < Done.size()) Done[size_t(id)]->SetActive(id + 1 < temp);
}

// Markers add up: 2 stars show the first and second and switch the third off.
void LevelSelect::ShowStars(int id, int stars) {
    if (stars < 0 || stars > 3) return;  // an unknown value leaves the markers as placed
    const size_t i = size_t(id);
    // Lists shorter than bestTime give the later levels no markers.
    if (i < star1Level.size()) star1Level[i]->SetActive(stars >= 1);
    if (i < star2Level.size()) star2Level[i]->SetActive(stars >= 2);
    if (i < star3Level.size()) star3Level[i]->SetActive(stars >= 3);
}

void LevelSelect::SelectLevel(int id) {
    if (temp >= id) {
        tempID = id;
        // Stored before the scene loads, because the level loader picks its root from this id.
        Get<eng::ProgressStore>().SetInt(keys::TruckLevelID, id);
        if (auto* loader = eng::SceneLoader::Instance()) aclan(*loader);
    }
    eng::Log::Write("deneme");
}

void LevelSelect::SelectLevelNow() { Get<eng::ProgressStore>().SetInt(keys::TruckLevelID, tempID); }

// The first-run mark goes too, so MainUtility writes its starting values again when next created.
void LevelSelect::Delete() { Get<eng::ProgressStore>().DeleteAll(); }

}  // namespace flow
