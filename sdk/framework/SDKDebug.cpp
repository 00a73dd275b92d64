/*
 * Passes error reports to the provider registered for a mode. Init and both report calls go
 * through Forward, which drops the call without a module, in the editor or without a provider, and
 * runs the rest under FacadeGuard. The module slot and the provider map share one reset callback,
 * and Bootstrap fills the slot.
 */
#include "sdk/framework/SDKDebug.h"

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/framework/FacadeGuard.h"
#include "sdk/framework/SDKMgr.h"
#include "sdk/framework/SDKPlatform.h"
#include "sdk/framework/SDebugProxy.h"

namespace kmw {
namespace {

std::shared_ptr<SDKDebug>& Inst() {
    static auto* inst = [] {
        auto* i = new std::shared_ptr<SDKDebug>();
        platform::StateRegistry::Register("kmw.SDKDebug", [] {
            Inst().reset();
            SDebugProxy::Proxies().Clear();
        });
        return i;
    }();
    return *inst;
}

// Only the missing module is logged; the editor and a missing provider end the call silently. The
// held shared_ptr keeps the provider alive until f returns.
template <class F>
void Forward(SDKDebug::Mode mode, F f) {
    if (!Inst()) {
        engine::Debug::Log("SDKDebug Not Support!");
        return;
    }
    if (SDKPlatform::IsEditor()) return;
    auto provider = SDebugProxy::P(mode);
    if (!provider) return;
    FacadeGuard::Run("SDKDebug", [&] { f(*provider); });
}

}  // namespace

ProxyMap<SDebugProxy::Mode, SDebugProxy>& SDebugProxy::Proxies() {
    static auto* proxies = new ProxyMap<Mode, SDebugProxy>();
    // Called for its side effect: it registers the reset, so providers added before Bootstrap are
    // cleared as well.
    Inst();
    return *proxies;
}

std::shared_ptr<SDebugProxy> SDebugProxy::P(Mode mode) { return Proxies().Find(mode); }
void SDebugProxy::SDKUpdate() { Proxies().Each([](SDebugProxy& p) { p.Update(); }); }
void SDebugProxy::SDKAppPauseChange(bool isPause) {
    Proxies().Each([isPause](SDebugProxy& p) { p.OnAppPauseChange(isPause); });
}

const char* SDKDebug::ModeName(Mode mode) { return mode == Mode::Bugly ? "Bugly" : ""; }

void SDKDebug::Bootstrap() {
    try {
        auto module = std::make_shared<SDKDebug>();
        // The lowest order of the three facades here, so SDKInit reaches this module before
        // SDKHelper (4) and SDKAnalytics (6).
        module->_Order = 1;
        module->_IdentifyID = "SDKDebug";
        Inst() = module;
        SDKMgr::RegisterSDK(module);
    } catch (...) {
        engine::Debug::Log("SDKDebug Bootstrap Faild!");
    }
}

std::shared_ptr<SDKDebug> SDKDebug::inst() { return Inst(); }

void SDKDebug::Init(Mode mode, const std::string& appid, bool debugMode) {
    // Written before the tests in Forward, so the line appears even when no provider is reached.
    engine::Debug::Log(std::string("SDKDebug Init with mode: ") + ModeName(mode) +
                       " debugMode: " + (debugMode ? "True" : "False"));
    Forward(mode, [&](SDebugProxy& p) { p.Init(appid, debugMode); });
}

void SDKDebug::ReportException(Mode mode, const std::string& errName, const std::string& errMsg,
                               const std::string& errStack) {
    Forward(mode, [&](SDebugProxy& p) { p.ReportException(errName, errMsg, errStack); });
}

void SDKDebug::ReportSystemException(Mode mode, std::exception_ptr error, const std::string& extraMsg) {
    Forward(mode, [&](SDebugProxy& p) { p.ReportSystemException(error, extraMsg); });
}

}  // namespace kmw
