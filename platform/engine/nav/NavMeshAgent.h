#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/nav/NavQuery.h"

namespace engine {

// An agent that walks its object over the path finding's meshes toward a destination.
//
// It moves in its own Update, so once per frame at `speed` units per second of game time, along
// the straight path of its route; it places its object on the mesh surface (the object's height
// follows the mesh) and, with `updateRotation`, turns it to face where it walks. Enabling it puts
// it on the mesh nearest its object; disabling it (or destroying it or its object) takes it off
// at once and forgets its route. An object moved from outside is taken where it was put, and the
// route is planned again from there. Agents do not steer around each other: `avoidancePriority`
// is kept for callers and has no effect.
//
// Non-finite destinations, positions and speeds are refused with one log line.
class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);

    float speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool v) { updateRotation_ = v; }
    int avoidancePriority() const { return avoidancePriority_; }
    void SetAvoidancePriority(int p) { avoidancePriority_ = p < 0 ? 0 : (p > 99 ? 99 : p); }

    // The point of the mesh the route leads to (the agent's own position without a route).
    Vector3 destination() const;
    // Plans the shortest route to the point of a mesh nearest `target`, or, when that point cannot
    // be reached, to the reachable point nearest it. False (and the route unchanged) for an agent
    // that is not on a mesh or a target off every mesh.
    bool SetDestination(const Vector3& target);
    // A stopped agent keeps its route but does not move until it is resumed.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    void ResetPath();
    // Moves the agent (and its object) to the mesh point nearest `position`; the route goes.
    bool Warp(const Vector3& position);

    bool isOnNavMesh() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    // What is left of the route, along its straight path; 0 without a route.
    float remainingDistance() const;
    // How far the agent moved in its last step, per second; zero while it stands.
    Vector3 velocity() const { return velocity_; }
    Vector3 nextPosition() const { return at_.point; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Place(const Vector3& near);
    void TakeOff();
    void FollowTransform();
    void Step(float dt);
    bool Replan();
    void MergeVisited(const std::vector<std::uint64_t>& visited);
    void WriteTransform();

    float speed_ = 3.5f;
    float stoppingDistance_ = 0.0f;
    bool updateRotation_ = true;
    int avoidancePriority_ = 50;
    bool isStopped_ = false;

    bool onMesh_ = false;
    bool hasPath_ = false;
    bool placeFailLogged_ = false;
    navquery::Location at_;
    navquery::Corridor route_;
    Vector3 lastWritten_;
    Vector3 velocity_;
    std::vector<Vector3> corners_;
    mutable std::vector<Vector3> distanceCorners_;  // remainingDistance's, kept for its memory
    navquery::Corridor planned_;                    // the route being planned, kept likewise
    std::vector<std::uint64_t> visited_;
};

}  // namespace engine
