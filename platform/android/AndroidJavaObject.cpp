/*
 * Forwards instance calls and field reads to the object's back end; a null back end throws a
 * JavaException naming the member, whereas an absent AndroidJavaClass answers Java null.
 */
#include "platform/android/AndroidJavaObject.h"

#include "platform/android/JavaException.h"

namespace android {

JavaValue AndroidJavaObject::Call(const std::string& method, const JavaArgs& args) const {
    if (!backend_) throw JavaException("NullPointerException: " + method);
    return backend_->Call(method, args);
}

JavaValue AndroidJavaObject::Get(const std::string& field) const {
    if (!backend_) throw JavaException("NullPointerException: " + field);
    return backend_->Get(field);
}

}  // namespace android
