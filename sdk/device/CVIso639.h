#pragma once

#include <optional>
#include <string>

namespace sdk {

// The system language (by its English name) to its ISO 639 code.
class CVIso639 {
public:
    static std::optional<std::string> CodeOf(const std::string& language);
    // The language name of a two-letter code (the first one listed for it).
    static std::optional<std::string> LanguageOf(const std::string& code);
};

}  // namespace sdk
