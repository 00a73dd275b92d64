#pragma once

#include <functional>
#include <string>

namespace sdk {

// The device's one stable identifier (UDID): composed once from the Android id and the
// advertising id (or a random GUID without one), kept in the stored settings and returned
// unchanged from then on. The component ids are kept under their own keys, which the game reads.
// Every write goes through the engine's stored settings and is saved at once (an atomic file).
// While the stored settings cannot be read, no new GUID or UDID is made: both read as empty.
// Main thread only; the 3 s advertising-id time-out fires on the timer thread and only posts.
class CVOpenUDID {
public:
    static constexpr const char* KEY_ANDROID_ID = "player_android_id";
    static constexpr const char* KEY_GUID = "player_guid";
    static constexpr const char* KEY_ADID = "player_adid";
    static constexpr const char* KEY_GAID = "google_aid";
    static constexpr const char* CVN_UDID = "cvn_udid_new";
    static constexpr int kAdvertisingTimeoutMs = 3000;

    // Verifies the component ids; callback reports, at most once, whether an advertising id settled.
    static void Init(bool judgetADID, bool useAndroidID, std::function<void(bool)> callback);
    static std::string GetUDID();
    static std::string GetAndroidID();
    static std::string GetGUID();
    static std::string GetADID();
    static std::string VerifyAndroidID();
    static std::string VerifyGUID();
    static void VerifyGoogleAidAsync();
    static void VerifyAdvertisingID(std::function<void(bool)> callback);
    static std::string ReadUDID();
    static void SaveUDID(const std::string& udid);
    static std::string GetUDidPath();
    static bool UseAndroidID();

    // 32 lower-case hex digits.
    static std::string NewGuid();
};

}  // namespace sdk
