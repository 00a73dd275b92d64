#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/PushProxy.h"

namespace sdk {

// The proxy of the cloud-messaging push platform (mode FCM). The platform itself is a seam: a
// build without it has none installed, and its dependency check then reports it unavailable.
// Platform completions may come from any thread; they are handed to the SDK's main-thread queue
// before they touch SDK state.
class FirebasePushProxy : public PushProxy {
public:
    // The push platform's side.
    struct Platform {
        // Reports "Available" or another status name when the check is done.
        std::function<void(std::function<void(const std::string& status)>)> checkDependencies;
        // Asks for the current token; the answer comes through the token event.
        std::function<void()> requestToken;
    };

    // Makes the one proxy and registers it for FCM.
    static std::shared_ptr<FirebasePushProxy> BootstrapInit();
    static std::shared_ptr<FirebasePushProxy> instance();
    static void SetPlatform(std::optional<Platform> platform);

    FirebasePushProxy() : PushProxy(PushMode::FCM) {}

    void Init(InitCallBack cb, const std::optional<std::string>& first, const std::optional<std::string>& second,
              bool debugMode) override;
    int AddTokenReceived(OnTokenReceived handler) override;
    void RemoveTokenReceived(int handle) override;

    // A message of the platform: its data map, each value Base64 as the platform sends it.
    struct PushMessageReceivedEventArgs {
        std::map<std::string, std::string> Message;
    };
    using OnMessageReceived = std::function<void(const void* sender, const PushMessageReceivedEventArgs& args)>;

    // The platform reports a token (any thread).
    void OnPlatformToken(const std::string& token);
    // The platform reports a message (any thread): the handler gets each value Base64-decoded,
    // or as it stands when it is no Base64.
    void OnPlatformMessage(std::map<std::string, std::string> data);
    void SetMessageReceived(OnMessageReceived handler) { messageReceived_ = std::move(handler); }
    const std::string& notifiedToken() const { return notifiedToken_; }

private:
    void Subscribe();
    void PassTokenOn(const std::string& token);

    std::map<int, OnTokenReceived> tokenReceived_;
    OnMessageReceived messageReceived_;
    int nextHandle_ = 1;
    bool isCheckingDependencies_ = false;
    std::string notifiedToken_;
    std::mutex actionsLock_;
    std::vector<std::function<void(const std::string&)>> actions_;
    bool subscribed_ = false;
};

}  // namespace sdk
