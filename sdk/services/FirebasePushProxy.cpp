#include "sdk/services/FirebasePushProxy.h"

#include "platform/runtime/StateRegistry.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

struct ProxyState {
    std::shared_ptr<FirebasePushProxy> instance;
    std::optional<FirebasePushProxy::Platform> platform;
};

ProxyState& State() {
    static ProxyState* state = [] {
        auto* s = new ProxyState();
        platform::StateRegistry::Register("sdk.FirebasePushProxy", [] { State() = ProxyState(); });
        return s;
    }();
    return *state;
}

}  // namespace

std::shared_ptr<FirebasePushProxy> FirebasePushProxy::BootstrapInit() {
    auto& s = State();
    if (!s.instance) s.instance = std::make_shared<FirebasePushProxy>();
    PushProxy::Register(s.instance);
    return s.instance;
}

std::shared_ptr<FirebasePushProxy> FirebasePushProxy::instance() { return State().instance; }
void FirebasePushProxy::SetPlatform(std::optional<Platform> platform) { State().platform = std::move(platform); }

void FirebasePushProxy::Init(InitCallBack cb, const std::optional<std::string>&, const std::optional<std::string>&, bool) {
    notifiedToken_.clear();
    if (cb) {
        std::lock_guard lock(actionsLock_);
        actions_.push_back([this, cb](const std::string& status) {
            if (status != "Available") {
                const std::string message = "Could not resolve all Firebase dependencies: " + status;
                if (LogUtil::GetInternalLogEnable()) LogUtil::EngineError(message);
                cb(PushResultCode::Error, message, std::nullopt);
                return;
            }
            cb(PushResultCode::OK, std::string(), std::nullopt);
            Subscribe();
            if (State().platform && State().platform->requestToken) State().platform->requestToken();
        });
    }
    if (isCheckingDependencies_) return;
    isCheckingDependencies_ = true;
    auto finished = [this](const std::string& status) {
        // The platform may answer on its own thread: the rest runs on the main thread.
        OrnThreadMgr::RunInMainThread([this, status] {
            isCheckingDependencies_ = false;
            std::vector<std::function<void(const std::string&)>> waiting;
            {
                std::lock_guard lock(actionsLock_);
                waiting.swap(actions_);
            }
            for (auto& action : waiting) action(status);
        });
    };
    if (State().platform && State().platform->checkDependencies) {
        State().platform->checkDependencies(finished);
    } else {
        finished("UnavailableOther");
    }
}

void FirebasePushProxy::Subscribe() { subscribed_ = true; }

int FirebasePushProxy::AddTokenReceived(OnTokenReceived handler) {
    const int handle = nextHandle_++;
    tokenReceived_[handle] = std::move(handler);
    return handle;
}

void FirebasePushProxy::RemoveTokenReceived(int handle) { tokenReceived_.erase(handle); }

void FirebasePushProxy::OnPlatformToken(const std::string& token) {
    OrnThreadMgr::RunInMainThread([self = State().instance, token] {
        if (self) self->PassTokenOn(token);
    });
}

void FirebasePushProxy::OnPlatformMessage(std::map<std::string, std::string> data) {
    OrnThreadMgr::RunInMainThread([self = State().instance, data = std::move(data)]() mutable {
        if (!self || !self->messageReceived_) return;
        for (auto& [key, value] : data) value = CommonUtil::DecodeBase64(value, value).value_or(value);
        self->messageReceived_(self.get(), PushMessageReceivedEventArgs{std::move(data)});
    });
}

void FirebasePushProxy::PassTokenOn(const std::string& token) {
    if (!subscribed_) return;
    if (token == notifiedToken_) {
        if (auto* log = LogUtil::I()) log->Log("Already notify firebase push token." + token);
        return;
    }
    notifiedToken_ = token;
    const auto handlers = tokenReceived_;
    for (const auto& [_, handler] : handlers) {
        if (handler) handler(this, PushTokenReceivedEventArgs{token});
    }
}

}  // namespace sdk
