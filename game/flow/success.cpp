#include "game/flow/success.h"

#include <algorithm>
#include <string>


#include "game/flow/hud_panels.h"
#include "game/flow/keys.h"
#include "game/flow/level_loader.h"
#include "platform/render/render_settings.h"
#include "platform/store/store.h"
#include "platform/ui/strings.h"

namespace flow {

namespace {
constexpr const char* kMenuScene = "giris";
constexpr int kLevelsBack = 10;
}  // namespace

void Success::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, manager);
    ENG_FIELD(f, ending);
    ENG_FIELD(f, endingText);
    ENG_OP(f, Continue);
    ENG_OP(f, Continueson);
    ENG_OP(f, Retry);
    ENG_OP(f, giris);
    ENG_OP(f, Exit);
    ENG_OP(f, ActiveHelper);
    ENG_OP(f, highs);
    ENG_OP(f, med);
    ENG_OP(f, low);
}

void Success::OnStart() { StartSequence("FindManager", FindManager()); }

eng::Sequence Success::FindManager() {
    co_await eng::EndOfFrame();
    if (auto* holder = runtime().FindWithTag("Manager")) manager = holder->GetComponent<ParkingManager>();
}

void Success::Continue() {
    if (!OnLastLevel()) {
        MoveLevels(1);
        return;
    }
    // The last level: it counts as won as any other (the unlock counter moves on), the stored level stays
    // where it is, and the ending opens instead of a reload.
    auto& store = Get<eng::ProgressStore>();
    store.SetInt(keys::TruckLevelNum, store.GetInt(keys::TruckLevelNum) + 1);
    ShowEnding();
}

bool Success::OnLastLevel() const {
    if (!ending.TryGet()) return false;
    auto* loader = runtime().FindObjectOfType<LevelLoader>(true);
    if (!loader || loader->Levels.empty()) return false;
    return Get<eng::ProgressStore>().GetInt(keys::TruckLevelID) + 1 >= int(loader->Levels.size());
}

void Success::ShowEnding() {
    auto& store = Get<eng::ProgressStore>();
    int stars = 0, starsMax = 0, levels = 0;
    if (auto* loader = runtime().FindObjectOfType<LevelLoader>(true)) {
        levels = int(loader->Levels.size());
        for (int id = 0; id < levels; ++id) {
            stars += std::clamp(store.GetInt(eng::CompositeKey(keys::Star, id)), 0, 3);
            // Parking levels (a manager with a finish menu) give up to three stars.
            eng::GameObject* root = loader->Levels[size_t(id)].TryGet();
            if (root) root->BuildDeferred();  // levels not played here are still unbuilt
            auto* m = root ? root->GetComponentInChildren<ParkingManager>(true) : nullptr;
            if (m && m->FinishMenu.TryGet()) starsMax += 3;
        }
    }
    const int done = std::clamp(store.GetInt(keys::TruckLevelNum) - 1, 0, levels);
    if (auto* text = endingText.TryGet())
        text->text = eng::TrFormat("ending_totals", {std::to_string(stars), std::to_string(starsMax), std::to_string(done),
                                                     std::to_string(levels), std::to_string(store.GetInt(keys::Coins)),
                                                     std::to_string(store.GetInt(keys::TotalCollisions))});
    // The level's own result panel gives way to the ending.
    for (auto& root : runtime().Roots())
        for (HudPanel* panel : root->GetComponentsInChildren<HudPanel>(false))
            if (&panel->gameObject() != ending.TryGet()) panel->gameObject().SetActive(false);
    ending->SetActive(true);
    eng::Log::Write("Oyun bitti");
}
void Success::Continueson() { MoveLevels(-kLevelsBack); }

void Success::MoveLevels(int levels) {
    auto& store = Get<eng::ProgressStore>();
    store.AddInt(keys::TruckLevelID, levels);
    store.AddInt(keys::TruckLevelNum, levels);
    runtime().LoadScene(runtime().ActiveSceneName());
    eng::Log::Write("levelsuan" + std::to_string(store.GetInt(keys::TruckLevelNum)));
}

void Success::Retry() { runtime().LoadScene(runtime().ActiveSceneName()); }
void Success::giris() { runtime().LoadScene(kMenuScene); }
void Success::Exit() { runtime().Quit(); }

void Success::ActiveHelper() {
    auto* m = manager.TryGet();
    if (!m) return;  // no level manager in this scene
    eng::GameObject& helper = *m->Helper;
    helper.SetActive(!helper.activeSelf());
}

void Success::highs() { SetQuality(2); }
void Success::med() { SetQuality(1); }
void Success::low() { SetQuality(0); }

void Success::SetQuality(int level) {
    // Not stored: it holds until the game closes or another quality button is pressed.
    if (auto* settings = runtime().TryGet<eng::RenderSettings>()) settings->SetQualityLevel(level);
}

}  // namespace flow
