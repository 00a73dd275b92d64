/*
 * Sends analytics calls to the provider registered for the chosen mode. The module sits in one
 * shared slot, the providers in one ProxyMap, and a single reset callback empties both. Event and
 * session calls go through Forward, which tests slot, editor flag and provider in turn; Init and
 * GetADID repeat those tests themselves because they have an answer to give back. Bootstrap has to
 * run first, since an empty slot keeps calls from the providers. Frames and pause changes come
 * from SDKMgr.
 */
#include "sdk/framework/SDKAnalytics.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/framework/AnalyticsProxy.h"
#include "sdk/framework/FacadeGuard.h"
#include "sdk/framework/SDKMgr.h"
#include "sdk/framework/SDKPlatform.h"

namespace kmw {
namespace {

// The slot is made on first use and never deleted, so it stays valid while other statics are
// destroyed at exit. The reset callback calls Inst itself, so it must run only after this
// initialiser has finished.
std::shared_ptr<SDKAnalytics>& Inst() {
    static auto* inst = [] {
        auto* i = new std::shared_ptr<SDKAnalytics>();
        platform::StateRegistry::Register("kmw.SDKAnalytics", [] {
            Inst().reset();
            // Providers go together with the module so that a later start can add the same modes
            // again; ProxyMap::Add throws for a mode still held.
            AnalyticsProxy::Proxies().Clear();
        });
        return i;
    }();
    return *inst;
}

// The module and editor tests; true when the call goes on to a provider.
bool Ready() {
    if (!Inst()) {
        engine::Debug::Log("SDKAnalytics Not Support!");
        return false;
    }
    return !SDKPlatform::IsEditor();
}

// The local shared_ptr keeps the provider alive even if the map is cleared during the call.
// Callers capture their arguments by reference, so f must not be kept for later.
template <class F>
void Forward(SDKAnalytics::Mode mode, F f) {
    if (!Ready()) return;
    auto provider = AnalyticsProxy::P(mode);
    if (!provider) return;
    FacadeGuard::Run("SDKAnalytics", [&] { f(*provider); });
}

}  // namespace

ProxyMap<AnalyticsProxy::Mode, AnalyticsProxy>& AnalyticsProxy::Proxies() {
    static auto* proxies = new ProxyMap<Mode, AnalyticsProxy>();
    Inst();  // registers the reset
    return *proxies;
}

std::shared_ptr<AnalyticsProxy> AnalyticsProxy::P(Mode mode) { return Proxies().Find(mode); }
// Walks the live map in registration order, so an Update must not add or clear providers. There is
// no FacadeGuard on this path: an exception ends the walk and goes up through SDKMgr.
void AnalyticsProxy::SDKUpdate() { Proxies().Each([](AnalyticsProxy& p) { p.Update(); }); }
void AnalyticsProxy::SDKAppPauseChange(bool isPause) {
    Proxies().Each([isPause](AnalyticsProxy& p) { p.OnAppPauseChange(isPause); });
}

const char* SDKAnalytics::ModeName(Mode mode) {
    // Without a default case a compiler can warn about an unnamed new mode. A value outside the
    // enum, such as a cast 9, gives the empty text.
    switch (mode) {
        case Mode::Firebase: return "Firebase";
        case Mode::Facebook: return "Facebook";
        case Mode::AWS: return "AWS";
        case Mode::Kinesis: return "Kinesis";
        case Mode::Adjust: return "Adjust";
        case Mode::AppsFlyer: return "AppsFlyer";
        case Mode::Bugly: return "Bugly";
    }
    return "";
}

// Call this once per run. RegisterSDK compares pointers, so a second module would be accepted
// beside the first and the providers would be updated twice a frame.
void SDKAnalytics::Bootstrap() {
    try {
        auto module = std::make_shared<SDKAnalytics>();
        // SDKInit sorts by this number, so analytics starts after SDKDebug with 1 and SDKHelper
        // with 4, whichever Bootstrap ran first.
        module->_Order = 6;
        module->_IdentifyID = "SDKAnalytics";
        Inst() = module;
        SDKMgr::RegisterSDK(module);
    } catch (...) {
        engine::Debug::Log("SDKAnalytics Bootstrap Faild!");
    }
}

std::shared_ptr<SDKAnalytics> SDKAnalytics::inst() { return Inst(); }

void SDKAnalytics::Init(Mode mode, InitCallBack cb, const std::string& a, const std::string& b, const std::string& c,
                        bool debugMode, const std::vector<std::string>& extraInitArgs) {
    engine::Debug::Log(std::string("SDKAnalytics Init with mode: ") + ModeName(mode) +
                       " debugMode: " + (debugMode ? "True" : "False"));
    if (!Inst()) {
        engine::Debug::Log("SDKAnalytics Not Support!");
        return;
    }
    if (SDKPlatform::IsEditor()) {
        // This comes before the provider lookup, so in the editor the caller gets its answer even
        // when no provider is registered.
        if (cb) cb(ResultCode::OK, std::string(), nullptr);
        return;
    }
    auto provider = AnalyticsProxy::P(mode);
    if (!provider) return;
    // cb can be reached in two ways: by the provider's answer and by the error handler below. Both
    // depend on once.called, so that a provider that answers and then throws gives one result.
    FacadeGuard::Once<ResultCode, const std::string&, const std::shared_ptr<platform::Object>&> once{cb};
    FacadeGuard::Run(
        "SDKAnalytics", [&] { provider->Init(once.Wrap(), a, b, c, debugMode, extraInitArgs); },
        cb ? std::function<void(const std::string&)>([cb](const std::string& e) { cb(ResultCode::Error, e, nullptr); })
           : nullptr,
        once.called);
}

void SDKAnalytics::TraceEvent(Mode mode, const std::string& name) {
    Forward(mode, [&](AnalyticsProxy& p) { p.TraceEvent(name); });
}
void SDKAnalytics::TraceEventI(Mode mode, const std::string& name, const std::string& parameterName, std::int32_t value) {
    Forward(mode, [&](AnalyticsProxy& p) { p.TraceEvent(name, parameterName, value); });
}
void SDKAnalytics::TraceEventL(Mode mode, const std::string& name, const std::string& parameterName, std::int64_t value) {
    Forward(mode, [&](AnalyticsProxy& p) { p.TraceEvent(name, parameterName, value); });
}
void SDKAnalytics::TraceEventD(Mode mode, const std::string& name, const std::string& parameterName, double value) {
    Forward(mode, [&](AnalyticsProxy& p) { p.TraceEvent(name, parameterName, value); });
}
void SDKAnalytics::TraceEventS(Mode mode, const std::string& name, const std::string& parameterName,
                               const std::string& value) {
    Forward(mode, [&](AnalyticsProxy& p) { p.TraceEvent(name, parameterName, value); });
}
void SDKAnalytics::TraceEventList(Mode mode, const std::string& name, const std::vector<SDKAnalyticsParameter>& list) {
    Forward(mode, [&](AnalyticsProxy& p) { p.TraceEvent(name, list); });
}
void SDKAnalytics::AddSessionPartnerParameter(Mode mode, const std::string& key, const std::string& value) {
    Forward(mode, [&](AnalyticsProxy& p) { p.AddSessionPartnerParameter(key, value); });
}
void SDKAnalytics::AddSessionCallbackParameter(Mode mode, const std::string& key, const std::string& value) {
    Forward(mode, [&](AnalyticsProxy& p) { p.AddSessionCallbackParameter(key, value); });
}
void SDKAnalytics::RemoveSessionPartnerParameter(Mode mode, const std::string& key) {
    Forward(mode, [&](AnalyticsProxy& p) { p.RemoveSessionPartnerParameter(key); });
}
void SDKAnalytics::RemoveSessionCallbackParameter(Mode mode, const std::string& key) {
    Forward(mode, [&](AnalyticsProxy& p) { p.RemoveSessionCallbackParameter(key); });
}
void SDKAnalytics::ResetSessionPartnerParameters(Mode mode) {
    Forward(mode, [&](AnalyticsProxy& p) { p.ResetSessionPartnerParameters(); });
}
void SDKAnalytics::ResetSessionCallbackParameters(Mode mode) {
    Forward(mode, [&](AnalyticsProxy& p) { p.ResetSessionCallbackParameters(); });
}
void SDKAnalytics::ResetAnalyticsData(Mode mode) {
    Forward(mode, [&](AnalyticsProxy& p) { p.ResetAnalyticsData(); });
}
void SDKAnalytics::SetAnalyticsCollectionEnabled(Mode mode, bool enabled) {
    Forward(mode, [&](AnalyticsProxy& p) { p.SetAnalyticsCollectionEnabled(enabled); });
}
void SDKAnalytics::SetSessionTimeoutDuration(Mode mode, const std::string& duration) {
    Forward(mode, [&](AnalyticsProxy& p) { p.SetSessionTimeoutDuration(duration); });
}
void SDKAnalytics::SetUserId(Mode mode, const std::string& userId) {
    Forward(mode, [&](AnalyticsProxy& p) { p.SetUserId(userId); });
}
void SDKAnalytics::SetUserProperty(Mode mode, const std::string& name, const std::string& property) {
    Forward(mode, [&](AnalyticsProxy& p) { p.SetUserProperty(name, property); });
}

std::optional<std::string> SDKAnalytics::GetADID(Mode mode) {
    if (!Inst()) {
        engine::Debug::Log("SDKAnalytics Not Support!");
        return std::string();
    }
    if (SDKPlatform::IsEditor()) return std::string();
    auto provider = AnalyticsProxy::P(mode);
    if (!provider) return std::nullopt;
    // Stays nullopt when GetADID throws, because the assignment is not reached; the caller sees
    // the same result as for a missing provider.
    std::optional<std::string> adid;
    FacadeGuard::Run("SDKAnalytics", [&] { adid = provider->GetADID(); });
    return adid;
}

void SDKAnalytics::SDKUpdate() {
    if (Ready()) AnalyticsProxy::SDKUpdate();
}

void SDKAnalytics::SDKAppPauseChange(bool isPause) {
    if (Ready()) AnalyticsProxy::SDKAppPauseChange(isPause);
}

}  // namespace kmw
