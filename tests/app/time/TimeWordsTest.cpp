/*
 * Checks how a duration in seconds or in ticks becomes a short localised text such as 1h1m. The
 * fixture fills an in-memory Localen table with one word per unit, makes it the table manager's
 * source and then selects a language, and the cases expect the numbers with those words attached.
 * The registry is reset before and after each test, so state it holds does not carry over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TimeSpan.h"
#include "tables/system/Localen.pb.h"
#include "tests/app/tables/MemoryTableSource.h"
#include "tests/tables/TableBytes.h"

namespace {

using app::TimeInstance;

// Entries are strings that join with +, so a whole table is built by concatenation. Only the en
// text is filled, the one language 1 reads.
std::string Word(const std::string& key, const std::string& text) {
    ExcelToProtobuf::Localen row;
    row.set_id(key);
    row.set_en(text);
    return tables_test::Entry(key, row);
}

class TimeWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        auto source = std::make_shared<tables_test::MemoryTableSource>();
        source->assets["Table_Localen"] = Word("ui_txt_common_time_year", "y") + Word("ui_txt_common_time_month", "mo") +
                                          Word("ui_txt_common_time_day", "d") + Word("ui_txt_common_time_hour", "h") +
                                          Word("ui_txt_common_time_minute", "m") +
                                          Word("ui_txt_common_time_second", "s");
        app::TableManager::Instance().SetAssetSource(source);
        app::TableManager::LanguageChange(1);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
};

constexpr std::int32_t kDay = 86400;

// The texts follow a calendar that starts on 1 January: 40 days reach 10 February, one full month
// and nine days. Once there are whole days the smaller parts are dropped, so 93784 seconds (1d 2h
// 3m 4s) read as 1d.
TEST_F(TimeWordsTest, DurationsAsLocalisedWords) {
    struct Case {
        std::int32_t seconds;
        const char* text;
    } const cases[] = {
        {0, "0s"},
        {59, "59s"},
        {60, "1m"},
        {61, "1m"},
        {3599, "59m"},
        {3600, "1h"},
        {3660, "1h1m"},
        {kDay - 1, "23h59m"},
        {93784, "1d"},
        {40 * kDay, "1mo9d"},
        {(365 + 40) * kDay, "1y1mo9d"},
        // Months and years show only beside a days part, and years only beside months.
        {31 * kDay + 5 * 3600, "5h"},
        {(365 + 5) * kDay, "5d"},
        // Nothing elapsed before the start of the calendar.
        {-1, "0s"},
        {std::numeric_limits<std::int32_t>::min(), "0s"},
        {std::numeric_limits<std::int32_t>::max(), "18d"},  // 68 years, 0 months, 18 days
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeInstance::SecondToShowTime(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(TimeWordsTest, TickDurationsAsLocalisedWords) {
    using platform::TimeSpan;
    EXPECT_EQ(TimeInstance::MillSecondToShowTime(3600 * TimeSpan::TicksPerSecond), "1h");
    // Ticks, not milliseconds: 3,600,000 ticks are 0.36 s.
    EXPECT_EQ(TimeInstance::MillSecondToShowTime(3'600'000), "0s");
    EXPECT_EQ(TimeInstance::MillSecondToShowTime(-1), "0s");
    // Beyond the calendar's end it reads as the calendar's last tick.
    EXPECT_EQ(TimeInstance::MillSecondToShowTime(std::numeric_limits<std::int64_t>::max()), "9998y11mo30d");
}

TEST_F(TimeWordsTest, WordsFollowTheCurrentLanguage) {
    app::TableManager::LanguageChange(5);  // no such language: the words are empty
    // 3660 seconds are still one hour and one minute; with both unit words empty only the digits 1
    // and 1 remain.
    EXPECT_EQ(TimeInstance::SecondToShowTime(3660), "11");
}

}  // namespace
