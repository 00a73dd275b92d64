#pragma once

#include <functional>
#include <string>

namespace platform {

// Every process-wide store registers how to forget its state, so that tests can
// start each case from a fresh process state with ResetAll().
class StateRegistry {
public:
    // Registers a reset under a name; a second registration under the same name replaces the first.
    static void Register(const std::string& name, std::function<void()> reset);
    // Runs every registered reset, the most recently registered first.
    static void ResetAll();
};

}  // namespace platform
