#include "sdk/login/proxies/JavaActivity.h"

#include <exception>

#include "platform/android/AndroidJavaClass.h"
#include "platform/android/JavaBridge.h"
#include "sdk/services/LogUtil.h"

namespace sdk {

android::JavaValue JavaActivity::Current() {
    try {
        android::AndroidJavaClass player(android::JavaBridge::kPlayerClass);
        android::JavaValue activity = player.GetStatic("currentActivity");
        if (android::IsJavaNull(activity)) LogUtil::EngineError("GetAndroidCurrentActivity: no current activity");
        return activity;
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("GetAndroidCurrentActivity error: ") + e.what());
        return android::JavaValue();
    }
}

}  // namespace sdk
