#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/HttpClient.h"

typedef void CURLM;
typedef void CURL;

namespace sdk {

// The HTTP client of the game: libcurl's multi interface with OpenSSL, driven from Poll on the main
// thread, so transfers never block a frame and connections are kept alive and reused. Peer and
// host verification are always on; the trusted authority comes from the settings.
class CurlHttpClient : public HttpClient {
public:
    struct Config {
        std::string caFile;  // empty: the system's trust store
        long connectTimeoutMs = 10000;
        long requestTimeoutMs = 30000;
    };

    // Configured from SdkSettings.
    CurlHttpClient();
    explicit CurlHttpClient(Config config);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, Completion done) override;
    void Poll(int waitMs = 0) override;
    std::size_t Pending() const override { return active_.size(); }

    struct Transfer;

private:
    void Finish(Transfer& transfer, int code, HttpResponse& response);

    Config config_;
    CURLM* multi_ = nullptr;
    std::vector<CURL*> idle_;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
};

}  // namespace sdk
