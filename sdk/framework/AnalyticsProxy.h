#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/framework/ProxyMap.h"
#include "sdk/framework/SDKAnalytics.h"

namespace kmw {

// The base of analytics providers: every operation does nothing here. A provider registers itself
// under its mode once it is made (see Register).
class AnalyticsProxy : public std::enable_shared_from_this<AnalyticsProxy> {
public:
    using Mode = SDKAnalytics::Mode;
    virtual ~AnalyticsProxy() = default;

    static std::shared_ptr<AnalyticsProxy> P(Mode mode);
    static ProxyMap<Mode, AnalyticsProxy>& Proxies();
    static void SDKUpdate();
    static void SDKAppPauseChange(bool isPause);

    Mode mode() const { return mode_; }

    virtual void Init(SDKAnalytics::InitCallBack, const std::string&, const std::string&, const std::string&, bool,
                      const std::vector<std::string>&) {}
    virtual void TraceEvent(const std::string&) {}
    virtual void TraceEvent(const std::string&, const std::string&, std::int32_t) {}
    virtual void TraceEvent(const std::string&, const std::string&, std::int64_t) {}
    virtual void TraceEvent(const std::string&, const std::string&, double) {}
    virtual void TraceEvent(const std::string&, const std::string&, const std::string&) {}
    virtual void TraceEvent(const std::string&, const std::vector<SDKAnalyticsParameter>&) {}
    virtual void AddSessionPartnerParameter(const std::string&, const std::string&) {}
    virtual void AddSessionCallbackParameter(const std::string&, const std::string&) {}
    virtual void RemoveSessionPartnerParameter(const std::string&) {}
    virtual void RemoveSessionCallbackParameter(const std::string&) {}
    virtual void ResetSessionPartnerParameters() {}
    virtual void ResetSessionCallbackParameters() {}
    virtual void ResetAnalyticsData() {}
    virtual void SetAnalyticsCollectionEnabled(bool) {}
    virtual void SetSessionTimeoutDuration(const std::string&) {}
    virtual void SetUserId(const std::string&) {}
    virtual void SetUserProperty(const std::string&, const std::string&) {}
    virtual std::string GetADID() { return std::string(); }
    virtual void Update() {}
    virtual void OnAppPauseChange(bool) {}

protected:
    explicit AnalyticsProxy(Mode mode) : mode_(mode) {}
    // Adds this provider under its own mode; a second one for a mode throws ArgumentException.
    void Register() { Proxies().Add(mode_, shared_from_this()); }

private:
    Mode mode_;
};

}  // namespace kmw
