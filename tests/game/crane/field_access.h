#pragma once
// Reads and writes a component's declared fields by name, the way a scene file or
// an inspector sees them; tests use it for run-time state the component keeps private.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/core.h"

namespace crane_test {

template <class V>
class FieldFinder : public eng::NullFieldVisitor {
public:
    using eng::NullFieldVisitor::Field;
    explicit FieldFinder(std::string_view name) : name_(name) {}
    V* found = nullptr;
    void Field(const char* n, V& v, const char*) override {
        if (name_ == n) found = &v;
    }

private:
    std::string_view name_;
};

/// The declared field `name` of type V; throws when the component declares no such field.
template <class V>
V& FieldOf(eng::Component& c, std::string_view name) {
    FieldFinder<V> finder(name);
    c.Bind(finder);
    if (!finder.found) throw std::logic_error("no field " + std::string(name) + " on " + c.TypeName());
    return *finder.found;
}

}  // namespace crane_test
