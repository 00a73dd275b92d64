/*
 * Checks how lookups in the tips and mail tables answer when a row is missing or unusable: an
 * empty result and a log line, with no exception. Before each test the fixture resets registered
 * state, builds serialized rows in an in-memory source and hands that source to the table manager.
 * The tests then call static lookups and count the lines they wrote through a LogCapture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/tables/MailTemplates.h"
#include "app/tables/TableManager.h"
#include "app/tables/TipRows.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Mail.pb.h"
#include "tables/system/Tips.pb.h"
#include "tests/app/tables/MemoryTableSource.h"
#include "tests/tables/TableBytes.h"

namespace {

class TableRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        source = std::make_shared<tables_test::MemoryTableSource>();
        ExcelToProtobuf::Tips tip;
        tip.set_id(141);
        tip.set_key("tips_target_is_far_away");
        source->assets["Table_Tips"] = tables_test::Entry(141, tip);
        // Groups 2 and 0 are usable, while 4 and -1 lie just outside either end of 0 to 3. Entries
        // are appended, so all four rows share one asset.
        for (auto [id, group] : {std::pair{1000001, 2}, std::pair{1010005, 0}, std::pair{9, 4}, std::pair{8, -1}}) {
            ExcelToProtobuf::Mail mail;
            mail.set_id(id);
            mail.set_group(group);
            source->assets["Table_Mail"] += tables_test::Entry(id, mail);
        }
        app::TableManager::Instance().SetAssetSource(source);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    std::shared_ptr<tables_test::MemoryTableSource> source;
};

TEST_F(TableRulesTest, TipLookupsAreTolerantWithOneLogLine) {
    engine::LogCapture capture;
    ASSERT_NE(app::TipRows::FindForTip(141), nullptr);
    // A hit must stay silent, so the single entry counted below can only come from the miss.
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(app::TipRows::FindForTip(142), nullptr);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("142"));
}

// A flood of tips of unknown codes writes the first few lines; the rest are counted.
TEST_F(TableRulesTest, AFloodOfUnknownTipCodesLogsAFewLines) {
    engine::LogCapture capture;
    for (int code = 200000; code < 300000; ++code) EXPECT_EQ(app::TipRows::FindForTip(code), nullptr);
    // 100000 misses, each with a different code, share one limit, so varying the number does not
    // get round it.
    EXPECT_EQ(capture.Entries().size(), static_cast<std::size_t>(engine::Debug::kRepeatLines));
    EXPECT_TRUE(capture.Contains("200000"));
}

TEST_F(TableRulesTest, MailWithoutAPlaceIsSkippedWithALogLine) {
    engine::LogCapture capture;
    EXPECT_EQ(app::MailTemplates::GroupOf(1000001), 2);
    EXPECT_EQ(app::MailTemplates::GroupOf(1010005), 0);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(app::MailTemplates::GroupOf(555), std::nullopt);  // no template row
    EXPECT_EQ(app::MailTemplates::GroupOf(9), std::nullopt);    // group outside 0 to 3
    EXPECT_EQ(app::MailTemplates::GroupOf(8), std::nullopt);
    // One line for each of the three rejected ids.
    EXPECT_EQ(capture.Entries().size(), 3u);
}

}  // namespace
