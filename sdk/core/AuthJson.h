#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "nlohmann/json.hpp"

namespace sdk {

// The lenient reads of the account service's JSON replies. A reply is outside input: a value that
// does not convert throws AuthJson::Failure, which the record parsers catch and log.
class AuthJson {
public:
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The parsed text; none when it does not parse.
    static std::optional<nlohmann::json> Parse(const std::string& text);
    // The value's text: a string as it is, a number by its digits, a bool as "True"/"False",
    // null as the empty text, an object or list as compact JSON.
    static std::string Text(const nlohmann::json& value);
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
