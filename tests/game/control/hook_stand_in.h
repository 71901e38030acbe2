#pragma once
// Stands in for the crane's hook in these tests: the switcher reaches its ray flag by name.

#include "platform/core/core.h"

namespace controltest {

class HookStandIn : public eng::Component {
    ENG_COMPONENT(HookStandIn)
public:
    bool blockRay_Bool = false;
    void Bind(eng::FieldVisitor& f) override { ENG_FIELD(f, blockRay_Bool); }
};

}  // namespace controltest
