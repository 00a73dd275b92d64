#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kmw {

// The social network SDK behind the Facebook sharing provider: a link share and a feed share, each
// reporting its end once (shared, cancelled or failed alike). None is present on this platform
// unless a host installs one. Main thread only.
class SocialShareSdk {
public:
    using Done = std::function<void()>;
    virtual ~SocialShareSdk() = default;

    virtual void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                           const std::string& photoUrl, Done done) = 0;
    virtual void FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                           const std::string& linkCaption, const std::string& linkDescription,
                           const std::string& picture, const std::string& mediaSource, Done done) = 0;

    static void Install(std::shared_ptr<SocialShareSdk> sdk);
    static std::shared_ptr<SocialShareSdk> Installed();
};

}  // namespace kmw
