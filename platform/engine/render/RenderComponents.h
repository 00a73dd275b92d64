#pragma once

namespace engine {

class ComponentRegistry;

// The rendering components, registered by name for scene templates: Camera, MeshFilter,
// MeshRenderer, Light, ParticleSystem, LineRenderer, Animator, Animation.
class RenderComponents {
public:
    static void RegisterAll(ComponentRegistry& registry);
};

}  // namespace engine
