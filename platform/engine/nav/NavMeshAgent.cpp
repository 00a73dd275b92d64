/*
 * Moves a scene object across the navigation meshes: it pins the object to a point on a mesh,
 * keeps a planned route as a chain of polygons, and spends a distance budget along that route each
 * frame. The mesh point is the state that planning, stepping and distance queries start from, and
 * the transform is written from it. Before a step or a new plan, the transform is compared with
 * the last value written, so that moves made by other code are taken over first. Losing the mesh
 * drops the route and the velocity together.
 */
#include "platform/engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {

// How far from its object an agent looks for a mesh to stand on: the arena's objects may be
// placed at height 0 above ground at height 10.
const Vector3 kPlaceExtents{2.0f, 12.0f, 2.0f};

// Beyond a million units the path finding's distances overflow; such positions count as unusable.
bool Finite(const Vector3& v) {
    // The bound is inclusive and tested per axis, so (1e6, 0, 1e6) still passes.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= 1e6f &&
           std::fabs(v.y) <= 1e6f && std::fabs(v.z) <= 1e6f;
}

// Height is left out, so a slope neither slows the walk across the ground nor delays arrival: from
// (0, 0, 0) to (3, 7, 4) gives 5.
float Flat(const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Only the settings are copied. The place on the mesh, the route and the velocity belong to one
// object, and the copy finds its own place when it is enabled or stepped.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed_(other.speed_),
      stoppingDistance_(other.stoppingDistance_),
      updateRotation_(other.updateRotation_),
      avoidancePriority_(other.avoidancePriority_),
      isStopped_(other.isStopped_) {}

void NavMeshAgent::SetSpeed(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError("NavMeshAgent.speed: not a finite number; ignored");
        return;
    }
    speed_ = std::max(0.0f, v);
}

void NavMeshAgent::SetStoppingDistance(float d) {
    if (!std::isfinite(d)) {
        Debug::LogError("NavMeshAgent.stoppingDistance: not a finite number; ignored");
        return;
    }
    stoppingDistance_ = std::max(0.0f, d);
}

// The flag alone is not enough: a mesh can be removed between steps, and the flag is cleared only
// at the next one.
bool NavMeshAgent::isOnNavMesh() const { return onMesh_ && navquery::SurfaceAlive(at_.surface); }

Vector3 NavMeshAgent::destination() const { return hasPath_ ? route_.target : at_.point; }

void NavMeshAgent::OnEnable() {
    auto t = transform();
    if (t) Place(t->position());
}

void NavMeshAgent::OnDisable() { TakeOff(); }

void NavMeshAgent::TakeOff() {
    onMesh_ = false;
    ResetPath();
    velocity_ = Vector3();
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    // Emptied, keeping its memory for the next route.
    route_.polys.clear();
    route_.target = Vector3();
    route_.partial = false;
}

// Leaves the route untouched, whether it succeeds or fails, so callers must clear it or plan it
// again. The missing mesh is logged once until a placement succeeds, because Step retries every
// frame.
bool NavMeshAgent::Place(const Vector3& near) {
    if (!Finite(near)) {
        Debug::LogError("NavMeshAgent: the object's position is not finite; the agent stays off the mesh");
        onMesh_ = false;
        return false;
    }
    navquery::Location found;
    if (!navquery::FindNearest(near, kPlaceExtents, found)) {
        if (!placeFailLogged_) {
            Debug::LogWarning("NavMeshAgent of " + (gameObject() ? gameObject()->GetName() : std::string()) +
                              ": no navigation mesh near the object");
            placeFailLogged_ = true;
        }
        onMesh_ = false;
        return false;
    }
    at_ = found;
    at_.point.y = navquery::HeightAt(at_);
    onMesh_ = true;
    placeFailLogged_ = false;
    WriteTransform();
    return true;
}

// A finite position drops the route even when the agent is disabled or no mesh is found there; an
// unusable one changes nothing.
bool NavMeshAgent::Warp(const Vector3& position) {
    if (!Finite(position)) {
        Debug::LogError("NavMeshAgent.Warp: the position is not finite or beyond a million units; ignored");
        return false;
    }
    ResetPath();
    velocity_ = Vector3();
    if (!isActiveAndEnabled()) return false;
    return Place(position);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!Finite(target)) {
        Debug::LogError("NavMeshAgent.SetDestination: the target is not finite or beyond a million units; ignored");
        return false;
    }
    if (!isActiveAndEnabled() || !isOnNavMesh()) {
        Debug::LogError("NavMeshAgent.SetDestination: the agent is not active on a navigation mesh");
        return false;
    }
    FollowTransform();
    // Planning into a spare route means a failed request leaves the current one in force.
    if (!navquery::Plan(at_, target, planned_)) return false;
    std::swap(route_, planned_);
    hasPath_ = true;
    return true;
}

// Unlike SetDestination, a failure here drops the route, since the old polygons no longer fit the
// agent's place.
bool NavMeshAgent::Replan() {
    const Vector3 target = route_.target;
    if (!navquery::Plan(at_, target, planned_)) {
        ResetPath();
        return false;
    }
    std::swap(route_, planned_);
    return true;
}

