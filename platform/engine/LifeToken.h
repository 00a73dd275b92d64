#pragma once

#include <memory>

namespace engine {

// A weak witness of an engine object's life: it reads alive until the object is destroyed.
// Services that keep callbacks for an owner (timers, tweens, routines) hold one instead of the
// owner itself, so they neither extend its life nor call into it once it is gone.
class LifeToken {
public:
    LifeToken() = default;  // a token of no object: never alive
    explicit LifeToken(std::weak_ptr<const void> witness) : witness_(std::move(witness)) {}

    bool IsAlive() const { return !witness_.expired(); }
    explicit operator bool() const { return IsAlive(); }

private:
    std::weak_ptr<const void> witness_;
};

}  // namespace engine
