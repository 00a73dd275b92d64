/*
 * Carries account-service requests from building to their one answer. The Get and Post forms build
 * through CreateRequest, fill in headers and body and end in Send, which moves the content to the
 * shared client. OnFinished then either reports through the request's Outcome or has Resend build
 * a fresh request that goes through Send again with the same Outcome. SendDirect shares the client
 * and the refusal check but not that loop. One slot holds the client, the frame hook and the queue
 * of refused requests; Poll drives both the queue and the client, so the two sending paths install
 * the hook before they queue or send.
 */
#include "sdk/core/Http2.h"

#include <cctype>
#include <exception>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/CurlHttpClient.h"
#include "sdk/core/MainThreadQueue.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/device/Foundation.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

// A zero hook or pauseHandler means none is installed; EnsureHook and the reset action both rely
// on that. The client stays null until Client creates one or SetClient supplies one.
struct ClientSlot {
    std::shared_ptr<HttpClient> client;
    int hook = 0;
    int pauseHandler = 0;
    // Requests refused before sending, answered from the next poll on the main thread.
    std::shared_ptr<MainThreadQueue> refused = std::make_shared<MainThreadQueue>();
};

// The slot is allocated once and never deleted, so no static destructor takes the client down at
// process exit. The function-local static also registers the reset action just once, on first use.
ClientSlot& Slot() {
    static ClientSlot* slot = [] {
        auto* s = new ClientSlot();
        platform::StateRegistry::Register("sdk.Http2", [] {
            // The handlers are removed before the slot is overwritten, because their ids live in
            // it. Afterwards hook is 0 again, so the next send installs both anew.
            if (Slot().hook != 0) engine::FrameLoop::Instance().RemoveHook(Slot().hook);
            if (Slot().pauseHandler != 0) engine::Application::RemoveHandler(Slot().pauseHandler);
            Slot() = ClientSlot();
        });
        return s;
    }();
    return *slot;
}

void EnsureHook() {
    auto& slot = Slot();
    // Runs on every send, so the kept id is what prevents a second hook, which would poll twice
    // per frame.
    if (slot.hook != 0) return;
    slot.hook = engine::FrameLoop::Instance().AddHook(engine::FramePhase::AfterUpdate, [] { Http2::Poll(); });
    // In the background no frame polls: what was sent last goes out at once.
    slot.pauseHandler = engine::Application::AddPauseHandler([](bool paused) {
        if (paused && Slot().client) Slot().client->StartSent();
    });
}

// The refusal of a request whose header would split its header line; one error line, and the
// header's name only when it is printable itself.
std::optional<std::string> Refusal(const HttpRequest& request) {
    auto bad = request.UnsafeHeader();
    if (!bad) return std::nullopt;
    const std::string name = HttpRequest::HasControlCharacter(*bad) ? std::string("?") : *bad;
    std::string message = "Request refused: the header " + name + " holds control characters";
    LogUtil::EngineError(message);
    return message;
}

// An empty string counts as blank. The loop reads unsigned char because std::isspace is undefined
// for the negative values a plain char can take for non-ASCII bytes.
bool Blank(const std::string& s) {
    for (unsigned char c : s) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

// A parameter without a value still goes out, as an empty field, while one with a blank name is
// dropped: "a" with no value and " " with "x" give the single field a with empty content.
void AddFields(HttpRequest& request, const SdkParams& param) {
    for (const auto& [name, value] : param) {
        if (Blank(name)) continue;
        request.AddField(name, value.value_or(std::string()));
    }
}

}  // namespace

void Http2Request::Outcome::Report(bool success, const std::string& message, const std::optional<std::string>& content) {
    if (called) return;
    // Set before the callback runs, so one that throws or leads back into Report cannot be called
    // a second time. A missing callback uses up the report as well.
    called = true;
    if (!callBack) return;
    try {
        callBack(success, message, content);
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("HTTPRequest callback has exception:") + e.what());
    } catch (...) {
        LogUtil::EngineError("HTTPRequest callback has exception:unknown");
    }
}

