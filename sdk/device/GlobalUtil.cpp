#include "sdk/device/GlobalUtil.h"

#include "platform/engine/Application.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SdkSettings.h"

namespace sdk {
namespace {

struct Values {
    std::string characterJwtToken;
    std::string deviceInfo;
    std::string udidStatus = "Undo";
    bool googlePlayServiceCheck = false;
};

Values& State() {
    static Values* values = [] {
        auto* v = new Values();
        platform::StateRegistry::Register("sdk.GlobalUtil", [] { State() = Values(); });
        return v;
    }();
    return *values;
}

}  // namespace

std::string GlobalUtil::sLogInfoPath() { return engine::Application::DataFile("CVN_LOG_INFO_LIST").string(); }

const std::string& GlobalUtil::sCharacterJwtToken() { return State().characterJwtToken; }

void GlobalUtil::SetCharacterJwtToken(const std::string& token) {
    State().characterJwtToken = token;
    Redactor::AddSecret(token);
}

const std::string& GlobalUtil::sLogSecretKey() { return SdkSettings::Instance().logSecretKey; }
std::string& GlobalUtil::sDeviceInfo() { return State().deviceInfo; }
std::string& GlobalUtil::sUdidStatus() { return State().udidStatus; }
bool& GlobalUtil::sGooglePlayServiceCheck() { return State().googlePlayServiceCheck; }

}  // namespace sdk
