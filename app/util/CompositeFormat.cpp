#include "app/util/CompositeFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/runtime/Utf16.h"

namespace app {

namespace {

// Widths and indexes beyond these are not placeholders (a width from data must not allocate without bound).
constexpr std::size_t kMaxIndex = 1'000'000;
constexpr std::size_t kMaxWidth = 10'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits at `pos`; false when there are none or the number exceeds `limit`.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t limit, std::size_t& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + static_cast<std::size_t>(text[pos] - '0');
        if (value > limit) return false;
        ++pos;
    }
    return pos > start;
}

void SkipSpaces(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

}  // namespace

std::string CompositeFormat::Format(std::string_view format, std::span<const std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    return FormatViews(format, views);
}

std::string CompositeFormat::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    return FormatViews(format, std::span<const std::string_view>(args.begin(), args.size()));
}

std::string CompositeFormat::FormatViews(std::string_view format, std::span<const std::string_view> args) {
    std::string out;
    out.reserve(format.size());
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        if (c == '}') {
            out.push_back('}');
            pos += (pos + 1 < format.size() && format[pos + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }

        // "{" index [spaces] ["," [spaces] ["-"] width [spaces]] [":" format] "}"
        std::size_t p = pos + 1;
        std::size_t index = 0;
        bool valid = ReadNumber(format, p, kMaxIndex, index);
        bool leftAlign = false;
        std::size_t width = 0;
        if (valid) {
            SkipSpaces(format, p);
            if (p < format.size() && format[p] == ',') {
                ++p;
                SkipSpaces(format, p);
                if (p < format.size() && format[p] == '-') {
                    leftAlign = true;
                    ++p;
                }
                valid = ReadNumber(format, p, kMaxWidth, width);
                SkipSpaces(format, p);
            }
        }
        if (valid && p < format.size() && format[p] == ':') {
            while (p < format.size() && format[p] != '}' && format[p] != '{') ++p;  // text arguments ignore it
        }
        valid = valid && p < format.size() && format[p] == '}';
        if (!valid || index >= args.size()) {
            // Not a placeholder, or one without an argument: keep the text up to here as it is.
            const std::size_t end = valid ? p + 1 : pos + 1;
            out.append(format.substr(pos, end - pos));
            pos = end;
            continue;
        }
        const std::string_view arg = args[index];
        const std::size_t length = width > 0 ? platform::Utf16::Length(arg) : 0;
        const std::size_t padding = length < width ? width - length : 0;
        if (!leftAlign) out.append(padding, ' ');
        out.append(arg);
        if (leftAlign) out.append(padding, ' ');
        pos = p + 1;
    }
    return out;
}

}  // namespace app
