#pragma once

#include <memory>
#include <string>

#include "platform/android/JavaObjectBackend.h"
#include "platform/android/JavaValue.h"

namespace android {

// A reference to a Java object. Calls and field reads go to its Java side and pass a Java
// exception on as JavaException. Any thread.
class AndroidJavaObject {
public:
    explicit AndroidJavaObject(std::shared_ptr<JavaObjectBackend> backend) : backend_(std::move(backend)) {}

    JavaValue Call(const std::string& method, const JavaArgs& args = {}) const;
    JavaValue Get(const std::string& field) const;
    const std::shared_ptr<JavaObjectBackend>& backend() const { return backend_; }

private:
    std::shared_ptr<JavaObjectBackend> backend_;
};

}  // namespace android
