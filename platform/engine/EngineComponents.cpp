#include "platform/engine/EngineComponents.h"

#include "platform/engine/ComponentRegistry.h"

namespace engine {

void EngineComponents::RegisterAll(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace engine
