#include "sdk/device/GoogleAdvertisingId.h"

#include <exception>
#include <memory>
#include <optional>

#include "platform/android/AndroidJavaClass.h"
#include "platform/android/JavaBridge.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

// The class handle, made on first use and kept for the process (tests reset it).
std::optional<android::AndroidJavaClass>& Handle() {
    static auto* handle = [] {
        auto* h = new std::optional<android::AndroidJavaClass>();
        platform::StateRegistry::Register("sdk.GoogleAdvertisingId", [] { Handle().reset(); });
        return h;
    }();
    return *handle;
}

android::JavaValue CurrentActivity() {
    return android::AndroidJavaClass(android::JavaBridge::kPlayerClass).GetStatic("currentActivity");
}

}  // namespace

AndroidAdvertisingIdListener::AndroidAdvertisingIdListener(std::function<void(const std::string&)> callback)
    : AndroidJavaProxy(kInterface), callback_(std::move(callback)) {
    Bind("onAdvertisingIdLoad", [this](const android::JavaArgs& args) {
        OrnThreadMgr::RunInMainThread([callback = callback_, id = android::ArgText(args, 0)] {
            if (callback) callback(id);
        });
        return android::JavaValue();
    });
}

void GoogleAdvertisingId::LoadAdvertisingId(std::function<void(const std::string&)> callback) {
    auto fail = [&callback](const std::string& why) {
        if (auto* log = LogUtil::I()) log->Log("Exception load advertising id.e=" + why);
        if (callback) callback(std::string());
    };
    try {
        auto& handle = Handle();
        if (!handle) handle.emplace(kClass);
        if (!handle->Present()) return fail(std::string("no class ") + kClass);
        auto listener = std::make_shared<AndroidAdvertisingIdListener>(callback);
        handle->CallStatic("loadAdvertisingId", {CurrentActivity(), std::static_pointer_cast<android::AndroidJavaProxy>(listener)});
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

}  // namespace sdk
