#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace fakeaccount {

// The file server's upload and the collector's configuration and batch upload, registered ahead of
// the service's other routes. The collector keeps the events it accepted (a JSON array of objects
// with a 32-digit sign; the first kMaxEvents), and its switches are set over HTTP:
//   POST /control/collector?enable_log=1&enable_batchlog=1   GET /control/events   GET /control/uploads
// Refusals come from the service's fault rules (ApplyFault), by path.
class FakeUploadRoutes {
public:
    using ApplyFault = std::function<bool(const httplib::Request&, httplib::Response&)>;
    using LogLine = std::function<void(const std::string&)>;
    // The events kept at most.
    static constexpr std::size_t kMaxEvents = 10000;

    // enableBatchLog is the collector's first batch-logging switch; log gets a line per
    // configuration answer and per uploaded event (none: no lines).
    void Register(httplib::SSLServer& server, ApplyFault applyFault, bool enableBatchLog = false, LogLine log = nullptr);

private:
    std::mutex mutex_;
    LogLine log_;
    bool enableLog_ = true;
    bool enableBatchLog_ = false;
    nlohmann::json events_ = nlohmann::json::array();
    nlohmann::json uploads_ = nlohmann::json::array();
};

}  // namespace fakeaccount
