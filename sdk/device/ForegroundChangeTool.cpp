#include "sdk/device/ForegroundChangeTool.h"

#include "platform/engine/Application.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/services/LogUtil.h"

namespace sdk {

void ForegroundChangeTool::BootstrapInit() {
    engine::Application::AddPauseHandler([](bool paused) { OnForegroundChanged(!paused); });
}

void ForegroundChangeTool::OnForegroundChanged(bool foreground) {
    LogUtil::EngineLog(std::string("进入--------") + (foreground ? "前台" : "后台"));
    V3SDKManager::Instance().FireEvent(
        foreground ? V3EventType::OnApplicationEnterForeground : V3EventType::OnApplicationEnterBackground, {});
}

}  // namespace sdk
