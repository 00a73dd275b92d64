#include "sdk/framework/SDKShare.h"

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/framework/FacadeGuard.h"
#include "sdk/framework/FacebookProxy.h"
#include "sdk/framework/SDKMgr.h"
#include "sdk/framework/SDKPlatform.h"
#include "sdk/framework/ShareProxy.h"

namespace kmw {
namespace {

std::shared_ptr<SDKShare>& Inst() {
    static auto* inst = [] {
        auto* i = new std::shared_ptr<SDKShare>();
        platform::StateRegistry::Register("kmw.SDKShare", [] {
            Inst().reset();
            ShareProxy::Proxies().Clear();
        });
        return i;
    }();
    return *inst;
}

using Code = SDKShare::ResultCode;

// The facade's steps after its start line: module test, editor test, provider, guarded call.
template <class F>
void Forward(SDKShare::Platform platform, const SDKShare::ShareCallBack& cb, F call) {
    if (!Inst()) {
        engine::Debug::LogError("SDKShare Not Support!");
        if (cb) cb(Code::Error, "SDKShare Not Support!");
        return;
    }
    if (SDKPlatform::IsEditor()) {
        if (cb) cb(Code::OK, "{}");
        return;
    }
    auto provider = ShareProxy::P(platform);
    if (!provider) return;
    FacadeGuard::Once<Code, const std::string&> once{cb};
    FacadeGuard::Run(
        "SDKShare", [&] { call(*provider, once.Wrap()); },
        cb ? std::function<void(const std::string&)>([cb](const std::string& e) { cb(Code::Error, e); }) : nullptr,
        once.called);
}

void StartLine(const char* operation, SDKShare::Platform platform) {
    engine::Debug::Log(std::string("SDKShare ") + operation + " with platform: " + SDKShare::PlatformName(platform));
}

}  // namespace

ProxyMap<ShareProxy::Platform, ShareProxy>& ShareProxy::Proxies() {
    static auto* proxies = new ProxyMap<Platform, ShareProxy>();
    Inst();
    return *proxies;
}

std::shared_ptr<ShareProxy> ShareProxy::P(Platform mode) { return Proxies().Find(mode); }
void ShareProxy::SDKUpdate() { Proxies().Each([](ShareProxy& p) { p.Update(); }); }
void ShareProxy::SDKAppPauseChange(bool isPause) {
    Proxies().Each([isPause](ShareProxy& p) { p.OnAppPauseChange(isPause); });
}

const char* SDKShare::PlatformName(Platform platform) {
    switch (platform) {
        case Platform::Facebook: return "Facebook";
        case Platform::GooglePlay: return "GooglePlay";
        case Platform::WeiXin: return "WeiXin";
        case Platform::QQ: return "QQ";
        case Platform::WeiBo: return "WeiBo";
    }
    return "";
}

void SDKShare::Bootstrap() {
    try {
        auto module = std::make_shared<SDKShare>();
        module->_Order = 8;
        module->_IdentifyID = "SDKShare";
        Inst() = module;
        SDKMgr::RegisterSDK(module);
        FacebookProxy::Create();
    } catch (...) {
        engine::Debug::LogWarning("SDKShare Bootstrap Faild!");
    }
}

std::shared_ptr<SDKShare> SDKShare::inst() { return Inst(); }

void SDKShare::Init(Platform platform, ShareCallBack cb, const std::string& a, const std::string& b, bool debugMode) {
    StartLine("Init", platform);
    Forward(platform, cb, [&](ShareProxy& p, ShareCallBack once) { p.Init(once, a, b, debugMode); });
}

void SDKShare::ShareText(Platform platform, const std::string& title, const std::string& description, bool flag,
                         ShareCallBack cb, const std::string& contentUrl, const std::string& imageWebUrl,
                         const std::string& userId) {
    StartLine("ShareText", platform);
    Forward(platform, cb, [&](ShareProxy& p, ShareCallBack once) {
        p.ShareText(title, description, flag, once, contentUrl, imageWebUrl, userId);
    });
}

void SDKShare::ShareFaceBookString(Platform platform, const std::string& title, const std::string& description,
                                   const std::string& contentUrl, const std::string& userId, ShareCallBack cb) {
    Forward(platform, cb, [&](ShareProxy& p, ShareCallBack once) {
        p.ShareFaceBookFeed(title, description, contentUrl, once, userId);
    });
}

void SDKShare::ShareLinkUrl(Platform platform, const std::string& title, const std::string& description,
                            const std::string& url, bool flag, ShareCallBack cb, const std::string& imageWebUrl,
                            const std::string& userId) {
    StartLine("ShareLinkUrl", platform);
    Forward(platform, cb, [&](ShareProxy& p, ShareCallBack once) {
        p.ShareLinkUrl(title, description, url, flag, once, imageWebUrl, userId);
    });
}

void SDKShare::ShareImage(Platform platform, const std::string& imagePath, bool flag, ShareCallBack cb,
                          const std::string& message, const std::string& userId) {
    StartLine("ShareImage", platform);
    Forward(platform, cb,
            [&](ShareProxy& p, ShareCallBack once) { p.ShareImage(imagePath, flag, once, message, userId); });
}

void SDKShare::Request(Platform platform, const std::string& message, ShareCallBack cb, const std::string& title,
                       std::int32_t actionType, const std::string& objectId, const std::string& listTo,
                       const std::string& listFilters, const std::string& listExcludeIds, std::int32_t maxRecipients,
                       const std::string& data) {
    StartLine("Request", platform);
    Forward(platform, cb, [&](ShareProxy& p, ShareCallBack once) {
        p.Request(message, once, title, actionType, objectId, listTo, listFilters, listExcludeIds, maxRecipients, data);
    });
}

void SDKShare::Invite(Platform platform, const std::string& appUrl, const std::string& imageUrl, ShareCallBack cb) {
    StartLine("Invite", platform);
    Forward(platform, cb, [&](ShareProxy& p, ShareCallBack once) { p.Invite(appUrl, imageUrl, once); });
}

void SDKShare::GetFriendsList(Platform platform, ShareCallBack cb) {
    StartLine("GetFriendsList", platform);
    Forward(platform, cb, [&](ShareProxy& p, ShareCallBack once) { p.GetFriendsList(once); });
}

void SDKShare::DoAPI(Platform platform, const std::string& query, std::int32_t methodType, ShareCallBack cb,
                     const std::string& jsonData) {
    StartLine("DoAPI", platform);
    Forward(platform, cb, [&](ShareProxy& p, ShareCallBack once) { p.DoAPI(query, methodType, once, jsonData); });
}

}  // namespace kmw
