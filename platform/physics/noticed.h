#pragma once
// Fields of physics components that game code writes directly (a body's settings, a
// collider's shape). Each write that changes a value, and each visit through Bind, bumps
// one counter: while it stands still, nothing of the kind changed anywhere, and the
// physics world need not compare a resting body's fields with what it applied.

#include <cstdint>
#include <type_traits>

namespace eng {

namespace detail {
inline uint64_t physicsFieldEdits = 1;
}

/// Edits of noticed fields so far (any world, any component).
inline uint64_t PhysicsFieldEdits() { return detail::physicsFieldEdits; }

template <class T>
class Noticed {
public:
    Noticed(const T& v = T{}) : v_(v) {}  // NOLINT: stands in for a plain field
    Noticed(const Noticed&) = default;
    Noticed& operator=(const Noticed& o) { return *this = o.v_; }
    Noticed& operator=(const T& v) {
        if (!(v_ == v)) {
            v_ = v;
            ++detail::physicsFieldEdits;
        }
        return *this;
    }
    template <class U> Noticed& operator+=(const U& d) { return *this = T(v_ + d); }
    template <class U> Noticed& operator-=(const U& d) { return *this = T(v_ - d); }
    template <class U> Noticed& operator*=(const U& d) { return *this = T(v_ * d); }
    template <class U> Noticed& operator|=(const U& d) { return *this = T(v_ | d); }
    template <class U> Noticed& operator&=(const U& d) { return *this = T(v_ & d); }

    operator const T&() const { return v_; }  // NOLINT: reads as the plain value
    const T& get() const { return v_; }
    const T* operator->() const { return &v_; }
    /// The value to write in place (scene loading, field visitors): counted as an edit.
    T& Edit() {
        ++detail::physicsFieldEdits;
        return v_;
    }

    // Vectors keep their arithmetic (their operators are templates that see no conversion).
    friend bool operator==(const Noticed& a, const T& b) requires std::is_class_v<T> { return a.v_ == b; }
    friend bool operator==(const Noticed& a, const Noticed& b) requires std::is_class_v<T> { return a.v_ == b.v_; }
    friend T operator+(const Noticed& a, const T& b) requires std::is_class_v<T> { return a.v_ + b; }
    friend T operator+(const T& a, const Noticed& b) requires std::is_class_v<T> { return a + b.v_; }
    friend T operator-(const Noticed& a, const T& b) requires std::is_class_v<T> { return a.v_ - b; }
    friend T operator-(const T& a, const Noticed& b) requires std::is_class_v<T> { return a - b.v_; }
    friend T operator*(const Noticed& a, const T& b) requires std::is_class_v<T> { return a.v_ * b; }
    friend T operator*(const T& a, const Noticed& b) requires std::is_class_v<T> { return a * b.v_; }
    friend T operator*(const Noticed& a, float b) requires std::is_class_v<T> { return a.v_ * b; }
    friend T operator*(float a, const Noticed& b) requires std::is_class_v<T> { return a * b.v_; }

private:
    T v_;
};

}  // namespace eng