// Sums lengths with height included, unlike the flat distances in Step. Zero also means no route
// or no mesh, so it does not by itself prove arrival.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || !isOnNavMesh()) return 0.0f;
    auto& corners = distanceCorners_;
    bool end = false;
    navquery::Corners(at_, route_, 256, corners, end);
    float total = 0.0f;
    Vector3 from = at_.point;
    for (const auto& c : corners) {
        total += Vector3::Distance(from, c);
        from = c;
    }
    return total;
}

void NavMeshAgent::FollowTransform() {
    auto t = transform();
    if (!t || !onMesh_) return;
    const Vector3 p = t->position();
    // The limit is squared: shifts up to 0.0001 units do not count as a move.
    if ((p - lastWritten_).sqrMagnitude() <= 1e-8f) return;
    // Moved from outside: stand where it was put and plan the route again from there.
    const bool had = hasPath_;
    const Vector3 target = route_.target;
    navquery::Location found;
    // The agent's own surface is tried first, so it does not hop to another mesh that happens to
    // be nearer; Place then searches them all.
    if (!Finite(p) || !navquery::FindNearestOn(at_.surface, p, kPlaceExtents, found)) {
        if (!Place(p)) {
            TakeOff();
            return;
        }
    } else {
        at_ = found;
        at_.point.y = navquery::HeightAt(at_);
        WriteTransform();
    }
    if (had) {
        route_.target = target;
        Replan();
    }
}

void NavMeshAgent::MergeVisited(const std::vector<std::uint64_t>& visited) {
    // The route starts again at the polygon the agent now stands in: find the last polygon it
    // crossed that the route holds and join the crossing to the rest of the route there.
    auto& polys = route_.polys;
    for (std::size_t i = visited.size(); i-- > 0;) {
        auto it = std::find(polys.begin(), polys.end(), visited[i]);
        if (it == polys.end()) continue;
        // In place, so that a walking agent allocates nothing once its route has grown.
        polys.erase(polys.begin(), it);
        // Polygons crossed after the joint go in front, newest first. With route A B C and
        // crossing A X, the joint is A and the route becomes X A B C; with crossing A B, it
        // becomes B C.
        polys.insert(polys.begin(), visited.rbegin(), visited.rbegin() + static_cast<std::ptrdiff_t>(visited.size() - 1 - i));
        return;
    }
    Replan();
}

void NavMeshAgent::Update() { Step(Time::deltaTime()); }

void NavMeshAgent::Step(float dt) {
    if (onMesh_ && !navquery::SurfaceAlive(at_.surface)) TakeOff();
    if (!onMesh_) {
        // A mesh may have been added under the agent since.
        auto t = transform();
        if (!t || !Place(t->position())) {
            velocity_ = Vector3();
            return;
        }
    }
    FollowTransform();
    // Written so that a NaN time step is caught too; the division by dt below relies on this.
    if (!hasPath_ || isStopped_ || !(dt > 0.0f)) {
        velocity_ = Vector3();
        return;
    }
    const Vector3 start = at_.point;
    float budget = speed_ * dt;
    // A few corners per step at most: the budget of one frame rarely passes more than one.
    for (int guard = 0; guard < 8 && hasPath_; ++guard) {
        bool lastIsEnd = false;
        navquery::Corners(at_, route_, 2, corners_, lastIsEnd);
        if (corners_.empty()) {
            ResetPath();
            break;
        }
        const bool endNext = lastIsEnd && corners_.size() == 1;
        const Vector3 corner = corners_.front();
        float d = Flat(at_.point, corner);
        // Tested before the budget, so an agent with zero speed that is already close enough still
        // finishes its route.
        if (endNext && d <= stoppingDistance_) {
            ResetPath();
            break;
        }
        if (!(budget > 0.0f)) break;
        // Only the final corner is shortened by the stopping distance. With the end 5 away, a
        // stopping distance of 2 and a budget of 4, reach and step are 3, the agent goes 0.6 of
        // the way and the route ends.
        const float reach = endNext ? d - stoppingDistance_ : d;
        const float step = std::min(budget, reach);
        Vector3 to = corner;
        if (step < d && d > 0.0f) {
            const float f = step / d;
            to = Vector3(at_.point.x + (corner.x - at_.point.x) * f, corner.y, at_.point.z + (corner.z - at_.point.z) * f);
        }
        if (!navquery::MoveAlong(at_, to, visited_)) {
            ResetPath();
            break;
        }
        MergeVisited(visited_);
        budget -= step;
        if (endNext && step >= reach) {
            ResetPath();
            break;
        }
        // Stopping short of the corner means the budget is spent; otherwise the rest goes towards
        // the next corner.
        if (step < d) break;
    }
    at_.point.y = navquery::HeightAt(at_);
    // Taken from the distance really covered, height included, so it can differ from the set
    // speed.
    velocity_ = (at_.point - start) / dt;
    WriteTransform();
    const Vector3 flat(velocity_.x, 0.0f, velocity_.z);
    if (updateRotation_ && flat.sqrMagnitude() > 1e-8f) {
        if (auto t = transform()) t->SetRotation(Quaternion::LookRotation(flat));
    }
}

void NavMeshAgent::WriteTransform() {
    auto t = transform();
    if (!t) return;
    t->SetPosition(at_.point);
    // Read back instead of copying the point, so a difference made by the transform's own
    // conversion is not mistaken for an outside move.
    lastWritten_ = t->position();
}

}  // namespace engine
