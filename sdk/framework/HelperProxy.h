#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "sdk/framework/ProxyMap.h"
#include "sdk/framework/SDKHelper.h"

namespace kmw {

// The base of customer-help providers: every operation does nothing here.
class HelperProxy : public std::enable_shared_from_this<HelperProxy> {
public:
    using Mode = SDKHelper::Mode;
    // Configuration of a help view; none when the caller gives none.
    using ConfigData = std::shared_ptr<const std::map<std::string, std::any>>;
    virtual ~HelperProxy() = default;

    static std::shared_ptr<HelperProxy> P(Mode mode);
    static ProxyMap<Mode, HelperProxy>& Proxies();
    static void SDKUpdate();
    static void SDKAppPauseChange(bool isPause);

    Mode mode() const { return mode_; }

    virtual void Init(const std::string&, const std::string&, const std::string&, ConfigData, bool) {}
    virtual void Login(const std::string&, const std::string&, const std::string&) {}
    virtual void Logout() {}
    virtual void ShowFAQSection(const std::string&, ConfigData) {}
    virtual void ShowSingleFAQ(const std::string&, ConfigData) {}
    virtual void ShowFAQs(ConfigData) {}
    virtual void ShowConversation(ConfigData) {}
    virtual void SetSDKLanguage(const std::string&) {}
    virtual void Update() {}
    virtual void OnAppPauseChange(bool) {}

protected:
    explicit HelperProxy(Mode mode) : mode_(mode) {}
    void Register() { Proxies().Add(mode_, shared_from_this()); }

private:
    Mode mode_;
};

}  // namespace kmw
