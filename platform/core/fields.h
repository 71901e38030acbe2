#pragma once
// Fields declared once, by name. A component lists its fields and operations in
// Bind(FieldVisitor&); the same list serves the scene loader, error messages, the
// missing-reference log and button bindings.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng {

class FieldVisitor;

/// A reference to a shared asset (clip, material, texture) by name, resolved at load.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    /// Asset kind as registered with the asset library ("AudioClip", "Material", "Texture").
    virtual const char* AssetType() const = 0;
    virtual void SetShared(std::shared_ptr<void> asset) = 0;
    virtual bool HasAsset() const = 0;
    std::string name;
};

template <class T>
class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> a) : asset_(std::move(a)) {}  // NOLINT
    const char* AssetType() const override { return T::kAssetType; }
    void SetShared(std::shared_ptr<void> a) override { asset_ = std::static_pointer_cast<T>(a); }
    bool HasAsset() const override { return asset_ != nullptr; }
    T* get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return asset_; }

private:
    std::shared_ptr<T> asset_;
};

/// A list field seen without its element type.
class ListFieldBase {
public:
    virtual ~ListFieldBase() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    /// Visits element i as a field named `name`.
    virtual void VisitElement(size_t i, const char* name, FieldVisitor& v) = 0;
};

/// A plain struct with its own Bind(FieldVisitor&), usable as a field or list element.
class StructFieldBase {
public:
    virtual ~StructFieldBase() = default;
    virtual void Visit(FieldVisitor& v) = 0;
};

/// Operations a button, slider, toggle or animation event can call by name.
using Operation = std::function<void()>;
using FloatOperation = std::function<void(float)>;
using IntOperation = std::function<void(int)>;
using BoolOperation = std::function<void(bool)>;
using StringOperation = std::function<void(const std::string&)>;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // Leaf fields. `unit` is shown by inspectors and messages.
    virtual void Field(const char* name, bool& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, int& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, float& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, std::string& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, Vec2& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, Vec3& v, const char* unit = nullptr) = 0;
    /// Rotations are written as Euler degrees in files.
    virtual void Field(const char* name, Quat& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, Color& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, Key& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, RefBase& v, const char* unit = nullptr) = 0;
    virtual void Field(const char* name, AssetRefBase& v, const char* unit = nullptr) = 0;
    virtual void List(const char* name, ListFieldBase& v) = 0;
    virtual void Struct(const char* name, StructFieldBase& v) = 0;

    // Operations: visitors that do not bind controls ignore them.
    virtual void Op(const char*, const Operation&) {}
    virtual void Op(const char*, const FloatOperation&) {}
    virtual void Op(const char*, const IntOperation&) {}
    virtual void Op(const char*, const BoolOperation&) {}
    virtual void Op(const char*, const StringOperation&) {}

    // Convenience for vectors and bindable structs.
    template <class T> void Field(const char* name, std::vector<T>& v);
    template <class S>
        requires requires(S s, FieldVisitor& fv) { s.Bind(fv); }
    void Field(const char* name, S& s);
};

namespace detail {
template <class T>
class VectorList : public ListFieldBase {
public:
    explicit VectorList(std::vector<T>& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override { v_.resize(n); }
    void VisitElement(size_t i, const char* name, FieldVisitor& fv) override { fv.Field(name, v_[i]); }

private:
    std::vector<T>& v_;
};

template <class S>
class StructAdapter : public StructFieldBase {
public:
    explicit StructAdapter(S& s) : s_(s) {}
    void Visit(FieldVisitor& v) override { s_.Bind(v); }

private:
    S& s_;
};
}  // namespace detail

template <class T>
void FieldVisitor::Field(const char* name, std::vector<T>& v) {
    detail::VectorList<T> list(v);
    List(name, list);
}

template <class S>
    requires requires(S s, FieldVisitor& fv) { s.Bind(fv); }
void FieldVisitor::Field(const char* name, S& s) {
    detail::StructAdapter<S> a(s);
    Struct(name, a);
}

/// A visitor that ignores every field; override only what you need.
class NullFieldVisitor : public FieldVisitor {
public:
    using FieldVisitor::Field;
    using FieldVisitor::Op;
    void Field(const char*, bool&, const char*) override {}
    void Field(const char*, int&, const char*) override {}
    void Field(const char*, float&, const char*) override {}
    void Field(const char*, std::string&, const char*) override {}
    void Field(const char*, Vec2&, const char*) override {}
    void Field(const char*, Vec3&, const char*) override {}
    void Field(const char*, Quat&, const char*) override {}
    void Field(const char*, Color&, const char*) override {}
    void Field(const char*, Key&, const char*) override {}
    void Field(const char*, RefBase&, const char*) override {}
    void Field(const char*, AssetRefBase&, const char*) override {}
    void List(const char*, ListFieldBase&) override {}
    void Struct(const char*, StructFieldBase&) override {}
};

}  // namespace eng

/// Declares a field by its own name: ENG_FIELD(f, speedRot).
#define ENG_FIELD(visitor, member, ...) (visitor).Field(#member, member __VA_OPT__(, ) __VA_ARGS__)
/// Declares an operation callable by name from buttons: ENG_OP(f, butonkoluzat).
#define ENG_OP(visitor, method) (visitor).Op(#method, ::eng::Operation([this] { method(); }))
#define ENG_OP_FLOAT(visitor, method) (visitor).Op(#method, ::eng::FloatOperation([this](float x) { method(x); }))
#define ENG_OP_INT(visitor, method) (visitor).Op(#method, ::eng::IntOperation([this](int x) { method(x); }))
#define ENG_OP_BOOL(visitor, method) (visitor).Op(#method, ::eng::BoolOperation([this](bool x) { method(x); }))
#define ENG_OP_STRING(visitor, method) \
    (visitor).Op(#method, ::eng::StringOperation([this](const std::string& x) { method(x); }))
