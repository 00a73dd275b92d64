/*
 * Checks how the mail store groups, orders, replaces and removes mails. Each test builds messages
 * with Mail, wraps them in a pull answer or a push notice and injects them as if the server had
 * sent them; the store then places each mail in the group its template row names. Results are read
 * back through the singleton, either in the store's own order or sorted by id. The expected counts
 * and orders rely on the store being empty when a test begins.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "features/mail/MailManager.h"
#include "platform/engine/Debug.h"
#include "protocol/MsgCode.h"
#include "protocol/email.pb.h"
#include "tables/system/Mail.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::MailManager;
using msg::email::EmailInfo;

// Templates 10, 11 (group 0), 20 (group 1), 30 (group 2), 40 (group 3); 50 has group 4, 60 group -1.
class MailManagerTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The first element spells out std::pair so that the braced ones after it take the same
        // type. Groups 4 and -1 lie just outside the valid range 0 to 3.
        for (auto [id, group] : {std::pair{10, 0}, {11, 0}, {20, 1}, {30, 2}, {40, 3}, {50, 4}, {60, -1}}) {
            ExcelToProtobuf::Mail row;
            row.set_id(id);
            row.set_group(group);
            row.set_title("mail_title_" + std::to_string(id));
            AddRow("Table_Mail", tables_test::Entry(id, row));
        }
        MailManager::InstallHooks();
    }

    // The defaults give an unread mail without items. The claimed flag is set independently of the
    // items, so a test can build a claimed mail that carries none.
    static EmailInfo Mail(std::int64_t id, std::int32_t templateId, bool read = false, bool withItems = false,
                          bool claimed = false) {
        EmailInfo m;
        m.set_id(id);
        m.set_templateid(templateId);
        m.set_read(read);
        m.set_attachget(claimed);
        if (withItems) {
            auto* item = m.add_items();
            item->set_itemcfgid(7);
            item->set_count(3);
        }
        return m;
    }
    // A braced list picks this overload; the vector one serves batches built in a loop.
    void Pull(std::initializer_list<EmailInfo> mails) {
        msg::email::PullEmailAck ack;
        for (const auto& m : mails) *ack.add_emailinfos() = m;
        server->Inject(msg::MsgCode::Msg_Email_PullEmailAck, ack);
    }
    void Push(std::initializer_list<EmailInfo> mails) {
        msg::email::PushEmailNtf ntf;
        for (const auto& m : mails) *ntf.add_emailinfos() = m;
        server->Inject(msg::MsgCode::Msg_Email_PushEmailNtf, ntf);
    }
    void Pull(const std::vector<EmailInfo>& mails) {
        msg::email::PullEmailAck ack;
        for (const auto& m : mails) *ack.add_emailinfos() = m;
        server->Inject(msg::MsgCode::Msg_Email_PullEmailAck, ack);
    }
    static MailManager& store() { return MailManager::Instance(); }
    // A group's ids in the store's own order (the order GetReadMailList walks).
    static std::vector<std::int64_t> Order(std::int32_t group) {
        // Walks the group unsorted, so it shows the place each mail holds.
        std::vector<std::int64_t> ids;
        for (const auto& [id, mail] : store().Group(group)) ids.push_back(id);
        return ids;
    }
    // Goes through the list call that sorts by id, so it shows which mails a group holds but says
    // nothing about their places.
    static std::vector<std::int64_t> Ids(std::int32_t group) {
        std::vector<MailManager::MailPtr> list;
        std::vector<std::int64_t> ids;
        for (const auto& m : store().GetMailListByType(group, list)) ids.push_back(m->id());
        return ids;
    }
};

TEST_F(MailManagerTest, PullsOnlyAddAndPushesReplaceInPlaceOfTheOldVersion) {
    Pull({Mail(1, 10), Mail(2, 20), Mail(3, 30), Mail(4, 40)});
    // Naming only mail 2 must not drop the others: a pull is not a full snapshot, and mail 2 must
    // not be counted twice either.
    Pull({Mail(2, 20)});
    for (std::int32_t group = 0; group < 4; ++group) EXPECT_EQ(store().GetMailCountByType(group), 1) << group;

    const auto before = store().GetMailById(1);
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->read());
    Push({Mail(1, 10, true)});
    const auto after = store().GetMailById(1);
    ASSERT_NE(after, nullptr);
    // A new version is a new object rather than an edit of the old one, which is why the pointer
    // taken earlier still reads as unread.
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->read());
    EXPECT_EQ(store().GetMailCountByType(0), 1);
    EXPECT_FALSE(before->read()) << "a held reader keeps the version it had";
}

// The order shows in GetReadMailList. A batch gives the order that storing its mails one by one gives.
TEST_F(MailManagerTest, AReplacedMailKeepsItsPlaceAndAMovedOneGoesToTheEnd) {
    // Templates 10 and 11 share group 0, and the mails are read and carry no items, so
    // GetReadMailList returns them all.
    Pull({Mail(1, 10, true), Mail(2, 10, true), Mail(3, 11, true)});
    Pull({Mail(2, 10, true), Mail(4, 10, true)});
    EXPECT_EQ(Order(0), (std::vector<std::int64_t>{1, 2, 3, 4})) << "the second pull replaces 2 in its place";
    std::vector<std::int64_t> read;
    EXPECT_EQ(store().GetReadMailList(read), (std::vector<std::int64_t>{1, 2, 3, 4}));

    // Template 30 belongs to group 2, so mail 1 gives up its place in group 0.
    Push({Mail(1, 30)});
    EXPECT_EQ(Order(0), (std::vector<std::int64_t>{2, 3, 4}));
    Push({Mail(1, 10)});
    EXPECT_EQ(Order(0), (std::vector<std::int64_t>{2, 3, 4, 1})) << "back in its group, at the end";

    // Within one batch: 5 leaves group 0 and comes back after 6; 7 is named twice and stays before 8;
    // 2 goes to group 1 and back, so it ends after 7 and 8 in the order it last arrived.
    Pull({Mail(5, 10), Mail(6, 10), Mail(2, 20), Mail(5, 30), Mail(7, 10), Mail(8, 10), Mail(5, 10),
          Mail(7, 11, true), Mail(2, 10, true), Mail(3, 10, true)});
    // Traced from 2, 3, 4, 1: adding 5 and 6 and moving 2 away leaves 3, 4, 1, 5, 6. Then 5
    // leaves, 7 and 8 join and 5 returns, giving 3, 4, 1, 6, 7, 8, 5. The second 7 changes
    // template but not group, so it stays; 2 returns last, and 3 is replaced in place.
    EXPECT_EQ(Order(0), (std::vector<std::int64_t>{3, 4, 1, 6, 7, 8, 5, 2}));
    // Mails 2 and 5 only passed through these groups, so no stale entry may remain there.
    EXPECT_TRUE(Order(1).empty());
    EXPECT_TRUE(Order(2).empty());
    EXPECT_TRUE(store().GetMailById(7)->read()) << "the last version is held";
    EXPECT_TRUE(store().GetMailById(2)->read());
}

TEST_F(MailManagerTest, ASecondPullOfTheWholeMailboxKeepsEveryPlace) {
    std::vector<EmailInfo> mails;
    // Ids run downwards, so arrival order differs from id order and a store that sorted by id
    // would fail. Even ids go to group 0 and odd ones to group 1, 10000 each.
    for (std::int64_t id = 20000; id > 0; --id) mails.push_back(Mail(id, id % 2 == 0 ? 10 : 20));
    Pull(mails);
    const auto first = Order(0);
    ASSERT_EQ(first.size(), 10000u);
    // The server may list the mailbox in another order: each mail keeps the place it has.
    std::vector<EmailInfo> again;
    // 7919 shares no factor with 20000, so the step visits each index exactly once: 0, 7919,
    // 15838, then 3757 after wrapping.
    for (std::size_t i = 0; i < mails.size(); ++i) again.push_back(mails[(i * 7919) % mails.size()]);
    // Marking the second batch read proves that the contents were replaced even though the places
    // did not move.
    for (auto& m : again) m.set_read(true);
    Pull(again);
    EXPECT_EQ(Order(0), first);
    EXPECT_EQ(store().GetMailCountByType(1), 10000);
    EXPECT_TRUE(store().GetMailById(first.front())->read());
}

TEST_F(MailManagerTest, AMissingTemplateIsLoggedOncePerBatch) {
    std::vector<EmailInfo> mails;
    // Even ids name a template with no row, odd ids one whose group is out of range, so 5000 mails
    // fail for each reason.
    for (std::int64_t id = 1; id <= 10000; ++id) mails.push_back(Mail(id, id % 2 == 0 ? 99 : 50));
    // Mail 1 was already rejected with template 50 in this batch; the later, valid version must
    // still be stored.
    mails.push_back(Mail(1, 10));
    // Capturing starts just before the pull, so only lines logged by this batch are counted.
    engine::LogCapture log;
    Pull(mails);
    EXPECT_EQ(log.Entries().size(), 2u) << "one line for template 99, one for template 50";
    EXPECT_EQ(Order(0), std::vector<std::int64_t>{1});
}

TEST_F(MailManagerTest, MailsWithoutAPlaceAreSkippedAndTheRestOfTheBatchIsKept) {
    // No template row, a group past the four, a negative group.
    Pull({Mail(1, 99), Mail(2, 10), Mail(3, 50), Mail(4, 60), Mail(5, 40)});
    EXPECT_EQ(store().GetMailById(1), nullptr);
    EXPECT_EQ(store().GetMailById(3), nullptr);
    EXPECT_EQ(store().GetMailById(4), nullptr);
    EXPECT_EQ(Ids(0), std::vector<std::int64_t>{2});
    EXPECT_EQ(Ids(3), std::vector<std::int64_t>{5});
}

TEST_F(MailManagerTest, AMailWhoseTemplateChangesGroupIsHeldOnce) {
    Pull({Mail(1, 10)});
    Push({Mail(1, 30, true)});
    // The old group must let go of the mail, or it would be listed in both.
    EXPECT_EQ(store().GetMailCountByType(0), 0);
    EXPECT_EQ(Ids(2), std::vector<std::int64_t>{1});
    EXPECT_TRUE(store().GetMailById(1)->read());
}

TEST_F(MailManagerTest, GroupListsAreSortedByIdAndReuseTheCallersList) {
    Pull({Mail(9, 10), Mail(3, 11), Mail(5, 10), Mail(7, 20)});
    EXPECT_EQ(Ids(0), (std::vector<std::int64_t>{3, 5, 9}));

    // The list starts with a stale entry to show that the call clears it. Groups 2 and 3 are valid
    // but empty, while -1 and 4 are out of range; all four give an empty list and a count of 0.
    std::vector<MailManager::MailPtr> list{store().GetMailById(7)};
    for (std::int32_t group : {2, 3, -1, 4}) {
        auto& out = store().GetMailListByType(group, list);
        EXPECT_EQ(&out, &list);
        EXPECT_TRUE(list.empty()) << group;
        EXPECT_EQ(store().GetMailCountByType(group), 0) << group;
    }
}

TEST_F(MailManagerTest, FinishedMailsOfEveryGroupAreListedForDeletion) {
    Pull({
        Mail(1, 10, true, true, false),   // read, items unclaimed: kept
        Mail(2, 10, true, true, true),    // read, items claimed
        Mail(3, 20, true),                // read, no items
        Mail(4, 30, false, false, false), // unread
        Mail(5, 40, true, false, true),   // read, claimed flag without items
        Mail(6, 40, false, true, true),   // claimed but unread: kept
    });
    // The 42 must vanish, since the call replaces the caller's contents. A mail qualifies when it
    // is read and either has no items or has had them claimed.
    std::vector<std::int64_t> ids{42};
    auto& out = store().GetReadMailList(ids);
    EXPECT_EQ(&out, &ids);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3, 5}));
}

TEST_F(MailManagerTest, RemovingTakesEachMailFromItsOwnGroupAndSkipsUnknownIds) {
    Pull({Mail(1, 10), Mail(2, 20), Mail(3, 30), Mail(4, 40)});
    // The ids come unsorted, from different groups and with the unknown 77 in the middle, which
    // must not stop the removal of 1 and 4.
    const std::vector<std::int64_t> gone{3, 77, 1, 4};
    store().RemoveMailList(gone);
    EXPECT_EQ(store().GetMailById(1), nullptr);
    EXPECT_EQ(store().GetMailById(3), nullptr);
    EXPECT_EQ(store().GetMailById(4), nullptr);
    EXPECT_NE(store().GetMailById(2), nullptr);
    EXPECT_EQ(store().GetMailCountByType(1), 1);
}

TEST_F(MailManagerTest, RemovingSeveralMailsOfOneGroupKeepsTheOrderOfTheRest) {
    Pull({Mail(1, 10), Mail(2, 10), Mail(3, 10), Mail(4, 10), Mail(5, 10)});
    // Removes from the back first, so the result cannot depend on ids being given in stored order.
    store().RemoveMailList(std::vector<std::int64_t>{4, 2});
    std::vector<std::int64_t> left;
    // Walks every group, so a mail that ended up in the wrong one would show as well.
    for (std::int32_t g = 0; g < features::MailManager::kGroupCount; ++g) {
        for (const auto& [id, mail] : store().Group(g)) left.push_back(id);
    }
    EXPECT_EQ(left, (std::vector<std::int64_t>{1, 3, 5}));
}

TEST_F(MailManagerTest, AnotherMessageTypeUnderTheMailCodesChangesNothing) {
    // The code says pull answer but the payload is another type, so the store has to check the
    // type before reading it. The proper pull afterwards shows that the handler still works.
    msg::email::DeleteEmailAck wrong;
    wrong.add_ids(1);
    server->Inject(msg::MsgCode::Msg_Email_PullEmailAck, wrong);
    for (std::int32_t group = 0; group < 4; ++group) EXPECT_EQ(store().GetMailCountByType(group), 0);
    Pull({Mail(1, 10)});
    EXPECT_NE(store().GetMailById(1), nullptr);
}

}  // namespace
