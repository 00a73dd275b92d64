#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sdk {

enum class RenderQuality : std::int32_t { LowQuality = 0, MediumQuality = 1, HighQuality = 2 };

// Device facts of the account SDK. Each answers at once, with a fallback where the platform has no
// answer; on Linux the facts come from the system (/proc, /sys, /etc, the locale) where it has them.
// Main thread only.
class Foundation {
public:
    using GoogleAdvertisingIDResponse = std::function<void(const std::string& advertisingId)>;
    using FireBaseInstanceResponse = std::function<void(const std::string& id)>;
    // The engine's advertising-identifier request: answers (id, tracking enabled, error text) later
    // on the main thread, or returns false when the platform offers none.
    using AdvertisingRequest =
        std::function<bool(std::function<void(const std::string& id, bool tracking, const std::string& error)>)>;
    // The push platform's installation-id lookup; false when the service cannot be called.
    using InstallationIdRequest = std::function<bool(std::function<void(const std::optional<std::string>& id)>)>;

    static std::string PlatformName();
    static std::string BundleIdentifier();
    static std::string AppVersion();
    static std::string OSVersion();
    static std::string LocaleCountryCode();
    static std::string LocaleLanguageCode();
    static int DeviceRootState() { return -1; }
    static std::string MACAddress() { return std::string(); }
    static float Latitude() { return 9999.0f; }
    static float Longitude() { return 9999.0f; }
    static float Altitude() { return 9999.0f; }
    static std::string GetDeviceModel();
    static std::string GetOperatingSystem();
    static std::string GetProcessorType();
    static std::string GetGPUName();
    static std::string GraphicsDeviceVersion();
    static std::string GetProcessorCount();
    static std::string GetProcessorFrequency();
    static std::string GetGPUMemorySize();
    static std::string GetGPUType();
    static std::int64_t GetMemorySize();
    static std::string GetNetworkState();
    static std::array<std::string, 1> OpenUUIDs();
    static bool IsPlayServicesAvailable() { return false; }
    // The engine's unique identifier of the device (the system's machine id); empty when unknown.
    static std::string DeviceUniqueIdentifier();

    static bool RequestGoogleAdvertisingIDAsync(GoogleAdvertisingIDResponse response);
    static std::string GoogleAdvertisingID();
    static bool RequestFireBaseInstanceIDAsync(FireBaseInstanceResponse response);
    static std::string FireBaseInstanceID();

    static RenderQuality GetDefaultQuality();
    // The grading on given facts (frequency and memory sizes in MHz and MiB; -1 or 0 when unknown).
    static RenderQuality GradeQuality(int processorCount, int frequencyMHz, std::int64_t memoryMiB,
                                      const std::string& gpuName, int gpuMemoryMiB, std::uint32_t& checkCode);
    static std::uint32_t DefaultQualityCheckCode();
    static const char* QualityName(RenderQuality quality);

    // The device-information record: one compact JSON object of texts.
    static std::string DeviceInfo();
    static std::string GetUDID();
    static void Init(bool judgetADID, bool useAndroidID, std::function<void(bool)> callback);

    // The decimal text of a location value.
    static std::string DecimalText(float value);

    // Platform seams: tests (and a platform back end) install the engine's requests.
    static void SetAdvertisingRequest(AdvertisingRequest request);
    static const AdvertisingRequest& advertisingRequest();
    static void SetInstallationIdRequest(InstallationIdRequest request);
    // The system language as the engine names it ("English"); from the locale on Linux.
    static void SetSystemLanguage(std::optional<std::string> language);
    static std::string SystemLanguage();

    static std::optional<std::string>& googleAdvertisingID();
    static std::optional<std::string>& fireBaseInstanceID();
};

}  // namespace sdk
