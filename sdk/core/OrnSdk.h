#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/android/AndroidJavaObject.h"
#include "platform/android/AndroidJavaProxy.h"
#include "sdk/core/SDKAuthInitparameter.h"

namespace sdk {

// The bridge to an Android distribution channel's SDK (the Java class "com.cvnorn.OrnSdk"). A build
// without that class runs unchanged: every call does nothing (the Java bridge logs the missing
// class once) and GetPlatformFromCcn answers its default. Calls never throw to the caller. The
// channel SDK calls its listeners on its own thread; receivers that touch game state post to the
// main-thread queue. Any thread.
class OrnSdk {
public:
    static constexpr const char* kChannelClass = "com.cvnorn.OrnSdk";

    // The channel SDK's methods; the Java method called is the enumerator's own name.
    enum class Action : std::int32_t {
        Init = 0,
        LoginInit = 1,
        Login = 2,
        LoginRefreshToken = 3,
        Logout = 4,
        IsChannelHasExitDialog = 6,
        Exit = 7,
        InitLogin = 8,
        SetLoginExtraInfo = 15,
    };
    static const char* ActionName(Action action);

    // Calls Init with a new init listener; the outcome is only logged.
    static void Init();
    // The Java method of the action on the channel SDK instance, with (activity, listener).
    static void Call(Action action, std::shared_ptr<android::AndroidJavaProxy> listener);
    // The same with (activity, data).
    static void Call(Action action, const std::string& data);
    // The login platform that the channel code names; def without a channel SDK or for a blank code.
    static LoginPlatform GetPlatformFromCcn(LoginPlatform def);
    static bool HasChannel();

    // A login platform by its enumerator name or number; Unknown for anything else.
    static LoginPlatform PlatformFromText(const std::string& text);

private:
    static std::shared_ptr<android::AndroidJavaObject> Instance();
    static std::shared_ptr<android::AndroidJavaObject> CurrentActivity();
    static void Invoke(Action action, android::JavaValue argument);
};

}  // namespace sdk
