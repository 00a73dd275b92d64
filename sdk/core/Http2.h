#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sdk/core/HttpClient.h"
#include "sdk/core/Http2Request.h"
#include "sdk/core/Names.h"
#include "sdk/core/SdkTypes.h"

namespace sdk {

// The request layer: builds requests, adds the global headers ("udid" once known, "Bundle-Id"),
// sends GETs and POSTs with form fields or a raw body, moves a failed request on to the service's
// next server, and reduces every outcome to one callback call (success, message, content).
//
// Only https URLs are sent. A request fails over only when it failed (a transport error, or a
// status outside 2xx and 304), so a successful POST is never sent twice. The callback is called
// exactly once, on the main thread from the client's per-frame poll; the failures of building a
// request are reported at once on the caller's thread. Main thread only.
class Http2 {
public:
    // Builds the request, or reports the failure through callBack and yields none.
    static std::shared_ptr<Http2Request> CreateRequest(const std::string& url, Names::ServerName serverName,
                                                       HttpMethod method, RequestCallBack callBack,
                                                       const std::optional<SdkParams>& param = std::nullopt,
                                                       const std::optional<std::string>& rawData = std::nullopt,
                                                       const std::optional<SdkHeaders>& headers = std::nullopt);
    // Adds "udid" and "Bundle-Id" unless the request has them; false only for no request.
    static bool InflateGlobalHeaders(HttpRequest* request);

    static void Get(const std::string& url, Names::ServerName serverName, RequestCallBack callBack,
                    const SdkHeaders& headers = {}, Http2Hooks hooks = {});
    static void Post(const std::string& url, Names::ServerName serverName, const SdkParams& param,
                     RequestCallBack callBack);
    static void Post(const std::string& url, Names::ServerName serverName, const std::string& rawData,
                     RequestCallBack callBack, const SdkHeaders& headers);
    // The byte body, with an upload hook.
    static void PostBytes(const std::string& url, Names::ServerName serverName, const std::string& rawData,
                          RequestCallBack callBack, const SdkHeaders& headers, Http2Hooks hooks);

    // Hands a built request to the HTTP client.
    static void Send(const std::shared_ptr<Http2Request>& request);
    // Sends a request as it stands on the same client and poll (no global headers, no failover);
    // only https URLs go out, others complete at once with an error.
    static void SendDirect(HttpRequest request, HttpClient::Completion done);

    // The HTTP client (libcurl unless replaced). Replacing it drops the old one's requests unanswered.
    static void SetClient(std::shared_ptr<HttpClient> client);
    static HttpClient& Client();
    // Runs the client's poll; the frame hook calls it once per frame.
    static void Poll(int waitMs = 0);

    // The outcome table: success for 2xx and 304.
    static bool IsSuccessStatus(int status) { return (status >= 200 && status <= 299) || status == 304; }

private:
    static void OnFinished(const std::shared_ptr<Http2Request>& request, HttpResponse response);
    static void Resend(const std::shared_ptr<Http2Request>& failed, const std::string& url);
};

}  // namespace sdk
