#include "sdk/device/ForegroundChangeTool.h"

#include <exception>

#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaObject.h"
#include "platform/engine/Application.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

// The lifecycle object, one for the process (tests reset it).
std::shared_ptr<android::AndroidJavaObject>& Lifecycle() {
    static auto* lifecycle = [] {
        auto* l = new std::shared_ptr<android::AndroidJavaObject>();
        platform::StateRegistry::Register("sdk.ForegroundChangeTool", [] { Lifecycle().reset(); });
        return l;
    }();
    return *lifecycle;
}

}  // namespace

ForegroundChangeTool::OnForegroundChange::OnForegroundChange() : AndroidJavaProxy(kInterface) {
    Bind("OnForegroundChanged", [](const android::JavaArgs& args) {
        const bool foreground = android::ArgBool(args, 0);
        OrnThreadMgr::RunInMainThread([foreground] { ForegroundChangeTool::OnForegroundChanged(foreground); });
        return android::JavaValue();
    });
}

void ForegroundChangeTool::OrnAppDelegateSetCallBack() {
    try {
        auto& lifecycle = Lifecycle();
        if (!lifecycle) lifecycle = android::AndroidJavaClass(kLifecycleClass).NewObject();
        if (!lifecycle) {
            // No lifecycle class on this platform: the engine's pause notifications stand in for it.
            engine::Application::AddPauseHandler([](bool paused) { OnForegroundChanged(!paused); });
            return;
        }
        lifecycle->Call("put", {std::string(kLifecycleKey),
                                std::static_pointer_cast<android::AndroidJavaProxy>(std::make_shared<OnForegroundChange>())});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("ForegroundChangeTool: cannot register the foreground listener: ") + e.what());
    }
}

void ForegroundChangeTool::BootstrapInit() { OrnAppDelegateSetCallBack(); }

void ForegroundChangeTool::OnForegroundChanged(bool foreground) {
    LogUtil::EngineLog(std::string("进入--------") + (foreground ? "前台" : "后台"));
    V3SDKManager::Instance().FireEvent(
        foreground ? V3EventType::OnApplicationEnterForeground : V3EventType::OnApplicationEnterBackground, {});
}

}  // namespace sdk
