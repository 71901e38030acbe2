#pragma once
// The city traffic's agents. Cars ("Car") and bicycles ("Bcycle") follow their lane,
// keep their distance to whatever stands ahead of them (agents, and the player's truck
// and trailer), stop at a stop line whose crossing side says stop and go on when it
// says go. Pedestrians ("People") walk their sidewalk and wait at a kerb while their
// light is red. All move in the physics step with kinematic bodies.

#include <vector>

#include "game/world/traffic/paths.h"
#include "platform/core/core.h"

namespace world {

class SemaphoreMovementSide;
struct TrafficStop;
class WalkerPose;

/// What a spawn request carries: the lane to join and where on it (empty: the spawn point's own).
struct PathParams {
    int lane = -1;      ///< -1: the spawn point's lane
    float start = -1;   ///< metres along the lane; below 0: the spawn point's start
    void Bind(eng::FieldVisitor& f);
};

class TrafficAgent : public eng::Component {
public:
    eng::Ref<TrafficPath> path;
    int lane = 0;
    float distance = 0;        ///< metres along the lane (centre of the agent)
    float maxSpeed = 8;        ///< m/s
    float acceleration = 3;    ///< m/s²
    float deceleration = 6;    ///< m/s², the comfortable braking
    float halfLength = 2;      ///< metres, along the lane
    float halfWidth = 1;       ///< metres
    float minGap = 1.5f;       ///< metres kept to what stands ahead
    float currentSpeed = 0;    ///< m/s
    float height = 0;          ///< the agent's object stands this high above its lane's points

    void Bind(eng::FieldVisitor& f) override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnStart() override;
    void OnPhysicsStep() override;

    /// Longest time, s, the agent has stayed within 2 m of one place (for the soak and the inspector).
    float LongestStill() const { return longestStill_; }
    float StillFor() const { return stillFor_; }
    /// Every agent of this runtime now enabled.
    static const std::vector<TrafficAgent*>& All(const eng::Runtime* rt);
    /// Places the agent at `s` metres along its lane.
    void PlaceAt(float s);
    /// World position and heading (on the ground plane) as last placed.
    eng::Vec3 Position() const { return pos_; }
    eng::Vec3 Forward() const { return fwd_; }

protected:
    /// Top speed allowed now (m/s): the agent's own rules.
    virtual float AllowedSpeed() = 0;
    /// Speed that stops the agent `gap` metres ahead at its comfortable braking.
    float StoppingSpeed(float gap) const;
    /// Metres to the nearest agent ahead on the same lane, bumper to bumper (large when none).
    float GapToLeader() const;
    /// The next stop on the lane ahead of the agent's front within `range` metres; `gap` is the distance to it.
    const TrafficStop* NextStop(float range, float& gap) const;

private:
    void Move(float dt);
    void TrackStill(float dt);
    bool joined_ = false;
    eng::Vec3 pos_{0.0f};
    eng::Vec3 fwd_{0, 0, 1};
    eng::Vec3 stillAt_{0.0f};
    float stillFor_ = 0;
    float longestStill_ = 0;
};

/// Cars and bicycles: lanes, stop lines, the leader and obstacles ahead.
class TrafficVehicle : public TrafficAgent {
public:
    bool insideCrossing = false;  ///< set by crossroad triggers and crossing sides
    float lookAhead = 20;         ///< metres in which stop lines and obstacles are seen
    /// Seconds a vehicle waits behind another agent that does not move before it creeps past
    /// (two vehicles in a crossroad must not wait for each other for ever).
    float patience = 4;

    void Bind(eng::FieldVisitor& f) override;

    /// The crossing side's lamps let this vehicle pass the stop.
    static bool MayPass(const TrafficStop& stop);

protected:
    float AllowedSpeed() override;
    /// Metres to the nearest obstacle in the vehicle's way, from its front (large when none).
    float ObstacleAhead(bool includeAgents) const;
    /// A player's machine (a dynamic body) stands within `radius` metres of the stop's crossing side.
    bool MachineNear(const TrafficStop& stop, float radius) const;

private:
    float blockedFor_ = 0;
    float ignoreAgentsFor_ = 0;
};

class CarDriver : public TrafficVehicle {
    ENG_COMPONENT(CarDriver)
};

class BicycleDriver : public TrafficVehicle {
    ENG_COMPONENT(BicycleDriver)
public:
    BicycleDriver() {
        maxSpeed = 4.5f;
        halfLength = 0.9f;
        halfWidth = 0.35f;
        minGap = 1.0f;
    }
};

/// A walking pedestrian.
class Passersby : public TrafficAgent {
    ENG_COMPONENT(Passersby)
public:
    enum AnimState { Idle = 0, Walk = 1, Wait = 2 };

    bool insideCrossing = false;  ///< set by crossing sides
    bool redLight = false;        ///< set by crossing sides: the pedestrians' light is red
    int currentState = Walk;      ///< animation state
    int previousState = Walk;     ///< remembered state, restored when a crossing ends

    Passersby() {
        maxSpeed = 1.3f;
        acceleration = 2;
        deceleration = 4;
        halfLength = 0.3f;
        halfWidth = 0.3f;
        minGap = 0.6f;
    }
    void Bind(eng::FieldVisitor& f) override;
    /// Current movement speed, m/s.
    float CurrentMovementSpeed() const { return currentSpeed; }

protected:
    float AllowedSpeed() override;

private:
    void SetState(int s);
    eng::Ref<WalkerPose> pose_;
};

/// Physics layer of the city's people: their own parts never touch each other.
constexpr int kPeopleLayer = 13;
/// Layer of a pedestrian's hit zone, the trigger that vehicles tagged "Car" knock it down by.
constexpr int kHitZoneLayer = 15;
/// Layer of the crossroads' and crossing sides' volumes (set by the scene): agents and machines
/// pass through them, hit zones do not see them.
constexpr int kCrossingLayer = 16;

/// A pedestrian that stands and idles (no path).
class StandingPassersby : public eng::Component {
    ENG_COMPONENT(StandingPassersby)
public:
    float swayRate = 0.5f;  ///< turns a second of the idle sway
    void Bind(eng::FieldVisitor& f) override { ENG_FIELD(f, swayRate); }
    void OnFrame() override;

private:
    float phase_ = 0;
};

/// Poses a walker's legs and arms by its speed (the animator of the city's people).
class WalkerPose : public eng::Component {
    ENG_COMPONENT(WalkerPose)
public:
    eng::Ref<eng::Transform> legL, legR, armL, armR;
    float stride = 1.4f;  ///< metres a full step cycle covers
    float swing = 30;     ///< degrees of the legs' swing at full stride
    float speed = 0;      ///< m/s, written by the walking agent every step
    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;

private:
    float cycle_ = 0;
    bool atRest_ = false;
};

}  // namespace world
