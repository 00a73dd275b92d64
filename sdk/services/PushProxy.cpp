/*
 * Keeps one shared proxy per PushMode in a process-wide map, which SDKPush searches through P()
 * before it subscribes or initialises. A mode must be registered first, or P() gives null.
 */
#include "sdk/services/PushProxy.h"

#include "platform/runtime/StateRegistry.h"

namespace sdk {
namespace {

std::map<PushMode, std::shared_ptr<PushProxy>>& Proxies() {
    static auto* proxies = [] {
        auto* p = new std::map<PushMode, std::shared_ptr<PushProxy>>();
        // The closure calls Proxies() again, so it may run only after this initialiser has
        // returned.
        platform::StateRegistry::Register("sdk.PushProxy", [] { Proxies().clear(); });
        return p;
    }();
    return *proxies;
}

}  // namespace

const char* PushModeName(PushMode mode) {
    switch (mode) {
        case PushMode::FCM: return "FCM";
        case PushMode::APNS: return "APNS";
        case PushMode::BaiduSpp: return "BaiduSpp";
    }
    return "FCM";
}

const char* PushResultCodeName(PushResultCode code) { return code == PushResultCode::OK ? "OK" : "Error"; }

std::shared_ptr<PushProxy> PushProxy::P(PushMode mode) {
    auto found = Proxies().find(mode);
    return found == Proxies().end() ? nullptr : found->second;
}

void PushProxy::Register(const std::shared_ptr<PushProxy>& proxy) {
    // A null proxy is ignored and leaves the map unchanged.
    if (proxy) Proxies()[proxy->mode()] = proxy;
}

void PushProxy::ClearProxies() { Proxies().clear(); }

}  // namespace sdk
