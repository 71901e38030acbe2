/*
 * Connects a component to its owner object and, through it, to the runtime. Enabling, sequences
 * and removal are forwarded there, since the runtime does the actual work. Calls that can happen
 * outside a scene check for an owner and runtime first; the others go through runtime(), which
 * asserts both.
 */
#include "platform/core/component.h"

#include <cassert>
#include <typeindex>
#include <unordered_map>

#include "platform/core/runtime.h"

namespace eng {

Component::~Component() = default;

size_t Component::NumberOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, size_t> numbers;
    // The size is read before insertion, so new types get 0, 1, 2 and so on; a known type keeps
    // its first number. Numbers depend on the order of first use, so they should not be stored
    // between runs.
    return numbers.emplace(std::type_index(type), numbers.size()).first->second;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->runtime()) owner_->runtime()->RefreshActivation(*owner_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removing_ && owner_ && owner_->activeInHierarchy();
}

GameObject& Component::gameObject() const {
    assert(owner_ && "component is not on an object");
    return *owner_;
}

Transform& Component::transform() const { return gameObject().transform(); }

Runtime& Component::runtime() const {
    Runtime* rt = gameObject().runtime();
    assert(rt && "component is not in a scene");
    return *rt;
}

const Time& Component::time() const { return runtime().time(); }

void Component::StartSequence(std::string name, Sequence seq) {
    runtime().StartSequence(*this, std::move(name), std::move(seq));
}

void Component::StopSequence(std::string_view name) { runtime().StopSequences(*this, name, false); }

void Component::StopAllSequences() { runtime().StopSequences(*this, {}, true); }

int Component::RunningSequences(std::string_view name) const {
    return owner_ && owner_->runtime() ? owner_->runtime()->CountSequences(*this, name) : 0;
}

void Component::Destroy() {
    if (removing_) return;
    // In a scene, removal is queued with the runtime; without one there is nothing to queue with,
    // so the component is marked at once.
    if (owner_ && owner_->runtime())
        owner_->runtime()->QueueRemove(*this);
    else
        removing_ = true;
}

}  // namespace eng
