#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "platform/engine/ui/Text.h"

namespace {

// The stripping rule written plainly: a '<' opens a tag up to the next '>' when what lies between
// names one of the known tags; anything else stays as it is.
std::string Reference(const std::string& text) {
    auto isTag = [&](std::size_t open, std::size_t close) {
        std::string_view tag(text.data() + open + 1, close - open - 1);
        if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
        for (std::string_view known : {"color", "b", "i", "size"}) {
            if (tag.substr(0, known.size()) == known && (tag.size() == known.size() || tag[known.size()] == '=')) return true;
        }
        return false;
    };
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i);
            if (close != std::string::npos && isTag(i, close)) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

TEST(RichText, StripsKnownTagsAndKeepsEverythingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"<b>x</b><colour>", "x<colour>"},
        {"<color=#ff0000>red</color> <size=20>big</size> <i>it</i>", "red big it"},
        {"a < b > c", "a < b > c"},
        {"<<b>x", "<x"},
        {"<b", "<b"},
        {"<b><", "<"},
        {"<bold>", "<bold>"},
        {"<=b>", "<=b>"},
        {"</>", "</>"},
        {"<//b>", "<//b>"},
        {"<b=1>x<i=>y", "xy"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(engine::Text::StripRichText(in), out) << in;
        EXPECT_EQ(Reference(in), out) << in;
    }
    // Random mixes of brackets and tag letters read as the plain rule reads them.
    std::mt19937 rng(7);
    const std::string alphabet = "<<<>>/bicolrsze=x ";
    for (int n = 0; n < 2000; ++n) {
        std::string text(rng() % 40, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        ASSERT_EQ(engine::Text::StripRichText(text), Reference(text)) << text;
    }
}

// A long server line of unclosed '<' (with one tag at its very end) keeps every one of them; each
// '<' is looked at once, not searched on from.
TEST(RichText, ALongRunOfOpenBracketsStripsInOnePass) {
    const std::size_t n = 1 << 20;
    const std::string text = std::string(n, '<') + "<b>x</b>";
    const std::string stripped = engine::Text::StripRichText(text);
    ASSERT_EQ(stripped.size(), n + 1);
    EXPECT_EQ(stripped, std::string(n, '<') + "x");
    // The same rule on a small scale, where the plain rule is quick.
    const std::string small = std::string(64, '<') + "<b>x</b>";
    EXPECT_EQ(engine::Text::StripRichText(small), Reference(small));
}

}  // namespace
