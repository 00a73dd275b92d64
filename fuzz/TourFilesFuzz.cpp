// The tour's two readers of outside text: the expected-misses list (every line kept is whole, within
// the caps, and found again by the questions asked of it) and the escaping of table and server text into a layout picture (the result is UTF-8 without a
// raw markup character or a control character XML refuses).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/runs/support/ExpectedMisses.h"
#include "client/runs/support/LayoutSnapshot.h"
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
    const auto list = client::ExpectedMisses::Parse(input);
    FUZZ_CHECK(list.Lines().size() <= client::ExpectedMisses::kMaxLines);
    for (const auto& line : list.Lines()) {
        FUZZ_CHECK(!line.empty() && line.size() <= client::ExpectedMisses::kMaxLineLength);
        FUZZ_CHECK(line.find('\n') == std::string::npos && line.front() != '#');
        FUZZ_CHECK(list.Contains(line));
    }
    for (const auto& name : list.TourUnopenedScreens()) FUZZ_CHECK(list.ListsForTour("unopened-screen", name));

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
