// Composite formats from data ("{0} of {1}") against a reference written from the stated grammar:
//   "{{" -> "{", "}}" -> "}", {index[ ]*[,[ ]*[-]width[ ]*][:format]} -> argument index padded to
//   width UTF-16 units (index up to 1000000, width up to 10000); a placeholder without an argument,
//   and any brace that opens no valid placeholder, stay as they are.
// Input: the format, then the arguments, separated by zero bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/util/CompositeFormat.h"
#include "fuzz/FuzzCheck.h"
#include "platform/runtime/Utf16.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A bounded number at `p`; false without digits or beyond `limit`.
bool Number(std::string_view s, std::size_t& p, unsigned long limit, unsigned long& out) {
    const std::size_t start = p;
    while (p < s.size() && Digit(s[p])) ++p;
    if (p == start) return false;
    std::string_view digits = s.substr(start, p - start);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 8) return false;
    out = std::stoul(std::string(digits));
    return out <= limit;
}

std::string Reference(std::string_view f, const std::vector<std::string>& args) {
    std::string out;
    std::size_t i = 0;
    while (i < f.size()) {
        if (f.substr(i, 2) == "{{" || f.substr(i, 2) == "}}") {
            out += f[i];
            i += 2;
            continue;
        }
        if (f[i] != '{') {
            out += f[i++];
            continue;
        }
        std::size_t p = i + 1;
        unsigned long index = 0;
        unsigned long width = 0;
        bool left = false;
        bool ok = Number(f, p, 1'000'000, index);
        if (ok) {
            while (p < f.size() && f[p] == ' ') ++p;
            if (p < f.size() && f[p] == ',') {
                ++p;
                while (p < f.size() && f[p] == ' ') ++p;
                if (p < f.size() && f[p] == '-') {
                    left = true;
                    ++p;
                }
                ok = Number(f, p, 10'000, width);
                while (ok && p < f.size() && f[p] == ' ') ++p;
            }
            if (ok && p < f.size() && f[p] == ':') {
                const std::size_t stop = f.find_first_of("{}", p);
                p = stop == std::string_view::npos ? f.size() : stop;
            }
            ok = ok && p < f.size() && f[p] == '}';
        }
        if (!ok) {
            out += '{';
            ++i;
            continue;
        }
        if (index >= args.size()) {
            out.append(f.substr(i, p + 1 - i));
        } else {
            const std::string& arg = args[index];
            const std::size_t units = platform::Utf16::Length(arg);
            const std::string pad(units < width ? width - units : 0, ' ');
            out += left ? arg + pad : pad + arg;
        }
        i = p + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> parts = SplitAtNul(input, 9);
    const std::string format = parts.front();
    const std::vector<std::string> args(parts.begin() + 1, parts.end());
    const std::string got = app::CompositeFormat::Format(format, args);
    FUZZ_CHECK(got == Reference(format, args));
    return 0;
}
