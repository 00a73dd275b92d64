#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Ray.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries over the collision worlds of every loaded scene (the active one first, then the
// persistent one); see PhysicsWorld for what each finds. Layer masks select colliders by their
// object's layer, bit 1 << layer. Main thread only.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    // Whether queries that leave it to the global choice find triggers (true at start).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The nearest hit over all loaded scenes.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<std::shared_ptr<Collider>> OverlapSphere(const Vector3& center, float radius,
                                                                int layerMask = kAllLayers,
                                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<std::shared_ptr<Collider>> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                             const Quaternion& orientation = Quaternion::identity(),
                                                             int layerMask = kAllLayers,
                                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `out` (cleared first), whose memory the caller keeps from query to query.
    static void OverlapSphere(const Vector3& center, float radius, std::vector<std::shared_ptr<Collider>>& out,
                              int layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                           std::vector<std::shared_ptr<Collider>>& out, int layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Brings every loaded scene's world up to its transforms (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace engine
