#pragma once

#include <memory>

#include "platform/android/AndroidJavaProxy.h"

namespace sdk {

// Reports the application going to the foreground or the background as SDK events (10 and 11).
// On a phone the maker's activity-lifecycle class reports the changes through the Java bridge, on
// a thread of its own; the report is handed to the main thread, where the SDK's event tables live.
// Without that class (the desktop), the engine's pause notifications report them.
class ForegroundChangeTool {
public:
    static constexpr const char* kLifecycleClass = "com.cvn.activity.ActivityLifecycle";
    static constexpr const char* kLifecycleKey = "ActivityLifecycleKey";

    // Once at application start, before the first scene: registers the foreground listener.
    static void BootstrapInit();
    static void OnForegroundChanged(bool foreground);

    // The Java-interface side: "OnForegroundChanged"(foreground flag, activity).
    class OnForegroundChange : public android::AndroidJavaProxy {
    public:
        static constexpr const char* kInterface = "com.cvn.activity.OnForegroundChange";
        OnForegroundChange();
    };

private:
    static void OrnAppDelegateSetCallBack();
};

}  // namespace sdk
