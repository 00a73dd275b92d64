#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LifeToken.h"
#include "platform/runtime/Object.h"

namespace engine {

// Base of every engine-owned object (scene objects, components, assets). A destroyed
// object stays in memory while referenced but reads as gone: IsAlive() is false. Destroying a
// scene object or component is immediate in all that can be seen, while the engine's own
// references to it go to the ReleaseQueue, so its memory outlives any of its code that is running
// (a callback that destroys its own object returns safely) and goes at the end of the frame.
class EngineObject : public platform::Object, public std::enable_shared_from_this<EngineObject> {
public:
    EngineObject();
    explicit EngineObject(std::string name);
    // A copy is a new object: it takes the name only, never the identity, life or hooks.
    EngineObject(const EngineObject& other);
    EngineObject& operator=(const EngineObject&) = delete;
    ~EngineObject() override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Unique per object for the whole run; never reused.
    std::int64_t GetInstanceID() const { return instanceId_; }

    bool IsAlive() const { return alive_; }
    // Its destroy has begun: OnDisable/OnDestroy may be running, and it takes no new parts.
    bool IsDestroying() const { return destroying_; }

    // A witness that expires when the object is destroyed (or already has been).
    LifeToken GetLifeToken();

    // Runs `hook` once when the object is destroyed; hooks run in the order they were added.
    // Returns an id for RemoveDestroyHook; 0 when the object is already gone (the hook is not kept).
    int AddDestroyHook(std::function<void()> hook);
    void RemoveDestroyHook(int id);

    std::string ToString() const override;

    // Destroys a scene object (with its children and components) or a component at once;
    // any other engine object is only marked destroyed. Destroying a dead or null object does nothing.
    static void Destroy(const std::shared_ptr<EngineObject>& obj);

protected:
    // Starts the destroy once: false when it has begun (or ended) already, so that a destroy
    // reached again from a destroy callback does nothing.
    bool BeginDestroy() {
        if (!alive_ || destroying_) return false;
        destroying_ = true;
        return true;
    }
    // Marks the object gone, expires its life token and runs its destroy hooks (once).
    void MarkDestroyed();
    // The destroy work of a subclass; the default only marks the object destroyed.
    virtual void DestroyNow() { MarkDestroyed(); }

private:
    struct Hook {
        int id;
        std::function<void()> fn;
    };

    std::string name_;
    std::int64_t instanceId_;
    bool alive_ = true;
    bool destroying_ = false;
    std::shared_ptr<const char> life_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
};

// True when the pointer refers to an engine object that still exists.
template <class T>
bool Alive(const std::shared_ptr<T>& p) {
    return p && p->IsAlive();
}

// True when the weak reference still refers to an engine object that exists.
template <class T>
bool Alive(const std::weak_ptr<T>& p) {
    auto s = p.lock();
    return s && s->IsAlive();
}

}  // namespace engine
