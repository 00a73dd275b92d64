#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Object.h"

namespace engine {

// Base of every engine-owned object (scene objects, components, assets). A destroyed
// object stays in memory while referenced but reads as gone: IsAlive() is false.
class EngineObject : public platform::Object {
public:
    EngineObject() = default;
    explicit EngineObject(std::string name) : name_(std::move(name)) {}

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool IsAlive() const { return alive_; }

    std::string ToString() const override;

protected:
    void MarkDestroyed() { alive_ = false; }

private:
    std::string name_;
    bool alive_ = true;
};

// True when the pointer refers to an engine object that still exists.
template <class T>
bool Alive(const std::shared_ptr<T>& p) {
    return p && p->IsAlive();
}

}  // namespace engine