std::shared_ptr<Http2Request> Http2::CreateRequest(const std::string& url, Names::ServerName serverName,
                                                   HttpMethod method, RequestCallBack callBack,
                                                   const std::optional<SdkParams>& param,
                                                   const std::optional<std::string>& rawData,
                                                   const std::optional<SdkHeaders>& headers) {
    auto outcome = std::make_shared<Http2Request::Outcome>();
    outcome->callBack = std::move(callBack);
    // Account-service requests go over TLS only.
    if (url.empty() || !url.starts_with("https://")) {
        outcome->Report(false, "error : url error -> url = " + url, std::nullopt);
        return nullptr;
    }
    try {
        auto request = std::make_shared<Http2Request>();
        request->request.url = url;
        request->request.method = method;
        request->service = serverName;
        request->outcome = outcome;
        // These three are only remembered for Resend. Whoever calls CreateRequest must still put
        // fields, body and own headers on the inner request before Send, as Get and Post do.
        request->param = param;
        request->rawData = rawData;
        request->headers = headers;
        InflateGlobalHeaders(&request->request);
        return request;
    } catch (const std::exception& e) {
        outcome->Report(false, std::string("CreateRequest has exception:") + e.what(), std::string());
        return nullptr;
    }
}

bool Http2::InflateGlobalHeaders(HttpRequest* request) {
    if (request == nullptr) return false;
    // HasHeader ignores case, so a "UDID" already present is kept. A blank recorded value counts
    // as unknown, and the request then goes out without the header.
    if (!request->HasHeader("udid")) {
        if (auto recorded = SDKAuth::GetSDKAuthInitialedParameter(LoginPlatform::Unknown);
            recorded && !Blank(recorded->Udid)) {
            request->AddHeader("udid", recorded->Udid);
        }
    }
    if (!request->HasHeader("Bundle-Id")) request->AddHeader("Bundle-Id", Foundation::BundleIdentifier());
    return true;
}

void Http2Hooks::AttachTo(HttpRequest& request) const {
    request.downloadProgress = DownloadProgress;
    request.uploadProgress = UploadProgress;
    // Wrapped only when set, since calling an empty std::function throws. The wrapper holds its
    // own copy of the hook, so it does not depend on this object's lifetime, and it drops the
    // hook's result.
    if (DownloadStreaming) {
        request.downloadStreaming = [hook = DownloadStreaming](const char* data, std::size_t length) { hook(data, length); };
    }
}

void Http2::Get(const std::string& url, Names::ServerName serverName, RequestCallBack callBack,
                const SdkHeaders& headers, Http2Hooks hooks) {
    auto request = CreateRequest(url, serverName, HttpMethod::Get, std::move(callBack), std::nullopt, std::nullopt,
                                 headers.empty() ? std::nullopt : std::optional<SdkHeaders>(headers));
    if (!request) return;
    // Kept on the request as well as attached, because Resend attaches them again to its new
    // HttpRequest.
    request->hooks = std::move(hooks);
    request->hooks.AttachTo(request->request);
    // CreateRequest has already added the global headers, so SetHeader is needed here: a caller's
    // "Udid" replaces "udid" instead of going out beside it.
    for (const auto& [name, value] : headers) request->request.SetHeader(name, value);
    Send(request);
}

void Http2::Post(const std::string& url, Names::ServerName serverName, const SdkParams& param,
                 RequestCallBack callBack) {
    auto request = CreateRequest(url, serverName, HttpMethod::Post, std::move(callBack), param);
    if (!request) return;
    AddFields(request->request, param);
    Send(request);
}

