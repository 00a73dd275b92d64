/*
 * Holds one process-wide atomic value that both public functions reach through Value().
 */
#include "platform/engine/NetworkReachability.h"

#include <atomic>

#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

constexpr NetworkReachability kDefault = NetworkReachability::ReachableViaLocalAreaNetwork;

std::atomic<NetworkReachability>& Value() {
    static std::atomic<NetworkReachability> value{kDefault};
    // Runs once, on the first get or set, so the hook that restores kDefault is registered before
    // a store can change the value.
    static const bool registered = [] {
        platform::StateRegistry::Register("engine.NetworkReachability", [] { value.store(kDefault); });
        return true;
    }();
    (void)registered;
    return value;
}

}  // namespace

NetworkReachability GetInternetReachability() { return Value().load(std::memory_order_acquire); }

void SetInternetReachability(NetworkReachability value) { Value().store(value, std::memory_order_release); }

}  // namespace engine
