#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/framework/SDKBase.h"

namespace kmw {

// The customer-help facade: forwards to the provider of Helpshift only; configuration texts are
// not converted, so the provider receives no configuration. A provider's failure is logged here.
// Main thread only.
class SDKHelper : public SDKBase {
public:
    enum class Mode : std::int32_t { Helpshift = 0 };
    static const char* ModeName(Mode mode);

    static void Bootstrap();
    static std::shared_ptr<SDKHelper> inst();

    static void Init(Mode mode, const std::string& appkey, const std::string& domainName, const std::string& appid,
                     const std::string& configData, bool debugMode);
    static void Login(Mode mode, const std::string& userID, const std::string& userName, const std::string& userEmail);
    static void Logout(Mode mode);
    static void ShowFAQSection(Mode mode, const std::string& sectionPublishId, const std::string& configData);
    static void ShowSingleFAQ(Mode mode, const std::string& questionPublishId, const std::string& configData);
    static void ShowFAQs(Mode mode, const std::string& configData);
    static void ShowConversation(Mode mode, const std::string& configData);
    static void SetSDKLanguage(Mode mode, const std::string& locale);
};

}  // namespace kmw
