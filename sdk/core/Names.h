#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/ServersNameModel.h"

namespace sdk {

// The name service's answer: the servers of every account service, and the current one of each.
// A locate is sent once at start-up and repeated 30 s after every failed attempt until one
// succeeds. GetServerUrl gives a service's current base URL (or its default one), and
// RetryGetServerUrl moves a service on to its next usable server after a failed request.
// Main thread only.
class Names {
public:
    enum class Env : std::int32_t { gold = 0, beta = 1, dev = 2 };
    enum class ServerName : std::int32_t {
        Name = -2,
        Undefined = -1,
        Auth = 0,
        Translate = 1,
        GateWay = 2,
        Message = 3,
        Fileserver = 4,
        Collector = 6,
        FileServerCN = 7,
        FileServerEN = 8,
    };
    using NamesInitCallBack = std::function<void(bool success, const std::string& message)>;
    using ServicesDict = std::map<std::string, std::vector<ServersNameModel>>;

    static constexpr std::int64_t kIntervalTimeMs = 30000;

    static Names& SharedInstance();

    // Sends the locate; the outcome comes through callBack, once per attempt, on the main thread.
    void Init(const std::string& gameID, const std::string& gameVersion, Env env, NamesInitCallBack callBack,
              const std::string& namesAddress);

    std::string GetServerUrl(ServerName name) const;
    std::string RetryGetServerUrl(ServerName name, const std::string& failedUrl);

    // The services asked for: the default list, completed with any default name it lacks.
    const std::vector<std::string>& ServersList();
    Env env = Env::gold;
    std::int64_t intervalTime = kIntervalTimeMs;

    // Parses a locate reply; false when it is unusable. Services parsed before a fault stay.
    bool ParseReply(const std::string& reply);
    const std::optional<ServicesDict>& servicesDict() const { return servicesDict_; }

    static std::optional<std::string> ServiceName(ServerName name);
    static const char* EnvName(Env env);
    std::string DefaultUrl(ServerName name) const;
    std::string DefaultNameAddress(Env env) const;

    // Timer of the pending retry (0 when none).
    int retryTimer() const { return retryTimer_; }

private:
    Names();
    std::vector<std::string> defaultServersList_;
    std::vector<std::string> serverList_;
    std::optional<ServicesDict> servicesDict_;
    int retryTimer_ = 0;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace sdk
