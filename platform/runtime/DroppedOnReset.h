#pragma once

#include <memory>

#include "platform/runtime/StateRegistry.h"

namespace platform {

// The process-wide instance of T for stores that StateRegistry::ResetAll drops whole: the first
// use after start or after a reset makes a new one, so every test case starts from a fresh store.
// X::Instance() returns DroppedOnReset<X>::Instance("app.X"); a class whose constructor is
// private passes its own `make`, which returns a std::unique_ptr<X>.
template <class T>
class DroppedOnReset {
public:
    DroppedOnReset() = delete;

    template <class Make>
    static T& Instance(const char* name, Make make) {
        auto& slot = Slot();
        if (!slot) {
            slot = make();
            StateRegistry::Register(name, [] { Slot().reset(); });
        }
        return *slot;
    }

    static T& Instance(const char* name) {
        return Instance(name, [] { return std::make_unique<T>(); });
    }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace platform
