#include "platform/engine/EngineComponents.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

void EngineComponents::RegisterAll(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
