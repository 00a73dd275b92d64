#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// Invokes an operation named by class and method text, from a table of invocable operations that
// their owners register. Main thread only.
class ReflectionUtils {
public:
    using Invocable = std::function<std::any(std::any& proxy, const std::vector<std::any>& param)>;

    static ReflectionUtils& GetInstance();
    static ReflectionUtils& Instance() { return GetInstance(); }

    void Register(const std::string& className, const std::string& funcName, Invocable invocable);
    // The operation's result; none when the class or method is missing or the call throws (logged).
    std::optional<std::any> ExecuteReflection(std::any& proxy, const std::string& className,
                                              const std::string& funcName, const std::vector<std::any>& param);

private:
    ReflectionUtils() = default;
    std::map<std::pair<std::string, std::string>, Invocable> table_;
};

}  // namespace sdk
