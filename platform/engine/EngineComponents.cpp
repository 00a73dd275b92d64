/*
 * Fills the given registry with the engine's component types, group by group.
 */
#include "platform/engine/EngineComponents.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/physics/PhysicsComponents.h"
#include "platform/engine/render/RenderComponents.h"
#include "platform/engine/ui/UIWidgets.h"

namespace engine {

// Runs inside the registry's constructor, so use the parameter: ComponentRegistry::Instance()
// would re-enter its own initialisation.
void EngineComponents::RegisterAll(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    UIWidgets::RegisterAll(registry);
    PhysicsComponents::RegisterAll(registry);
    RenderComponents::RegisterAll(registry);
}

}  // namespace engine
