#include "sdk/framework/SDKBehaviour.h"

#include "platform/engine/Application.h"
#include "sdk/framework/SDKMgr.h"

namespace kmw {

void SDKBehaviour::Awake() {
    // The handler names no component, so it is harmless should it outlive one.
    pauseHandler_ = engine::Application::AddPauseHandler([](bool paused) { SDKMgr::OnAppPauseChange(paused); });
}

void SDKBehaviour::OnDestroy() {
    if (pauseHandler_ != 0) engine::Application::RemoveHandler(pauseHandler_);
    pauseHandler_ = 0;
}

void SDKBehaviour::Update() {
    SDKMgr::SDKUpdate();
    SDKMgr::SDKRunAction();
}

void SDKBehaviour::OnApplicationFocus(bool hasFocus) { SDKMgr::OnAppFocusChange(hasFocus); }
void SDKBehaviour::OnApplicationPause(bool paused) { SDKMgr::OnAppPauseChange(paused); }

}  // namespace kmw
