#pragma once

#include <memory>
#include <string>

#include "sdk/framework/ProxyMap.h"
#include "sdk/framework/SDKShare.h"

namespace kmw {

// The base of sharing providers: every operation does nothing here and calls no callback.
class ShareProxy : public std::enable_shared_from_this<ShareProxy> {
public:
    using Platform = SDKShare::Platform;
    using ShareCallBack = SDKShare::ShareCallBack;
    virtual ~ShareProxy() = default;

    static std::shared_ptr<ShareProxy> P(Platform mode);
    static ProxyMap<Platform, ShareProxy>& Proxies();
    static void SDKUpdate();
    static void SDKAppPauseChange(bool isPause);

    Platform mode() const { return mode_; }

    virtual void Init(ShareCallBack, const std::string&, const std::string&, bool) {}
    virtual void ShareText(const std::string&, const std::string&, bool, ShareCallBack, const std::string&,
                           const std::string&, const std::string&) {}
    virtual void ShareLinkUrl(const std::string&, const std::string&, const std::string&, bool, ShareCallBack,
                              const std::string&, const std::string&) {}
    virtual void ShareImage(const std::string&, bool, ShareCallBack, const std::string&, const std::string&) {}
    virtual void ShareFaceBookFeed(const std::string&, const std::string&, const std::string&, ShareCallBack,
                                   const std::string&) {}
    virtual void Request(const std::string&, ShareCallBack, const std::string&, std::int32_t, const std::string&,
                         const std::string&, const std::string&, const std::string&, std::int32_t, const std::string&) {}
    virtual void Invite(const std::string&, const std::string&, ShareCallBack) {}
    virtual void GetFriendsList(ShareCallBack) {}
    virtual void DoAPI(const std::string&, std::int32_t, ShareCallBack, const std::string&) {}
    virtual void Update() {}
    virtual void OnAppPauseChange(bool) {}

protected:
    explicit ShareProxy(Platform mode) : mode_(mode) {}
    void Register() { Proxies().Add(mode_, shared_from_this()); }

private:
    Platform mode_;
};

}  // namespace kmw
