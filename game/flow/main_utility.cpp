/*
 * Seeds a progress store that has no first-run mark. OnCreate returns at once when the mark is
 * present, so progress already made is not reset; otherwise it writes the mark and then the
 * starting values.
 */
#include "game/flow/main_utility.h"

#include <string>

#include "game/flow/keys.h"
#include "platform/store/store.h"

namespace flow {

namespace {
constexpr int kFirstRunDone = 3;
constexpr int kOwned = 3;  // the garage's "bought" mark
constexpr int kSoundOn = 3;
constexpr int kTrucks = 10;
constexpr const char* kTruckItems[] = {"Ring0", "Exhaust0", "Guard0", "Horn0", "Roof0"};
}  // namespace

void MainUtility::Bind(eng::FieldVisitor& f) { ENG_FIELD(f, startingScore); }

void MainUtility::OnCreate() {
    auto& store = Get<eng::ProgressStore>();
    if (store.GetInt("FirstRun") == kFirstRunDone) return;
    // In this order; none is flushed: the store's own flush keeps them.
    store.SetInt("FirstRun", kFirstRunDone);
    store.SetInt("CarLevelNum", 1);
    store.SetInt("BusLevelNum", 1);
    // Hides the first lock and lets ParkingManager::CountPassed match 0 + 1 on the first win of
    // level 0.
    store.SetInt(keys::TruckLevelNum, 1);
    store.SetInt("TruckColor0", 0);
    store.SetInt("TruckColor1", 1);
    store.SetInt("AmbientSound", kSoundOn);
    store.SetInt("Sea", kOwned);
    store.SetInt("Car0", kOwned);
    store.SetInt("Bus0", kOwned);
    store.SetInt("Truck0", kOwned);
    store.SetInt(keys::Coins, startingScore);
    store.SetInt(keys::LevelXP, 1);
    // Ten trucks by five items give 50 keys, from "0Ring0" to "9Roof0".
    for (int truck = 0; truck < kTrucks; ++truck)
        for (const char* item : kTruckItems) store.SetInt(std::to_string(truck) + item, kOwned);
}

}  // namespace flow
