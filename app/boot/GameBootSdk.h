#pragma once

#include <string>

namespace app {

// The boot object's account-SDK side: the device-id steps of the start-up and the steps of the
// sign-in road, which the login screens call through GameBoot in order. The account SDK derives
// from this class and installs itself with GameBoot::SetSdk; this default only writes a log line
// per step, so the road stops at its first step.
class GameBootSdk {
public:
    virtual ~GameBootSdk() = default;

    // Device identifiers, collected by the start-up sequence in this order.
    virtual void VarifyGoogleAID();
    virtual std::string VarifyAndroidID();
    virtual void CreatNewUDID(const std::string& suffix);
    virtual std::string GetAnalyticsInstanceID();

    // The sign-in road.
    virtual void V3SDKInit();
    virtual void GetServerEntrance();
    virtual void CreateConnectToGameServer();
    virtual void AnonymousLogin();
    virtual void AuthLogin();
    virtual void CharacterLogin();
    virtual void AccountLogonSuccess();

protected:
    static void NotInstalled(const char* step);
};

}  // namespace app
