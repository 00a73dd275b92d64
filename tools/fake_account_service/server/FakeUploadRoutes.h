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
// the service's other routes. The collector keeps every event it accepted (a JSON array of objects
// with a 32-digit sign), and its switches are set over HTTP:
//   POST /control/collector?enable_log=1&enable_batchlog=1   GET /control/events   GET /control/uploads
// Refusals come from the service's fault rules (ApplyFault), by path.
class FakeUploadRoutes {
public:
    using ApplyFault = std::function<bool(const httplib::Request&, httplib::Response&)>;

    void Register(httplib::SSLServer& server, ApplyFault applyFault);

private:
    std::mutex mutex_;
    bool enableLog_ = true;
    bool enableBatchLog_ = false;
    nlohmann::json events_ = nlohmann::json::array();
    nlohmann::json uploads_ = nlohmann::json::array();
};

}  // namespace fakeaccount
