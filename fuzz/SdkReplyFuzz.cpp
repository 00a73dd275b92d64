// The account service's replies as the SDK reads them: the name service's locate reply (and the
// URLs it then hands out), the locate's report (every attempt is reported, and a failed one is
// tried again), the gateway's character authorisation, the collector's configuration, JSON-to-map
// and Base64 conversions, and the redaction every logged reply passes.
//
// Input: the reply text; it is fed to every reader in turn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/Http2.h"
#include "sdk/core/HttpClient.h"
#include "sdk/core/Names.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKGateWayResultInfo.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/services/UploadLogUtil.h"

namespace {

bool Https(const std::string& url) { return url.empty() || url.rfind("https://", 0) == 0; }

// Answers every request with HTTP 200 and the reply as its body, at the next poll.
class ReplyClient : public sdk::HttpClient {
public:
    explicit ReplyClient(std::string body) : body_(std::move(body)) {}
    void Send(sdk::HttpRequest, Completion done) override { waiting_.push_back(std::move(done)); }
    void Poll(int) override {
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& done : waiting) {
            sdk::HttpResponse response;
            response.state = sdk::HttpState::Finished;
            response.status = 200;
            response.statusMessage = "OK";
            response.body = body_;
            done(std::move(response));
        }
    }
    std::size_t Pending() const override { return waiting_.size(); }

private:
    std::string body_;
    std::vector<Completion> waiting_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    platform::StateRegistry::ResetAll();

    // The locate answered with the reply: reported once, and tried again unless it succeeded.
    sdk::SdkTimers::Instance().UseManualClock(true);
    sdk::Http2::SetClient(std::make_shared<ReplyClient>(reply));
    int reports = 0;
    bool located = false;
    sdk::Names::SharedInstance().Init("1001", "1.2", sdk::Names::Env::gold,
                                      [&](bool success, const std::string&) {
                                          ++reports;
                                          located = success;
                                      },
                                      "https://names.test");
    sdk::Http2::Poll();
    FUZZ_CHECK(reports == 1);
    FUZZ_CHECK(located || sdk::Names::SharedInstance().retryTimer() != 0);
    platform::StateRegistry::ResetAll();

    auto& names = sdk::Names::SharedInstance();
    names.ParseReply(reply);
    for (auto service : {sdk::Names::ServerName::Auth, sdk::Names::ServerName::GateWay, sdk::Names::ServerName::Collector,
                         sdk::Names::ServerName::Message, sdk::Names::ServerName::Name}) {
        const std::string url = names.GetServerUrl(service);
        FUZZ_CHECK(url.rfind("https://", 0) == 0);
        // Move through every server of the service: each URL handed out is https.
        std::string failed = url + "/path?q=1";
        for (int i = 0; i < 4; ++i) {
            const std::string next = names.RetryGetServerUrl(service, failed);
            FUZZ_CHECK(Https(next));
            if (next.empty()) break;
            failed = next;
        }
    }

    sdk::SDKGateWayResultInfo gateway;
    gateway.SetGateway2Info(reply);
    if (!gateway.character_jwt_token.empty() && gateway.character_jwt_token.size() >= 4) {
        // The token just stored is a secret from now on.
        const std::string line = sdk::Redactor::Redact("token " + gateway.character_jwt_token + " end");
        FUZZ_CHECK(line.find(" " + gateway.character_jwt_token + " ") == std::string::npos);
    }

    sdk::UploadLogUtil::Instance().ApplyConfig(true, reply);
    sdk::CommonUtil::String2dict(reply, std::nullopt);
    sdk::CommonUtil::DecodeBase64(reply, std::nullopt);
    sdk::Redactor::Redact(reply);
    return 0;
}
