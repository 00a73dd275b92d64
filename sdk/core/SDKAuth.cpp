#include "sdk/core/SDKAuth.h"

#include "platform/runtime/StateRegistry.h"

namespace sdk {
namespace {

struct Records {
    std::map<LoginPlatform, SDKAuthInitparameter> byPlatform;
    std::optional<LoginPlatform> current;
};

Records& Store() {
    static Records* records = [] {
        auto* r = new Records();
        platform::StateRegistry::Register("sdk.SDKAuth", [] { Store() = Records(); });
        return r;
    }();
    return *records;
}

}  // namespace

std::optional<SDKAuthInitparameter> SDKAuth::GetSDKAuthInitialedParameter(LoginPlatform platform) {
    auto& s = Store();
    if (platform == LoginPlatform::Unknown) {
        if (!s.current) return std::nullopt;
        platform = *s.current;
    }
    auto found = s.byPlatform.find(platform);
    if (found == s.byPlatform.end()) return std::nullopt;
    return found->second;
}

void SDKAuth::RecordInitialedParameter(const SDKAuthInitparameter& parameter) {
    auto& s = Store();
    s.byPlatform[parameter.Platform] = parameter;
    s.current = parameter.Platform;
}

void SDKAuth::Clear() { Store() = Records(); }

}  // namespace sdk
