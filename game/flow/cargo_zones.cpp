/*
 * Counts loads that enter trigger volumes and shows the finish once enough have arrived. A trigger
 * event's tag is mapped to a load kind, filtered by the zone type's Accepts and handed to its
 * Deliver, which counts first and tests for completion afterwards. The total lives in the progress
 * store, so several zones add to one count, and each zone's own number is a copy refreshed every
 * frame.
 */
#include "game/flow/cargo_zones.h"

#include <string>

#include "game/menu/analytics_control.h"
#include "game/flow/keys.h"
#include "platform/physics/physics.h"
#include "platform/store/store.h"

namespace flow {

namespace {
void SetActiveIfSet(const eng::Ref<eng::GameObject>& object, bool active) {
    if (auto* o = object.TryGet()) o->SetActive(active);
}
}  // namespace

// --- CargoZone ---

void CargoZone::BindCommon(eng::FieldVisitor& f) {
    ENG_FIELD(f, kargosayisi);
    ENG_FIELD(f, sayi);
    ENG_FIELD(f, finish);
}

void CargoZone::OnStart() {
    // The first zone to start clears the count a previous level left behind.
    auto& store = Get<eng::ProgressStore>();
    store.DeleteKey(keys::sayi);
    sayi = store.GetInt(keys::sayi);
}

void CargoZone::OnFrame() { sayi = Get<eng::ProgressStore>().GetInt(keys::sayi); }

void CargoZone::OnTriggerEnter(eng::Component& otherCollider) {
    if (closed_) return;
    Load load = LoadOf(otherCollider.gameObject().tag);
    if (Accepts(load)) Deliver(load);
}

// The comparison is exact and case-sensitive; any other tag becomes None, which both Accepts
// versions refuse.
CargoZone::Load CargoZone::LoadOf(std::string_view tag) {
    if (tag == "Cargo") return Load::Cargo;
    if (tag == "OnCargoTrailer") return Load::OnCargoTrailer;
    if (tag == "kargo2") return Load::kargo2;
    return Load::None;
}

void CargoZone::Count() {
    // Deliver must call this before Complete, which reads the number raised here: with 3 required
    // and 2 counted, the third load gives 3 >= 3. Saturation keeps a full counter from wrapping to
    // a negative value.
    sayi = eng::SaturatingAdd(sayi, 1);
    auto& store = Get<eng::ProgressStore>();
    store.SetInt(keys::sayi, sayi);
    store.Flush();
    eng::Log::Write("Kargo Bırakıldı" + std::to_string(sayi));
}

void CargoZone::ShowFinish() {
    eng::Log::Write("Level Tamamlandı");
    SetActiveIfSet(finish, true);
}

void CargoZone::Close() {
    // The collider goes at the end of the frame; events of this frame are refused here.
    closed_ = true;
    if (auto* volume = gameObject().GetComponent<eng::BoxCollider>()) volume->Destroy();
}

// --- ControlsZone ---

void ControlsZone::Bind(eng::FieldVisitor& f) {
    BindCommon(f);
    ENG_FIELD(f, arackontrol);
    ENG_FIELD(f, vinckontrol);
    ENG_FIELD(f, canvas);
}

void ControlsZone::HideControls() {
    SetActiveIfSet(arackontrol, false);
    SetActiveIfSet(vinckontrol, false);
    SetActiveIfSet(canvas, false);
}

// --- kargosistem1 ---

void kargosistem1::Deliver(Load load) {
    Count();
    if (!Complete()) return;
    if (load == Load::Cargo) {
        ShowFinish();
        SendComplete();
        return;
    }
    SendComplete();
    ShowFinish();
    if (load == Load::kargo2) HideControls();
}

void kargosistem1::SendComplete() {
    // The stored id counts from 0, so id 0 is reported as level 1.
    if (auto* reporter = menu::analyticsControl::instance())
        reporter->sendComplateLevel(Get<eng::ProgressStore>().GetInt(keys::TruckLevelID) + 1);
}

// --- kargodozer ---

void kargodozer::Deliver(Load load) {
    Count();
    // Closes before the completion test, so a "Cargo" load shuts this zone even while the total is
    // still short.
    if (load == Load::Cargo) Close();
    if (!Complete()) return;
    ShowFinish();
    if (load == Load::kargo2) HideControls();
}

// --- kargo ---

void kargo::Bind(eng::FieldVisitor& f) {
    BindCommon(f);
    ENG_FIELD(f, oks);
}

void kargo::Deliver(Load load) {
    if (load == Load::Cargo) SetActiveIfSet(oks, false);
    Count();
    if (load == Load::Cargo) Close();
    if (Complete()) ShowFinish();
}

}  // namespace flow
