#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace fakeaccount {

// The bundle host of the first-run download: GET and HEAD "/bundles/Android/<name>" with range
// requests (206 with the bytes asked for). "abs" is the bundle list, one "name=hash=size" line per
// bundle unless a raw list was set; "ABDepend.bytes" always exists. Byte i of every generated file
// is (i * 131 + 7) % 251. Per-name faults beside the service's own: "truncate" answers a range one
// byte short, "full" answers 200 with the whole file.
//
// Control commands (stdin): "bundle NAME SIZE", "bundle_list TEXT" (\n for a line break),
// "bundle_fault NAME MODE[:COUNT]", "bundle_clear".
class BundleFiles {
public:
    static constexpr const char* kPrefix = "/bundles/Android/";

    static BundleFiles& Instance();
    static char Byte(std::int64_t i) { return static_cast<char>((i * 131 + 7) % 251); }

    // Adds the routes; `fault` applies the service's faults of a path (true: answered).
    void Routes(httplib::SSLServer& server,
                std::function<bool(const httplib::Request&, httplib::Response&)> fault);
    // Runs a control command; false for a command that is not one of these.
    bool Command(const std::string& command, std::istream& args, std::ostream& out);

private:
    std::optional<std::string> Content(const std::string& name);
    std::string List();

    std::mutex mutex_;
    std::map<std::string, std::int64_t> sizes_;
    std::optional<std::string> rawList_;
    std::map<std::string, std::pair<std::string, int>> faults_;  // name -> mode, count (0: until cleared)
};

}  // namespace fakeaccount
