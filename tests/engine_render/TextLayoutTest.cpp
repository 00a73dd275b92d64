// Wrapped text: the height of the laid-out text and the line of each character.
#include <string>
#include <vector>

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextLayout.h"
#include "tests/engine_render/RenderFixture.h"

using namespace engine;

namespace {

std::vector<int> Lines(const TextLayoutResult& r) {
    std::vector<int> out;
    for (const auto& c : r.characters) out.push_back(c.line);
    return out;
}

TEST(TextLayoutTest, WrapsAtSpacesThenInsideLongWords) {
    // Font size 10: Latin letters and spaces are 5 wide; a width of 30 holds six.
    struct Case {
        const char* text;
        float width;
        std::vector<int> lines;
        int lineCount;
    } cases[] = {
        {"ab cd ef", 30, {0, 0, 0, 0, 0, 0, 1, 1}, 2},      // "ab cd " then "ef"
        {"ab cd ef", 0, {0, 0, 0, 0, 0, 0, 0, 0}, 1},       // no width: no wrapping
        {"abcdefghij", 30, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 2},  // a word longer than the line
        {"ab\ncd", 100, {0, 0, 0, 1, 1}, 2},                 // the break sits on its line
        {"ab      cd", 30, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, 2},  // spaces hang at the end
        {"", 30, {}, 0},
    };
    for (const auto& c : cases) {
        const auto r = TextLayout::Layout(c.text, 10, c.width);
        EXPECT_EQ(Lines(r), c.lines) << c.text;
        EXPECT_EQ(r.lineCount, c.lineCount) << c.text;
        EXPECT_EQ(r.height, 10.0f * static_cast<float>(c.lineCount)) << c.text;
    }
}

TEST(TextLayoutTest, WideScriptsBreakBetweenAnyTwoCharacters) {
    // Each CJK character is a whole font size wide: three fit into 30.
    const auto r = TextLayout::Layout("复活点复活点复", 10, 30);
    EXPECT_EQ(Lines(r), (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
    // The last line: the run of characters sharing the last character's line.
    EXPECT_EQ(r.characters.back().line, 2);
    EXPECT_EQ(r.characters.back().x, 0.0f);
}

class TextWidgetTest : public rendertest::RenderTest {};

TEST_F(TextWidgetTest, AWrappingTextReportsItsHeightAtItsRectangleWidth) {
    auto go = GameObject::Create("mText");
    auto rect = go->AddComponent<RectTransform>();
    rect->SetSizeDelta({30, 0});
    auto text = go->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetText("<color=#FF0000FF>ab</color> cd ef");
    EXPECT_EQ(text->preferredHeight(), 10.0f) << "Overflow (the default) never wraps";
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);
    EXPECT_EQ(text->preferredHeight(), 20.0f);
    const auto layout = text->Layout();
    ASSERT_EQ(layout.characters.size(), 8u) << "tags take no characters";
    EXPECT_EQ(layout.characters.back().line, 1);
}

}  // namespace
