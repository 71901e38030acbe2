/*
 * Fills the texts of a screen from the progress store. Enabling the component and the bound
 * Refresh operation run the same method, which reads the store afresh and keeps no copy, so a
 * total that changes meanwhile waits for the next Refresh.
 */
#include "game/menu/statistics.h"

#include <cmath>
#include <cstdio>

#include "platform/store/store.h"

namespace menu {

namespace {

std::string Time(float minutes, float seconds) {
    // Only when both parts are zero or less is there no time; 0 minutes and 42.9 seconds gives
    // "00:42", as fractions are cut off.
    if (minutes <= 0 && seconds <= 0) return "--:--";
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", int(minutes), int(std::floor(seconds)));
    return text;
}

}  // namespace

void Statistics::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, passed);
    ENG_FIELD(f, passedLevels);
    ENG_FIELD(f, failed);
    ENG_FIELD(f, coins);
    ENG_FIELD(f, experience);
    ENG_FIELD(f, collisions);
    ENG_FIELD(f, bestTimes);
    ENG_OP(f, Refresh);
}

void Statistics::OnEnabled() { Refresh(); }

void Statistics::Refresh() {
    auto& store = Get<eng::ProgressStore>();
    auto show = [&](eng::Ref<eng::Text>& text, const char* key) {
        if (auto* t = text.TryGet()) t->text = std::to_string(store.GetInt(key));
    };
    show(passed, "TotalPassed");
    show(passedLevels, "PassedLevels");
    show(failed, "TotalFailed");
    show(coins, "Coins");
    show(experience, "LevelXP");
    show(collisions, "TotalCollisions");
    // The index is the level id in both store keys, so the order of the bound texts matters; an
    // unset text is skipped.
    for (size_t id = 0; id < bestTimes.size(); ++id)
        if (auto* t = bestTimes[id].TryGet())
            t->text = Time(store.GetFloat(eng::CompositeKey("TruckMinutes", int(id))),
                           store.GetFloat(eng::CompositeKey("TruckSeconds", int(id))));
}

}  // namespace menu
