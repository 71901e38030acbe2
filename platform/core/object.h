#pragma once
// Scene objects and their transforms.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng {

class GameObject;
class Component;
class Runtime;

enum class Space { Self, World };

/// Pose of a scene object: local position, rotation and scale under its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    /// The parent's transform, or nullptr at the root.
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        Moved();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }
    /// Local Euler degrees (Z, X, Y order), each 0..360.
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Euler(deg)); }

    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    Quat rotation() const;
    void SetRotation(Quat worldRotation);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Euler(deg)); }
    /// World scale, ignoring shear.
    Vec3 lossyScale() const;
    /// Sets world position and rotation together.
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 right() const { return rotation() * Dir::Right; }
    Vec3 up() const { return rotation() * Dir::Up; }
    Vec3 forward() const { return rotation() * Dir::Forward; }

    /// Local to world matrix; kept until this transform or one above it changes.
    const Mat4& LocalToWorld() const;
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    /// Turns by Euler degrees about the object's own axes or the world axes.
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Turns by `degrees` about `axis` (own or world axes).
    void Rotate(Vec3 axis, float degrees, Space space);
    /// Turns the object about a world point and axis; position and rotation both change.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Moves by `delta`, in own or world axes.
    void Translate(Vec3 delta, Space space = Space::Self);
    /// Turns +Z toward a world point, +Y toward `worldUp`.
    void LookAt(Vec3 worldPoint, Vec3 worldUp = Dir::Up);

    LifeToken Life() const;

    /// One system may ask to have `*flag` raised whenever the local pose or the object's layer
    /// changes (the physics layer, to pass by resting bodies nothing has moved); nullptr: none.
    void Watch(bool* flag) { watch_ = flag; }
    bool* watcher() const { return watch_; }

private:
    friend class GameObject;
    // World values are worked out on demand and kept. A kept value stays valid while neither this
    // transform nor one above it changes, so a transform with nothing kept has nothing kept below
    // it either, and a change stops walking down there.
    enum : unsigned char { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8 };
    void Moved() {
        RaiseWatch();
        if (kept_) Forget();
    }
    void RaiseWatch() {
        if (watch_) *watch_ = true;
    }
    /// Drops the kept world values here and below (also when none are kept here: re-parenting).
    void Forget();

    GameObject& owner_;
    bool* watch_ = nullptr;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = QuatIdentity();
    Vec3 localScale_{1.0f};
    mutable unsigned char kept_ = 0;
    mutable Quat worldRotation_ = QuatIdentity();
    mutable Vec3 worldScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Mat4 worldInverse_{1.0f};
};

/// Contact data given to collision events.
struct Collision {
    GameObject* other = nullptr;        // the other body's object
    Component* otherCollider = nullptr;  // the other collider component
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 relativeVelocity{0.0f};
};

/// A node of the scene: name, tag, layer, activation, parent, children and components.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    /// Physics and camera layer, 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// True when this object and all its parents are active.
    bool activeInHierarchy() const;
    /// Activates or deactivates; creation steps run when an object first becomes active in a scene.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int ChildCount() const { return int(children_.size()); }
    GameObject* Child(int i) const { return children_.at(size_t(i)).get(); }
    /// Moves under `newParent` (nullptr: scene root), keeping the world pose when asked.
    void SetParent(GameObject* newParent, bool keepWorldPose = true);
    /// Child by path below this object ("StandLeft/Main"); nullptr when absent.
    GameObject* Find(std::string_view path) const;
    /// Path from the scene root ("Truck/Wheels/FL").
    std::string Path() const;
    /// Creates a child object.
    GameObject& CreateChild(std::string childName);
    /// Adds an object (built detached, e.g. by the scene loader) as the last child, keeping its local pose.
    GameObject& AddChild(std::unique_ptr<GameObject> child);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// First component of type T on this object or below (active or not when asked).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    /// Adds a component; its creation step runs at once when the object is active in a scene.
    template <class T, class... A> T& AddComponent(A&&... args);
    Component& AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Runtime* runtime() const { return runtime_; }

    /// Builds this object's children, detached, when they are first needed (the scene loader's
    /// deferred objects); the list may be empty after a logged refusal.
    using ChildrenBuilder = std::function<std::vector<std::unique_ptr<GameObject>>(GameObject& self)>;
    /// Leaves the children to `build`, called the first time this object is active in a scene, or
    /// at BuildDeferred(). Until then the object has only the children it has now.
    void DeferChildren(ChildrenBuilder build);
    bool HasDeferredChildren() const { return bool(deferred_); }
    /// Builds the children left to later now, as if they had been there from the start: they join
    /// as the last children, and their creation steps run only when they are active in a scene.
    void BuildDeferred();

    /// True once Destroy was asked; the object goes at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    LifeToken Life() const { return life_; }

