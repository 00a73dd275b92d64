#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace features::login {

// The bundle list file "abs": one bundle a line, fields separated by "=", the first the bundle's
// file name, the third its size in bytes as a decimal int32 (the second is not read). Empty lines
// are skipped; a line with fewer than three fields, a name that is not a safe file name or a size
// that is not a decimal int32 of 0 or more makes the whole list malformed. A name listed again is
// one file: its first line holds, the later ones are dropped.
class BundleList {
public:
    struct Entry {
        std::string name;
        std::int32_t size = 0;
        bool operator==(const Entry&) const = default;
    };

    static std::optional<std::vector<Entry>> Parse(std::string_view text);
};

}  // namespace features::login
