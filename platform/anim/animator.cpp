/*
 * Plays keyframed clips on the transforms below an object, with a small state machine per layer.
 * CheckLoaded tests the data and names the first bad place; EnsureReady later copies parameters
 * into live values and looks up the track targets. Each animation step runs Advance, which for
 * every running layer first picks a transition and then moves the time, writes the pose and fires
 * the events passed. Time within a state is kept as a fraction from 0 to 1 of its clip, not in
 * seconds. Game code steers the machine through the parameter setters and Play.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"

namespace eng {

void AnimParameter::Bind(FieldVisitor& f) {
    ENG_FIELD(f, name);
    ENG_FIELD(f, type);
    ENG_FIELD(f, value);
}
void AnimKey::Bind(FieldVisitor& f) {
    ENG_FIELD(f, time, "s");
    ENG_FIELD(f, value);
}
void AnimTrack::Bind(FieldVisitor& f) {
    ENG_FIELD(f, target);
    ENG_FIELD(f, property);
    ENG_FIELD(f, interpolation);
    ENG_FIELD(f, keys);
}
void AnimEvent::Bind(FieldVisitor& f) {
    ENG_FIELD(f, time, "s");
    ENG_FIELD(f, operation);
    ENG_FIELD(f, intParameter);
}
void AnimClip::Bind(FieldVisitor& f) {
    ENG_FIELD(f, name);
    ENG_FIELD(f, length, "s");
    ENG_FIELD(f, tracks);
    ENG_FIELD(f, events);
}
void AnimCondition::Bind(FieldVisitor& f) {
    ENG_FIELD(f, parameter);
    ENG_FIELD(f, mode);
    ENG_FIELD(f, threshold);
}
void AnimTransition::Bind(FieldVisitor& f) {
    ENG_FIELD(f, to);
    ENG_FIELD(f, conditions);
    ENG_FIELD(f, exitTime);
    ENG_FIELD(f, keepTime);
    ENG_FIELD(f, offset);
}
void AnimState::Bind(FieldVisitor& f) {
    ENG_FIELD(f, name);
    ENG_FIELD(f, clip);
    ENG_FIELD(f, speed);
    ENG_FIELD(f, speedParameter);
    ENG_FIELD(f, transitions);
}
void AnimLayer::Bind(FieldVisitor& f) {
    ENG_FIELD(f, name);
    ENG_FIELD(f, defaultState);
    ENG_FIELD(f, startTime);
    ENG_FIELD(f, states);
}

// Only the authored data is bound here. The live values, the layers' states and times and the
// found targets are built from it by EnsureReady.
void Animator::Bind(FieldVisitor& f) {
    ENG_FIELD(f, parameters);
    ENG_FIELD(f, clips);
    ENG_FIELD(f, layers);
}

namespace {

// These codes are also what Value::type holds, so this function, ParamTypeName and the numbers
// passed to Find have to agree. -1 means an unknown type.
int TypeCode(const std::string& t) { return t == "float" ? 0 : t == "int" ? 1 : t == "bool" ? 2 : -1; }
const char* ParamTypeName(int t) { return t == 0 ? "float" : t == 1 ? "int" : "bool"; }

// Eases in and out, with zero slope at both ends: 0.25 becomes about 0.16, while 0.5 stays 0.5.
float Smooth(float u) { return u * u * (3.0f - 2.0f * u); }

/// The two keys around `time` and the blend between them.
void Segment(const AnimTrack& tr, float time, size_t& a, size_t& b, float& u) {
    // Needs at least one key and keys sorted by time. Before the first key and after the last,
    // both indices name that same key, so its value is held.
    const auto& k = tr.keys;
    if (time <= k.front().time) {
        a = b = 0;
        u = 0;
        return;
    }
    if (time >= k.back().time) {
        a = b = k.size() - 1;
        u = 0;
        return;
    }
    // The early returns leave a time strictly between the first and last key, so `b` is at least 1
    // and within the list. With keys at 0, 1 and 3 s, a time of 2 gives a = 1, b = 2 and u = 0.5.
    b = size_t(std::upper_bound(k.begin(), k.end(), time, [](float t, const AnimKey& key) { return t < key.time; }) -
               k.begin());
    a = b - 1;
    float span = k[b].time - k[a].time;
    u = span > 0 ? (time - k[a].time) / span : 1.0f;
    if (tr.interpolation == "smooth") u = Smooth(u);
}

// Turns each key's angles into a quaternion before blending, so the rotation follows the arc
// between the two poses instead of mixing three separate angles. The track must have a key; Pose
// checks that first.
Quat SampleRotation(const AnimTrack& tr, float time) {
    size_t a, b;
    float u;
    Segment(tr, time, a, b, u);
    return Slerp(Euler(tr.keys[a].value), Euler(tr.keys[b].value), u);
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

Vec3 SampleTrack(const AnimTrack& tr, float time) {
    if (tr.keys.empty()) return Vec3(0.0f);
    size_t a, b;
    float u;
    Segment(tr, time, a, b, u);
    return tr.keys[a].value + (tr.keys[b].value - tr.keys[a].value) * u;
}

// --- Refusal of bad data, with the place inside the component ---

std::string Animator::CheckLoaded() const {
    // Type -1 accepts a parameter of any type. CheckLoaded itself returns the text of the first
    // problem found, or an empty string if there is none.
    auto known = [&](const std::string& p, int type) {
        for (auto& q : parameters)
            if (q.name == p) return type < 0 || TypeCode(q.type) == type;
        return false;
    };
    for (size_t i = 0; i < parameters.size(); ++i) {
        std::string at = "parameters[" + std::to_string(i) + "]";
        if (parameters[i].name.empty()) return at + ".name: a parameter needs a name";
        if (TypeCode(parameters[i].type) < 0)
            return at + ".type: unknown parameter type " + Quoted(parameters[i].type) + " (float, int or bool)";
        // Looks only at earlier entries, so the message points to the second of two equal names.
        for (size_t j = 0; j < i; ++j)
            if (parameters[j].name == parameters[i].name)
                return at + ".name: parameter " + Quoted(parameters[i].name) + " twice";
    }
    for (size_t c = 0; c < clips.size(); ++c) {
        const AnimClip& clip = clips[c];
        std::string at = "clips[" + std::to_string(c) + "]";
        if (clip.name.empty()) return at + ".name: a clip needs a name";
        // Written as a negation so that NaN is refused too. The length is later a divisor in
        // AdvanceLayer and FireEvents.
        if (!(clip.length > 0)) return at + ".length: a clip lasts more than 0 seconds";
        for (size_t t = 0; t < clip.tracks.size(); ++t) {
            const AnimTrack& tr = clip.tracks[t];
            std::string tat = at + ".tracks[" + std::to_string(t) + "]";
            // A path with ".." is refused, which keeps a track from climbing out of this object's
            // subtree; EnsureReady repeats the test.
            if (tr.target.find("..") != std::string::npos || !gameObject().Find(tr.target))
                return tat + ".target: clip target " + Quoted(tr.target) + " not found below " +
                       Quoted(gameObject().name);
            if (tr.property != "position" && tr.property != "rotation" && tr.property != "scale")
                return tat + ".property: unknown property " + Quoted(tr.property) + " (position, rotation or scale)";
            if (tr.interpolation != "linear" && tr.interpolation != "smooth")
                return tat + ".interpolation: unknown interpolation " + Quoted(tr.interpolation) +
                       " (linear or smooth)";
            if (tr.keys.empty()) return tat + ".keys: a track needs at least one key";
            for (size_t k = 0; k < tr.keys.size(); ++k) {
                float kt = tr.keys[k].time;
                // Times must rise strictly, since Segment searches them by halves and divides by
                // the gap between neighbours. Keys at 0, 1, 1 fail at index 2.
                if (!(kt >= 0 && kt <= clip.length) || (k > 0 && !(kt > tr.keys[k - 1].time)))
                    return tat + ".keys[" + std::to_string(k) + "].time: keys go up in time within 0.." +
                           std::to_string(clip.length);
            }
        }
        for (size_t e = 0; e < clip.events.size(); ++e) {
            const AnimEvent& ev = clip.events[e];
            std::string eat = at + ".events[" + std::to_string(e) + "]";
            if (!(ev.time >= 0 && ev.time <= clip.length)) return eat + ".time: an event lies within the clip";
            bool found = false;
            // One component that takes the operation is enough here; FireEvents later calls every
            // one that does.
            for (auto& comp : gameObject().components())
                if (FindIntOperation(*comp, ev.operation)) found = true;
            if (!found)
                return eat + ".operation: event operation " + Quoted(ev.operation) + " unknown on " +
                       Quoted(gameObject().name) + " (no component there takes it with an integer)";
        }
    }
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimLayer& layer = layers[l];
        std::string at = "layers[" + std::to_string(l) + "]";
        if (layer.states.empty()) return at + ".states: a layer needs a state";
        if (!layer.defaultState.empty() && StateIndex(layer, layer.defaultState) < 0)
            return at + ".defaultState: unknown state " + Quoted(layer.defaultState);
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimState& st = layer.states[s];
            std::string sat = at + ".states[" + std::to_string(s) + "]";
            if (st.name.empty()) return sat + ".name: a state needs a name";
            // StateIndex returns the first match, so a repeated name leads to a lower index than
            // its own.
            if (StateIndex(layer, st.name) != int(s)) return sat + ".name: state " + Quoted(st.name) + " twice";
            // A state may go without a clip: it then writes no pose, and its time stands still.
            if (!st.clip.empty() && ClipIndex(st.clip) < 0) return sat + ".clip: unknown clip " + Quoted(st.clip);
            if (!st.speedParameter.empty() && !known(st.speedParameter, 0))
                return sat + ".speedParameter: unknown parameter " + Quoted(st.speedParameter) + " (a float)";
            for (size_t t = 0; t < st.transitions.size(); ++t) {
                const AnimTransition& tr = st.transitions[t];
                std::string tat = sat + ".transitions[" + std::to_string(t) + "]";
                if (StateIndex(layer, tr.to) < 0) return tat + ".to: unknown state " + Quoted(tr.to);
                for (size_t k = 0; k < tr.conditions.size(); ++k) {
                    const AnimCondition& c = tr.conditions[k];
                    std::string cat = tat + ".conditions[" + std::to_string(k) + "]";
                    if (!known(c.parameter, -1)) return cat + ".parameter: unknown parameter " + Quoted(c.parameter);
                    int type = -1;
                    // The parameter is known to exist by now, so its type code is found and
                    // ParamTypeName gets a real one.
                    for (auto& q : parameters)
                        if (q.name == c.parameter) type = TypeCode(q.type);
                    // Bools take true and false, floats greater and less, and ints greater, less,
                    // equals and notEqual. Equality is not offered for floats.
                    bool ok = (type == 2 && (c.mode == "true" || c.mode == "false")) ||
                              (type != 2 && (c.mode == "greater" || c.mode == "less")) ||
                              (type == 1 && (c.mode == "equals" || c.mode == "notEqual"));
                    if (!ok)
                        return cat + ".mode: mode " + Quoted(c.mode) + " does not test the " + ParamTypeName(type) +
                               " parameter " + Quoted(c.parameter);
                }
            }
        }
    }
    return {};
}

// --- Parameters ---

void Animator::EnsureReady() {
    // Runs once, on first use, so parameters may be set before the first animation step. Later
    // edits to the bound parameter list do not reach the live values.
    if (ready_) return;
    ready_ = true;
    for (auto& p : parameters) {
        Value v;
        // An unknown type falls back to float. The start value is stored in all three forms: 2.6
        // gives 2.6, the integer 3 and true.
        v.type = std::max(0, TypeCode(p.type));
        v.f = p.value;
        v.i = int(std::lround(p.value));
        v.b = p.value != 0;
        names_.push_back(p.name);
        values_.push_back(v);
    }
    run_.assign(layers.size(), LayerRun{});
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimLayer& layer = layers[l];
        if (layer.states.empty()) continue;
        // Without a named default state, the layer starts in its first one.
        int s = layer.defaultState.empty() ? 0 : StateIndex(layer, layer.defaultState);
        run_[l].state = std::max(0, s);
        run_[l].time = Clamp01(layer.startTime);
    }
    clipTargets_.assign(clips.size(), {});
    for (size_t c = 0; c < clips.size(); ++c)
        for (auto& tr : clips[c].tracks) {
            TrackRun r;
            // A target that is not found still gets an entry, because Pose pairs
            // clipTargets_[c][i] with track i of clip c by index.
            if (GameObject* o = tr.target.find("..") == std::string::npos ? gameObject().Find(tr.target) : nullptr)
                r.target = o->transform();
            clipTargets_[c].push_back(r);
        }
}

void Animator::Miss(const std::string& what) const {
    // Each distinct message is logged once per animator; otherwise a wrong name used every frame
    // would flood the log.
    if (std::find(missed_.begin(), missed_.end(), what) != missed_.end()) return;
    missed_.push_back(what);
    Log::Warn("anim", "animator on '" + gameObject().Path() + "': " + what);
}

// Does not build the live values itself, so the const getters call EnsureReady first. Gives null,
// with a warning, for an unknown name or another type: an int parameter is not readable as a
// float.
const Animator::Value* Animator::Find(const std::string& name, int type) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) {
            if (values_[i].type == type) return &values_[i];
            Miss("parameter '" + name + "' is not of type " + ParamTypeName(type));
            return nullptr;
        }
    Miss("no parameter '" + name + "'");
    return nullptr;
}

Animator::Value* Animator::Find(const std::string& name, int type) {
    EnsureReady();
    // Casting const away is sound here, because this overload runs only on a non-const animator.
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type));
}

void Animator::SetFloat(const std::string& name, float v) {
    if (Value* p = Find(name, 0)) p->f = v;
}
void Animator::SetInteger(const std::string& name, int v) {
    if (Value* p = Find(name, 1)) p->i = v;
}
void Animator::SetBool(const std::string& name, bool v) {
    if (Value* p = Find(name, 2)) p->b = v;
}
float Animator::GetFloat(const std::string& name) const {
    // The values are built lazily even for a read, hence the cast. If the lookup fails, the
    // getters return 0 or false.
    const_cast<Animator*>(this)->EnsureReady();
    const Value* p = Find(name, 0);
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    const_cast<Animator*>(this)->EnsureReady();
    const Value* p = Find(name, 1);
    return p ? p->i : 0;
}
bool Animator::GetBool(const std::string& name) const {
    const_cast<Animator*>(this)->EnsureReady();
    const Value* p = Find(name, 2);
    return p && p->b;
}
bool Animator::HasParameter(const std::string& name) const {
    // Looks at the live names and the bound list, so it answers before EnsureReady has run, and it
    // logs nothing.
    return std::find(names_.begin(), names_.end(), name) != names_.end() ||
           std::any_of(parameters.begin(), parameters.end(), [&](const AnimParameter& p) { return p.name == name; });
}

// --- States ---

int Animator::StateIndex(const AnimLayer& l, const std::string& name) const {
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name) return int(i);
    return -1;
}

int Animator::ClipIndex(const std::string& name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return int(i);
    return -1;
}

// Jumps at once, without testing conditions or firing events. The transforms follow only in the
// next Advance, which may first take a transition out of the new state. Naming the current state
// again restarts it at the given time. An unknown layer or state changes nothing.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    EnsureReady();
    if (layer < 0 || size_t(layer) >= layers.size()) {
        Miss("no layer " + std::to_string(layer));
        return;
    }
    int s = StateIndex(layers[size_t(layer)], state);
    if (s < 0) {
        Miss("no state '" + state + "' on layer " + std::to_string(layer));
        return;
    }
    run_[size_t(layer)].state = s;
    run_[size_t(layer)].time = Clamp01(normalizedTime);
}

std::string Animator::CurrentState(int layer) const {
    // Does not call EnsureReady; the size test covers a call made before the layers' runs are
    // built.
    if (layer < 0 || size_t(layer) >= run_.size() || run_[size_t(layer)].state < 0) return {};
    return layers[size_t(layer)].states[size_t(run_[size_t(layer)].state)].name;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || size_t(layer) >= run_.size()) return 0;
    return float(run_[size_t(layer)].time);
}

// A parameter that does not exist makes the condition false, as does an unknown mode, and neither
// is logged.
bool Animator::ConditionHolds(const AnimCondition& c) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] != c.parameter) continue;
        const Value& v = values_[i];
        float x = v.type == 0 ? v.f : float(v.i);
        if (c.mode == "true") return v.b;
        if (c.mode == "false") return !v.b;
        if (c.mode == "greater") return x > c.threshold;
        if (c.mode == "less") return x < c.threshold;
        // The threshold is rounded to a whole number first, so 2.4 tests for 2.
        if (c.mode == "equals") return v.i == int(std::lround(c.threshold));
        if (c.mode == "notEqual") return v.i != int(std::lround(c.threshold));
    }
    return false;
}

// --- The animation step ---

void Animator::OnAnimate() { Advance(time().deltaTime); }

void Animator::Advance(float dt) {
    EnsureReady();
    for (size_t l = 0; l < layers.size(); ++l) {
        if (run_[l].state < 0) continue;
        // The transition comes first, so a newly entered state is already posed in this step.
        // Layers run in index order and do not blend: where two write the same property of a
        // transform, the later one wins.
        ChooseTransition(l);
        AdvanceLayer(l, dt);
    }
}

void Animator::ChooseTransition(size_t l) {
    const AnimLayer& layer = layers[l];
    LayerRun& r = run_[l];
    // Order in the data is priority: the first transition that passes is taken. A negative
    // exitTime means no waiting, and an empty condition list holds. With exitTime 0.9, a state at
    // 0.85 stays, whatever its conditions say.
    for (const AnimTransition& tr : layer.states[size_t(r.state)].transitions) {
        if (tr.exitTime >= 0 && r.time < tr.exitTime) continue;
        if (!std::all_of(tr.conditions.begin(), tr.conditions.end(),
                         [&](const AnimCondition& c) { return ConditionHolds(c); }))
            continue;
        int to = StateIndex(layer, tr.to);
        if (to < 0) continue;
        r.state = to;
        // The time kept is the fraction: leaving at 0.4 of a 2 s clip enters a 5 s clip at 2 s.
        if (!tr.keepTime) r.time = Clamp01(tr.offset);
        return;  // one transition per layer and frame
    }
}

void Animator::AdvanceLayer(size_t l, float dt) {
    const AnimState& st = layers[l].states[size_t(run_[l].state)];
    int c = st.clip.empty() ? -1 : ClipIndex(st.clip);
    // Without a clip there is no length to measure against, so the time stays as it was.
    if (c < 0) return;
    const AnimClip& clip = clips[size_t(c)];
    float speed = st.speed;
    // The parameter multiplies the state's own speed. If it cannot be found, Find logs it and the
    // plain speed is used.
    if (!st.speedParameter.empty())
        if (const Value* p = Find(st.speedParameter, 0)) speed *= p->f;
    double from = run_[l].time;
    // For a 2 s clip at speed 1, a step of 0.1 s moves 0.5 to 0.55. A negative speed runs
    // backwards. The time stops at either end and does not wrap, so a repeating state needs a
    // transition that starts it again.
    double to = std::clamp(from + double(speed) * double(dt) / double(clip.length), 0.0, 1.0);
    run_[l].time = to;
    // Also runs when the time did not move, so the pose is written again in each step and replaces
    // changes made to those properties in between.
    Pose(l);
    // Events come last: receivers see the new pose, and if one calls Play, nothing after it here
    // overwrites the new state or time.
    if (to != from) FireEvents(clip, from, to);
}

void Animator::Pose(size_t l) {
    const AnimState& st = layers[l].states[size_t(run_[l].state)];
    int c = ClipIndex(st.clip);
    if (c < 0) return;
    const AnimClip& clip = clips[size_t(c)];
    // Back from the fraction to seconds, the unit of the keys.
    float t = float(run_[l].time) * clip.length;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& tr = clip.tracks[i];
        // The target is asked for anew each time and skipped when there is none, so one missing
        // object does not stop the other tracks.
        Transform* target = clipTargets_[size_t(c)][i].target.TryGet();
        if (!target || tr.keys.empty()) continue;
        if (tr.property == "rotation")
            target->SetLocalRotation(SampleRotation(tr, t));
        else if (tr.property == "scale")
            target->SetLocalScale(SampleTrack(tr, t));
        else
            target->SetLocalPosition(SampleTrack(tr, t));
    }
}

void Animator::FireEvents(const AnimClip& clip, double from, double to) {
    // Once per crossing: moving up, an event in (from, to]; moving down, one in [to, from).
    std::vector<const AnimEvent*> crossed;
    for (const AnimEvent& e : clip.events) {
        // In a 2 s clip an event at 1 s lies at 0.5. A step from 0.4 to 0.5 fires it and the next,
        // from 0.5 to 0.6, does not, since the starting end is left out. For the same reason an
        // event at 0 does not fire when playing forward from 0.
        double n = double(e.time) / double(clip.length);
        if ((to > from && n > from && n <= to) || (to < from && n >= to && n < from)) crossed.push_back(&e);
    }
    // Fires in the direction of play, the latest first when running backwards. The stable sort
    // keeps events of equal time in their data order.
    std::stable_sort(crossed.begin(), crossed.end(), [&](const AnimEvent* a, const AnimEvent* b) {
        return to > from ? a->time < b->time : a->time > b->time;
    });
    for (const AnimEvent* e : crossed) {
        bool called = false;
        for (auto& comp : gameObject().components()) {
            if (comp->IsRemoving()) continue;
            // There is no break after a match: each component that takes the operation gets the
            // call.
            if (IntOperation op = FindIntOperation(*comp, e->operation)) {
                called = true;
                int arg = e->intParameter;
                if (Runtime* rt = gameObject().runtime())
                    rt->Guard(*comp, "animation event", [&] { op(arg); });
                else
                    op(arg);
            }
        }
        // CheckLoaded asks for a receiver too, but the component may have been removed since then.
        if (!called) Miss("event operation '" + e->operation + "' has no receiver");
    }
}

}  // namespace eng
