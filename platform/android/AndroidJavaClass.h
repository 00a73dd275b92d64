#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/android/JavaClassBackend.h"
#include "platform/android/JavaValue.h"

namespace android {

// A Java class by name. When the class is absent, Present() is false and every call and field read
// answers Java null without doing anything. Calls on a present class pass a Java exception on as
// JavaException. Any thread.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string name);

    const std::string& name() const { return name_; }
    bool Present() const { return backend_ != nullptr; }

    JavaValue CallStatic(const std::string& method, const JavaArgs& args = {}) const;
    JavaValue GetStatic(const std::string& field) const;
    // A new object of the class (its back end answers the constructor as the static method
    // kConstructor); none when the class is absent or answers no object.
    std::shared_ptr<AndroidJavaObject> NewObject(const JavaArgs& args = {}) const;

    static constexpr const char* kConstructor = "<init>";

private:
    std::string name_;
    std::shared_ptr<JavaClassBackend> backend_;
};

// Typed reads of a bridge value: none for Java null or a value of another kind.
std::optional<std::string> JavaString(const JavaValue& value);
std::shared_ptr<AndroidJavaObject> JavaObjectOf(const JavaValue& value);
std::optional<std::vector<std::uint8_t>> JavaBytes(const JavaValue& value);

}  // namespace android
