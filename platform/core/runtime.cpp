/*
 * Drives the scene: it owns the root objects, runs component steps in a fixed order each frame and
 * resumes timed sequences. Steps go through VisitLive, which walks lists of positions in order_, a
 * flat component list that is rebuilt when orderDirty_ is set and filtered again when the
 * activation epoch moves. Destroy, QueueRemove and LoadScene only note a request; Frame carries
 * these out at its end, through ApplyRemovals and then ApplySceneLoad, once its passes over order_
 * are done.
 */
#include "platform/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/log.h"

namespace eng {

namespace {
// Absorbs rounding when sums of frame times are compared with a due time. With a fixed step of
// 0.02, an accumulator at 0.0199995 still gives its step now instead of a frame late.
constexpr double kTimeEpsilon = 1e-6;

// Visits parents before children. The child count is read again on each turn, so children that
// `fn` appends are visited too, where a range-for could be left with invalid iterators.
template <class Fn>
void Walk(GameObject& o, Fn&& fn) {
    fn(o);
    for (size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], fn);
}
}  // namespace

Runtime::Runtime() = default;

Runtime::~Runtime() {
    // Coroutine frames go before the objects, since their locals may point into them. A running
    // one is skipped: destroying a coroutine that is not suspended is undefined behaviour.
    for (auto& s : sequences_)
        if (s->handle && !s->running) s->handle.destroy();
    sequences_.clear();
    // Systems and services may already be gone: objects go without further calls.
    systems_.clear();
    services_.clear();
    roots_.clear();
}

void Runtime::UnloadAll() {
    std::vector<std::unique_ptr<GameObject>> old;
    // Swapping first leaves roots_ empty, so a shutdown handler that searches the scene finds none
    // of the old roots. Objects marked to be kept across loads go as well; only SwapScene honours
    // that mark.
    old.swap(roots_);
    for (auto& r : old) RemoveObjectNow(std::move(r));
    pendingDestroy_.clear();
    pendingRemove_.clear();
}

// --- Scene objects ---

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    auto o = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *o;
    o->AttachTo(this);
    roots_.push_back(std::move(o));
    StructureChanged();
    RefreshActivation(ref);
    return ref;
}

void Runtime::AddRoots(std::vector<std::unique_ptr<GameObject>> roots) {
    // Two passes: all the new roots are in roots_ before the first creation step runs, so such a
    // step can find a root that comes later in the list. The raw pointers are needed because the
    // owning ones are moved away.
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        r->AttachTo(this);
        added.push_back(r.get());
        roots_.push_back(std::move(r));
    }
    StructureChanged();
    for (GameObject* r : added) RefreshActivation(*r);
}

GameObject* Runtime::Find(std::string_view path) const {
    // "Truck/Wheels/FL" splits at index 5 into the root name "Truck" and the rest "Wheels/FL".
    // Root names may repeat, so when the rest is missing under one match the search goes on to the
    // next root.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* o = r->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

GameObject* Runtime::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    for (auto& r : roots_) {
        Walk(*r, [&](GameObject& o) {
            // Walk cannot stop early, so the `!found` test is what keeps the first match in tree
            // order; inactive objects do not count.
            if (!found && o.name == name && o.activeInHierarchy()) found = &o;
        });
        if (found) break;
    }
    return found;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        Walk(*r, [&](GameObject& o) {
            if (o.tag == tag && o.activeInHierarchy()) out.push_back(&o);
        });
    return out;
}

void Runtime::Destroy(GameObject& obj) {
    // The flag keeps an object from being queued twice. The object stays in the tree, with its
    // callbacks still running, until ApplyRemovals.
    if (obj.destroying_) return;
    obj.destroying_ = true;
    pendingDestroy_.push_back(&obj);
}

void Runtime::KeepAcrossLoads(GameObject& obj) {
    // SwapScene looks for the mark on roots only, so it goes on the topmost parent and the whole
    // tree around `obj` survives with it.
    GameObject* root = &obj;
    while (root->parent()) root = root->parent();
    root->keepAcrossLoads_ = true;
}

// --- Activation ---

