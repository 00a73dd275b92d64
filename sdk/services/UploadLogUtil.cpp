#include "sdk/services/UploadLogUtil.h"

#include <memory>

#include "nlohmann/json.hpp"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

std::unique_ptr<UploadLogUtil>& Holder() {
    static std::unique_ptr<UploadLogUtil>* holder = [] {
        auto* h = new std::unique_ptr<UploadLogUtil>();
        platform::StateRegistry::Register("sdk.UploadLogUtil", [] { Holder().reset(); });
        return h;
    }();
    return *holder;
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

const char* Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

UploadLogUtil& UploadLogUtil::Instance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new UploadLogUtil());
    return *holder;
}

void UploadLogUtil::SetLogConfig(bool isUploadBatch) {
    try {
        Diagnostic(std::string("GetLogConfig, isUploadBatch:") + Bool(isUploadBatch));
        SDKGateway::GetLogConfig([](bool success, const std::string& message, const std::optional<std::string>& content) {
            try {
                Diagnostic(std::string("GetLogConfig success:") + Bool(success) + ", message:" + message +
                           ", content:" + content.value_or(std::string()));
                Instance().ApplyConfig(success, content);
            } catch (...) {
            }
        });
    } catch (...) {
    }
}

bool UploadLogUtil::ApplyConfig(bool success, const std::optional<std::string>& content) {
    if (!success || !content) return false;
    nlohmann::json reply = nlohmann::json::parse(*content, nullptr, false);
    if (reply.is_discarded() || !reply.is_object() || !reply.contains("info")) return false;
    const auto& info = reply["info"];
    if (info.is_object()) {
        if (auto e = info.find("enable_log"); e != info.end() && !e->is_null()) {
            if (!e->is_boolean()) return false;
            isEnableLog_ = e->get<bool>();
        }
        if (auto e = info.find("enable_batchlog"); e != info.end() && !e->is_null()) {
            if (!e->is_boolean()) return false;
            isEnableBatchLog_ = e->get<bool>();
        }
    }
    Diagnostic(std::string("GetLogConfig _isEnableLog:") + Bool(isEnableLog_) + ", _isEnableBatchLog:" +
               Bool(isEnableBatchLog_));
    return true;
}

void UploadLogUtil::SaveBatchLog(const std::string& action, const std::string&, const std::string&) {
    Diagnostic(std::string("SaveBatchLog return, do nothing, _isEnableBatchLog:") + Bool(isEnableBatchLog_) +
               ", action:" + action);
}

std::string UploadLogUtil::CommonParams(const std::optional<std::string>& extensionParam) const {
    auto& manager = V3SDKManager::Instance();
    nlohmann::ordered_json params;
    params["client_id"] = manager.appInfo ? manager.appInfo->ClientId() : std::string(":");
    params["device_id"] = Foundation::DeviceUniqueIdentifier();
    params["account_id"] = manager.AccountId();
    params["character_id"] = manager.CharacterInfo().CharacterId;
    params["bundle_id"] = Foundation::BundleIdentifier();
    params["sdk_version"] = V3SDKManager::Version;
    params["device_info"] = GlobalUtil::sDeviceInfo();
    if (extensionParam) params["extension_param"] = *extensionParam;
    return params.dump();
}

void UploadLogUtil::UploadCallback(const std::string& action, const std::string& code, const std::string& msg,
                                   const std::string& platform, const std::optional<std::string>& extensionParam) {
    try {
        Diagnostic("UploadCallback action:" + action + ", code:" + code + ", msg:" + msg + ", platform:" + platform);
        if (!isEnableLog_) {
            Diagnostic(std::string("UploadCallback return, do nothing, _isEnableLog:") + Bool(isEnableLog_));
            return;
        }
        SDKGateway::UploadLogInfo(action, code, msg, platform, CommonParams(extensionParam),
                                  [](bool success, const std::string& message, const std::optional<std::string>& content) {
                                      Diagnostic(std::string("UploadCallback success:") + Bool(success) +
                                                 ", message:" + message + ", content:" + content.value_or(std::string()));
                                  });
    } catch (...) {
    }
}

}  // namespace sdk
