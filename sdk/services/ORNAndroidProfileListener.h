#pragma once

#include "platform/android/AndroidJavaProxy.h"

namespace sdk {

// The profile library's callback "com.cvn.orn.sdkfileserver.profile.GetProfileInterface":
// LocalImageCallBack(code, msg, bytesObj) reports the pick's stage (1 picked, 2 cancelled, other
// failed) and, for a picked image that the host's configuration asks to upload, uploads the bytes
// of the object's field "Buffer". It runs on an Android thread: the bytes are read there, and the
// stage report, the upload and its result go through the main-thread queue (ThreadManager).
class ORNAndroidProfileListener : public android::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.cvn.orn.sdkfileserver.profile.GetProfileInterface";
    ORNAndroidProfileListener();

private:
    void LocalImageCallBack(int code, const std::string& msg, const android::JavaValue& bytesObj);
};

}  // namespace sdk
