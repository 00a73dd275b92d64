/*
 * Turns reply text into a JSON tree of bounded depth and reads single values out of it. Parse
 * comes first; the member readers then look up a key and pass its value to Text. The text readers
 * answer with an empty string where there is no plain value, while the number and truth readers
 * throw Failure, with Describe wording the refused value.
 */
#include "sdk/core/AuthJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/runtime/TextParser.h"
#include "sdk/core/HttpClient.h"
#include "sdk/services/LogUtil.h"

namespace sdk {

namespace {

// Written by Parse before it checks for failure, so a refused reply leaves its count too.
thread_local std::size_t g_lastParseEvents = 0;

// Builds the value as the parser reads it and aborts the whole parse at the first object or list
// one level deeper than allowed: the text beyond it is never read.
class DepthLimitedDom : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    // The false turns off the base's exceptions: a syntax error is recorded for is_errored instead
    // of being thrown out of Parse.
    explicit DepthLimitedDom(nlohmann::json& root) : Base(root, false) {}

    // sax_parse is a template over the handler type, so these methods are called although they
    // only hide the base's. A false from one of them stops the parser.
    bool null() { return Count() && Base::null(); }
    bool boolean(bool v) { return Count() && Base::boolean(v); }
    bool number_integer(number_integer_t v) { return Count() && Base::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Count() && Base::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return Count() && Base::number_float(v, s); }
    bool string(string_t& v) { return Count() && Base::string(v); }
    bool binary(binary_t& v) { return Count() && Base::binary(v); }
    bool key(string_t& v) { return Count() && Base::key(v); }
    bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
    bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
    bool end_object() { return Leave() && Base::end_object(); }
    bool end_array() { return Leave() && Base::end_array(); }

    bool tooDeep = false;
    std::size_t events = 0;

private:
    // Brackets count as events too: [[1]] makes five, two openings, one value and two closings.
    bool Count() {
        ++events;
        return true;
    }
    bool Enter() {
        ++events;
        // The 32nd open level still passes; the 33rd sets tooDeep and stops before the base builds
        // anything for it.
        if (++depth_ > AuthJson::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool Leave() {
        ++events;
        // Depth measures open levels, not containers in total: [[],[]] never goes beyond 2.
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> AuthJson::Parse(const std::string& text, std::string* why) {
    // The parser itself keeps its own stack, but copying, comparing or writing what it built
    // recurses once per level: a reply nested deeper than any the service sends is refused.
    nlohmann::json parsed;
    DepthLimitedDom dom(parsed);
    const bool whole = nlohmann::json::sax_parse(text, &dom);
    g_lastParseEvents = dom.events;
    // Tested before the general failure, because stopping for depth also makes sax_parse return
    // false and would be reported as bad JSON.
    if (dom.tooDeep) {
        if (why != nullptr) *why = "the reply nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    if (!whole || dom.is_errored()) {
        if (why != nullptr) *why = "the reply is not JSON";
        return std::nullopt;
    }
    return parsed;
}

std::size_t AuthJson::LastParseEvents() { return g_lastParseEvents; }

// A string keeps its quotes and escapes here, whereas Text returns its bare characters.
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
    // Capitalised, unlike the JSON text; Bool still reads both words back because it ignores case.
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
    // The log line names the key but leaves out the value, so the token's text is not written
    // there.
    if (HttpRequest::HasControlCharacter(text)) {
        LogUtil::EngineError("reply member " + key + " holds control characters; it is read as no token");
        return std::string();
    }
    return text;
}

// Also true for a member holding null, which TextOf cannot tell from a missing one.
bool AuthJson::Has(const nlohmann::json& object, const std::string& key) {
    return object.is_object() && object.contains(key);
}

std::int64_t AuthJson::Int64(const nlohmann::json& value) {
    // Unsigned comes first because is_number_integer is true for it as well, and
    // 9223372036854775808 read as signed would turn negative.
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
        // In the default rounding mode 2.5 gives 2 and 3.5 gives 4, so fractions are rounded, not
        // refused.
        return static_cast<std::int64_t>(std::nearbyint(d));
    }
    if (value.is_string()) {
        std::int64_t n = 0;
        // A string that does not parse falls through to the throw below, as do booleans, null,
        // objects and lists.
        if (platform::TextParser::TryParseInt64(value.get<std::string>(), n)) return n;
    }
    throw Failure("not a 64-bit integer: " + Describe(value));
}

std::int32_t AuthJson::Int32(const nlohmann::json& value) {
    const std::int64_t n = Int64(value);
    // Checked while still 64 bits wide: 2147483648 throws here instead of being narrowed to a
    // negative number.
    if (n < INT32_MIN || n > INT32_MAX) throw Failure("value out of 32-bit range: " + Describe(value));
    return static_cast<std::int32_t>(n);
}

bool AuthJson::Bool(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Compared as a double, so 0 and -0.0 are false and 0.5 is true.
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) {
        std::string t = value.get<std::string>();
        // The unsigned char parameter matters: tolower is undefined for the negative values that
        // bytes above 127 may have as plain char.
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (t == "true") return true;
        // Other strings throw, including "1", "0" and the empty one.
        if (t == "false") return false;
    }
    throw Failure("not a truth value: " + Describe(value));
}

}  // namespace sdk
