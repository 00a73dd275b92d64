#pragma once

#include <cstdint>

namespace engine {

// How the device reaches the internet, as the platform reports it.
enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// The platform's current reachability. The desktop platform has no monitor of its own and
// reads as a local network; tests (and a platform back end) change it with Set. Safe from any
// thread; a state reset restores the local network.
NetworkReachability GetInternetReachability();
void SetInternetReachability(NetworkReachability value);

}  // namespace engine
