#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EngineObject.h"
#include "platform/runtime/ExactCast.h"

namespace engine {

class Scene;
class Transform;

// A scene object: name, active flag, layer, transform (with the ordered children) and components.
// Nothing derives from it. Objects are held by their parent (or their scene, at the top level);
// outside references are shared or weak pointers that read as gone once the object is destroyed.
// Destroy takes the object out of its parent and runs OnDisable/OnDestroy at once; its memory and
// its components' stay in the ReleaseQueue until the end of the frame, so it may be destroyed
// from its own code.
class GameObject final : public EngineObject {
    struct Key {};

public:
    GameObject(Key, std::string name);
    ~GameObject() override;

    // A new active object at the top level of the active scene.
    static std::shared_ptr<GameObject> Create(std::string name = "New Game Object");
    // A new object that belongs to no scene: a template. Its components are never awoken or updated
    // until it (or a copy of it) is placed in a scene.
    static std::shared_ptr<GameObject> CreateTemplate(std::string name);

    const std::shared_ptr<Transform>& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every parent active, and placed in a loaded scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // The scene of the object's top-level ancestor; none for templates and destroyed objects.
    std::shared_ptr<Scene> scene() const;

    // Components in the order they were added; the transform comes first.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    template <class T>
    std::shared_ptr<T> AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        auto c = std::make_shared<T>();
        Attach(c);
        return c;
    }
    // Attaches a component made elsewhere (one that belongs to no object yet).
    template <class T>
    void Attach(const std::shared_ptr<T>& component) {
        static_assert(std::is_base_of_v<Component, T>, "Attach needs a component");
        if constexpr (!std::is_abstract_v<T>) ComponentRegistry::Instance().EnsureCopier<T>();
        AttachComponent(component);
    }
    // Adds a component of a type registered by name; none (with a log line) for an unknown name.
    std::shared_ptr<Component> AddComponent(const std::string& typeName);
    void AttachComponent(const std::shared_ptr<Component>& component);

    template <class T>
    std::shared_ptr<T> GetComponent() const {
        // The exact class first: a frame asks for the same few component classes many times.
        for (const auto& c : components_) {
            if (auto t = platform::ExactFirstPointerCast<T>(c); t && t->IsAlive()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& c : components_) {
            if (auto t = std::dynamic_pointer_cast<T>(c); t && t->IsAlive()) out.push_back(std::move(t));
        }
        return out;
    }
    // The first component of the type on this object or below it, depth first; inactive objects
    // are skipped unless asked for.
    template <class T>
    std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const {
        std::shared_ptr<T> found;
        VisitTree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<std::shared_ptr<T>> out;
        VisitTree(includeInactive, [&](const GameObject& go) {
            for (auto& c : go.GetComponents<T>()) out.push_back(std::move(c));
            return true;
        });
        return out;
    }
    // By registered type name (or the name of a base type registered under it).
    std::shared_ptr<Component> GetComponent(const std::string& typeName) const;

    // Finds an active object in the loaded scenes by name or path: "/Root/Title" starts at a
    // top-level object; "Title/mTitle" matches an object named mTitle whose parent is named Title.
    static std::shared_ptr<GameObject> Find(const std::string& path);

    // Deep copy of an object tree: components (their fields), children, names, flags and local
    // placement. The copy is named after the original with "(Clone)" appended. Without a parent it
    // goes to the top level of the active scene; a template original makes a live copy.
    static std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original);
    static std::shared_ptr<GameObject> Instantiate(const std::shared_ptr<GameObject>& original,
                                                   const std::shared_ptr<Transform>& parent,
                                                   bool worldPositionStays = false);

    // Keeps a top-level object (and everything under it) across scene replacement.
    static void DontDestroyOnLoad(const std::shared_ptr<GameObject>& obj);

    std::shared_ptr<GameObject> shared() { return std::static_pointer_cast<GameObject>(shared_from_this()); }

protected:
    void DestroyNow() override;

private:
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class CloneContext;

    template <class F>
    void VisitTree(bool includeInactive, F&& f) const;
    bool VisitTreeImpl(bool includeInactive, const std::function<bool(const GameObject&)>& f) const;

    // Recomputes activeInHierarchy below this object and runs the lifecycle on every change.
    void RefreshActive();
    bool ParentActiveInHierarchy() const;
    void SetSceneRoot(const std::shared_ptr<Scene>& scene);
    void InstallTransform(const std::shared_ptr<Transform>& t);
    static std::shared_ptr<GameObject> CopyTree(const GameObject& src, CloneContext& ctx);

    std::shared_ptr<Transform> transform_;
    std::vector<std::shared_ptr<Component>> components_;
    std::weak_ptr<Scene> scene_;  // set on top-level objects only
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
};

template <class F>
void GameObject::VisitTree(bool includeInactive, F&& f) const {
    VisitTreeImpl(includeInactive, std::function<bool(const GameObject&)>(std::forward<F>(f)));
}

}  // namespace engine
