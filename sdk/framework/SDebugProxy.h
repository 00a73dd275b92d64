#pragma once

#include <exception>
#include <memory>
#include <string>

#include "sdk/framework/ProxyMap.h"
#include "sdk/framework/SDKDebug.h"

namespace kmw {

// The base of exception-report providers: every operation does nothing here.
class SDebugProxy : public std::enable_shared_from_this<SDebugProxy> {
public:
    using Mode = SDKDebug::Mode;
    virtual ~SDebugProxy() = default;

    static std::shared_ptr<SDebugProxy> P(Mode mode);
    static ProxyMap<Mode, SDebugProxy>& Proxies();
    static void SDKUpdate();
    static void SDKAppPauseChange(bool isPause);

    Mode mode() const { return mode_; }

    virtual void Init(const std::string&, bool) {}
    virtual void ReportException(const std::string&, const std::string&, const std::string&) {}
    virtual void ReportSystemException(std::exception_ptr, const std::string&) {}
    virtual void Update() {}
    virtual void OnAppPauseChange(bool) {}

protected:
    explicit SDebugProxy(Mode mode) : mode_(mode) {}
    void Register() { Proxies().Add(mode_, shared_from_this()); }

private:
    Mode mode_;
};

}  // namespace kmw
