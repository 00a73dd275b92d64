#include "sdk/device/CommonUtil.h"

#include <openssl/evp.h>

#include <any>
#include <memory>

#include "platform/engine/DeviceClock.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"

namespace sdk {
namespace {

std::unique_ptr<CommonUtil>& Holder() {
    static std::unique_ptr<CommonUtil>* holder = [] {
        auto* h = new std::unique_ptr<CommonUtil>();
        platform::StateRegistry::Register("sdk.CommonUtil", [] { Holder().reset(); });
        return h;
    }();
    return *holder;
}

}  // namespace

CommonUtil& CommonUtil::Instance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new CommonUtil());
    return *holder;
}

void CommonUtil::InitLogHeartBeat() {
    if (initLogHeart_) return;
    initLogHeart_ = true;
    StartTimer();
    V3SDKManager::Instance().RegisterEvent(
        V3EventType::OnApplicationPause,
        [](const V3SDKManager::EventArgs& args) {
            bool paused = false;
            if (args.size() == 1) {
                if (const bool* b = std::any_cast<bool>(&args[0])) paused = *b;
            }
            if (paused) {
                Instance().StopTimer();
            } else {
                Instance().StartTimer();
            }
        },
        this);
    V3SDKManager::Instance().RegisterEvent(
        V3EventType::OnApplicationQuit, [](const V3SDKManager::EventArgs&) { Instance().StopTimer(); }, this);
}

void CommonUtil::StartTimer() {
    if (logHeartTimer_ != 0) return;
    logHeartTimer_ = SdkTimers::Instance().Schedule(kHeartBeatMs, kHeartBeatMs, [] {
        OrnThreadMgr::RunInMainThread([] { SDKGateway::SendHeartBeatLog(); });
    });
}

void CommonUtil::StopTimer() {
    if (logHeartTimer_ == 0) return;
    SdkTimers::Instance().Cancel(logHeartTimer_);
    logHeartTimer_ = 0;
}

std::string CommonUtil::GetMd5(const std::string& str) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(str.data(), str.size(), digest, &length, EVP_md5(), nullptr) != 1) return std::string();
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

std::string CommonUtil::EncodeBase64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> CommonUtil::DecodeBase64(const std::optional<std::string>& text,
                                                    const std::optional<std::string>& def) {
    if (!text) return def;
    const std::string& in = *text;
    // Strict form: a multiple of four characters of the alphabet, '=' padding only at the end.
    if (in.size() % 4 != 0) return def;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            if (i + 2 < in.size()) return def;
            ++padding;
        } else if (!alpha || padding > 0) {
            return def;
        }
    }
    if (in.empty()) return std::string();
    std::string out(in.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    if (n < 0 || static_cast<std::size_t>(n) < padding) return def;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::optional<nlohmann::json> CommonUtil::String2dict(const std::string& text, const std::optional<nlohmann::json>& def) {
    bool blank = true;
    for (unsigned char c : text) {
        if (!std::isspace(c)) blank = false;
    }
    if (blank) return def;
    auto parsed = AuthJson::Parse(text);
    if (!parsed) return def;
    if (!parsed->is_object()) return std::nullopt;
    return parsed;
}

std::int64_t CommonUtil::ToUnixMillis(const platform::DateTime& dateTime) const {
    const auto utc = engine::DeviceClock::ToUniversalTime(dateTime);
    return (utc.Ticks() - platform::DateTime::UnixEpochTicks) / 10000;
}

std::int64_t CommonUtil::CurrentTimeMillis() const { return ToUnixMillis(engine::DeviceClock::UtcNow()); }

}  // namespace sdk
