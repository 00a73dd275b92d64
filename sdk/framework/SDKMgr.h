#pragma once

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/framework/SDKAction.h"
#include "sdk/framework/SDKBase.h"

namespace kmw {

class SDKBehaviour;

// The registry of framework modules: it initialises them by order, passes frames, focus and pause
// to them and releases them in reverse, and runs actions queued for the main thread.
//
// Only the action queue is shared across threads: RunOnMainThread may be called from any thread.
// Queued actions run on the main thread with the queue's lock held, so an action that queues
// another has it run in the same pass, and other threads that queue wait until the pass ends (an
// action must not wait for such a thread). An error raised by a module or an action ends its pass
// and reaches the caller; the actions after a failing one wait for the next pass. Everything else
// is main thread only.
class SDKMgr {
public:
    static bool RegisterSDK(const std::shared_ptr<SDKBase>& baseSDK);
    static bool UnRegisterSDK(const std::shared_ptr<SDKBase>& baseSDK);
    static void Init();
    static void Update();
    static void Release();
    static void AppFocusChange(bool isFocus);
    static void AppPauseChange(bool isPause);
    static void RunOnMainThread(SDKAction action);

    // The registered modules in their current order (empty without a list).
    static std::vector<std::shared_ptr<SDKBase>> Modules();
    static bool HasList();
    // The root object "SDKRoot", or none before Init.
    static std::shared_ptr<engine::GameObject> RootObject();
    static std::size_t PendingActions();

private:
    friend class SDKBehaviour;
    static void SDKRootObjectInit();
    static void SDKInit();
    static void SDKUpdate();
    static void SDKRelease();
    static void OnAppFocusChange(bool isFocus);
    static void OnAppPauseChange(bool isPause);
    static void SDKRunAction();
};

}  // namespace kmw
