#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace android {

class AndroidJavaObject;
class AndroidJavaProxy;

// A value crossing the Java bridge: Java null (or a void result), a boolean, an int, a long, a
// double, a string, a byte array, an object or a proxy that the native side implements.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                               std::vector<std::uint8_t>, std::shared_ptr<AndroidJavaObject>,
                               std::shared_ptr<AndroidJavaProxy>>;
using JavaArgs = std::vector<JavaValue>;

inline bool IsJavaNull(const JavaValue& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace android
