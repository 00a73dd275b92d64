#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"
#include "sdk/framework/SDKAnalyticsParameter.h"
#include "sdk/framework/SDKBase.h"

namespace kmw {

// The analytics facade: each operation forwards to the provider registered for its mode, after the
// module test (nothing before Bootstrap has run) and the editor test (Init answers OK at once
// there). Without a provider nothing happens. A provider's failure is caught here: Init reports it
// through its callback (once), the other operations write it to the log. Main thread only.
class SDKAnalytics : public SDKBase {
public:
    enum class Mode : std::int32_t { Firebase = 1, Facebook = 2, AWS = 3, Kinesis = 4, Adjust = 5, AppsFlyer = 6, Bugly = 7 };
    enum class ResultCode : std::int32_t { OK = 1, Error = 2 };
    using InitCallBack = std::function<void(ResultCode code, const std::string& msg,
                                            const std::shared_ptr<platform::Object>& data)>;

    static const char* ModeName(Mode mode);

    // The start-up hook: creates and registers the module.
    static void Bootstrap();
    static std::shared_ptr<SDKAnalytics> inst();

    static void Init(Mode mode, InitCallBack cb, const std::string& a, const std::string& b, const std::string& c,
                     bool debugMode, const std::vector<std::string>& extraInitArgs);
    static void TraceEvent(Mode mode, const std::string& name);
    static void TraceEventI(Mode mode, const std::string& name, const std::string& parameterName, std::int32_t value);
    static void TraceEventL(Mode mode, const std::string& name, const std::string& parameterName, std::int64_t value);
    static void TraceEventD(Mode mode, const std::string& name, const std::string& parameterName, double value);
    static void TraceEventS(Mode mode, const std::string& name, const std::string& parameterName, const std::string& value);
    static void TraceEventList(Mode mode, const std::string& name, const std::vector<SDKAnalyticsParameter>& list);
    static void AddSessionPartnerParameter(Mode mode, const std::string& key, const std::string& value);
    static void AddSessionCallbackParameter(Mode mode, const std::string& key, const std::string& value);
    static void RemoveSessionPartnerParameter(Mode mode, const std::string& key);
    static void RemoveSessionCallbackParameter(Mode mode, const std::string& key);
    static void ResetSessionPartnerParameters(Mode mode);
    static void ResetSessionCallbackParameters(Mode mode);
    static void ResetAnalyticsData(Mode mode);
    static void SetAnalyticsCollectionEnabled(Mode mode, bool enabled);
    static void SetSessionTimeoutDuration(Mode mode, const std::string& duration);
    static void SetUserId(Mode mode, const std::string& userId);
    static void SetUserProperty(Mode mode, const std::string& name, const std::string& property);
    // None when no provider serves the mode; the empty text before Bootstrap and in the editor.
    static std::optional<std::string> GetADID(Mode mode);

    void SDKUpdate() override;
    void SDKAppPauseChange(bool isPause) override;
};

}  // namespace kmw
