// The tour's two readers of outside text: the expected-misses list (every entry is a kind word and
// a name without comment, line break or edge blanks, and a line number is reported for each error)
// and the escaping of table and server text into a layout picture (the result is UTF-8 without a
// raw markup character or a control character XML refuses).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/support/ExpectedMisses.h"
#include "client/support/LayoutSnapshot.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool WellFormedUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<client::ExpectedMisses::Error> errors;
    const auto list = client::ExpectedMisses::Parse(input, &errors);
    std::size_t lines = 1;
    for (char c : input) lines += c == '\n';
    for (const auto& e : errors) FUZZ_CHECK(e.line >= 1 && e.line <= lines);
    for (const auto& [kind, name] : list.entries()) {
        FUZZ_CHECK(!kind.empty() && !name.empty());
        FUZZ_CHECK(name.find_first_of("#\n") == std::string::npos);
        FUZZ_CHECK(name.front() != ' ' && name.back() != ' ');
        FUZZ_CHECK(list.Lists(kind, name));
    }

    const std::string escaped = client::LayoutSnapshot::Escape(input);
    FUZZ_CHECK(WellFormedUtf8(escaped));
    for (char c : escaped) {
        FUZZ_CHECK(c != '<' && c != '>' && c != '"' && c != '\'');
        const auto u = static_cast<unsigned char>(c);
        FUZZ_CHECK(u >= 0x20 || c == '\t' || c == '\n' || c == '\r');
    }
    const std::string file = client::LayoutSnapshot::FileName(input);
    FUZZ_CHECK(!file.empty() && file.find_first_of("/.\\") == std::string::npos);
    return 0;
}
