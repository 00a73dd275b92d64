#include "sdk/framework/FacebookProxy.h"

#include <cctype>

#include "platform/engine/Debug.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/framework/SocialShareSdk.h"

namespace kmw {
namespace {

std::shared_ptr<SocialShareSdk>& Sdk() {
    static auto* sdk = [] {
        auto* s = new std::shared_ptr<SocialShareSdk>();
        platform::StateRegistry::Register("kmw.SocialShareSdk", [] { Sdk().reset(); });
        return s;
    }();
    return *sdk;
}

void RequireAbsolute(const std::string& url) {
    if (!FacebookProxy::IsAbsoluteUri(url)) {
        throw platform::FormatException("Invalid URI: The format of the URI could not be determined.");
    }
}

SocialShareSdk::Done Finish(const ShareProxy::ShareCallBack& cb) {
    return [cb] {
        if (cb) cb(SDKShare::ResultCode::OK, std::string());
    };
}

}  // namespace

void SocialShareSdk::Install(std::shared_ptr<SocialShareSdk> sdk) { Sdk() = std::move(sdk); }
std::shared_ptr<SocialShareSdk> SocialShareSdk::Installed() { return Sdk(); }

std::shared_ptr<FacebookProxy> FacebookProxy::Create() {
    std::shared_ptr<FacebookProxy> proxy(new FacebookProxy());
    proxy->Register();
    return proxy;
}

bool FacebookProxy::IsAbsoluteUri(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (unsigned char c : text) {
        if (std::isspace(c) || c < 0x20) return false;
    }
    return true;
}

void FacebookProxy::ShareLinkUrl(const std::string& title, const std::string& description, const std::string& url,
                                 bool, ShareCallBack cb, const std::string&, const std::string&) {
    RequireAbsolute(url);
    auto sdk = Sdk();
    if (!sdk) {
        engine::Debug::LogWarning("FacebookProxy: no social network SDK on this platform");
        return;
    }
    sdk->ShareLink(url, title, description, std::string(), Finish(cb));
}

void FacebookProxy::ShareFaceBookFeed(const std::string& title, const std::string& description, const std::string& url,
                                      ShareCallBack cb, const std::string& userId) {
    RequireAbsolute(url);
    auto sdk = Sdk();
    if (!sdk) {
        engine::Debug::LogWarning("FacebookProxy: no social network SDK on this platform");
        return;
    }
    // The description travels as the media source, not as the link description.
    sdk->FeedShare(userId, url, title, std::string(), std::string(), std::string(), description, Finish(cb));
}

}  // namespace kmw
