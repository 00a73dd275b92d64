#pragma once

#include <string>

#include "platform/android/JavaValue.h"

namespace android {

// The Java side of one class: answers static calls and static field reads. Implementations may
// throw JavaException. Called from any thread.
class JavaClassBackend {
public:
    virtual ~JavaClassBackend() = default;
    virtual JavaValue CallStatic(const std::string& method, const JavaArgs& args) = 0;
    virtual JavaValue GetStatic(const std::string& field) = 0;
};

}  // namespace android
