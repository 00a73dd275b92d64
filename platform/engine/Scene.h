#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SlotList.h"
#include "platform/runtime/Object.h"

namespace engine {

class GameObject;
class PhysicsWorld;

// A loaded scene: its name and its top-level objects in order.
class Scene : public platform::Object, public std::enable_shared_from_this<Scene> {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }

    // The live top-level objects, in order.
    std::vector<std::shared_ptr<GameObject>> GetRootGameObjects() const;
    int rootCount() const;

    // The scene's collision world, made when first asked for; its colliders hold it too.
    std::shared_ptr<PhysicsWorld> physicsWorld();
    // None while no collider has asked for the world.
    const std::shared_ptr<PhysicsWorld>& physicsWorldIfMade() const { return physics_; }

    std::string ToString() const override { return name_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    void AddRoot(const std::shared_ptr<GameObject>& go);
    void RemoveRoot(const GameObject* go);
    // Destroys every top-level object (and so everything below them).
    void DestroyAll();

    std::string name_;
    int handle_;
    bool loaded_ = true;
    SlotList roots_;
    std::shared_ptr<PhysicsWorld> physics_;
};

}  // namespace engine
