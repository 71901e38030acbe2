/*
 * Maps type names to component factories, and finds a component's named operations by handing
 * Component::Bind a visitor that keeps the callback whose name and type match.
 */
#include "platform/core/registry.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

// Registering a name again replaces its earlier factory.
void ComponentRegistry::Register(const std::string& name, Factory f) { factories_[name] = std::move(f); }

bool ComponentRegistry::Has(const std::string& name) const { return factories_.count(name) > 0; }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : factories_) out.push_back(k);
    return out;
}

namespace {
// Keeps the first operation of type Fn that Bind reports under `name_`. The using lines keep the
// base overloads visible, which the Op override would otherwise hide. The name is held by
// reference, so the string must outlive the finder.
template <class Fn>
class OpFinder : public NullFieldVisitor {
public:
    using NullFieldVisitor::Field;
    using NullFieldVisitor::Op;
    explicit OpFinder(const std::string& n) : name_(n) {}
    void Op(const char* n, const Fn& f) override {
        if (!found && name_ == n) found = f;
    }
    Fn found;

private:
    const std::string& name_;
};

template <class Fn>
Fn Find(Component& c, const std::string& name) {
    OpFinder<Fn> v(name);
    c.Bind(v);
    return v.found;
}
}  // namespace

// The type picks the Op overload to override, so a FloatOperation of the same name is not returned
// here.
Operation FindOperation(Component& c, const std::string& n) { return Find<Operation>(c, n); }
FloatOperation FindFloatOperation(Component& c, const std::string& n) { return Find<FloatOperation>(c, n); }
IntOperation FindIntOperation(Component& c, const std::string& n) { return Find<IntOperation>(c, n); }
BoolOperation FindBoolOperation(Component& c, const std::string& n) { return Find<BoolOperation>(c, n); }
StringOperation FindStringOperation(Component& c, const std::string& n) { return Find<StringOperation>(c, n); }

}  // namespace eng
