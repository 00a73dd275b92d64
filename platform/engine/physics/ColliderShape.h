#pragma once

#include <memory>

#include "platform/engine/Vector3.h"

namespace engine {

class CollisionMesh;
class TerrainData;

// What a collider asks the physics world to build, in the collider's own space before its
// object's scale. The world turns it into a shape of the collision library.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, Heightfield };

    Kind kind = Kind::None;
    Vector3 center;       // box, sphere, capsule: offset from the object's origin
    Vector3 size;         // box: full size
    float radius = 0.0f;  // sphere, capsule
    float height = 0.0f;  // capsule: end to end along y, at least twice the radius
    std::shared_ptr<const CollisionMesh> mesh;     // mesh
    std::shared_ptr<const TerrainData> terrain;    // heightfield
    // Upright (rotation ignored) and scaled as a character controller is.
    bool upright = false;
};

}  // namespace engine