void Http2::Post(const std::string& url, Names::ServerName serverName, const std::string& rawData,
                 RequestCallBack callBack, const SdkHeaders& headers) {
    auto request = CreateRequest(url, serverName, HttpMethod::Post, std::move(callBack), std::nullopt, rawData,
                                 headers.empty() ? std::nullopt : std::optional<SdkHeaders>(headers));
    if (!request) return;
    // The content is held twice on purpose: Send moves this body away, and the remembered rawData
    // lets Resend fill it again.
    request->request.body = rawData;
    for (const auto& [name, value] : headers) request->request.SetHeader(name, value);
    Send(request);
}

void Http2::PostBytes(const std::string& url, Names::ServerName serverName, const std::string& rawData,
                      RequestCallBack callBack, const SdkHeaders& headers, Http2Hooks hooks) {
    auto request = CreateRequest(url, serverName, HttpMethod::Post, std::move(callBack), std::nullopt, rawData,
                                 headers.empty() ? std::nullopt : std::optional<SdkHeaders>(headers));
    if (!request) return;
    request->request.body = rawData;
    for (const auto& [name, value] : headers) request->request.SetHeader(name, value);
    request->hooks = std::move(hooks);
    request->hooks.AttachTo(request->request);
    Send(request);
}

void Http2::Send(const std::shared_ptr<Http2Request>& request) {
    if (!request) return;
    EnsureHook();
    if (auto refusal = Refusal(request->request)) {
        // Queued so that the callback does not run inside the caller's own call to Send. The
        // outcome alone is captured, which is all the answer needs.
        Slot().refused->Post([outcome = request->outcome, message = *refusal] { outcome->Report(false, message, std::nullopt); });
        return;
    }
    // The local shared_ptr keeps the client alive through its Send, even if the slot is given
    // another one meanwhile.
    auto client = Slot().client;
    if (!client) {
        Client();
        client = Slot().client;
    }
    // The body and the form go to the client without a copy: a resend rebuilds them from what the
    // request remembers (param, rawData); only the URL, method and headers stay for it here.
    HttpRequest outgoing;
    outgoing.url = request->request.url;
    outgoing.method = request->request.method;
    outgoing.headers = request->request.headers;
    outgoing.fields = std::move(request->request.fields);
    outgoing.body = std::move(request->request.body);
    outgoing.maxBodyBytes = request->request.maxBodyBytes;
    outgoing.files = std::move(request->request.files);
    outgoing.downloadProgress = request->request.downloadProgress;
    outgoing.downloadStreaming = request->request.downloadStreaming;
    outgoing.uploadProgress = request->request.uploadProgress;
    // A moved-from optional still counts as set, so the content is cleared explicitly. Sending the
    // same object again would therefore carry no content; Resend builds a new one instead.
    request->request.fields.clear();
    request->request.body.reset();
    request->request.files.clear();
    client->Send(std::move(outgoing), [request](HttpResponse response) { OnFinished(request, std::move(response)); });
}

void Http2::SendDirect(HttpRequest request, HttpClient::Completion done) {
    if (!request.url.starts_with("https://")) {
        HttpResponse refused;
        refused.state = HttpState::Error;
        refused.error = "url error -> url = " + request.url;
        // Answered before SendDirect returns, whereas a refused header is answered from a later
        // poll, so callers must cope with both orders.
        if (done) done(std::move(refused));
        return;
    }
    EnsureHook();
    if (auto refusal = Refusal(request)) {
        Slot().refused->Post([done = std::move(done), message = *refusal]() mutable {
            HttpResponse refused;
            refused.state = HttpState::Error;
            refused.error = message;
            if (done) done(std::move(refused));
        });
        return;
    }
    Client().Send(std::move(request), std::move(done));
}

