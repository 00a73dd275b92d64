#include "sdk/core/CurlHttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string_view>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/core/SdkSettings.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

// The longest one poll of curl's sleeps; a socket, a time-out of curl's, a request or the client's
// end wakes it sooner.
constexpr int kIdleWaitMs = 1000;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 503 Service Unavailable"); the other
// header lines are passed over without a copy.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        auto* reason = static_cast<std::string*>(user);
        reason->clear();
        const auto first = line.find(' ');
        if (first != std::string_view::npos) {
            const auto second = line.find(' ', first + 1);
            if (second != std::string_view::npos) {
                std::string_view text = line.substr(second + 1);
                while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
                reason->assign(text);
            }
        }
    }
    return n;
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
    CurlHttpClient* client = nullptr;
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
    bool tooLarge = false;
    std::size_t cap = 0;  // the smaller of the client's and the request's nonzero caps

    ~Transfer() {
        if (headers != nullptr) curl_slist_free_all(headers);
        if (mime != nullptr) curl_mime_free(mime);
    }
};

namespace {

// The driver: the body grows only up to the cap; past it the transfer stops at once.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    const std::size_t cap = transfer->cap;
    if (cap != 0 && n > cap - transfer->body.size()) {
        transfer->tooLarge = true;
        return n == 0 ? 1 : 0;  // any count but n ends the transfer
    }
    transfer->body.append(data, n);
    if (transfer->request.downloadStreaming) {
        transfer->client->Notify([hook = transfer->request.downloadStreaming, fragment = std::string(data, n)] {
            hook(fragment.data(), fragment.size());
        });
    }
    return n;
}

int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    if (transfer->request.downloadProgress && downNow != transfer->lastDown) {
        transfer->lastDown = downNow;
        transfer->client->Notify([hook = transfer->request.downloadProgress, downNow, downTotal] { hook(downNow, downTotal); });
    }
    if (transfer->request.uploadProgress && upNow != transfer->lastUp) {
        transfer->lastUp = upNow;
        transfer->client->Notify([hook = transfer->request.uploadProgress, upNow, upTotal] { hook(upNow, upTotal); });
    }
    return 0;
}

// Every connection verifies against the one store the worker loaded at its start.
CURLcode OnSslContext(CURL*, void* context, void* user) {
    auto* store = static_cast<X509_STORE*>(user);
    if (store == nullptr || X509_STORE_up_ref(store) != 1) return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(context), store);
    return CURLE_OK;
}

X509_STORE* LoadTrustStore(const std::string& caFile) {
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr) return nullptr;
    const bool ok = caFile.empty() ? X509_STORE_set_default_paths(store) == 1
                                   : X509_STORE_load_file(store, caFile.c_str()) == 1;
    // An unreadable authority leaves the store empty: every peer is then refused.
    if (!ok) LogUtil::EngineError("http: the trust store could not be loaded; no peer will be trusted");
    return store;
}

HttpResponse Finish(CurlHttpClient::Transfer& transfer, CURLcode result) {
    const std::size_t cap = transfer.cap;
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.state = HttpState::Error;
        response.error = "the reply body is larger than " + std::to_string(cap) + " bytes";
        return response;
    }
    if (result == CURLE_OK) {
        response.state = HttpState::Finished;
        response.status = static_cast<int>(status);
        response.statusMessage = transfer.reason.empty() ? DefaultReason(response.status) : transfer.reason;
        response.body = std::move(transfer.body);
        curl_off_t length = -1;
        if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
            response.contentLength = static_cast<std::int64_t>(length);
        }
        return response;
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connected = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_CONNECT_TIME_T, &connected);
        response.state = connected == 0 ? HttpState::ConnectionTimedOut : HttpState::TimedOut;
        return response;
    }
    if (result == CURLE_ABORTED_BY_CALLBACK) {
        response.state = HttpState::Aborted;
        return response;
    }
    response.state = HttpState::Error;
    response.error = curl_easy_strerror(result);
    if (transfer.error[0] != '\0') response.error += std::string(": ") + transfer.error;
    return response;
}

}  // namespace

CurlHttpClient::CurlHttpClient()
    : CurlHttpClient(Config{SdkSettings::Instance().caFile, SdkSettings::Instance().connectTimeoutMs,
                            SdkSettings::Instance().requestTimeoutMs, SdkSettings::Instance().maxReplyBytes}) {}

CurlHttpClient::CurlHttpClient(Config config) : config_(std::move(config)) {
    GlobalInit();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    alive_->store(false, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    WakeWorker();
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

void CurlHttpClient::Send(HttpRequest request, Completion done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    ++*pending_;
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(transfer));
        inboxFilled_.store(true, std::memory_order_release);
    }
    // The polling thread's requests start at its next Poll, which comes after the frame's updates
    // (or waits and drives them itself): one wake-up of the worker for all of them, and none when
    // the caller drives anyway. Another thread's request starts at once.
    if (std::this_thread::get_id() == pollThread_.load(std::memory_order_relaxed)) {
        sentSincePoll_.store(true, std::memory_order_relaxed);
        return;
    }
    Kick();
}

