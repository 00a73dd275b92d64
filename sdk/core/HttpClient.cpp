/*
 * Implements the request's header list and form encoding. Headers are kept in order as name and
 * value pairs, and lookups and replacement compare names through SameName, ignoring case.
 */
#include "sdk/core/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "sdk/core/UrlCodec.h"

namespace sdk {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    // The size test must come first: std::equal walks the whole of a and would run past a shorter
    // b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

const char* HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Head: return "HEAD";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
        case HttpMethod::Patch: return "PATCH";
        case HttpMethod::Merge: return "MERGE";
        case HttpMethod::Options: return "OPTIONS";
    }
    return "GET";
}

bool HttpRequest::HasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

bool HttpRequest::HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be -61 where char is signed and count
        // as a control character. Tab is allowed.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7F;
    });
}

std::optional<std::string> HttpRequest::UnsafeHeader() const {
    for (const auto& [name, value] : headers) {
        // A colon in the name would move the split: "X:Y" with value "1" reads as header X. An
        // empty name is returned as an empty string, so callers must test the optional, not the
        // text.
        if (name.empty() || HasControlCharacter(name) || HasControlCharacter(value) ||
            name.find(':') != std::string::npos) {
            return name;
        }
    }
    return std::nullopt;
}

void HttpRequest::AddHeader(const std::string& name, const std::string& value) { headers.emplace_back(name, value); }

void HttpRequest::SetHeader(const std::string& name, const std::string& value) {
    // Removes every entry of that name, including repeats left by AddHeader, and the new one goes
    // to the end.
    std::erase_if(headers, [&](const auto& h) { return SameName(h.first, name); });
    headers.emplace_back(name, value);
}

std::optional<std::string> HttpRequest::Header(const std::string& name) const {
    for (const auto& [n, v] : headers) {
        if (SameName(n, name)) return v;
    }
    return std::nullopt;
}

void HttpRequest::AddField(const std::string& name, const std::string& value) { fields.emplace_back(name, value); }

bool HttpRequest::UsesMultipart() const {
    if (!files.empty()) return true;
    // A value of exactly kMultipartFieldLength still goes as a plain form.
    return std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f.second.size() > kMultipartFieldLength; });
}

std::string HttpRequest::EncodedForm() const {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least "=", so out is empty only before the first: a=1 and an empty b
        // give "a=1&b=".
        if (!out.empty()) out += '&';
        out += UrlCodec::Encode(name);
        out += '=';
        out += UrlCodec::Encode(value);
    }
    return out;
}

}  // namespace sdk