private:
    friend class Runtime;
    friend class Scene;
    void AttachTo(Runtime* rt);
    void CollectActive(std::vector<Component*>& out) const;
    /// Builds the deferred children of this object and of those below it that are active in the
    /// scene (before an activation's creation steps look at them).
    void BuildActiveDeferred();
    /// Builds and adds the deferred children; false when none joined.
    bool AdoptDeferred();
    // Objects anywhere that still wait for their deferred children (nothing to look for at 0).
    static inline int deferredWaiting_ = 0;
    ChildrenBuilder deferred_;
    std::unique_ptr<GameObject> DetachChild(GameObject* child);

    LifeToken life_ = std::make_shared<const char>(0);
    Transform transform_{*this};
    int layer_ = 0;
    bool activeSelf_ = true;
    // Bumps on every change of activation or parent anywhere (the runtime's live list follows it).
    static inline unsigned activationEpoch_ = 1;
    static void ActivationChanged() { ++activationEpoch_; }
    /// Drops the kept activeInHierarchy() here and below; `always` also when none is kept here.
    void ForgetActive(bool always);
    // activeInHierarchy() as last worked out; kept while neither this object nor one above it
    // changes activation or parent (nothing kept here means nothing kept below).
    mutable bool activeKept_ = false;
    mutable bool activeCache_ = false;
    bool destroying_ = false;
    bool keepAcrossLoads_ = false;
    GameObject* parent_ = nullptr;
    Runtime* runtime_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

#include "platform/core/component.h"

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

namespace eng {

namespace detail {

/// `c` as a T, or nullptr. Looked up by the component's own type: the answer of the first
/// dynamic_cast from each concrete type is kept (as the offset of its T part, which a concrete
/// type fixes) in a table by the type's number, so the lookups of every frame are two reads.
template <class T>
T* ComponentAs(Component* c) {
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN, kUnknown = PTRDIFF_MAX;
    static std::vector<std::ptrdiff_t> offsets;
    const size_t slot = c->TypeNumber();
    if (slot >= offsets.size()) offsets.resize(slot + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[slot];
    if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
    }
    return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsRemoving())
            if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->IsRemoving())
            if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_)
        for (T* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    AddComponent(std::move(c));
    return ref;
}

namespace detail {
template <>
struct RefTraits<GameObject> {
    static const char* Name() { return "GameObject"; }
    static GameObject* Find(GameObject& o) { return &o; }
    static WeakLife Life(const GameObject& o) { return o.Life(); }
};
template <>
struct RefTraits<Transform> {
    static const char* Name() { return "Transform"; }
    static Transform* Find(GameObject& o) { return &o.transform(); }
    static WeakLife Life(const Transform& t) { return t.Life(); }
};
template <class T>
struct RefTraits {
    static_assert(std::is_base_of_v<Component, T>, "Ref<T> needs a GameObject, a Transform or a component");
    static const char* Name() { return T::kTypeName; }
    static T* Find(GameObject& o) { return o.GetComponent<T>(); }
    static WeakLife Life(const T& c) { return c.Life(); }
};
}  // namespace detail

}  // namespace eng