void Http2::OnFinished(const std::shared_ptr<Http2Request>& request, HttpResponse response) {
    try {
        // A 304 counts as success and is reported at once. A 500, like any state other than
        // Finished, first asks for another server using the URL that failed; an empty answer ends
        // the chain, and only then does the callback hear of the failure.
        const bool failed = response.state != HttpState::Finished || !IsSuccessStatus(response.status);
        if (failed) {
            std::string next = Names::SharedInstance().RetryGetServerUrl(request->service, request->request.url);
            if (!next.empty()) {
                Resend(request, next);
                return;
            }
        }
        // The body travels to the callback by reference: never copied after the transfer.
        std::optional<std::string> body(std::move(response.body));
        switch (response.state) {
            case HttpState::Finished:
                if (IsSuccessStatus(response.status)) {
                    request->outcome->Report(true, "Request success", body);
                } else {
                    // A reply with a failing status, such as a 404 with no server left to try,
                    // still hands its body to the callback; the transport failures below report no
                    // content.
                    request->outcome->Report(false, "Request failed: " + response.statusMessage, body);
                }
                break;
            case HttpState::Error:
                request->outcome->Report(
                    false,
                    "Request Finished with Error! " + (response.error.empty() ? std::string("No Exception") : response.error),
                    std::nullopt);
                break;
            case HttpState::Aborted: request->outcome->Report(false, "Request Aborted!", std::nullopt); break;
            case HttpState::ConnectionTimedOut:
                request->outcome->Report(false, "Connection Timed Out!", std::nullopt);
                break;
            case HttpState::TimedOut:
                request->outcome->Report(false, "Processing the request Timed Out!", std::nullopt);
                break;
            default: request->outcome->Report(false, "http2 unknown error!", std::nullopt); break;
        }
    } catch (const std::exception& e) {
        // Report catches what the callback throws, so what arrives here comes from the failover or
        // from preparing the report. If the outcome was already reported, this call does nothing.
        request->outcome->Report(false, std::string("HTTPRequest callback has exception:") + e.what(), std::string());
    }
}

void Http2::Resend(const std::shared_ptr<Http2Request>& failed, const std::string& url) {
    if (!url.starts_with("https://")) {
        failed->outcome->Report(false, "error : url error -> url = " + url, std::nullopt);
        return;
    }
    auto next = std::make_shared<Http2Request>();
    next->request.url = url;
    next->request.method = failed->request.method;
    next->service = failed->service;
    next->outcome = failed->outcome;
    next->param = failed->param;
    next->rawData = failed->rawData;
    next->headers = failed->headers;
    next->hooks = failed->hooks;
    next->hooks.AttachTo(next->request);
    next->attempt = failed->attempt + 1;
    // The order of the header steps sets their precedence. A udid recorded since the first attempt
    // is added here, so the old one is skipped in the copy below; the caller's own headers come
    // last and replace either.
    InflateGlobalHeaders(&next->request);
    // A GET carries its parameters in the query already; a form would turn it into a POST.
    if (next->param && next->request.method != HttpMethod::Get) AddFields(next->request, *next->param);
    if (next->rawData) next->request.body = next->rawData;
    // Every header of the failed attempt (credentials included) goes with the resend.
    for (const auto& [name, value] : failed->request.headers) {
        if (!next->request.HasHeader(name)) next->request.AddHeader(name, value);
    }
    if (next->headers) {
        for (const auto& [name, value] : *next->headers) next->request.SetHeader(name, value);
    }
    Send(next);
}

// Setting null is allowed: the next send finds no client and has Client create the libcurl one.
void Http2::SetClient(std::shared_ptr<HttpClient> client) { Slot().client = std::move(client); }

// The reference is good only while the slot keeps this client; code that may run completions takes
// the shared_ptr instead, as Poll does.
HttpClient& Http2::Client() {
    auto& slot = Slot();
    if (!slot.client) slot.client = std::make_shared<CurlHttpClient>();
    return *slot.client;
}

void Http2::Poll(int waitMs) {
    if (!Slot().refused->Empty()) {
        auto refused = Slot().refused;  // an answer may reset the slot
        refused->Drain();
    }
    // Looked up after the drain, because a refused request's answer may have reset or replaced the
    // client. Without a client Poll returns at once, whatever waitMs says.
    if (!Slot().client) return;
    auto client = Slot().client;  // a completion may replace the client
    client->Poll(waitMs);
}

}  // namespace sdk
