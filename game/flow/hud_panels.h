#pragma once
// The panels of a level (hint, finish, failure, delivery, pause) in front of the HUD.
//
// HudPanel marks a panel. HudPanels, on the shared interface, watches them every frame: while any
// is open the machines' canvases (sort order below `hideBelowOrder`) are hidden, not disabled, so
// what reads a canvas's enabled flag as the active machine sees no change. A result panel that
// opens closes the hint and the pause menu and stops the level clock. Esc closes the top panel
// that Esc may close, or opens the pause menu; Enter clicks the top panel's main button. While the
// pause menu is open the game's time scale is 0: time, physics and timed sequences stand still.

#include "platform/core/core.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace flow {

class Timer;

class HudPanel : public eng::Component {
    ENG_COMPONENT(HudPanel)
public:
    /// The button Enter clicks (an object with a Button).
    eng::Ref<eng::GameObject> mainButton;
    /// A result (finish, failure, delivery): closes the others when it opens; Esc leaves it open.
    bool result = false;
    /// Higher is nearer the front when several are open (pause above hint).
    int order = 0;
    /// A result's line that shows the time the level took, written when it opens.
    eng::Ref<eng::Text> timeText;

    void Bind(eng::FieldVisitor& f) override;
};

class HudPanels : public eng::Component {
    ENG_COMPONENT(HudPanels)
public:
    /// The pause menu's panel (a HudPanel).
    eng::Ref<eng::GameObject> pauseMenu;
    /// The level clock, stopped when a result panel opens.
    eng::Ref<Timer> timer;
    eng::Key pauseKey = eng::Key::Escape;
    eng::Key confirmKey = eng::Key::Return;
    /// Canvases with a lower sort order are the machines' HUD.
    int hideBelowOrder = 5;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
    void OnDestroyed() override;

    /// Opens the pause menu (the pause button); nothing while a result panel is open.
    void Pause();
    /// Closes the pause menu and lets time run again (its resume button).
    void Resume();
    bool Paused() const;

private:
    std::vector<HudPanel*> OpenPanels() const;
    void CloseForResult(const std::vector<HudPanel*>& open);
    void HandleKeys(std::vector<HudPanel*>& open);
    void HideMachines(bool hide);
    void FollowPause();

    std::vector<eng::Ref<eng::Canvas>> hidden_;
};

}  // namespace flow
