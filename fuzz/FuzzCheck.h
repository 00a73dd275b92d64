#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// A property of a fuzz target: when it does not hold, the input is reported as a crash.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// The input cut at its NUL bytes into at most `maxParts` texts (the last keeps any further NULs);
// always at least one, possibly empty.
inline std::vector<std::string> SplitAtNul(std::string_view input, std::size_t maxParts) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t zero = input.find('\0', start);
        parts.emplace_back(input.substr(start, zero == std::string_view::npos ? std::string_view::npos : zero - start));
        if (zero == std::string_view::npos || parts.size() == maxParts) break;
        start = zero + 1;
    }
    return parts;
}
