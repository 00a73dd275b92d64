/*
 * Pairs each rendering component type with the string it is registered under. The strings are
 * separate from the C++ class names, so a class can be renamed without touching templates as long
 * as its string stays. A new rendering component needs its own line here.
 */
#include "platform/engine/render/RenderComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"

namespace engine {

void RenderComponents::RegisterAll(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<Animator>("Animator");
    registry.Register<Animation>("Animation");
}

}  // namespace engine
