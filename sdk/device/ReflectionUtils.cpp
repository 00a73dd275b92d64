#include "sdk/device/ReflectionUtils.h"

#include <memory>

#include "platform/runtime/StateRegistry.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

std::unique_ptr<ReflectionUtils>& Holder() {
    static std::unique_ptr<ReflectionUtils>* holder = [] {
        auto* h = new std::unique_ptr<ReflectionUtils>();
        platform::StateRegistry::Register("sdk.ReflectionUtils", [] { Holder().reset(); });
        return h;
    }();
    return *holder;
}

}  // namespace

ReflectionUtils& ReflectionUtils::GetInstance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new ReflectionUtils());
    return *holder;
}

void ReflectionUtils::Register(const std::string& className, const std::string& funcName, Invocable invocable) {
    table_[{className, funcName}] = std::move(invocable);
}

std::optional<std::any> ReflectionUtils::ExecuteReflection(std::any& proxy, const std::string& className,
                                                           const std::string& funcName,
                                                           const std::vector<std::any>& param) {
    try {
        auto found = table_.find({className, funcName});
        if (found == table_.end() || !found->second) {
            throw std::runtime_error("no method " + funcName + " of class " + className);
        }
        return found->second(proxy, param);
    } catch (const std::exception& e) {
        if (auto* log = LogUtil::I()) log->Log(std::string("ReflectionInvoke cause exception, e = ") + e.what());
        return std::nullopt;
    }
}

}  // namespace sdk