void Runtime::RefreshActivation(GameObject& obj) {
    // Deferred children must exist before CollectActive gathers the components, or their creation
    // steps would be missed in this pass.
    if (GameObject::deferredWaiting_ > 0) obj.BuildActiveDeferred();
    std::vector<Component*> comps;
    obj.CollectActive(comps);
    for (Component* c : comps) {
        // The list was gathered beforehand and handlers run between its entries, so owner and
        // state are read afresh for each component.
        if (!c->owner_) continue;
        GameObject& o = *c->owner_;
        bool active = o.activeInHierarchy() && !c->removing_;
        if (active && !c->created_) {
            // Set before the call, so a nested refresh started from within OnCreate does not run
            // it a second time. A component that is disabled still gets its creation step, but not
            // OnEnabled.
            c->created_ = true;
            Guard(*c, "creation step", [&] { c->OnCreate(); });
        }
        // Activity is asked again because OnCreate may have deactivated the object. live_
        // remembers which of OnEnabled and OnDisabled came last, so the two alternate however
        // often this runs.
        bool live = active && c->enabled_ && o.activeInHierarchy();
        if (live && !c->live_) {
            c->live_ = true;
            Guard(*c, "enable", [&] { c->OnEnabled(); });
        } else if (!live && c->live_) {
            c->live_ = false;
            Guard(*c, "disable", [&] { c->OnDisabled(); });
        }
    }
}

// --- Scenes ---

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool Runtime::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

// Only the last name asked for within a frame is loaded; an empty name stands for no request.
void Runtime::LoadScene(const std::string& name) { pendingScene_ = name; }

bool Runtime::LoadSceneNow(const std::string& name, std::string* error) { return SwapScene(name, error); }

bool Runtime::SwapScene(const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) {
        lastSceneError_ = why;
        Log::Warn("scene", why);
        if (error) *error = why;
        return false;
    };
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return fail("unknown scene '" + name + "'; the current scene stays");
    std::vector<std::unique_ptr<GameObject>> fresh;
    std::string why;
    // The new scene is built before the old one is touched, so an unknown name or a refusal leaves
    // the current scene running.
    if (!it->second(*this, fresh, why)) return fail("scene '" + name + "' refused: " + why);

    // The old scene goes whole, except objects kept across loads.
    std::vector<std::unique_ptr<GameObject>> old;
    // Kept roots move back into roots_ and leave null entries in `old`, which the second loop
    // skips. The split comes first so that shutdown handlers of the old scene already see roots_
    // reduced to the kept objects.
    old.swap(roots_);
    for (auto& r : old) {
        if (r->keepAcrossLoads_ && !r->destroying_)
            roots_.push_back(std::move(r));
    }
    for (auto& r : old)
        if (r) RemoveObjectNow(std::move(r));
    // Requests survive only for objects inside kept roots. The check compares addresses and does
    // not follow `g`.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [&](GameObject* g) {
                                             for (auto& k : roots_) {
                                                 bool inside = false;
                                                 Walk(*k, [&](GameObject& o) { inside |= &o == g; });
                                                 if (inside) return false;
                                             }
                                             return true;
                                         }),
                          pendingDestroy_.end());
    activeScene_ = name;
    lastSceneError_.clear();
    time_.timeScale = 1.0f;  // a new scene never starts paused
    // Comes last, because it runs creation steps, which should see the new scene name and the
    // reset time scale.
    AddRoots(std::move(fresh));
    return true;
}

void Runtime::ApplySceneLoad() {
    if (pendingScene_.empty()) return;
    // The request is taken out before the swap, so a creation step of the new scene can ask for
    // another load and have it applied at the end of the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    SwapScene(name, nullptr);
}

// --- The frame ---

