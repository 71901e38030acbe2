#pragma once
// The runtime: the scene, the frame loop with its call points, timed sequences,
// scene loading by name, systems (input, physics, drawing) and services.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace eng {

/// Frame time as components see it.
struct Time {
    double time = 0;              ///< game seconds since start, at this frame (or fixed step); stands while paused
    double realTime = 0;          ///< seconds since start as frames were given, paused or not (scripts, menus)
    /// Game seconds per real second: 0 pauses game time, physics and timed sequences. A scene load sets it to 1.
    float timeScale = 1.0f;
    float deltaTime = 0;          ///< this frame's seconds; the fixed step inside physics steps
    float fixedDeltaTime = 0.02f;  ///< physics step, seconds
    int frameCount = 0;           ///< frames begun so far
    bool inPhysicsStep = false;
    int maxPhysicsStepsPerFrame = 8;
};

/// A platform part that joins the frame at fixed points (input, physics, drawing).
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    /// Phase 1: gather this frame's input.
    virtual void BeginFrame(double /*dt*/) {}
    /// Phase 2, after the components' physics steps: step the world and send events.
    virtual void PhysicsStep(float /*fixedDt*/) {}
    /// Phase 7: draw the scene (before immediate-mode drawing).
    virtual void Draw() {}
    /// Phase 7: after immediate-mode drawing (present the frame).
    virtual void AfterGui() {}
    /// Phase 8, before destroyed objects go.
    virtual void EndFrame() {}
    /// Called when an object leaves the scene (destroyed or unloaded), before it is freed.
    virtual void ObjectRemoved(GameObject& /*obj*/) {}
};

/// Builds a scene's root objects without attaching them; false with `error` on failure.
using SceneBuilder =
    std::function<bool(Runtime& rt, std::vector<std::unique_ptr<GameObject>>& roots, std::string& error)>;

class Runtime {
public:
    Runtime();
    ~Runtime();
    /// Removes every object with its disable and destroy steps, while systems still live.
    void UnloadAll();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- Scene objects ---
    /// Creates an active object at the root or under `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Adds detached objects to the scene root; creation steps run after all are in.
    void AddRoots(std::vector<std::unique_ptr<GameObject>> roots);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    /// Object by path from the scene root ("Truck/Wheels/FL").
    GameObject* Find(std::string_view path) const;
    /// First active object with this name anywhere in the scene.
    GameObject* FindByName(std::string_view name) const;
    /// First active object with this tag.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    /// Every component of type T in the scene, in scene order: those on active objects only, or
    /// (includeInactive) all. Kept between calls until objects, components, parents or
    /// activations change, so asking every frame costs nothing while the scene stands still.
    template <class T> const std::vector<T*>& ComponentsOf(bool includeInactive = false) const;
    /// Removes an object (and its children) at the end of the frame.
    void Destroy(GameObject& obj);
    /// Keeps a root object when another scene loads.
    void KeepAcrossLoads(GameObject& obj);

    // --- Scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    /// Replaces the scene after the current frame.
    void LoadScene(const std::string& name);
    /// Replaces the scene at once (outside a frame); false with `error` when refused.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    const std::string& ActiveSceneName() const { return activeScene_; }
    /// Last refusal of a requested scene load (empty when none).
    const std::string& LastSceneError() const { return lastSceneError_; }
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    // --- The frame ---
    /// Runs one frame of `dt` seconds in the fixed order of call points.
    void Frame(double dt);
    /// Runs frames of `dt` until `seconds` have passed.
    void Simulate(double seconds, double dt = 0.02);
    const Time& time() const { return time_; }
    Time& mutableTime() { return time_; }

    // --- Systems and services ---
    /// Systems join the frame in the order they were added; not owned.
    void AddSystem(RuntimeSystem* s);
    void RemoveSystem(RuntimeSystem* s);
    template <class S> void SetService(S* s) { services_[std::type_index(typeid(S))] = s; }
    template <class S> S* TryGet() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second);
    }
    template <class S> S& Get() const;

    // --- Used by objects and components ---
    void StructureChanged() {
        orderDirty_ = true;
        ++structureGeneration_;
    }
    /// Bumps whenever objects or components are added, removed or re-parented.
    unsigned StructureGeneration() const { return structureGeneration_; }
    void RefreshActivation(GameObject& obj);
    void StartSequence(Component& owner, std::string name, Sequence seq);
    void StopSequences(const Component& owner, std::string_view name, bool all);
    int CountSequences(const Component& owner, std::string_view name) const;
    void QueueRemove(Component& c);
    /// Runs `fn` as a call point of `c`: a missing reference ends it and is logged once.
    template <class F> void Guard(Component& c, const char* point, F&& fn);
    /// Sends a trigger or collision event to every live component of `obj`.
    void SendTrigger(GameObject& obj, Component& other, int phase);  // 0 enter, 1 stay, 2 exit
    void SendCollision(GameObject& obj, const Collision& info, bool start);

