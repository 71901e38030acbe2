#include "game/flow/success.h"

#include <string>

#include "game/flow/keys.h"
#include "platform/render/render_settings.h"
#include "platform/store/store.h"

namespace flow {

namespace {
constexpr const char* kMenuScene = "giris";
constexpr int kLevelsBack = 10;
}  // namespace

void Success::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, manager);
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

void Success::Continue() { MoveLevels(1); }
void Success::Continueson() { MoveLevels(-kLevelsBack); }

void Success::MoveLevels(int levels) {
    auto& store = Get<eng::ProgressStore>();
    store.SetInt(keys::TruckLevelID, store.GetInt(keys::TruckLevelID) + levels);
    store.SetInt(keys::TruckLevelNum, store.GetInt(keys::TruckLevelNum) + levels);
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
