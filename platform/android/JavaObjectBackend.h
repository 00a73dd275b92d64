#pragma once

#include <string>

#include "platform/android/JavaValue.h"

namespace android {

// The Java side of one object: answers instance calls and field reads. Implementations may throw
// JavaException. Called from any thread.
class JavaObjectBackend {
public:
    virtual ~JavaObjectBackend() = default;
    virtual JavaValue Call(const std::string& method, const JavaArgs& args) = 0;
    virtual JavaValue Get(const std::string& field) = 0;
};

}  // namespace android
