#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/HttpClient.h"
#include "sdk/core/MainThreadQueue.h"

typedef void CURLM;
typedef void CURL;

namespace sdk {

// The HTTP client of the game: libcurl's multi interface with OpenSSL, driven by a worker thread of
// its own, so name resolution, handshakes and transfers never run inside a frame; connections are
// kept alive and reused. The worker sleeps in curl's poll of its sockets until one is ready, a
// time-out of curl's is due or a request (or the client's end) wakes it. The worker loads the trust store once when it starts and hands it to every
// connection. Completions and progress notifications reach the main thread only through the
// client's main-thread queue, which Poll drains. Peer and host verification are always on; the
// trusted authority comes from the settings. A reply body past the cap fails its request.
class CurlHttpClient : public HttpClient {
public:
    struct Config {
        std::string caFile;  // empty: the system's trust store
        long connectTimeoutMs = 10000;
        long requestTimeoutMs = 30000;
        std::size_t maxBodyBytes = 0;  // 0: no cap
    };

    // Configured from SdkSettings (the account service's client, with its reply cap).
    CurlHttpClient();
    explicit CurlHttpClient(Config config);
    // Stops the worker; requests still in flight are dropped unanswered.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Any thread.
    void Send(HttpRequest request, Completion done) override;
    // Main thread: runs the completions and notifications that are ready, waiting at most waitMs
    // for one while requests are pending.
    void Poll(int waitMs = 0) override;
    std::size_t Pending() const override { return pending_->load(); }
    // Completions waiting for the next Poll.
    std::size_t Ready() const { return ready_->Count(); }
    // How many times the trust store was loaded (once, when the worker started).
    int TrustStoreLoads() const { return trustStoreLoads_.load(); }

    struct Transfer;
    // Worker thread: queues a notification or completion for the main thread.
    void Notify(MainThreadQueue::Action action);

private:
    void Run();
    void Start(std::unique_ptr<Transfer> transfer, void* store, std::vector<CURL*>& idle,
               std::map<CURL*, std::unique_ptr<Transfer>>& active);

    Config config_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> inbox_;  // guarded by mutex_
    bool stop_ = false;                             // guarded by mutex_
    // A Poll that waits sleeps here; the worker wakes it only while one is asleep, outside the
    // lock, so the woken thread does not block again at once on the lock the worker holds.
    std::mutex waitMutex_;
    std::condition_variable readyChanged_;
    bool mainWaiting_ = false;  // guarded by waitMutex_
    // Shared with the actions and the poll that runs them, so a completion may destroy the client.
    std::shared_ptr<MainThreadQueue> ready_ = std::make_shared<MainThreadQueue>();
    std::shared_ptr<std::atomic<std::size_t>> pending_ = std::make_shared<std::atomic<std::size_t>>(0);
    std::atomic<int> trustStoreLoads_{0};
    std::thread worker_;
};

}  // namespace sdk
