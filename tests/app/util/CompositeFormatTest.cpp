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

}  // namespace
