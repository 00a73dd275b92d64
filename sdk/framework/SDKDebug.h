#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "sdk/framework/SDKBase.h"

namespace kmw {

// The exception-report facade: forwards to the provider of its mode; a provider's failure is
// logged here. Main thread only.
class SDKDebug : public SDKBase {
public:
    enum class Mode : std::int32_t { Bugly = 0 };
    static const char* ModeName(Mode mode);

    static void Bootstrap();
    static std::shared_ptr<SDKDebug> inst();

    static void Init(Mode mode, const std::string& appid, bool debugMode);
    static void ReportException(Mode mode, const std::string& errName, const std::string& errMsg,
                                const std::string& errStack);
    static void ReportSystemException(Mode mode, std::exception_ptr error, const std::string& extraMsg);
};

}  // namespace kmw