private:
    friend class GameObject;
    struct RunningSequence {
        Component* owner;
        WeakLife life;
        std::string name;
        Sequence::Handle handle;
        double resumeAt = 0;
        int yieldFrame = 0;
        bool running = false;
        bool stopAsked = false;
    };

    void RunStarts();
    void RunPhysicsSteps(double dt);
    /// Runs one step (`idleBit`: Component's mark for a component with none of its own there).
    void ForEachLive(const char* point, void (Component::*step)(), unsigned char idleBit);
    /// Calls `visit` on each component of one live list (kNotStarted: those not started yet;
    /// else the list of one step), in scene order. An activation changed by a step is seen at
    /// once: the rest of the pass goes on over the components active now, as a pass over every
    /// component would.
    template <class F> void VisitLive(int list, F&& visit);
    void RefreshLive();
    void ResumeSequences(bool endOfFrame);
    bool Resume(RunningSequence& s);
    void ApplyRemovals();
    void RemoveObjectNow(std::unique_ptr<GameObject> obj);
    void NotifyRemoved(GameObject& obj);
    void ApplySceneLoad();
    bool SwapScene(const std::string& name, std::string* error);
    void RebuildOrder();
    void LogMissing(Component& c, const char* point, const MissingReference& e);

    std::vector<std::unique_ptr<GameObject>> roots_;
    struct TypeListBase {
        virtual ~TypeListBase() = default;
        unsigned generation = 0, epoch = 0;
    };
    template <class T> struct TypeList : TypeListBase {
        std::vector<T*> items;
    };
    mutable std::unordered_map<const std::type_info*, std::unique_ptr<TypeListBase>> typeLists_[2];

    std::vector<Component*> order_;  // every component, in scene order
    bool orderDirty_ = true;
    unsigned structureGeneration_ = 1;
    // Positions in order_ of the components on active objects that have each step of their
    // own (lists 0..4, by Component's idle bits), and of those not started yet; valid for the
    // activation epoch they were made in.
    static constexpr int kSteps = 5, kNotStarted = kSteps;
    std::vector<size_t> live_[kSteps + 1];
    bool idleFound_[kSteps] = {};  // a component of that list turned out to have no step of its own
    std::vector<size_t>& notStarted_ = live_[kNotStarted];
    unsigned liveEpoch_ = 0;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingRemove_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::string lastSceneError_;
    bool quit_ = false;
    double physicsAccumulator_ = 0;
    Time time_;
    std::vector<RuntimeSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::set<std::string> missingLogged_;
};

template <class S>
S& Runtime::Get() const {
    S* s = TryGet<S>();
    if (!s) throw std::logic_error(std::string("service not registered: ") + typeid(S).name());
    return *s;
}

template <class S>
S& Component::Get() const {
    return runtime().Get<S>();
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (auto& r : roots_)
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
const std::vector<T*>& Runtime::ComponentsOf(bool includeInactive) const {
    auto& slot = typeLists_[includeInactive ? 1 : 0][&typeid(T)];
    if (!slot) slot = std::make_unique<TypeList<T>>();
    auto& list = static_cast<TypeList<T>&>(*slot);
    const unsigned epoch = includeInactive ? 0 : GameObject::activationEpoch_;
    if (list.generation == structureGeneration_ && list.epoch == epoch) return list.items;
    list.items.clear();
    for (auto& r : roots_)
        for (T* t : r->template GetComponentsInChildren<T>(includeInactive)) list.items.push_back(t);
    list.generation = structureGeneration_;
    list.epoch = epoch;
    return list.items;
}

template <class F>
void Runtime::Guard(Component& c, const char* point, F&& fn) {
    try {
        fn();
    } catch (const MissingReference& e) {
        LogMissing(c, point, e);
    }
}

}  // namespace eng
