#pragma once
// Ref<T>: a checked handle to a scene object, its transform or a component.
// It knows when its target is gone; using an unset or destroyed one throws
// MissingReference, which the runtime catches around every call point.

#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

class GameObject;
class Component;

/// Thrown at the first use of an unset or destroyed reference.
class MissingReference : public std::runtime_error {
public:
    MissingReference(std::string field, std::string type)
        : std::runtime_error("missing reference '" + field + "' (" + type + ")"),
          field_(std::move(field)), type_(std::move(type)) {}
    const std::string& Field() const { return field_; }
    const std::string& Type() const { return type_; }

private:
    std::string field_, type_;
};

/// Lifetime token shared by an object and the handles that point at it.
using LifeToken = std::shared_ptr<const char>;
using WeakLife = std::weak_ptr<const char>;

/// Type-erased part of a reference, seen by scene loading and error messages.
class RefBase {
public:
    virtual ~RefBase() = default;
    /// True when the target is set and still alive.
    bool IsAlive() const { return ptr_ != nullptr && !life_.expired(); }
    explicit operator bool() const { return IsAlive(); }
    /// Clears the reference.
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    /// Name of the referenced type, for messages ("GameObject", "Transform", a component name).
    virtual const char* TargetTypeName() const = 0;
    /// Points the reference at the matching part of `obj`; false when `obj` has none.
    virtual bool BindTo(GameObject& obj) = 0;
    /// The field that holds this reference, for the missing-reference log.
    const char* FieldName() const { return field_ ? field_ : "?"; }
    void SetFieldName(const char* name) { field_ = name; }
    /// Path written in the scene file (kept for messages and saving).
    std::string path;

protected:
    [[noreturn]] void ThrowMissing() const { throw MissingReference(FieldName(), TargetTypeName()); }
    void* ptr_ = nullptr;
    WeakLife life_;
    const char* field_ = nullptr;
};

namespace detail {
template <class T> struct RefTraits;  // defined in object.h for GameObject, Transform, components
}

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }  // NOLINT: assignment from a live object is the common case
    Ref(T& target) { Set(&target); }  // NOLINT
    Ref(const Ref& o) : RefBase() { CopyFrom(o); }
    Ref& operator=(const Ref& o) {
        CopyFrom(o);
        return *this;
    }
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    Ref& operator=(T& target) {
        Set(&target);
        return *this;
    }

    /// The target; throws MissingReference when unset or destroyed.
    T* Get() const {
        if (!IsAlive()) ThrowMissing();
        return static_cast<T*>(ptr_);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// The target or nullptr, never throws.
    T* TryGet() const { return IsAlive() ? static_cast<T*>(ptr_) : nullptr; }

    bool operator==(const Ref& o) const { return TryGet() == o.TryGet(); }
    bool operator==(const T* p) const { return TryGet() == p; }

    const char* TargetTypeName() const override { return detail::RefTraits<T>::Name(); }
    bool BindTo(GameObject& obj) override {
        T* t = detail::RefTraits<T>::Find(obj);
        Set(t);
        return t != nullptr;
    }

private:
    void Set(T* target) {
        if (!target) {
            Reset();
            return;
        }
        ptr_ = target;
        life_ = detail::RefTraits<T>::Life(*target);
    }
    void CopyFrom(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        path = o.path;
        if (!field_) field_ = o.field_;
    }
};

}  // namespace eng
