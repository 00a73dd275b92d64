#include "sdk/core/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "sdk/core/SdkSettings.h"

namespace sdk {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user);

int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow);

// Keeps the reason phrase of the last status line ("HTTP/1.1 503 Service Unavailable").
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    const std::string line(data, size * count);
    if (line.starts_with("HTTP/")) {
        auto* reason = static_cast<std::string*>(user);
        reason->clear();
        const auto first = line.find(' ');
        if (first != std::string::npos) {
            const auto second = line.find(' ', first + 1);
            if (second != std::string::npos) {
                std::string text = line.substr(second + 1);
                while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
                *reason = text;
            }
        }
    }
    return size * count;
}

std::string DefaultReason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return std::to_string(status);
    }
}

}  // namespace

struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    HttpRequest request;
    Completion done;
    std::string body;
    std::string reason;
    std::string postData;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char error[CURL_ERROR_SIZE] = {0};
    curl_off_t lastDown = -1;
    curl_off_t lastUp = -1;

    ~Transfer() {
        if (headers != nullptr) curl_slist_free_all(headers);
        if (mime != nullptr) curl_mime_free(mime);
    }
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    transfer->body.append(data, size * count);
    if (transfer->request.downloadStreaming) transfer->request.downloadStreaming(data, size * count);
    return size * count;
}

int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    if (transfer->request.downloadProgress && downNow != transfer->lastDown) {
        transfer->lastDown = downNow;
        transfer->request.downloadProgress(downNow, downTotal);
    }
    if (transfer->request.uploadProgress && upNow != transfer->lastUp) {
        transfer->lastUp = upNow;
        transfer->request.uploadProgress(upNow, upTotal);
    }
    return 0;
}

}  // namespace

CurlHttpClient::CurlHttpClient()
    : CurlHttpClient(Config{SdkSettings::Instance().caFile, SdkSettings::Instance().connectTimeoutMs,
                            SdkSettings::Instance().requestTimeoutMs}) {}

CurlHttpClient::CurlHttpClient(Config config) : config_(std::move(config)) {
    GlobalInit();
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [easy, transfer] : active_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
    }
    active_.clear();
    for (CURL* easy : idle_) curl_easy_cleanup(easy);
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

void CurlHttpClient::Send(HttpRequest request, Completion done) {
    CURL* easy = nullptr;
    if (!idle_.empty()) {
        easy = idle_.back();
        idle_.pop_back();
        curl_easy_reset(easy);
    } else {
        easy = curl_easy_init();
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    const HttpRequest& r = transfer->request;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Account-service requests are https only; redirects are not followed.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, config_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, config_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, config_.requestTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (transfer->request.downloadProgress || transfer->request.uploadProgress) {
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->reason);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    for (const auto& [name, value] : r.headers) {
        const std::string line = name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip for larger forms.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    const bool hasForm = !r.fields.empty() || !r.files.empty();
    switch (r.method) {
        case HttpMethod::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
        case HttpMethod::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
        default:
            if (r.method != HttpMethod::Post) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, HttpMethodName(r.method));
            if (hasForm && r.UsesMultipart()) {
                transfer->mime = curl_mime_init(easy);
                for (const auto& [name, value] : r.fields) {
                    curl_mimepart* part = curl_mime_addpart(transfer->mime);
                    curl_mime_name(part, name.c_str());
                    curl_mime_data(part, value.data(), value.size());
                }
                for (const auto& file : r.files) {
                    curl_mimepart* part = curl_mime_addpart(transfer->mime);
                    curl_mime_name(part, file.name.c_str());
                    curl_mime_filename(part, file.fileName.c_str());
                    curl_mime_type(part, file.contentType.c_str());
                    curl_mime_data(part, file.data.data(), file.data.size());
                }
                curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
            } else {
                transfer->postData = hasForm ? r.EncodedForm() : r.body.value_or(std::string());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postData.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postData.c_str());
            }
            break;
    }
    active_[easy] = std::move(transfer);
    curl_multi_add_handle(multi_, easy);
}

void CurlHttpClient::Finish(Transfer& transfer, int code, HttpResponse& response) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto result = static_cast<CURLcode>(code);
    if (result == CURLE_OK) {
        response.state = HttpState::Finished;
        response.status = static_cast<int>(status);
        response.statusMessage = transfer.reason.empty() ? DefaultReason(response.status) : transfer.reason;
        response.body = std::move(transfer.body);
        curl_off_t length = -1;
        if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
            response.contentLength = static_cast<std::int64_t>(length);
        }
        return;
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connected = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_CONNECT_TIME_T, &connected);
        response.state = connected == 0 ? HttpState::ConnectionTimedOut : HttpState::TimedOut;
        return;
    }
    if (result == CURLE_ABORTED_BY_CALLBACK) {
        response.state = HttpState::Aborted;
        return;
    }
    response.state = HttpState::Error;
    response.error = curl_easy_strerror(result);
    if (transfer.error[0] != '\0') response.error += std::string(": ") + transfer.error;
}

void CurlHttpClient::Poll(int waitMs) {
    if (active_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    std::vector<std::pair<Completion, HttpResponse>> finished;
    auto collect = [&] {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            auto found = active_.find(easy);
            if (found == active_.end()) continue;
            HttpResponse response;
            Finish(*found->second, static_cast<int>(msg->data.result), response);
            finished.emplace_back(std::move(found->second->done), std::move(response));
            curl_multi_remove_handle(multi_, easy);
            active_.erase(found);
            idle_.push_back(easy);
        }
    };
    collect();
    if (finished.empty() && waitMs > 0 && !active_.empty()) {
        curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
        curl_multi_perform(multi_, &running);
        collect();
    }
    // Completions may send again; that is safe once the finished handles are out of the multi handle.
    for (auto& [done, response] : finished) {
        if (done) done(std::move(response));
    }
}

}  // namespace sdk