void Runtime::Frame(double dt) {
    time_.frameCount++;
    time_.realTime += dt;
    // A negative scale counts as 0. With dt 0.016 and a scale of 0.5, game time advances 0.008
    // while realTime advances the full 0.016.
    const double gameDt = dt * double(std::max(0.0f, time_.timeScale));
    time_.time += gameDt;
    time_.deltaTime = float(gameDt);

    for (RuntimeSystem* s : systems_) s->BeginFrame(dt);  // 1. input
    // Components waiting since the last frame, or added during input, get their start step before
    // physics touches them; ForEachLive passes over those not started.
    RunStarts();
    RunPhysicsSteps(gameDt);                              // 2. fixed steps and events
    // RunPhysicsSteps leaves the fixed step length in deltaTime, so the frame's own value is put
    // back. The second RunStarts then catches components that physics events added.
    time_.deltaTime = float(gameDt);
    RunStarts();                                          // 3. start steps
    ForEachLive("frame step", &Component::OnFrame, Component::kIdleFrame);  // 4. frame steps
    ResumeSequences(false);                                                 // 5. timed sequences
    ForEachLive("animation step", &Component::OnAnimate, Component::kIdleAnimate);        // 5b. animators
    ForEachLive("after-frames step", &Component::OnAfterFrame, Component::kIdleAfterFrame);  // 6.
    for (RuntimeSystem* s : systems_) s->Draw();          // 7. drawing
    ForEachLive("drawing step", &Component::OnDrawGui, Component::kIdleDrawGui);
    for (RuntimeSystem* s : systems_) s->AfterGui();
    ResumeSequences(true);                                // 8. end of frame
    for (RuntimeSystem* s : systems_) s->EndFrame();
    // Removals and the scene swap wait until here because they free components that order_ points
    // at during the passes above.
    ApplyRemovals();
    ApplySceneLoad();
}

void Runtime::Simulate(double seconds, double dt) {
    // Rounds rather than truncates: 0.3 / 0.1 comes out just below 3 in doubles, and truncation
    // would run 2 frames instead of 3.
    int frames = int(std::llround(seconds / dt));
    for (int i = 0; i < frames && !quit_; ++i) Frame(dt);
}

namespace {
// The order here defines the list index used with live_ and idleFound_, so kIdleFrame, second in
// the array, belongs to list 1. RefreshLive relies on the same order when it fills the lists.
constexpr unsigned char kIdleBits[] = {Component::kIdlePhysics, Component::kIdleFrame, Component::kIdleAnimate,
                                       Component::kIdleAfterFrame, Component::kIdleDrawGui};  // by step list
int ListOf(unsigned char idleBit) { return int(std::find(std::begin(kIdleBits), std::end(kIdleBits), idleBit) - kIdleBits); }
}  // namespace

// Calls `visit` on the components in list `which`, in order_ order. A dirty order is collected
// again from the roots; a mere activation change only refilters the existing one. Visitors still
// check isActiveAndEnabled themselves, since the lists do not filter on the enabled flag.
template <class F>
void Runtime::VisitLive(int which, F&& visit) {
    if (orderDirty_)
        RebuildOrder();
    else if (liveEpoch_ != GameObject::activationEpoch_)
        RefreshLive();
    if (which < kSteps && idleFound_[which]) {
        const unsigned char bit = kIdleBits[which];
        // Components found idle in the last pass are dropped only now, because erasing during that
        // pass would have shifted the entries under its index.
        std::erase_if(live_[which], [&](size_t k) { return (order_[k]->idleSteps_ & bit) != 0; });
        idleFound_[which] = false;
    }
    // order_ stays as it is during the pass (creations and removals wait for the next one).
    for (size_t n = 0; n < live_[which].size(); ++n) {
        const size_t k = live_[which][n];
        visit(order_[k]);
        if (liveEpoch_ != GameObject::activationEpoch_) {
            RefreshLive();
            const std::vector<size_t>& now = live_[which];
            // Entries may have come or gone before the current one, so the place is found by
            // position, not by index. After k = 7 with the new list {2, 9}, upper_bound gives 1
            // and n becomes 0; the loop's ++n then lands on 9. If the bound is 0, n wraps around
            // and ++n brings it back to 0.
            n = size_t(std::upper_bound(now.begin(), now.end(), k) - now.begin()) - 1;  // on after position k
        }
    }
}

void Runtime::RunStarts() {
    bool startedAny = false;
    VisitLive(kNotStarted, [&](Component* c) {
        if (c->started_ || !c->isActiveAndEnabled()) return;
        // Set before the call, so OnStart is not repeated even when it ends early on a missing
        // reference.
        c->started_ = true;
        startedAny = true;
        Guard(*c, "start step", [&] { c->OnStart(); });
    });
    // Started entries leave after the pass, when no index into the list is in use. Disabled
    // components stay and get their start step once enabled.
    if (startedAny) std::erase_if(notStarted_, [&](size_t k) { return order_[k]->started_; });
}