void CurlHttpClient::StartSent() {
    if (sentSincePoll_.exchange(false, std::memory_order_relaxed)) Kick();
}

void CurlHttpClient::Kick() {
    // A free multi handle: the worker starts the requests. A driver inside it is woken from curl's
    // poll; a wake-up that comes while it is awake makes its next poll return at once, so the inbox
    // is always looked at again.
    Driver driver = Driver::None;
    {
        std::lock_guard lock(mutex_);
        if (inbox_.empty()) return;
        driver = driver_;
    }
    ++requestWakeUps_;
    if (driver == Driver::None) {
        WakeWorker();
    } else {
        curl_multi_wakeup(multi_);
    }
}

void CurlHttpClient::Notify(MainThreadQueue::Action action) {
    ready_->Post(std::move(action));
    // A caller driving the transfers looks at the queue itself.
    if (drivenByCaller_) return;
    {
        // A Poll that saw an empty queue holds this lock until it sleeps, so the post above is
        // either seen by its check or followed by this wake.
        std::lock_guard lock(mutex_);
        if (!callerWaiting_) return;
    }
    callerWake_.notify_one();
}

void CurlHttpClient::Poll(int waitMs) {
    const auto self = std::this_thread::get_id();
    if (pollThread_.load(std::memory_order_relaxed) != self) pollThread_.store(self, std::memory_order_relaxed);
    if (waitMs > 0 && ready_->Empty() && pending_->load() > 0) {
        Wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs));
    }
    StartSent();
    // Completions may send again (started below) or destroy this client: the queue is held here,
    // and the actions hold what they touch.
    if (ready_->Empty()) return;
    auto ready = ready_;
    auto alive = alive_;
    ready->Drain();
    if (alive->load(std::memory_order_relaxed)) StartSent();
}

void CurlHttpClient::Wait(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // While this is set the worker leaves the multi handle to this thread.
    callerWaiting_ = true;
    bool kicked = false;
    for (;;) {
        if (!ready_->Empty()) break;
        if (driver_ == Driver::None && started_ && !stop_) {
            callerWaiting_ = false;
            driver_ = Driver::Caller;
            drivenByCaller_ = true;
            TakeInbox();
            lock.unlock();
            Drive(deadline);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        if (driver_ == Driver::Worker && !kicked) {
            // Out of curl's poll, the worker hands the multi handle over.
            kicked = true;
            lock.unlock();
            curl_multi_wakeup(multi_);
            lock.lock();
            continue;
        }
        callerWake_.wait_until(lock, deadline);
    }
    callerWaiting_ = false;
    // The worker may have stepped aside meanwhile.
    const bool needed = driver_ == Driver::None && (!active_.empty() || !inbox_.empty());
    lock.unlock();
    if (needed) WakeWorker();
}

void CurlHttpClient::Drive(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        Advance();
        if (!ready_->Empty()) break;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        // Whole milliseconds, rounded up: a shorter poll would come back before the deadline.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<std::int64_t>(ms, kIdleWaitMs)), nullptr);
        // Without the lock most of the time: a request sent meanwhile also woke the poll above, so
        // one missed here is seen after the next.
        if (inboxFilled_.load(std::memory_order_acquire)) {
            std::lock_guard lock(mutex_);
            TakeInbox();
        }
    }
    bool needed = false;
    {
        std::lock_guard lock(mutex_);
        drivenByCaller_ = false;
        // Transfers still running (or arriving) go on on the worker, which waited meanwhile.
        needed = !active_.empty() || !inbox_.empty() || stop_;
        driver_ = Driver::None;
    }
    if (needed) WakeWorker();
}

void CurlHttpClient::TakeInbox() {
    arrived_.swap(inbox_);
    inboxFilled_.store(false, std::memory_order_relaxed);
}

void CurlHttpClient::Advance() {
    for (auto& transfer : arrived_) Start(std::move(transfer));
    arrived_.clear();
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        auto found = active_.find(easy);
        if (found == active_.end()) continue;
        HttpResponse response = Finish(*found->second, msg->data.result);
        Notify([pending = pending_, done = std::move(found->second->done), response = std::move(response)]() mutable {
            --*pending;
            if (done) done(std::move(response));
        });
        curl_multi_remove_handle(multi_, easy);
        active_.erase(found);
        idle_.push_back(easy);
    }
}

