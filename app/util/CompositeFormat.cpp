#include "app/util/CompositeFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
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

// "{n}" at `pos` with n a decimal without leading zeros below `count`: n, and `end` past the "}".
bool PlainPlaceholder(std::string_view text, std::size_t pos, std::size_t count, std::size_t& index, std::size_t& end) {
    std::size_t p = pos + 1;
    if (p >= text.size() || !IsDigit(text[p])) return false;
    if (text[p] == '0' && p + 1 < text.size() && IsDigit(text[p + 1])) return false;
    if (!ReadNumber(text, p, kMaxIndex, index)) return false;
    if (p >= text.size() || text[p] != '}' || index >= count) return false;
    end = p + 1;
    return true;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length a UTF-8 lead byte announces; 1 for anything else.
std::size_t SequenceLength(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0 && b < 0xF0) return 3;
    if (b >= 0xC0 && b < 0xE0) return 2;
    return 1;
}

// Cuts `out` to `limit` bytes, leaving out a UTF-8 sequence that the cut would split. Text that is
// not UTF-8 is cut at the limit.
void CutTo(std::string& out, std::size_t limit) {
    if (out.size() <= limit) return;
    std::size_t cut = limit;
    for (std::size_t start = limit; start > 0 && limit - start < 4;) {
        --start;
        if (IsContinuation(out[start])) continue;
        if (start + SequenceLength(out[start]) > limit) cut = start;
        break;
    }
    out.resize(cut);
}

// How much of an argument is worth appending: up to one byte past the cap, so that the cut at the end
// can tell whether the character at the cap is whole.
std::size_t Room(const std::string& out, std::size_t limit) {
    if (out.size() > limit) return 0;
    const std::size_t room = limit - out.size();
    return room == std::numeric_limits<std::size_t>::max() ? room : room + 1;
}

}  // namespace

std::string CompositeFormat::Format(std::string_view format, std::span<const std::string> args) {
    return Format(format, args, Options{});
}

std::string CompositeFormat::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    return FormatViews(format, std::span<const std::string_view>(args.begin(), args.size()), Options{});
}

std::string CompositeFormat::Format(std::string_view format, std::span<const std::string> args, const Options& options) {
    std::vector<std::string_view> views(args.begin(), args.end());
    return FormatViews(format, views, options);
}

std::string CompositeFormat::FormatViews(std::string_view format, std::span<const std::string_view> args,
                                         const Options& options) {
    std::string out;
    out.reserve(std::min(format.size(), options.maxLength));
    std::size_t pos = 0;
    // Past the cap nothing more is read; the last piece is cut at the end.
    while (pos < format.size() && out.size() <= options.maxLength) {
        const char c = format[pos];
        if (options.plainPlaceholders) {
            std::size_t index = 0;
            std::size_t end = 0;
            if (c == '{' && PlainPlaceholder(format, pos, args.size(), index, end)) {
                out.append(args[index].substr(0, Room(out, options.maxLength)));
                pos = end;
            } else {
                out.push_back(c);
                ++pos;
            }
            continue;
        }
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
        out.append(arg.substr(0, Room(out, options.maxLength)));
        if (leftAlign) out.append(padding, ' ');
        pos = p + 1;
    }
    CutTo(out, options.maxLength);
    return out;
}

}  // namespace app
