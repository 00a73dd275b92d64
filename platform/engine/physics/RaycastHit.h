#pragma once

#include <memory>

#include "platform/engine/Vector3.h"

namespace engine {

class Collider;
class Transform;

// Whether a query finds triggers: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The nearest hit of a raycast: where, the surface normal there, how far along the ray, and what.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    std::shared_ptr<Collider> collider;

    std::shared_ptr<Transform> transform() const;
};

}  // namespace engine
