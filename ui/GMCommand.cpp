/*
 * Turns catalogue rows into commands sorted under their groups and finds the parameter words in
 * their comments. Rebuild fills a fresh table, whose GMCommand constructors call Placeholders,
 * which reads the comment through Next and IsWord; the finished table then replaces the shared one
 * that commands() returns.
 */
#include "ui/GMCommand.h"

#include "platform/runtime/StateRegistry.h"

namespace ui {
namespace {

// Decodes the code point at `i` (advancing it); a broken sequence reads as U+FFFD, one byte long.
char32_t Next(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask 0x7F >> len keeps the lead byte's payload bits: for C3 A9 the length is 2, C3 & 1F
    // is 3, and (3 << 6) | 29 gives U+00E9.
    char32_t cp = len == 1 ? b : (b & (0x7F >> len));
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            // Stepping one byte, not the whole length, lets a valid character that follows a
            // broken lead byte still be read.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// A word character: letters and digits of any script, combining marks and connector punctuation.
// Outside ASCII the punctuation, symbol and space blocks are told apart by range.
bool IsWord(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    // Must come before the range tests below, which would refuse 203F, 2040, 2054 and FF3F.
    if (c == 0x203F || c == 0x2040 || c == 0x2054 || c == 0xFE33 || c == 0xFE34 || (c >= 0xFE4D && c <= 0xFE4F) ||
        c == 0xFF3F) {
        return true;
    }
    if (c <= 0xBF) return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA ||
                          (c >= 0xBC && c <= 0xBE);
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return (c >= 0x2070 && c <= 0x209F) || (c >= 0x20D0 && c <= 0x20FF);
    if (c >= 0x3000 && c <= 0x303F) return c == 0x3005 || c == 0x3006 || c == 0x3007 || (c >= 0x3021 && c <= 0x302F);
    if (c >= 0xFF00 && c <= 0xFF0F) return false;
    if (c >= 0xFF1A && c <= 0xFF20) return false;
    if (c >= 0xFF3B && c <= 0xFF40) return false;
    if (c >= 0xFF5B && c <= 0xFF65) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c >= 0xE000 && c <= 0xF8FF) return false;
    // U+FFFD is what Next returns for broken bytes, so such bytes end a placeholder.
    return c != 0xFFFD && c != 0xFEFF;
}

}  // namespace

GMCommand::GMCommand(std::string _name, std::string _title, const std::string& _comment)
    : Name(std::move(_name)), showDesc(std::move(_title)) {
    auto words = Placeholders(_comment);
    parameterCount = words.size() > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX
                                                                        : static_cast<std::int32_t>(words.size());
    // The words are moved away here, so the count has to be taken first.
    if (parameterCount > 0) paramList = std::move(words);
}

std::vector<std::string> GMCommand::Placeholders(const std::string& comment) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < comment.size()) {
        if (comment[i] != '{') {
            Next(comment, i);
            continue;
        }
        std::size_t j = i + 1;
        std::size_t words = 0;
        while (j < comment.size()) {
            std::size_t at = j;
            const char32_t c = Next(comment, at);
            if (!IsWord(c)) break;
            j = at;
            ++words;
        }
        if (words > 0 && j < comment.size() && comment[j] == '}') {
            out.push_back(comment.substr(i + 1, j - i - 1));
            i = j + 1;
        } else {
            // Just the opening brace is skipped, so a later one is still tried: "{a{b}" gives "b",
            // while "{}" and "{a b}" give nothing.
            ++i;
        }
    }
    return out;
}

std::shared_ptr<const GMCommand::Table>& GMCommand::commands() {
    // The holder is allocated once and not freed, so the returned reference stays valid; the
    // registered callback empties it. That callback calls commands() itself and so must not run
    // before this initialisation has ended.
    static auto* table = [] {
        auto* t = new std::shared_ptr<const Table>();
        platform::StateRegistry::Register("ui.GMCommand", [] { GMCommand::commands().reset(); });
        return t;
    }();
    return *table;
}

void GMCommand::Rebuild(const std::vector<Info>& infos) {
    // Filled aside and installed in one move, so a reader that copied the shared pointer keeps the
    // old table whole. A group is added at its first row, and its later rows append to it.
    auto table = std::make_shared<Table>();
    for (const auto& info : infos) (*table)[info.group].emplace_back(info.name, info.title, info.comment);
    commands() = std::move(table);
}

}  // namespace ui
