#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/util/CompositeFormat.h"

namespace {

using app::CompositeFormat;

TEST(CompositeFormat, FillsPlaceholdersAndNeverFails) {
    const std::vector<std::string> two = {"5", "9"};
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"{0} and {1}", "5 and 9"},
        {"{1}{0}{1}", "959"},
        {"{2} stays", "{2} stays"},              // no argument: kept as it is
        {"{99999999999} stays", "{99999999999} stays"},
        {"{{0}} is literal", "{0} is literal"},
        {"stray } and { and {x} and {0", "stray } and { and {x} and {0"},
        {"{ 0} {-1} {}", "{ 0} {-1} {}"},
        {"[{0,3}] [{1,-3}] [{0,1}]", "[  5] [9  ] [5]"},
        {"{0:N2} {1 }", "5 9"},
        {"{0,99999}", "{0,99999}"},              // a width beyond the limit is not a placeholder
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompositeFormat::Format(c.format, two), c.expected) << c.format;
    }
    EXPECT_EQ(CompositeFormat::Format("{0}", {}), "{0}");
    EXPECT_EQ(CompositeFormat::Format("<color={0}>{1}</color>", {"#fff", "名字"}), "<color=#fff>名字</color>");
    EXPECT_EQ(CompositeFormat::Format("[{0,4}]", {"名字"}), "[  名字]") << "width counts UTF-16 units";
    EXPECT_EQ(CompositeFormat::Format("{0}", {"{1}"}), "{1}") << "arguments are not formats";
}

// The form of the server's tips: only "{n}" is a placeholder, and inserted text is never read again.
TEST(CompositeFormat, PlainPlaceholdersAreFilledInOnePassOverTheFormat) {
    const CompositeFormat::Options plain{.plainPlaceholders = true};
    const std::vector<std::string> two = {"{1}", "x"};
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"{0} and {1}", "{1} and x"},
        {"{{1}}", "{x}"},
        {"{01} {1 } {1,2} {1:N} {2}", "{01} {1 } {1,2} {1:N} {2}"},
        {"}{ {0", "}{ {0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompositeFormat::Format(c.format, two, plain), c.expected) << c.format;
    }
    // Ten placeholders of a parameter that names them all grow the text ten times, once.
    const std::vector<std::string> nested = {std::string(10, ' ') + "{0}{0}{0}{0}{0}{0}{0}{0}{0}{0}"};
    EXPECT_EQ(CompositeFormat::Format("{0}", nested, plain), nested[0]);
}

TEST(CompositeFormat, TheResultIsCutAtTheCapOnACharacterBoundary) {
    const std::vector<std::string> args = {std::string(100, 'a'), "名字名字"};
    for (bool plain : {false, true}) {
        const CompositeFormat::Options capped{.plainPlaceholders = plain, .maxLength = 10};
        EXPECT_EQ(CompositeFormat::Format("{0}", args, capped), std::string(10, 'a'));
        EXPECT_EQ(CompositeFormat::Format("ab{1}", args, capped), "ab名字") << "a cut character is left out whole";
        EXPECT_EQ(CompositeFormat::Format(std::string(50, 'z'), args, capped), std::string(10, 'z'));
        EXPECT_EQ(CompositeFormat::Format("{1}{0}", args, capped), "名字名");
        // Bytes that are not UTF-8 are cut at the cap, however many continuation bytes they hold.
        const std::vector<std::string> stray = {std::string(40, '\x90')};
        EXPECT_EQ(CompositeFormat::Format("{0}", stray, capped), std::string(10, '\x90'));
    }
}

}  // namespace
