#pragma once

#include <map>
#include <memory>
#include <string>

#include "nlohmann/json.hpp"
#include "sdk/login/LoginResult.h"

namespace sdk::Login {

// The base of every login proxy: one per platform, registered once before the first SDK call and
// kept until the process ends. Every operation answers through its callback (when one is given)
// on the main thread; the defaults answer nothing. The token is the provider's credential and is
// never logged.
class Proxy {
public:
    explicit Proxy(Platform platform) : mode_(platform) {}
    virtual ~Proxy() = default;
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    virtual void Init(LoginCallBack callback, const std::string& first, const std::string& second, bool debug);
    virtual void Login(LoginCallBack callback, bool force, const std::string& extra);
    virtual void Logout(LoginCallBack callback);
    virtual void RefreshAccessToken(LoginCallBack callback, bool force);
    virtual void GetUserInfoWithThirdChannel(LoginCallBack callback, const Data& extension);

    Platform mode() const { return mode_; }
    const std::string& Token() const { return mToken; }
    const std::string& UserId() const { return mUserId; }
    // Sets both credentials (the token becomes a secret of the redaction step).
    void SetCredentials(const std::string& userId, const std::string& token);

    // Adds the proxy under its platform; a second one for a platform is refused (false).
    static bool Register(std::shared_ptr<Proxy> proxy);
    static Proxy* P(Platform platform);
    static const std::map<Platform, std::shared_ptr<Proxy>>& Proxies();
    // The text of a member of an object; empty when the object or the key is missing.
    static std::string SafeGetString(const nlohmann::json* dictionary, const std::string& key);

    // Runs every proxy class's BootstrapInit once; the registry does it before its first lookup.
    static void BootstrapAll();
    // Registration from a BootstrapInit (the registry is being filled).
    static bool RegisterDuringBootstrap(std::shared_ptr<Proxy> proxy);

protected:
    std::string mToken;
    std::string mUserId;

private:
    Platform mode_;
};

}  // namespace sdk::Login
