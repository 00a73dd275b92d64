#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/boot/GameBootSdk.h"

namespace app {

// The boot object's account-SDK steps on the real SDK: the device-id steps of the start-up, the
// SDK's start (V3SDKInit, answered by SDKInitOK or a tip) and the server entrance (resolved and
// published as GetServerEntance; an answer it cannot use shows the entrance error's tip). The
// sign-in steps that need the SDK's login flow keep the seam's default. Main thread only; every
// SDK answer arrives there.
class AccountSdkBoot : public GameBootSdk {
public:
    static constexpr const char* kUdidSuffixKey = "udid_suffix_key";

    void VarifyGoogleAID() override;
    std::string VarifyAndroidID() override;
    void CreatNewUDID(const std::string& suffix) override;
    std::string GetAnalyticsInstanceID() override;
    void V3SDKInit() override;
    void GetServerEntrance() override;

    // What the platform runs once at application start, before the first scene: the foreground
    // watcher and the push platform's proxy.
    static void Bootstrap();
    // Takes the account-service settings into the SDK's: the trusted authority, and the secrets
    // that must never reach a log line.
    static void ApplySettings();
    // The entrance answer's string members, by the pair scan; none when a key repeats.
    static std::optional<std::map<std::string, std::string>> PairScan(const std::string& text);
    // The answer of GetServerEntrance, from the entrance's data text (public for tests).
    static void OnEntrance(bool success, const std::string& message, const std::optional<std::string>& data);
};

}  // namespace app
