#include "game/shared/machine_switcher.h"

namespace shared {

// Out of line: the class's type information lives in this library.
MachineSwitcher::~MachineSwitcher() = default;

}  // namespace shared
