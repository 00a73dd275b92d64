#include "sdk/core/AuthJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/runtime/TextParser.h"
#include "sdk/core/HttpClient.h"
#include "sdk/services/LogUtil.h"

namespace sdk {

std::optional<nlohmann::json> AuthJson::Parse(const std::string& text, std::string* why) {
    // The parser itself keeps its own stack, but copying, comparing or writing what it built
    // recurses once per level: a reply nested deeper than any the service sends is refused.
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t depthCheck = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                                    nlohmann::json&) {
        if (tooDeep) return false;
        if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    nlohmann::json parsed = nlohmann::json::parse(text, depthCheck, false);
    if (tooDeep) {
        if (why != nullptr) *why = "the reply nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    if (parsed.is_discarded()) {
        if (why != nullptr) *why = "the reply is not JSON";
        return std::nullopt;
    }
    return parsed;
}

std::string AuthJson::PlainJson(const nlohmann::json& value) {
    if (value.is_structured()) return std::string();
    // A number's, a boolean's, a text's or null's own JSON text: one value, no levels below.
    return value.dump();
}

std::string AuthJson::Describe(const nlohmann::json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    return PlainJson(value);
}

std::string AuthJson::Text(const nlohmann::json& value) {
    if (value.is_null() || value.is_structured()) return std::string();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return PlainJson(value);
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
        if (u > static_cast<std::uint64_t>(INT64_MAX)) throw Failure("value out of 64-bit range: " + Describe(value));
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Within the range that converts exactly back and forth; ties go to even.
        if (!(d >= -9.2e18 && d <= 9.2e18)) throw Failure("value out of 64-bit range: " + Describe(value));
        return static_cast<std::int64_t>(std::nearbyint(d));
    }
    if (value.is_string()) {
        std::int64_t n = 0;
        if (platform::TextParser::TryParseInt64(value.get<std::string>(), n)) return n;
    }
    throw Failure("not a 64-bit integer: " + Describe(value));
}

std::int32_t AuthJson::Int32(const nlohmann::json& value) {
    const std::int64_t n = Int64(value);
    if (n < INT32_MIN || n > INT32_MAX) throw Failure("value out of 32-bit range: " + Describe(value));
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
    throw Failure("not a truth value: " + Describe(value));
}

}  // namespace sdk
