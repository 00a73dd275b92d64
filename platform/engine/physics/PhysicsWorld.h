#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Ray.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/RaycastHit.h"

class btCollisionObject;
class btVector3;

namespace engine {

namespace geometry {
struct D3;
struct Pose;
}  // namespace geometry

class CharacterController;
class Collider;
class GameObject;

// The collision world of one scene (Scene::physicsWorld): the shapes of its enabled colliders,
// placed as their objects are. Before every query it re-places the colliders whose own transform
// (or one above it) changed since the last one, by placement, parent or scene; a change of any
// other object (its parent, its activation, its creation or destruction) re-places none. Queries test the shapes exactly (boxes with sharp edges and corners); the library's
// broadphase only chooses the candidates. A ray is clipped to the world's bounds before it is cast. Queries never see a collider that is disabled
// or destroyed, nor one whose placement or size is not finite (refused with one log line).
// Layer masks select colliders by their object's layer (bit 1 << layer). Main thread only; the
// collision library stays inside this class.
class PhysicsWorld {
public:
    explicit PhysicsWorld(std::string sceneName);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Rays are cast at most this far.
    static constexpr float kMaxRayDistance = 1.0e6f;

    // The nearest collider the ray meets within `maxDistance` (at most kMaxRayDistance). False for
    // a zero or non-finite ray (the latter with a log line). A ray that starts inside a collider
    // does not meet it; one that starts on its surface, pointing in, meets it at distance 0.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    // Colliders touching or inside the sphere (or the box of half sizes `halfExtents`), each once,
    // in the order the world finds them.
    std::vector<std::shared_ptr<Collider>> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                         QueryTriggerInteraction triggers);
    std::vector<std::shared_ptr<Collider>> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                      const Quaternion& orientation, int layerMask,
                                                      QueryTriggerInteraction triggers);
    // The same, appended to `out` (whose memory a caller keeps from query to query).
    void OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                       std::vector<std::shared_ptr<Collider>>& out);
    void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, int layerMask,
                    QueryTriggerInteraction triggers, std::vector<std::shared_ptr<Collider>>& out);

    // Brings every collider up to its transform (queries do this themselves).
    void SyncTransforms();
    // Colliders in the world, refused ones included.
    int colliderCount() const;
    // Colliders brought up to their transforms since the world was made (each time one is).
    std::uint64_t placements() const;
    const std::string& sceneName() const { return sceneName_; }
    // The collision library's world behind this one (a btCollisionWorld), for benchmarks that
    // compare with the library's own queries.
    void* nativeWorld();

private:
    friend class Collider;
    friend class CharacterController;
    struct Impl;
    struct Entry;

    void Add(Collider& c);
    void Remove(Collider& c);
    void MarkDirty(Collider& c);
    // Brings one collider up to its transform and shape; watches the transforms it hangs from.
    void Place(Entry& e);
    // A watched transform changed: its tree's colliders are to be re-placed (and, after a change
    // of parent, looked for in another scene).
    static void TransformMoved(Transform& t, Transform::WatchedChange change);
    void NoteMoved(const Transform& moved, bool parentChanged);

    static bool TakesBody(const btCollisionObject* body, int layerMask, bool triggers);
    static bool ExactRay(const Entry& e, const geometry::D3& o, const geometry::D3& d, double maxT, double& t,
                         geometry::D3& n);
    static bool ExactTouch(const Entry& e, bool sphere, const geometry::D3& centre, double radius,
                           const geometry::Pose& box, const geometry::D3& half);
    void Overlap(bool sphere, const geometry::D3& centre, double radius, const geometry::Pose& box,
                 const geometry::D3& half, const btVector3& lo, const btVector3& hi, int layerMask,
                 QueryTriggerInteraction triggers, std::vector<std::shared_ptr<Collider>>& out);

    struct SweepResult {
        bool hit = false;
        float distance = 0.0f;  // along the sweep
        Vector3 point;
        Vector3 normal;  // of the contact, facing the capsule (on an edge: from the edge to the capsule)
        // The normal of the surface met: on an edge or a corner of a box, its most upward face
        // there; on a triangle, its own normal.
        Vector3 surfaceNormal;
        Collider* collider = nullptr;
    };
    // Sweeps an upright capsule (end to end `height`) from centre `from` to centre `to` against every
    // non-trigger collider but `self`; the nearest contact.
    SweepResult SweepCapsule(const Collider& self, float radius, float height, const Vector3& from, const Vector3& to);

    std::string sceneName_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
