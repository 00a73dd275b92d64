#pragma once

#include <memory>
#include <string>

#include "sdk/framework/ShareProxy.h"

namespace kmw {

// The sharing provider for Facebook over the social network SDK: link shares and feed shares
// call back (OK, "") when the share ends, whatever its outcome; every other operation does nothing.
// A share address that is not an absolute URI raises ArgumentException.
class FacebookProxy : public ShareProxy {
public:
    // Makes the provider and registers it under Facebook.
    static std::shared_ptr<FacebookProxy> Create();

    void ShareLinkUrl(const std::string& title, const std::string& description, const std::string& url, bool flag,
                      ShareCallBack cb, const std::string& imageWebUrl, const std::string& userId) override;
    void ShareFaceBookFeed(const std::string& title, const std::string& description, const std::string& url,
                           ShareCallBack cb, const std::string& userId) override;

    // Whether a text is an absolute URI (a scheme, ":" and more).
    static bool IsAbsoluteUri(const std::string& text);

private:
    FacebookProxy() : ShareProxy(Platform::Facebook) {}
};

}  // namespace kmw
