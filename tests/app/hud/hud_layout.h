#pragma once
// The HUD layout rules (docs/hud-layout.md) as a check over what the interface system laid out:
// shown controls and texts stay on the screen, texts fit their boxes, no two of them overlap,
// and the middle of the screen stays clear.

#include <string>
#include <vector>

#include "platform/ui/ui_system.h"

namespace hud {

/// The middle of the screen that the HUD keeps clear, pixels (origin bottom-left).
eng::ScreenRect CentreZone(eng::Vec2 screen);

struct LayoutCheck {
    /// Also fail on items that reach into CentreZone (the HUD while playing; panels are exempt).
    bool centreClear = true;
};

/// Every broken rule among the shown elements of the last Layout(), one line each; empty when
/// the layout keeps them all.
std::vector<std::string> LayoutProblems(const eng::UiSystem& ui, eng::Vec2 screen, LayoutCheck check = {});

}  // namespace hud
