#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/HttpClient.h"
#include "sdk/core/Names.h"
#include "sdk/core/SdkTypes.h"

namespace sdk {

// The optional hooks of a request, forwarded to the HTTP client unchanged. No caller in the game
// passes one.
struct Http2Hooks {
    std::function<void(std::int64_t downloaded, std::int64_t length)> DownloadProgress;
    // Answers true to the client, always.
    std::function<bool(const char* dataFragment, std::size_t dataFragmentLength)> DownloadStreaming;
    std::function<void(std::int64_t uploaded, std::int64_t length)> UploadProgress;

    void AttachTo(HttpRequest& request) const;
};

// A request of the request layer: what the HTTP client sends, and everything needed to send it
// again to the service's next server. The caller's callback is shared by every resend and called
// exactly once.
class Http2Request {
public:
    struct Outcome {
        RequestCallBack callBack;
        bool called = false;
        // Calls the callback unless it ran already. A callback that throws is not called again: the
        // failure is written to the log.
        void Report(bool success, const std::string& message, const std::optional<std::string>& content);
    };

    HttpRequest request;
    Names::ServerName service = Names::ServerName::Undefined;
    std::shared_ptr<Outcome> outcome;
    std::optional<SdkParams> param;
    std::optional<std::string> rawData;
    std::optional<SdkHeaders> headers;
    Http2Hooks hooks;
    int attempt = 1;
};

}  // namespace sdk
