#pragma once
// Everything the game uses of the on-screen interface.

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
