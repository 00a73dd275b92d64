#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "nlohmann/json.hpp"

namespace sdk {

// The lenient reads of the account service's JSON replies. A reply is outside input: a value that
// does not convert throws AuthJson::Failure, which the record parsers catch and log. Every reply
// the SDK reads is parsed here.
class AuthJson {
public:
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The deepest nesting of objects and lists a reply may have.
    static constexpr int kMaxDepth = 32;

    // The parsed text; none when it does not parse or nests deeper than kMaxDepth, with the
    // reason in `why` when given.
    static std::optional<nlohmann::json> Parse(const std::string& text, std::string* why = nullptr);
    // The values, keys and brackets the last Parse on this thread read before it ended: a reply
    // nested too deep ends at its first level beyond the limit.
    static std::size_t LastParseEvents();
    // The value's text: a string as it is, a number by its digits, a bool as "True"/"False";
    // null, an object and a list (no plain value) as the empty text.
    static std::string Text(const nlohmann::json& value);
    // The JSON text of a plain value (a number, bool, string or null); empty for an object or list.
    static std::string PlainJson(const nlohmann::json& value);
    // A value as a log line names it: a plain value by its JSON text, else "an object" or "a list".
    static std::string Describe(const nlohmann::json& value);
    // The text of a member; empty when the object, the key or the value is missing.
    static std::string TextOf(const nlohmann::json& object, const std::string& key);
    // A token member: its text, or the empty text (no token) when it holds a control character,
    // which would otherwise end up inside a request header; one error line then.
    static std::string TokenOf(const nlohmann::json& object, const std::string& key);
    // A JSON integer, an integral number or a decimal text; throws otherwise.
    static std::int64_t Int64(const nlohmann::json& value);
    static std::int32_t Int32(const nlohmann::json& value);
    // JSON true/false, a non-zero number, or the text true/false (any case); throws otherwise.
    static bool Bool(const nlohmann::json& value);
    static bool Has(const nlohmann::json& object, const std::string& key);
};

}  // namespace sdk
