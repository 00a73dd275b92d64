#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/resources/ResourceManager.h"

namespace engine {
class GameObject;
}

namespace arena::battle {

// The duel's loads by name (main thread). A name the pack lacks gives none, with one log line and
// a counted asset miss; a template's renderers get the meshes and materials its fields name,
// resolved once on the loaded template, so every copy made from it draws.
class ArenaAssets {
public:
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name, bool builtIn = false) {
        return std::dynamic_pointer_cast<T>(LoadObject(name, builtIn));
    }
    static std::shared_ptr<engine::GameObject> LoadTemplate(std::string_view name);
    // Resolves the named meshes and materials of the object's renderers and those of its children.
    static void ResolveRenderers(engine::GameObject& go);

private:
    static std::shared_ptr<engine::EngineObject> LoadObject(std::string_view name, bool builtIn);
};

}  // namespace arena::battle
