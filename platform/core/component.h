#pragma once
// Components: plain classes attached to scene objects and called by the runtime at
// fixed points of the frame. Public fields are set per scene and declared once in
// Bind(); constructors give the defaults.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace eng {

class GameObject;
class Transform;
class Runtime;
struct Collision;
struct Time;

/// Inside a component class: names it for the registry, scene files and messages.
#define ENG_COMPONENT(T)                          \
public:                                           \
    static constexpr const char* kTypeName = #T; \
    const char* TypeName() const override { return kTypeName; }

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Registered name of the component type.
    virtual const char* TypeName() const = 0;
    /// Declares fields and operations by name.
    virtual void Bind(FieldVisitor&) {}
    /// Checks data that needs the whole loaded tree, once the scene file's references are
    /// resolved; a non-empty reason refuses the file.
    virtual std::string CheckLoaded() const { return {}; }

    // Call points, in the order of the frame.
    virtual void OnCreate() {}     ///< when the object first becomes active in a scene
    virtual void OnEnabled() {}    ///< each time it becomes enabled and active
    virtual void OnStart() {}      ///< once, before its first frame or physics step
    // The runtime's default steps note that the component has none of its own there, and the
    // runtime leaves it out of that step from then on.
    virtual void OnPhysicsStep() { idleSteps_ |= kIdlePhysics; }  ///< every fixed step (0.02 s)
    virtual void OnFrame() { idleSteps_ |= kIdleFrame; }         ///< every frame
    /// every frame after the timed sequences, before the after-frames steps
    virtual void OnAnimate() { idleSteps_ |= kIdleAnimate; }
    virtual void OnAfterFrame() { idleSteps_ |= kIdleAfterFrame; }  ///< every frame after all frame steps
    virtual void OnDrawGui() { idleSteps_ |= kIdleDrawGui; }  ///< immediate-mode drawing, after the scene is drawn
    virtual void OnDisabled() {}   ///< each time it stops being enabled and active
    virtual void OnDestroyed() {}  ///< once, when it goes
    virtual void OnTriggerEnter(Component& /*otherCollider*/) {}
    virtual void OnTriggerStay(Component& /*otherCollider*/) {}
    virtual void OnTriggerExit(Component& /*otherCollider*/) {}
    virtual void OnCollisionStart(const Collision&) {}
    virtual void OnCollisionEnd(const Collision&) {}

    /// Enabled flag: a disabled component gets no steps and keeps its values.
    /// Marks of the steps a component has none of its own (set by the default steps).
    enum IdleStep : unsigned char {
        kIdlePhysics = 1,
        kIdleFrame = 2,
        kIdleAnimate = 4,
        kIdleAfterFrame = 8,
        kIdleDrawGui = 16,
    };

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled, on an object active in the hierarchy, and not being removed.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    GameObject& gameObject() const;
    Transform& transform() const;
    /// The runtime this component lives in; asserts when not in a scene.
    Runtime& runtime() const;
    /// A platform service (input, store, physics...) registered with the runtime.
    template <class S> S& Get() const;
    const Time& time() const;

    /// Starts a timed sequence under `name`; it runs at once up to its first wait.
    void StartSequence(std::string name, Sequence seq);
    /// Stops every running sequence of this component with that name.
    void StopSequence(std::string_view name);
    void StopAllSequences();
    /// Number of running sequences under `name` (for tests and inspectors).
    int RunningSequences(std::string_view name) const;

    /// Removes this component at the end of the frame.
    void Destroy();
    bool IsRemoving() const { return removing_; }
    /// A small number for the concrete type of this component, the same for every component of it.
    size_t TypeNumber() const {
        if (typeNumber_ == kNoNumber) typeNumber_ = NumberOf(typeid(*this));
        return typeNumber_;
    }
    LifeToken Life() const { return life_; }

private:
    friend class GameObject;
    friend class Runtime;
    LifeToken life_ = std::make_shared<const char>(0);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // OnEnabled called and OnDisabled not yet
    bool started_ = false;
    bool removing_ = false;
    unsigned char idleSteps_ = 0;  // steps this component was found to have none of its own
    static constexpr size_t kNoNumber = ~size_t(0);
    static size_t NumberOf(const std::type_info& type);
    mutable size_t typeNumber_ = kNoNumber;
};

}  // namespace eng
