#pragma once
#include "platform/core/runtime.h"

/// Adds the frame-time overlay (toggled with F3) on an object kept across scene loads.
void AddFrameTimeOverlay(eng::Runtime& rt, bool shownAtStart);
