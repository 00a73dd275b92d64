#pragma once

#include <string>

namespace sdk {

// Percent-encoding of query and form values: every byte except A-Z a-z 0-9 - . _ ~ becomes %XX.
class UrlCodec {
public:
    static std::string Encode(const std::string& text);
    // Decodes %XX and '+' (as a space); a malformed escape is kept as it stands.
    static std::string Decode(const std::string& text);
};

}  // namespace sdk