void Runtime::RunPhysicsSteps(double dt) {
    // Time short of a whole step carries over: with a fixed step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01 for the next frame.
    physicsAccumulator_ += dt;
    int steps = 0;
    const double fixed = time_.fixedDeltaTime;
    while (physicsAccumulator_ + kTimeEpsilon >= fixed) {
        // The cap is tested only when another step is due. With a cap of 3 and 0.1 owed at 0.02 a
        // step, three steps run and the remaining 0.04 is dropped.
        if (steps == time_.maxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        time_.inPhysicsStep = true;
        time_.deltaTime = float(fixed);
        // Components act first, so what they set in this step is in place when the systems advance
        // by the same step.
        ForEachLive("physics step", &Component::OnPhysicsStep, Component::kIdlePhysics);
        for (RuntimeSystem* s : systems_) s->PhysicsStep(float(fixed));
        time_.inPhysicsStep = false;
        physicsAccumulator_ -= fixed;
        ++steps;
    }
}

void Runtime::ForEachLive(const char* point, void (Component::*step)(), unsigned char idleBit) {
    const int which = ListOf(idleBit);
    VisitLive(which, [&](Component* c) {
        if (!c->started_ || !c->isActiveAndEnabled()) return;
        Guard(*c, point, [&] { (c->*step)(); });
        // Read after the call, so a component whose idle bit is up has still had this step. The
        // flag makes the next VisitLive on this list drop it.
        if (c->idleSteps_ & idleBit) idleFound_[which] = true;
    });
}

void Runtime::RebuildOrder() {
    order_.clear();
    for (auto& r : roots_) r->CollectActive(order_);
    orderDirty_ = false;
    RefreshLive();
}

// Fills each step list with positions in order_, leaving out components that have that step's idle
// bit. Positions are pushed in ascending order, which the binary search in VisitLive depends on.
void Runtime::RefreshLive() {
    for (auto& list : live_) list.clear();
    for (size_t k = 0; k < order_.size(); ++k) {
        const Component* c = order_[k];
        if (c->IsRemoving() || !c->owner_ || !c->owner_->activeInHierarchy()) continue;
        for (int s = 0; s < kSteps; ++s)
            if (!(c->idleSteps_ & kIdleBits[s])) live_[s].push_back(k);
        if (!c->started_) notStarted_.push_back(k);
    }
    // The lists just built hold no idle entries, so there is nothing left to drop. Storing the
    // epoch marks them as current until the next activation or parent change.
    for (bool& found : idleFound_) found = false;
    liveEpoch_ = GameObject::activationEpoch_;
}

namespace {
/// Calls `fn` on each component `obj` has now (a handler may add components while it runs); the
/// few components of an object are copied without an allocation.
template <class F>
void ForEachComponentNow(GameObject& obj, F&& fn) {
    constexpr size_t kInline = 16;
    const auto& list = obj.components();
    const size_t n = list.size();
    Component* inlineCopy[kInline];
    std::vector<Component*> heapCopy;
    Component** comps = inlineCopy;
    if (n > kInline) {
        heapCopy.resize(n);
        comps = heapCopy.data();
    }
    // Copying the pointers first matters because a handler that adds a component may reallocate
    // the object's list. QueueRemove does not free, so a component removed by an earlier handler
    // can still be asked for its state.
    for (size_t i = 0; i < n; ++i) comps[i] = list[i].get();
    for (size_t i = 0; i < n; ++i) fn(comps[i]);
}
}  // namespace

void Runtime::SendTrigger(GameObject& obj, Component& other, int phase) {
    static const char* kNames[] = {"trigger enter", "trigger stay", "trigger exit"};
    ForEachComponentNow(obj, [&](Component* c) {
        // Asked right before each call, so a component that an earlier handler disabled is left
        // out. Unlike the frame steps, events do not wait for the start step. `phase` also indexes
        // kNames and must be 0, 1 or 2.
        if (!c->isActiveAndEnabled()) return;
        Guard(*c, kNames[phase], [&] {
            if (phase == 0)
                c->OnTriggerEnter(other);
            else if (phase == 1)
                c->OnTriggerStay(other);
            else
                c->OnTriggerExit(other);
        });
    });
}

void Runtime::SendCollision(GameObject& obj, const Collision& info, bool start) {
    ForEachComponentNow(obj, [&](Component* c) {
        if (!c->isActiveAndEnabled()) return;
        Guard(*c, start ? "collision start" : "collision end", [&] {
            if (start)
                c->OnCollisionStart(info);
            else
                c->OnCollisionEnd(info);
        });
    });
}

// --- Timed sequences ---

void Runtime::StartSequence(Component& owner, std::string name, Sequence seq) {
    // Release hands over the coroutine handle, which must be destroyed explicitly from here on.
    auto h = seq.Release();
    if (!h) return;
    // Each record has its own allocation, so `s` stays valid when the sequence starts another one
    // and the vector grows.
    sequences_.push_back(std::make_unique<RunningSequence>(RunningSequence{&owner, owner.Life(), std::move(name), h}));
    RunningSequence* s = sequences_.back().get();
    // Counts as having yielded in this frame, so a next-frame wait is not due later in the same
    // frame.
    s->yieldFrame = time_.frameCount;
    if (!Resume(*s)) {  // runs at once up to its first wait
        s->handle.destroy();
        s->handle = {};
    }
}

bool Runtime::Resume(RunningSequence& s) {
    Component& owner = *s.owner;
    auto& p = s.handle.promise();
    // Cleared so that a wait kind left from the previous stop is not taken for a new one.
    p.wait = WaitKind::None;
    bool ok = true;
    // While this is set, StopSequences only asks for a stop instead of destroying the frame that
    // is executing.
    s.running = true;
    Guard(owner, "timed sequence", [&] {
        s.handle.resume();
        // The promise stores an exception the coroutine let out. Rethrowing it here lets Guard
        // handle it as it does one from an ordinary step, and `ok` tells the caller to destroy the
        // sequence.
        if (p.error) {
            auto err = p.error;
            p.error = nullptr;
            ok = false;
            std::rethrow_exception(err);
        }
    });
    s.running = false;
    if (!ok || s.stopAsked || s.handle.done()) return false;
    // Uses game time, so waits stretch with the time scale: 2 seconds asked at time 10 are due at
    // 12.
    s.resumeAt = p.wait == WaitKind::Seconds ? time_.time + p.seconds : time_.time;
    return true;
}

void Runtime::ResumeSequences(bool endOfFrame) {
    if (time_.timeScale <= 0.0f) return;  // paused: every sequence waits where it is
    const int frame = time_.frameCount;
    // Fixed before the loop: sequences started during the pass are appended and have already run
    // up to their first wait. Indexing is used because the vector may reallocate.
    size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningSequence* s = sequences_[i].get();
        if (!s->handle) continue;
        // The life token is tested first, since `owner` may be followed only while the component
        // exists.
        if (s->life.expired() || s->owner->removing_) {
            s->handle.destroy();
            s->handle = {};
            continue;
        }
        if (!s->owner->gameObject().activeInHierarchy()) continue;  // paused while inactive
        WaitKind w = s->handle.promise().wait;
        bool due = false;
        if (endOfFrame)
            due = w == WaitKind::EndOfFrame;
        else if (w == WaitKind::NextFrame)
            due = s->yieldFrame < frame;
        else if (w == WaitKind::Seconds)
            due = s->yieldFrame < frame && time_.time + kTimeEpsilon >= s->resumeAt;
        if (!due) continue;
        if (!Resume(*s)) {
            s->handle.destroy();
            s->handle = {};
        } else {
            s->yieldFrame = frame;
        }
    }
    // Ended records are only emptied elsewhere and erased here, after the loop, so the indices
    // above stay valid.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->handle; }),
                     sequences_.end());
}

