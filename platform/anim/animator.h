#pragma once
// The animator: float, integer and boolean parameters by name; layers of states, each
// state playing a clip of keyframed local transforms of named descendants; a state's
// speed taken from a float parameter (negative plays backwards), clamped at the clip's
// ends; transitions chosen by parameter conditions; events at clip times that call an
// operation by name, with an integer argument, on the animator's own object.
//
// All of it is data in scene and prefab files (docs/scene-format.md, "Animators").
// The animator runs in the frame's animation step: after the frame steps and the
// timed sequences, before the after-frames steps, so cameras that follow an animated
// part see this frame's pose.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {

/// A parameter and its starting value. `type` is "float", "int" or "bool".
struct AnimParameter {
    std::string name;
    std::string type = "float";
    float value = 0;  ///< start value (an int is rounded, a bool is value != 0)
    void Bind(FieldVisitor& f);
};

/// One key of a track: a time in seconds and a value (position, Euler degrees or scale).
struct AnimKey {
    float time = 0;
    Vec3 value{0.0f};
    void Bind(FieldVisitor& f);
};

/// Keys of one local transform property of one object below the animator.
struct AnimTrack {
    std::string target;                    ///< path below the animator's object ("Upper/Boom"); "." is itself
    std::string property = "position";     ///< "position", "rotation" (Euler degrees) or "scale"
    std::string interpolation = "linear";  ///< "linear" or "smooth" (eased in and out between keys)
    std::vector<AnimKey> keys;             ///< in ascending time
    void Bind(FieldVisitor& f);
};

/// An event at a clip time: calls `operation(intParameter)` on the animator's object.
struct AnimEvent {
    float time = 0;  ///< seconds into the clip, 0..length
    std::string operation;
    int intParameter = 0;
    void Bind(FieldVisitor& f);
};

struct AnimClip {
    std::string name;
    float length = 1;  ///< seconds, above 0
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
    void Bind(FieldVisitor& f);
};

/// A condition on a parameter. `mode`: "true", "false" (bool), "greater", "less" (float, int),
/// "equals", "notEqual" (int).
struct AnimCondition {
    std::string parameter;
    std::string mode = "true";
    float threshold = 0;
    void Bind(FieldVisitor& f);
};

/// A move to another state of the same layer when every condition holds.
struct AnimTransition {
    std::string to;
    std::vector<AnimCondition> conditions;
    /// Below 0: any time; else only once the normalized time has reached it.
    float exitTime = -1;
    /// The new state starts at the normalized time the old one had, or at `offset`.
    bool keepTime = false;
    float offset = 0;
    void Bind(FieldVisitor& f);
};

struct AnimState {
    std::string name;
    std::string clip;  ///< empty: a state that holds the pose
    float speed = 1;
    /// A float parameter that multiplies `speed` (empty: none).
    std::string speedParameter;
    std::vector<AnimTransition> transitions;
    void Bind(FieldVisitor& f);
};

struct AnimLayer {
    std::string name;
    std::string defaultState;  ///< entered at creation; empty: the first state
    float startTime = 0;       ///< normalized time the default state starts at
    std::vector<AnimState> states;
    void Bind(FieldVisitor& f);
};

class Animator : public Component {
    ENG_COMPONENT(Animator)
public:
    std::vector<AnimParameter> parameters;
    std::vector<AnimClip> clips;
    std::vector<AnimLayer> layers;

    void Bind(FieldVisitor& f) override;
    std::string CheckLoaded() const override;
    void OnAnimate() override;

    /// Parameters by name. Setting or reading one that is absent or of another type logs once and does nothing.
    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    /// Plays `state` on `layer` from `normalizedTime` (0..1, clamped); an unknown state logs once.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    /// Name of the state a layer plays (empty for an unknown layer). The layers enter their
    /// default states at the first use of the animator (a parameter, Play, or its first step).
    std::string CurrentState(int layer = 0) const;
    /// Normalized time of a layer's state, 0..1.
    float NormalizedTime(int layer = 0) const;

    /// Advances every layer by `dt` seconds, fires crossed events and poses the targets
    /// (what the animation step does with the frame time).
    void Advance(float dt);

private:
    struct Value {
        int type = 0;  // 0 float, 1 int, 2 bool
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        double time = 0;  // normalized
    };
    struct TrackRun {
        Ref<Transform> target;
    };

    void EnsureReady();
    const Value* Find(const std::string& name, int type) const;
    Value* Find(const std::string& name, int type);
    void Miss(const std::string& what) const;
    int StateIndex(const AnimLayer& l, const std::string& name) const;
    int ClipIndex(const std::string& name) const;
    bool ConditionHolds(const AnimCondition& c) const;
    void ChooseTransition(size_t layer);
    void AdvanceLayer(size_t layer, float dt);
    void Pose(size_t layer);
    void FireEvents(const AnimClip& clip, double from, double to);

    bool ready_ = false;
    std::vector<std::string> names_;
    std::vector<Value> values_;
    std::vector<LayerRun> run_;
    std::vector<std::vector<TrackRun>> clipTargets_;  // per clip, per track
    mutable std::vector<std::string> missed_;
};

/// Value of a track at `time` seconds: the first key before it, the last after it.
Vec3 SampleTrack(const AnimTrack& track, float time);

}  // namespace eng
