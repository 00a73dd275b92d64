#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/android/JavaValue.h"

namespace android {

// The native side of a Java interface: the Java side calls Invoke with a method name and its
// arguments, on a thread of its own. Subclasses bind their methods in their constructor and must
// not bind afterwards, so Invoke reads the table without a lock. A method that is not bound
// answers with JavaException, as Java would for an unimplemented interface method.
class AndroidJavaProxy {
public:
    using Method = std::function<JavaValue(const JavaArgs& args)>;

    explicit AndroidJavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& javaInterface() const { return javaInterface_; }
    JavaValue Invoke(const std::string& method, const JavaArgs& args);
    bool Implements(const std::string& method) const { return methods_.count(method) != 0; }

protected:
    void Bind(const std::string& method, Method body) { methods_[method] = std::move(body); }

private:
    std::string javaInterface_;
    std::map<std::string, Method> methods_;
};

// The text of argument i, or the empty text when it is missing or not a string.
std::string ArgText(const JavaArgs& args, std::size_t i);
// Argument i when it is a bool; false when it is missing or of another type.
bool ArgBool(const JavaArgs& args, std::size_t i);

}  // namespace android
