#pragma once
// The HUD layout rules (docs/hud-layout.md) as a check over what the interface system laid out:
// shown controls and texts stay on the screen, texts fit their boxes, no two of them overlap,
// and the middle of the screen stays clear.

#include <string>
#include <vector>

#include "platform/ui/ui_system.h"

namespace hud {

/// The middle of the screen that the HUD keeps clear, pixels (origin bottom-left); an ad banner's strip
/// (pixels) on an edge moves the zone's side on that edge by its height.
eng::ScreenRect CentreZone(eng::Vec2 screen, float insetBottom = 0, float insetTop = 0);

struct LayoutCheck {
    /// Also fail on items that reach into CentreZone (the HUD while playing; panels are exempt).
    bool centreClear = true;
    /// Objects the others keep clear of (the ad banners): nothing outside them may reach into them.
    std::vector<const eng::GameObject*> keepOut;
};

/// Every broken rule among the shown elements of the last Layout(), one line each; empty when
/// the layout keeps them all.
std::vector<std::string> LayoutProblems(const eng::UiSystem& ui, eng::Vec2 screen, LayoutCheck check = {});

}  // namespace hud
