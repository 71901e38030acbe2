#pragma once
// Component types by name, for scene files.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace eng {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    /// The process-wide registry.
    static ComponentRegistry& Global();

    template <class T> void Register() { Register(T::kTypeName, [] { return std::make_unique<T>(); }); }
    void Register(const std::string& name, Factory f);
    bool Has(const std::string& name) const;
    /// A new component of that type, or nullptr for an unknown name.
    std::unique_ptr<Component> Create(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> factories_;
};

/// Finds an operation by name on a component ("butonkoluzat"); empty when it has none.
Operation FindOperation(Component& c, const std::string& name);
FloatOperation FindFloatOperation(Component& c, const std::string& name);
IntOperation FindIntOperation(Component& c, const std::string& name);
BoolOperation FindBoolOperation(Component& c, const std::string& name);
StringOperation FindStringOperation(Component& c, const std::string& name);

}  // namespace eng