// With `all` set the name is ignored. Handles are emptied rather than erased because a sequence or
// handler may call this while ResumeSequences is looping.
void Runtime::StopSequences(const Component& owner, std::string_view name, bool all) {
    for (auto& s : sequences_) {
        if (!s->handle || s->owner != &owner || (!all && s->name != name)) continue;
        if (s->running) {
            s->stopAsked = true;  // the one running now ends at its next wait
            continue;
        }
        s->handle.destroy();
        s->handle = {};
    }
}

int Runtime::CountSequences(const Component& owner, std::string_view name) const {
    int n = 0;
    // A sequence that was asked to stop but has not reached its next wait no longer counts.
    for (auto& s : sequences_)
        if (s->handle && s->owner == &owner && s->name == name && !s->stopAsked) ++n;
    return n;
}

// --- Removal ---

void Runtime::QueueRemove(Component& c) {
    // A second entry would make ApplyRemovals touch the component after it was freed.
    if (c.removing_) return;
    c.removing_ = true;
    ++structureGeneration_;  // lookups by type no longer see it
    pendingRemove_.push_back(&c);
}

void Runtime::ApplyRemovals() {
    // Disable and destroy handlers can queue more removals, so this repeats until both queues are
    // empty. Each batch is swapped out first, which lets handlers append to the queue meanwhile.
    while (!pendingRemove_.empty() || !pendingDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingRemove_);
        for (Component* c : comps) {
            GameObject* o = c->owner_;
            if (!o) continue;
            // Sequences end before the callbacks, so none can resume in a component that is
            // shutting down. OnDisabled comes before OnDestroyed, and a component that never had
            // its creation step gets no OnDestroyed.
            StopSequences(*c, {}, true);
            if (c->live_) {
                c->live_ = false;
                Guard(*c, "disable", [&] { c->OnDisabled(); });
            }
            if (c->created_) Guard(*c, "destroy", [&] { c->OnDestroyed(); });
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
            StructureChanged();
        }
        std::vector<GameObject*> objs;
        objs.swap(pendingDestroy_);
        for (GameObject* g : objs) {
            std::unique_ptr<GameObject> owned;
            if (g->parent()) {
                owned = g->parent()->DetachChild(g);
            } else {
                auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == g; });
                if (it != roots_.end()) {
                    owned = std::move(*it);
                    roots_.erase(it);
                }
            }
            if (owned) RemoveObjectNow(std::move(owned));
        }
    }
}

