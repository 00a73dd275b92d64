#include "sdk/core/ServersNameModel.h"

#include <algorithm>
#include <cctype>

namespace sdk {
namespace {

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

bool ServersNameModel::IsValid() const {
    if (host.empty() || Blank(host)) return false;
    std::string lower = schema;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "https";
}

std::string ServersNameModel::GetURL() const {
    std::string url;
    if (!Blank(schema)) url += schema + "://";
    if (!Blank(host)) url += host;
    if (!Blank(https_port) && https_port != "443") url += ":" + https_port;
    if (!Blank(path)) url += path;
    return url;
}

}  // namespace sdk
