/*
 * Derives the state of the machine canvases and the time scale from the open panels every frame.
 * OnFrame collects the panels front first, lets a result close the others, handles the keys, then
 * hides or restores the canvases and sets the time scale. The pause key edits the collected list
 * in place, so the later steps already see its effect.
 */
#include "game/flow/hud_panels.h"

#include <algorithm>
#include <cmath>

#include "game/flow/time_text.h"
#include "game/flow/timer.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/ui/strings.h"

namespace flow {

void HudPanel::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, mainButton);
    ENG_FIELD(f, result);
    ENG_FIELD(f, order);
    ENG_FIELD(f, timeText);
}

void HudPanels::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, pauseMenu);
    ENG_FIELD(f, timer);
    ENG_FIELD(f, pauseKey);
    ENG_FIELD(f, confirmKey);
    ENG_FIELD(f, hideBelowOrder);
    ENG_OP(f, Pause);
    ENG_OP(f, Resume);
}

std::vector<HudPanel*> HudPanels::OpenPanels() const {
    std::vector<HudPanel*> open = runtime().ComponentsOf<HudPanel>();
    // Front first: results, then by order.
    std::stable_sort(open.begin(), open.end(), [](const HudPanel* a, const HudPanel* b) {
        // A result goes first whatever its order: a result of order 0 stands before a pause menu
        // of order 10.
        return a->result != b->result ? a->result : a->order > b->order;
    });
    return open;
}

void HudPanels::OnFrame() {
    auto open = OpenPanels();
    if (!open.empty() && open.front()->result) CloseForResult(open);
    HandleKeys(open);
    HideMachines(!open.empty());
    FollowPause();
}

void HudPanels::OnDestroyed() {
    HideMachines(false);
    // FollowPause will not run again after this, so a pause still in force is lifted here.
    if (Paused()) runtime().mutableTime().timeScale = 1.0f;
}

void HudPanels::CloseForResult(const std::vector<HudPanel*>& open) {
    for (HudPanel* p : open)
        if (!p->result) p->gameObject().SetActive(false);
    Timer* t = timer.TryGet();
    if (!t || !t->enabled()) return;
    // Switching the clock off also makes the rest run once, since the enabled check above returns
    // early on later frames.
    t->SetEnabled(false);
    const float taken = t->Elapsed();
    // Splits seconds into whole minutes and a remainder: 125 s gives 2 and 5.
    const std::string clock = BestTimeText(std::floor(taken / 60.0f), std::fmod(taken, 60.0f));
    for (HudPanel* p : open)
        if (auto* text = p->timeText.TryGet()) text->text = eng::TrFormat("time_taken", {clock});
    // One line per result, for the demo's summary and the logs.
    eng::Log::Write("result " + open.front()->gameObject().name + " " + clock);
}

void HudPanels::HandleKeys(std::vector<HudPanel*>& open) {
    const auto& input = Get<eng::Input>();
    if (input.GetKeyDown(confirmKey) && !open.empty()) {
        if (eng::GameObject* b = open.front()->mainButton.TryGet()) {
            if (auto* ui = runtime().TryGet<eng::UiSystem>()) {
                ui->PressButtonByPath(b->Path(), true);
                ui->PressButtonByPath(b->Path(), false);
            }
        }
        // Confirm uses up the frame even without a main button, so a pause key pressed at the same
        // moment is ignored.
        return;
    }
    if (!input.GetKeyDown(pauseKey)) return;
    if (open.empty()) {
        Pause();
        open = OpenPanels();
    } else if (!open.front()->result) {
        open.front()->gameObject().SetActive(false);
        open.erase(open.begin());
    }
}

// Starts by showing what the last call hid, then collects afresh, so canvases that appear while a
// panel is open are hidden too. With the default limit of 5, sort order 4 is hidden and 5 stays.
void HudPanels::HideMachines(bool hide) {
    for (auto& c : hidden_)
        if (eng::Canvas* canvas = c.TryGet()) canvas->visible = true;
    hidden_.clear();
    if (!hide) return;
    for (eng::Canvas* c : runtime().ComponentsOf<eng::Canvas>(true)) {
        if (c->sortOrder >= hideBelowOrder) continue;
        c->visible = false;
        hidden_.emplace_back(c);
    }
}

bool HudPanels::Paused() const {
    eng::GameObject* p = pauseMenu.TryGet();
    return p && p->activeInHierarchy();
}

void HudPanels::Pause() {
    for (HudPanel* p : OpenPanels())
        if (p->result) return;
    pauseMenu->SetActive(true);
    // Applied at once, so time stops without waiting for the next OnFrame.
    FollowPause();
}

void HudPanels::Resume() {
    pauseMenu->SetActive(false);
    FollowPause();
}

// Writes the scale on every call, so another value set elsewhere, such as slow motion, is
// overwritten by the next frame's update.
void HudPanels::FollowPause() { runtime().mutableTime().timeScale = Paused() ? 0.0f : 1.0f; }

}  // namespace flow
