/*
 * Ties the physics and terrain component classes to the names under which the given
 * ComponentRegistry knows them.
 */
#include "platform/engine/physics/PhysicsComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/terrain/Terrain.h"
#include "platform/engine/terrain/TerrainCollider.h"

namespace engine {

void PhysicsComponents::RegisterAll(ComponentRegistry& registry) {
    // The string is independent of the class name, so renaming a class in code leaves its
    // registered name unchanged.
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<CharacterController>("CharacterController");
    registry.Register<Terrain>("Terrain");
    registry.Register<TerrainCollider>("TerrainCollider");
}

}  // namespace engine
