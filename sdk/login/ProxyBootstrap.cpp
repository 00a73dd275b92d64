#include "sdk/login/LoginProxy.h"
#include "sdk/login/proxies/AMLoginProxy.h"

namespace sdk::Login {

// Every proxy class of the SDK, registered before the first lookup.
void Proxy::BootstrapAll() {
    AMLoginProxy::BootstrapInit();
}

}  // namespace sdk::Login