void Runtime::NotifyRemoved(GameObject& obj) {
    Walk(obj, [&](GameObject& o) {
        for (auto& c : o.components()) {
            StopSequences(*c, {}, true);
            if (c->live_) {
                c->live_ = false;
                Guard(*c, "disable", [&] { c->OnDisabled(); });
            }
            if (c->created_) Guard(*c, "destroy", [&] { c->OnDestroyed(); });
        }
        // Systems are told after the object's own components have shut down, while the object and
        // its children still exist.
        for (RuntimeSystem* s : systems_) s->ObjectRemoved(o);
    });
}

void Runtime::RemoveObjectNow(std::unique_ptr<GameObject> obj) {
    // The caller must already have taken `obj` out of its parent or roots_. Handlers run before
    // the queues are filtered, so requests they make for objects in this subtree are dropped too.
    NotifyRemoved(*obj);
    // Anything still queued inside this object is gone with it.
    auto inside = [&](GameObject* g) {
        for (GameObject* p = g; p; p = p->parent())
            if (p == obj.get()) return true;
        return false;
    };
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), inside),
                          pendingDestroy_.end());
    pendingRemove_.erase(std::remove_if(pendingRemove_.begin(), pendingRemove_.end(),
                                        [&](Component* c) { return inside(c->owner_); }),
                         pendingRemove_.end());
    StructureChanged();
    obj.reset();
}

// --- Systems ---

void Runtime::AddSystem(RuntimeSystem* s) { systems_.push_back(s); }

// Systems are held as plain pointers and not deleted here. Frame iterates over this list directly,
// so it must not change from within a system's callback.
void Runtime::RemoveSystem(RuntimeSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

void Runtime::LogMissing(Component& c, const char* point, const MissingReference& e) {
    std::string where = c.owner_ ? c.owner_->Path() : std::string("?");
    // One warning per path, component type, field and call point, for instance
    // "Truck/Wheels/FL|Wheel|target|frame step". Without this a reference missing in a frame step
    // would be logged every frame; objects that share a path share the warning.
    std::string key = where + "|" + c.TypeName() + "|" + e.Field() + "|" + point;
    if (!missingLogged_.insert(key).second) return;
    Log::Warn("ref", std::string("missing reference: ") + c.TypeName() + " on '" + where + "', field '" + e.Field() +
                         "' (" + e.Type() + ") in its " + point + "; the step ends and the next frame tries again");
}

}  // namespace eng
