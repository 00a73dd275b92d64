#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

enum class PushMode : std::int32_t { FCM = 0, APNS = 1, BaiduSpp = 2 };
enum class PushResultCode : std::int32_t { OK = 1, Error = 2 };

const char* PushModeName(PushMode mode);
const char* PushResultCodeName(PushResultCode code);

struct PushTokenReceivedEventArgs {
    std::string Token;
};

// A push platform, registered per mode. The base does nothing.
class PushProxy {
public:
    using InitCallBack = std::function<void(PushResultCode code, const std::string& msg, const std::optional<std::string>& data)>;
    using OnTokenReceived = std::function<void(const void* sender, const PushTokenReceivedEventArgs& args)>;

    explicit PushProxy(PushMode mode) : mode_(mode) {}
    virtual ~PushProxy() = default;
    PushMode mode() const { return mode_; }

    virtual void Init(InitCallBack, const std::optional<std::string>&, const std::optional<std::string>&, bool) {}
    // Returns a handle for RemoveTokenReceived.
    virtual int AddTokenReceived(OnTokenReceived) { return 0; }
    virtual void RemoveTokenReceived(int) {}

    // The registered proxy of a mode, or none.
    static std::shared_ptr<PushProxy> P(PushMode mode);
    // Registers a proxy under its own mode, replacing an earlier one.
    static void Register(const std::shared_ptr<PushProxy>& proxy);
    static void ClearProxies();

private:
    PushMode mode_;
};

}  // namespace sdk
