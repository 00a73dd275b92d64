#include "sdk/device/Foundation.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "nlohmann/json.hpp"
#include "platform/engine/Application.h"
#include "platform/engine/NetworkReachability.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/device/CVIso639.h"
#include "sdk/device/CVOpenUDID.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

struct FoundationState {
    std::optional<std::string> googleAdvertisingID;
    std::optional<std::string> fireBaseInstanceID;
    Foundation::GoogleAdvertisingIDResponse waitingAdvertising;
    Foundation::FireBaseInstanceResponse waitingInstance;
    std::uint32_t checkCode = 0;
    Foundation::AdvertisingRequest advertisingRequest;
    Foundation::InstallationIdRequest installationRequest;
    std::optional<std::string> systemLanguage;
};

FoundationState& State() {
    static FoundationState* state = [] {
        auto* s = new FoundationState();
        platform::StateRegistry::Register("sdk.Foundation", [] { State() = FoundationState(); });
        return s;
    }();
    return *state;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(b);
}

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::string();
    return Trim(line);
}

// The value of the first "key : value" line of /proc/cpuinfo whose key is `key`.
std::string CpuInfo(const std::string& key) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
    }
    return std::string();
}

// The locale's language and country ("de_AT.UTF-8" -> de, AT), from LC_ALL, LC_MESSAGES or LANG.
std::pair<std::string, std::string> Locale() {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string text = value;
        if (text == "C" || text == "POSIX" || text.starts_with("C.")) return {"en", ""};
        text = text.substr(0, text.find_first_of(".@"));
        const auto sep = text.find('_');
        if (sep == std::string::npos) return {text, ""};
        return {text.substr(0, sep), text.substr(sep + 1)};
    }
    return {"", ""};
}

int ToInt(const std::string& s) {
    try {
        std::size_t used = 0;
        const double d = std::stod(s, &used);
        if (used == 0 || !(d > -2e9 && d < 2e9)) return 0;
        return static_cast<int>(d);
    } catch (...) {
        return 0;
    }
}

const std::map<std::string, int>& LowGpuTable() {
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> t;
        for (const char* name : {"Adreno (TM) 418", "Adreno (TM) 420", "Adreno (TM) 430", "Adreno (TM) 508",
                                 "Adreno (TM) 509", "Adreno (TM) 510", "Adreno (TM) 512", "Adreno (TM) 610",
                                 "Adreno (TM) 612", "Adreno (TM) 615", "PowerVR Rogue GM9446", "Mali-G51",
                                 "Mali-G52 MC2", "Mali-G52 MP1", "Mali-G71 MP8", "Mali-G72 MP3", "Mali-T760 MP8",
                                 "Mali-T830 MP3", "Mali-T860 MP4", "Mali-T880 MP12"}) {
            t[name] = 1;
        }
        for (const char* name : {"Adreno (TM) 306", "Adreno (TM) 308", "Adreno (TM) 405", "Adreno (TM) 504",
                                 "Adreno (TM) 505", "Adreno (TM) 506", "Mali-450 MP4", "Mali-G71 MP1", "Mali-G71 MP2",
                                 "Mali-T604 MP4", "Mali-T628 MP4", "Mali-T628 MP6", "Mali-T720 MP1", "Mali-T720 MP2",
                                 "Mali-T760 MP2", "Mali-T760 MP4", "Mali-T760 MP6", "Mali-T830 MP1", "Mali-T830 MP2",
                                 "Mali-T860 MP2", "Mali-T880 MP2", "Mali-T880 MP4", "PowerVR Rogue G6200",
                                 "PowerVR Rogue GE8100", "PowerVR Rogue GE8320"}) {
            t[name] = 2;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string Foundation::PlatformName() { return std::string(); }  // none of the four known platforms
std::string Foundation::BundleIdentifier() { return SdkSettings::Instance().bundleIdentifier; }
std::string Foundation::AppVersion() { return engine::Application::version(); }
std::string Foundation::OSVersion() { return std::string(); }  // an Android release only

std::string Foundation::LocaleCountryCode() { return Locale().second; }

void Foundation::SetSystemLanguage(std::optional<std::string> language) { State().systemLanguage = std::move(language); }

std::string Foundation::SystemLanguage() {
    if (State().systemLanguage) return *State().systemLanguage;
    std::string code = Locale().first;
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return CVIso639::LanguageOf(code).value_or("Unknown");
}

std::string Foundation::LocaleLanguageCode() {
    try {
        return CVIso639::CodeOf(SystemLanguage()).value_or("en");
    } catch (const std::exception& e) {
        if (auto* log = LogUtil::I()) log->Log(std::string("Exception get local language code.e=") + e.what());
        return "en";
    }
}

std::string Foundation::GetDeviceModel() { return ReadFirstLine("/sys/devices/virtual/dmi/id/product_name"); }

std::string Foundation::GetOperatingSystem() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("PRETTY_NAME=")) {
            std::string v = line.substr(12);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return std::string();
}

std::string Foundation::GetProcessorType() { return CpuInfo("model name"); }
std::string Foundation::GetGPUName() { return std::string(); }
std::string Foundation::GraphicsDeviceVersion() { return std::string(); }

std::string Foundation::GetProcessorCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? std::string() : std::to_string(n);
}

