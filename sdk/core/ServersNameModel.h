#pragma once

#include <string>

namespace sdk {

// One server of one account service, as the name service lists it.
struct ServersNameModel {
    std::string host;
    std::string https_port;
    std::string port;  // the plain port: kept, never used in a URL
    std::string path;
    std::string schema;
    bool isCurrentUsing = false;

    // Usable: an https schema and a host. Entries of another scheme are never used.
    bool IsValid() const;
    // schema "://" host [":" https_port unless blank or "443"] path, skipping blank parts.
    std::string GetURL() const;
};

}  // namespace sdk
