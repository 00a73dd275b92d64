#include "sdk/services/LogUtil.h"

#include <atomic>

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/Redactor.h"

namespace sdk {
namespace {

std::atomic<bool>& Enabled() {
    static std::atomic<bool>* enabled = [] {
        auto* e = new std::atomic<bool>(false);
        platform::StateRegistry::Register("sdk.LogUtil", [] { Enabled() = false; });
        return e;
    }();
    return *enabled;
}

}  // namespace

LogUtil* LogUtil::I() {
    static LogUtil instance;
    return Enabled() ? &instance : nullptr;
}

bool LogUtil::GetInternalLogEnable() { return Enabled(); }
void LogUtil::SetInternalLogEnable(bool enable) { Enabled() = enable; }

void LogUtil::Log(const std::string& message, const std::string& tag) {
    engine::Debug::Log(Redactor::Redact("[sdkorn]" + tag + ": " + message));
}
void LogUtil::LogWarning(const std::string& message) { engine::Debug::LogWarning(Redactor::Redact(message)); }
void LogUtil::LogError(const std::string& message) { engine::Debug::LogError(Redactor::Redact(message)); }

void LogUtil::EngineLog(const std::string& message) { engine::Debug::Log(Redactor::Redact(message)); }
void LogUtil::EngineWarning(const std::string& message) { engine::Debug::LogWarning(Redactor::Redact(message)); }
void LogUtil::EngineError(const std::string& message) { engine::Debug::LogError(Redactor::Redact(message)); }

}  // namespace sdk
