/*
 * Passes customer-help calls to the Helpshift provider. An operation first writes its log line and
 * then goes through Forward, which requires a bootstrapped module, a run outside the editor, the
 * Helpshift mode and a registered provider, in that order. A log line therefore shows that the
 * call was made, not that a provider received it. Module slot and provider map are emptied
 * together by one reset callback.
 */
#include "sdk/framework/SDKHelper.h"

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/framework/FacadeGuard.h"
#include "sdk/framework/HelperProxy.h"
#include "sdk/framework/SDKMgr.h"
#include "sdk/framework/SDKPlatform.h"

namespace kmw {
namespace {

// Both the slot and its reset are set up on the first call, whether that comes from Bootstrap or
// from Proxies. The slot is never freed, so late callers at exit still find it.
std::shared_ptr<SDKHelper>& Inst() {
    static auto* inst = [] {
        auto* i = new std::shared_ptr<SDKHelper>();
        platform::StateRegistry::Register("kmw.SDKHelper", [] {
            Inst().reset();
            HelperProxy::Proxies().Clear();
        });
        return i;
    }();
    return *inst;
}

// The facade's configuration texts are never read into a map.
HelperProxy::ConfigData StrToDict(const std::string&) { return nullptr; }

template <class F>
void Forward(SDKHelper::Mode mode, F f) {
    if (!Inst()) {
        engine::Debug::Log("SDKHelper Not Support!");
        return;
    }
    if (SDKPlatform::IsEditor()) return;
    // A provider registered under another mode value is never called: with a cast mode 3 the call
    // ends here, before the lookup.
    if (mode != SDKHelper::Mode::Helpshift) return;
    auto provider = HelperProxy::P(mode);
    if (!provider) return;
    FacadeGuard::Run("SDKHelper", [&] { f(*provider); });
}

// Gives a std::string so that the log lines can be joined with +, which two plain character
// pointers do not allow.
std::string Name(SDKHelper::Mode mode) { return SDKHelper::ModeName(mode); }

}  // namespace

ProxyMap<HelperProxy::Mode, HelperProxy>& HelperProxy::Proxies() {
    static auto* proxies = new ProxyMap<Mode, HelperProxy>();
    // Makes sure the reset is registered even if a provider is added before Bootstrap; otherwise
    // the map would keep it across a reset.
    Inst();
    return *proxies;
}

std::shared_ptr<HelperProxy> HelperProxy::P(Mode mode) { return Proxies().Find(mode); }
void HelperProxy::SDKUpdate() { Proxies().Each([](HelperProxy& p) { p.Update(); }); }
void HelperProxy::SDKAppPauseChange(bool isPause) {
    Proxies().Each([isPause](HelperProxy& p) { p.OnAppPauseChange(isPause); });
}

const char* SDKHelper::ModeName(Mode mode) { return mode == Mode::Helpshift ? "Helpshift" : ""; }

void SDKHelper::Bootstrap() {
    try {
        auto module = std::make_shared<SDKHelper>();
        // Places this module between SDKDebug (1) and SDKAnalytics (6) when SDKInit sorts the
        // list.
        module->_Order = 4;
        module->_IdentifyID = "SDKHelper";
        Inst() = module;
        SDKMgr::RegisterSDK(module);
    } catch (...) {
        engine::Debug::Log("SDKHelper Bootstrap Faild!");
    }
}

std::shared_ptr<SDKHelper> SDKHelper::inst() { return Inst(); }

void SDKHelper::Init(Mode mode, const std::string& appkey, const std::string& domainName, const std::string& appid,
                     const std::string& configData, bool debugMode) {
    // Helpshift with debugMode true gives "SDKHelper Init with mode: Helpshift debugMode: True".
    // The inner parentheses are needed because + binds tighter than the conditional.
    engine::Debug::Log("SDKHelper Init with mode: " + Name(mode) + " debugMode: " + (debugMode ? "True" : "False"));
    // configData passes through StrToDict, so the provider gets a null map whatever the text holds
    // and must accept that.
    Forward(mode, [&](HelperProxy& p) { p.Init(appkey, domainName, appid, StrToDict(configData), debugMode); });
}

void SDKHelper::Login(Mode mode, const std::string& userID, const std::string& userName, const std::string& userEmail) {
    engine::Debug::Log("SDKHelper Login with mode: " + Name(mode) + " userID: " + userID + " userName: " + userName +
                       " userEmail: " + userEmail);
    Forward(mode, [&](HelperProxy& p) { p.Login(userID, userName, userEmail); });
}

void SDKHelper::Logout(Mode mode) {
    engine::Debug::Log("SDKHelper Logout with mode: " + Name(mode));
    Forward(mode, [&](HelperProxy& p) { p.Logout(); });
}

void SDKHelper::ShowFAQSection(Mode mode, const std::string& sectionPublishId, const std::string& configData) {
    engine::Debug::Log("ShowFAQSection mode: " + Name(mode));
    Forward(mode, [&](HelperProxy& p) { p.ShowFAQSection(sectionPublishId, StrToDict(configData)); });
}

void SDKHelper::ShowSingleFAQ(Mode mode, const std::string& questionPublishId, const std::string& configData) {
    engine::Debug::Log("ShowSingleFAQ mode: " + Name(mode));
    Forward(mode, [&](HelperProxy& p) { p.ShowSingleFAQ(questionPublishId, StrToDict(configData)); });
}

void SDKHelper::ShowFAQs(Mode, const std::string&) {}

void SDKHelper::ShowConversation(Mode mode, const std::string& configData) {
    engine::Debug::Log("ShowConversation mode: " + Name(mode));
    Forward(mode, [&](HelperProxy& p) { p.ShowConversation(StrToDict(configData)); });
}

void SDKHelper::SetSDKLanguage(Mode mode, const std::string& locale) {
    engine::Debug::Log("SetSDKLanguage mode: " + Name(mode) + " locale: " + locale);
    Forward(mode, [&](HelperProxy& p) { p.SetSDKLanguage(locale); });
}

}  // namespace kmw
