#pragma once
#include "platform/core/runtime.h"

/// Adds the scene inspector overlay (F1 shows it; Page Up / Page Down pick an object) on an
/// object kept across scene loads.
void AddInspectorOverlay(eng::Runtime& rt);
