#pragma once

#include <stdexcept>
#include <string>

namespace android {

// A Java exception raised by a call across the bridge (a missing method, a failure of the Java side).
class JavaException : public std::runtime_error {
public:
    explicit JavaException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace android