std::string Foundation::GetProcessorFrequency() {
    const std::string maxKHz = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!maxKHz.empty()) {
        const int khz = ToInt(maxKHz);
        if (khz > 0) return std::to_string(khz / 1000);
    }
    const std::string mhz = CpuInfo("cpu MHz");
    if (mhz.empty()) return std::string();
    return std::to_string(ToInt(mhz));
}

std::string Foundation::GetGPUMemorySize() { return std::string(); }
std::string Foundation::GetGPUType() { return std::string(); }

std::int64_t Foundation::GetMemorySize() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::int64_t kib = 0;
    while (in >> key >> kib) {
        if (key == "MemTotal:") return kib / 1024;
        in.ignore(1 << 16, '\n');
    }
    if (auto* log = LogUtil::I()) log->LogError("CVFoundation error : GetUnusedMemory error -> /proc/meminfo unreadable");
    return -1;
}

std::string Foundation::GetNetworkState() {
    switch (engine::GetInternetReachability()) {
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "WIFI";
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "-1";  // no telephony service here
        default: return "NoNetwork";
    }
}

std::array<std::string, 1> Foundation::OpenUUIDs() { return {std::string()}; }  // no Android id on this platform

std::string Foundation::DeviceUniqueIdentifier() {
    std::string id = ReadFirstLine("/etc/machine-id");
    if (id.empty()) id = ReadFirstLine("/var/lib/dbus/machine-id");
    return id;
}

void Foundation::SetAdvertisingRequest(AdvertisingRequest request) { State().advertisingRequest = std::move(request); }
const Foundation::AdvertisingRequest& Foundation::advertisingRequest() { return State().advertisingRequest; }
void Foundation::SetInstallationIdRequest(InstallationIdRequest request) { State().installationRequest = std::move(request); }

std::optional<std::string>& Foundation::googleAdvertisingID() { return State().googleAdvertisingID; }
std::optional<std::string>& Foundation::fireBaseInstanceID() { return State().fireBaseInstanceID; }

bool Foundation::RequestGoogleAdvertisingIDAsync(GoogleAdvertisingIDResponse response) {
    auto& s = State();
    if (!response || s.waitingAdvertising) return false;
    s.waitingAdvertising = std::move(response);
    const bool taken = s.advertisingRequest &&
                       s.advertisingRequest([](const std::string& id, bool, const std::string&) {
                           auto& st = State();
                           if (!st.waitingAdvertising) return;
                           st.googleAdvertisingID = id;
                           auto waiting = std::move(st.waitingAdvertising);
                           st.waitingAdvertising = nullptr;
                           waiting(id);
                       });
    if (!taken) {
        s.googleAdvertisingID = std::string();
        auto waiting = std::move(s.waitingAdvertising);
        s.waitingAdvertising = nullptr;
        if (waiting) waiting(std::string());
    }
    return true;
}

std::string Foundation::GoogleAdvertisingID() {
    if (!State().googleAdvertisingID) RequestGoogleAdvertisingIDAsync([](const std::string&) {});
    return State().googleAdvertisingID.value_or(std::string());
}

