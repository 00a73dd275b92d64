#include "sdk/login/LoginProxy.h"

#include "platform/runtime/StateRegistry.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"

namespace sdk::Login {
namespace {

struct Registry {
    std::map<Platform, std::shared_ptr<Proxy>> proxies;
    bool bootstrapped = false;
};

Registry& State() {
    static Registry* registry = [] {
        auto* r = new Registry();
        platform::StateRegistry::Register("sdk.Login.Proxy", [] { State() = Registry(); });
        return r;
    }();
    return *registry;
}

// Every proxy class registers its instance before the first reader looks one up.
void EnsureBootstrapped() {
    auto& s = State();
    if (s.bootstrapped) return;
    s.bootstrapped = true;
    Proxy::BootstrapAll();
}

}  // namespace

void Proxy::Init(LoginCallBack, const std::string&, const std::string&, bool) {}
void Proxy::Login(LoginCallBack, bool, const std::string&) {}
void Proxy::Logout(LoginCallBack) {}
void Proxy::RefreshAccessToken(LoginCallBack, bool) {}
void Proxy::GetUserInfoWithThirdChannel(LoginCallBack, const Data&) {}

void Proxy::SetCredentials(const std::string& userId, const std::string& token) {
    mUserId = userId;
    mToken = token;
    Redactor::AddSecret(token);
}

bool Proxy::Register(std::shared_ptr<Proxy> proxy) {
    if (!proxy) return false;
    EnsureBootstrapped();
    return State().proxies.emplace(proxy->mode(), std::move(proxy)).second;
}

bool Proxy::RegisterDuringBootstrap(std::shared_ptr<Proxy> proxy) {
    if (!proxy) return false;
    return State().proxies.emplace(proxy->mode(), std::move(proxy)).second;
}

Proxy* Proxy::P(Platform platform) {
    EnsureBootstrapped();
    auto& proxies = State().proxies;
    auto found = proxies.find(platform);
    return found == proxies.end() ? nullptr : found->second.get();
}

const std::map<Platform, std::shared_ptr<Proxy>>& Proxy::Proxies() {
    EnsureBootstrapped();
    return State().proxies;
}

std::string Proxy::SafeGetString(const nlohmann::json* dictionary, const std::string& key) {
    if (dictionary == nullptr) return std::string();
    return AuthJson::TextOf(*dictionary, key);
}

}  // namespace sdk::Login
