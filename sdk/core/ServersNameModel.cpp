#include "sdk/core/ServersNameModel.h"

#include <algorithm>
#include <cctype>

namespace sdk {
namespace {

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool ServersNameModel::IsValid() const {
    if (host.empty() || Blank(host)) return false;
    return Lower(schema) == "https";
}

// The scheme is written lower-case: a service may send "HTTPS", and the request layer takes
// only "https://" addresses.
std::string ServersNameModel::GetURL() const {
    std::string url;
    if (!Blank(schema)) url += Lower(schema) + "://";
    if (!Blank(host)) url += host;
    if (!Blank(https_port) && https_port != "443") url += ":" + https_port;
    if (!Blank(path)) url += path;
    return url;
}

}  // namespace sdk