bool Foundation::RequestFireBaseInstanceIDAsync(FireBaseInstanceResponse response) {
    auto& s = State();
    if (!response || s.waitingInstance) return false;
    s.waitingInstance = std::move(response);
    const bool started = s.installationRequest && s.installationRequest([](const std::optional<std::string>& id) {
        auto& st = State();
        const std::string value = id.value_or(std::string());
        st.fireBaseInstanceID = value;
        auto waiting = std::move(st.waitingInstance);
        st.waitingInstance = nullptr;
        if (waiting) waiting(value);
    });
    if (!started) {
        if (auto* log = LogUtil::I()) log->Log("Not installed google service framework?");
        auto waiting = std::move(s.waitingInstance);
        s.waitingInstance = nullptr;
        if (waiting) waiting(std::string());
        return false;
    }
    return true;
}

std::string Foundation::FireBaseInstanceID() {
    if (!State().fireBaseInstanceID) RequestFireBaseInstanceIDAsync([](const std::string&) {});
    return State().fireBaseInstanceID.value_or(std::string());
}

RenderQuality Foundation::GradeQuality(int processorCount, int frequencyMHz, std::int64_t memoryMiB,
                                       const std::string& gpuName, int gpuMemoryMiB, std::uint32_t& checkCode) {
    checkCode = 0;
    if (processorCount <= 3) {
        checkCode = 1;
        return RenderQuality::LowQuality;
    }
    int grade = 0;
    if (frequencyMHz <= 1800) {
        grade = 0;
        checkCode = 2;
    } else if (frequencyMHz <= 2200) {
        grade = 1;
        checkCode = 3;
    } else {
        grade = 2;
        checkCode = 4;
    }
    if (memoryMiB <= 0) {
        checkCode |= 0x100;
    } else if (memoryMiB <= 1000) {
        checkCode |= 0x200;
        return RenderQuality::LowQuality;
    }
    if (grade == 0) return RenderQuality::LowQuality;
    if (auto found = LowGpuTable().find(gpuName); found != LowGpuTable().end()) {
        checkCode |= static_cast<std::uint32_t>(found->second) << 16;
        grade -= found->second;
    }
    if (gpuMemoryMiB <= 512) {
        grade = std::min(grade, 0);
        checkCode |= 0x100000;
    } else if (gpuMemoryMiB <= 1024) {
        grade = std::min(grade, 1);
        checkCode |= 0x200000;
    }
    if (grade < 0) return RenderQuality::LowQuality;
    return static_cast<RenderQuality>(std::min(grade, 2));
}

RenderQuality Foundation::GetDefaultQuality() {
    try {
        std::uint32_t code = 0;
        const auto q = GradeQuality(ToInt(GetProcessorCount()), ToInt(GetProcessorFrequency()), GetMemorySize(),
                                    GetGPUName(), ToInt(GetGPUMemorySize()), code);
        State().checkCode = code;
        return q;
    } catch (...) {
        return RenderQuality::HighQuality;
    }
}

std::uint32_t Foundation::DefaultQualityCheckCode() { return State().checkCode; }

const char* Foundation::QualityName(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::LowQuality: return "LowQuality";
        case RenderQuality::MediumQuality: return "MediumQuality";
        default: return "HighQuality";
    }
}

std::string Foundation::DecimalText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Foundation::DeviceInfo() {
    nlohmann::ordered_json info;
    info["model"] = GetDeviceModel();
    info["memory"] = std::to_string(GetMemorySize());
    info["os"] = GetOperatingSystem();
    info["CPUCou"] = GetProcessorCount();
    info["CPUFre"] = GetProcessorFrequency();
    info["CPUTyp"] = GetProcessorType();
    info["GPUNam"] = GetGPUName();
    info["GPUMem"] = GetGPUMemorySize();
    info["GPUTyp"] = GetGPUType();
    info["GPUVersion"] = GraphicsDeviceVersion();
    info["GameDefaultQuality"] = QualityName(GetDefaultQuality());
    info["network"] = GetNetworkState();
    return info.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Foundation::GetUDID() { return CVOpenUDID::GetUDID(); }

void Foundation::Init(bool, bool useAndroidID, std::function<void(bool)> callback) {
    CVOpenUDID::Init(false, useAndroidID, std::move(callback));
}

}  // namespace sdk