// The driver: sets the transfer up and hands it to the multi handle.
void CurlHttpClient::Start(std::unique_ptr<Transfer> owned) {
    // A handle is reused as its last request left it (a reset would cost the next request more
    // than it saves): every option a request may set is set again below, for this one.
    CURL* easy = nullptr;
    if (!idle_.empty()) {
        easy = idle_.back();
        idle_.pop_back();
    } else {
        easy = curl_easy_init();
        // Account-service requests are https only; redirects are not followed.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // The store loaded at start replaces any file curl would read for each connection.
        curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, store_);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, config_.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, config_.requestTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    }
    Transfer& transfer = *owned;
    transfer.easy = easy;
    const HttpRequest& r = transfer.request;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    transfer.cap = config_.maxBodyBytes;
    if (r.maxBodyBytes != 0 && (transfer.cap == 0 || r.maxBodyBytes < transfer.cap)) transfer.cap = r.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap));  // 0: none
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, r.downloadProgress || r.uploadProgress ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer.reason);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);

    for (const auto& [name, value] : r.headers) {
        const std::string line = name + ": " + value;
        transfer.headers = curl_slist_append(transfer.headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip for larger forms.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);

    // What the last request's method left: no custom verb, a body, and no form (the body's
    // option chooses POST, which the method's own option below replaces).
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
    const bool hasForm = !r.fields.empty() || !r.files.empty();
    switch (r.method) {
        case HttpMethod::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
        case HttpMethod::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
        default:
            if (r.method != HttpMethod::Post) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, HttpMethodName(r.method));
            if (hasForm && r.UsesMultipart()) {
                transfer.mime = curl_mime_init(easy);
                for (const auto& [name, value] : r.fields) {
                    curl_mimepart* part = curl_mime_addpart(transfer.mime);
                    curl_mime_name(part, name.c_str());
                    curl_mime_data(part, value.data(), value.size());
                }
                for (const auto& file : r.files) {
                    curl_mimepart* part = curl_mime_addpart(transfer.mime);
                    curl_mime_name(part, file.name.c_str());
                    curl_mime_filename(part, file.fileName.c_str());
                    curl_mime_type(part, file.contentType.c_str());
                    curl_mime_data(part, file.data.data(), file.data.size());
                }
                curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer.mime);
            } else {
                // A raw body is sent from the request itself, which the transfer owns: no copy.
                const std::string* data = &transfer.postData;
                if (hasForm) {
                    transfer.postData = r.EncodedForm();
                } else if (r.body) {
                    data = &*r.body;
                }
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data->size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data->c_str());
            }
            break;
    }
    active_[easy] = std::move(owned);
    curl_multi_add_handle(multi_, easy);
}

void CurlHttpClient::WakeWorker() {
    {
        std::lock_guard lock(workerMutex_);
        workerSignal_.fetch_add(1, std::memory_order_release);
    }
    workerWake_.notify_one();
}

void CurlHttpClient::Run() {
    X509_STORE* store = LoadTrustStore(config_.caFile);
    ++trustStoreLoads_;
    std::unique_lock lock(mutex_);
    store_ = store;
    started_ = true;
    if (callerWaiting_) callerWake_.notify_one();
    lock.unlock();
    for (;;) {
        // Read before the look at the state: a change after the look comes with a later signal.
        const std::uint32_t seen = workerSignal_.load(std::memory_order_acquire);
        // A caller inside the multi handle has it until it leaves; the wake-ups of the requests it
        // drives take no lock.
        if (driver_.load(std::memory_order_acquire) != Driver::Caller) {
            lock.lock();
            const bool free = driver_ == Driver::None;
            if (free && stop_) break;
            // A caller waiting for the multi handle has it first.
            if (free && !callerWaiting_ && (!inbox_.empty() || !active_.empty())) {
                driver_ = Driver::Worker;
                TakeInbox();
                lock.unlock();
                Advance();
                // Asleep until a socket of a transfer is ready, curl's next time-out (which the poll
                // takes when it is sooner) or a wake-up from Send, a caller or the destructor.
                if (!active_.empty()) curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
                lock.lock();
                driver_ = Driver::None;
                if (callerWaiting_) callerWake_.notify_one();
                lock.unlock();
                continue;
            }
            lock.unlock();
        }
        std::unique_lock sleep(workerMutex_);
        workerWake_.wait(sleep, [&] { return workerSignal_.load(std::memory_order_acquire) != seen; });
    }
    driver_ = Driver::Worker;
    lock.unlock();
    for (auto& [easy, transfer] : active_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
    }
    active_.clear();
    for (CURL* easy : idle_) curl_easy_cleanup(easy);
    idle_.clear();
    store_ = nullptr;
    if (store != nullptr) X509_STORE_free(store);
}

}  // namespace sdk
