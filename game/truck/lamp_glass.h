#pragma once
// The glass of a lamp glows while the lamp's light on the same object is on. It works
// on the renderer's own material instance, so lamps sharing a glass material glow alone.

#include "platform/core/core.h"

namespace truck {

class LampGlass : public eng::Component {
    ENG_COMPONENT(LampGlass)
public:
    void OnAfterFrame() override;
};

}  // namespace truck
