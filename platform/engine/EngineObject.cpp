#include "platform/engine/EngineObject.h"

#include <atomic>

namespace engine {
namespace {

std::int64_t NextInstanceId() {
    // Assets may be created off the main thread (tables, pack reads), so the counter is atomic.
    static std::atomic<std::int64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

EngineObject::EngineObject() : instanceId_(NextInstanceId()) {}

EngineObject::EngineObject(std::string name) : name_(std::move(name)), instanceId_(NextInstanceId()) {}

EngineObject::EngineObject(const EngineObject& other)
    : platform::Object(other),
      std::enable_shared_from_this<EngineObject>(),
      name_(other.name_),
      instanceId_(NextInstanceId()) {}

EngineObject::~EngineObject() = default;

LifeToken EngineObject::GetLifeToken() {
    if (!alive_) return LifeToken();
    if (!life_) life_ = std::make_shared<const char>('\0');
    return LifeToken(std::weak_ptr<const void>(life_));
}

int EngineObject::AddDestroyHook(std::function<void()> hook) {
    if (!alive_ || !hook) return 0;
    int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void EngineObject::RemoveDestroyHook(int id) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
        if (it->id == id) {
            // Cleared rather than erased: a hook may remove another while the hooks run.
            it->fn = nullptr;
            return;
        }
    }
}

void EngineObject::MarkDestroyed() {
    if (!alive_) return;
    alive_ = false;
    destroying_ = true;
    life_.reset();
    // Hooks may add or remove hooks of other objects; take ours out first.
    auto hooks = std::move(hooks_);
    hooks_.clear();
    for (auto& h : hooks) {
        if (h.fn) h.fn();
    }
}

void EngineObject::Destroy(const std::shared_ptr<EngineObject>& obj) {
    if (!obj || !obj->alive_ || obj->destroying_) return;
    obj->DestroyNow();
}

std::string EngineObject::ToString() const {
    return name_ + " (" + platform::Object::ToString() + ")";
}

}  // namespace engine
