#include "sdk/core/AuthJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/runtime/TextParser.h"
#include "sdk/core/HttpClient.h"
#include "sdk/services/LogUtil.h"

namespace sdk {

std::optional<nlohmann::json> AuthJson::Parse(const std::string& text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string AuthJson::Text(const nlohmann::json& value) {
    if (value.is_null()) return std::string();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return value.dump();
}

std::string AuthJson::TextOf(const nlohmann::json& object, const std::string& key) {
    if (!object.is_object()) return std::string();
    auto found = object.find(key);
    if (found == object.end()) return std::string();
    return Text(*found);
}

std::string AuthJson::TokenOf(const nlohmann::json& object, const std::string& key) {
    std::string text = TextOf(object, key);
    if (HttpRequest::HasControlCharacter(text)) {
        LogUtil::EngineError("reply member " + key + " holds control characters; it is read as no token");
        return std::string();
    }
    return text;
}

bool AuthJson::Has(const nlohmann::json& object, const std::string& key) {
    return object.is_object() && object.contains(key);
}

std::int64_t AuthJson::Int64(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) throw Failure("value out of 64-bit range: " + value.dump());
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Within the range that converts exactly back and forth; ties go to even.
        if (!(d >= -9.2e18 && d <= 9.2e18)) throw Failure("value out of 64-bit range: " + value.dump());
        return static_cast<std::int64_t>(std::nearbyint(d));
    }
    if (value.is_string()) {
        std::int64_t n = 0;
        if (platform::TextParser::TryParseInt64(value.get<std::string>(), n)) return n;
    }
    throw Failure("not a 64-bit integer: " + value.dump());
}

std::int32_t AuthJson::Int32(const nlohmann::json& value) {
    const std::int64_t n = Int64(value);
    if (n < INT32_MIN || n > INT32_MAX) throw Failure("value out of 32-bit range: " + value.dump());
    return static_cast<std::int32_t>(n);
}

bool AuthJson::Bool(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) {
        std::string t = value.get<std::string>();
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (t == "true") return true;
        if (t == "false") return false;
    }
    throw Failure("not a truth value: " + value.dump());
}

}  // namespace sdk
