#pragma once
// The program's frame loop. On the desktop it is an ordinary loop; in a browser the page's
// animation frames drive it, so the call returns before the game ends and `atEnd` runs later.

#include <functional>

namespace eng {

/// Calls `frame(seconds since the previous frame)` until it returns false, then `atEnd()`.
/// The first frame gets 1/60 s; later ones the measured time clamped to 0.001..0.1 s.
/// In a browser this returns at once and the browser's frames call `frame`.
void RunMainLoop(std::function<bool(double dt)> frame, std::function<void()> atEnd);

/// Calls `onHidden` whenever the page or window is hidden or about to close (browser only;
/// on the desktop the orderly quit already covers it).
void OnPageHidden(std::function<void()> onHidden);

/// True when frames are driven by the browser.
bool MainLoopIsBrowser();

}  // namespace eng
