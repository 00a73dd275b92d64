/*
 * Drives the mail screen from server message to pixels: mails go in as notices, the screen opens
 * from its JSON template, and the tests read back rows, dots, panels and the requests sent. The
 * fixture fills the tables and texts; a test then pushes mails, calls OpenMail and clicks buttons
 * on the live UIMail. Tests inject the acknowledgements themselves, so a request alone leaves a
 * mail as it was. MailManager holds the mails and the id of the open one, while a hook records
 * reward pop-ups. A smaller suite covers placeholders in mail text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/mail/MailManager.h"
#include "features/mail/ui/MailInfoNode.h"
#include "features/mail/ui/MailItemNode.h"
#include "features/mail/ui/MailScrollView.h"
#include "features/mail/ui/MailText.h"
#include "features/mail/ui/MailUiRegistration.h"
#include "features/mail/ui/UIMail.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/email.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/system/Mail.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"

namespace {

using features::MailManager;
using features::mail::MailItemNode;
using features::mail::MailScrollView;
using features::mail::MailText;
using features::mail::UIMail;
using msg::email::EmailInfo;
using Code = msg::MsgCode;

// The position in the list is the digit that names the parameter: {"Ann", "gold"} makes 0 stand
// for Ann and 1 for gold. An empty list gives an empty field.
google::protobuf::RepeatedPtrField<std::string> Params(std::initializer_list<const char*> values) {
    google::protobuf::RepeatedPtrField<std::string> out;
    for (const char* v : values) *out.Add() = v;
    return out;
}

// Fill swaps a digit for the parameter at that index. One pass matters: with "0 and 1" and {"room
// 1", "B"}, filling 0 first and then 1 over the result would give "room B and B".
TEST(MailTextTest, DigitsNamingParametersTakeThemInOnePass) {
    struct Case {
        const char* comment;
        const char* text;
        std::initializer_list<const char*> params;
        const char* shown;
    };
    // The expected markup is split into two literals because a hex escape takes every hex digit
    // that follows it: without the break, the c of color would join the escape. The slash of the
    // closing tag is no hex digit, so no break is needed there.
    const Case cases[] = {
        {"no parameters: unchanged", "Level 10 reached", {}, "Level 10 reached"},
        {"placeholder 0", "Welcome 0!", {"Ann"}, "Welcome Ann!"},
        {"0 and 1 in place", "0 sent you 1", {"Ann", "gold"}, "Ann sent you gold"},
        {"second at its placeholder", "1 then 0", {"a", "b"}, "b then a"},
        {"a digit naming no parameter stays", "0 of 5", {"x"}, "x of 5"},
        // Inserted text is never read again: a parameter holding "1" keeps it.
        {"parameter holding 1", "0 and 1", {"room 1", "B"}, "room 1 and B"},
        {"markup in a parameter is neutralised", "0", {"<color=red>x</color>"},
         "<\xE2\x80\x8B" "color=red>x<\xE2\x80\x8B/color>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(MailText::Fill(c.text, Params(c.params)), c.shown);
    }
}

// A path that cannot be opened gives an empty string and no error here; the assertion in SetUp
// turns that into a failure before the test body runs.
std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(MAIL_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Templates 10 (group 0), 20 (group 1), 30 (group 2), 40 (group 3).
class MailScreenTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::mail::MailUiRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        for (std::int32_t id : {7, 8, 9}) {
            ExcelToProtobuf::Item row;
            row.set_icon("icon_" + std::to_string(id));
            AddRow("Table_Item", tables_test::Entry(id, row));
        }
        // The first element names std::pair and the other braces convert to the type deduced from
        // it. A template id is ten times its group plus ten, so Mail(9, 20, 999) lies in group 1.
        for (auto [id, group] : {std::pair{10, 0}, {20, 1}, {30, 2}, {40, 3}}) {
            ExcelToProtobuf::Mail row;
            row.set_id(id);
            row.set_group(group);
            row.set_title("mail_title_" + std::to_string(id));
            row.set_content("mail_content_" + std::to_string(id));
            AddRow("Table_Mail", tables_test::Entry(id, row));
        }
        // Template 10 is the one whose title and content exist as texts, so tests that compare
        // words use it. The digits in both stay as they are for a mail without parameters.
        AddText("mail_title_10", "From 0");
        AddText("mail_content_10", "0 gives 1");
        AddText("ui_mail_tab_01", "Personal");
        MailManager::InstallHooks();
        SetRows({{"UIMail", 0, false}, {"UIReward", 1, false}});
        const std::string json = Shipped("UIMail");
        ASSERT_FALSE(json.empty());
        AddTemplate("UIMail", json);
        AddScreen("UIReward");
        RegisterScreens({"UIReward"});
        UsePack();
        // Each call adds one entry, so rewards.size() counts the pop-ups, and an entry lists item
        // ids and counts in the order passed in.
        features::RewardInstance::Instance().hooks().showOnScreen =
            [this](const std::shared_ptr<engine::GameObject>&, const features::RewardInstance::RewardList& list) {
                std::vector<std::pair<std::int32_t, std::int64_t>> got;
                for (const auto& m : list) {
                    if (auto item = std::dynamic_pointer_cast<msg::structs::ItemSimpleInfo>(m)) got.emplace_back(item->itemcfgid(), item->count());
                }
                rewards.push_back(got);
            };
    }

    // By default a mail is unread, has no items and may be claimed. claimed and canGet are
    // separate: Mail(2, 10, 200, true, {{9, 5}}, false, false) is a read mail with five of item 9,
    // not taken and not yet open to taking.
    static EmailInfo Mail(std::int64_t id, std::int32_t templateId, std::int64_t time, bool read = false,
                          std::initializer_list<std::pair<std::int32_t, std::int64_t>> items = {}, bool claimed = false,
                          bool canGet = true) {
        EmailInfo m;
        m.set_id(id);
        m.set_templateid(templateId);
        m.set_receivetime(time);
        m.set_read(read);
        m.set_attachget(claimed);
        m.set_attachcanget(canGet);
        for (auto [item, count] : items) {
            auto* it = m.add_items();
            it->set_itemcfgid(item);
            it->set_count(count);
        }
        return m;
    }
    void Push(const std::vector<EmailInfo>& mails) {
        msg::email::PushEmailNtf ntf;
        for (const auto& m : mails) *ntf.add_emailinfos() = m;
        server->Inject(Code::Msg_Email_PushEmailNtf, ntf);
    }
    // Call this after Push: opening picks the newest mail of the first tab at once, so the mails
    // have to be in the store by then. The two steps let the request finish before the pointers
    // are checked.
    void OpenMail() {
        app::UIManager::Instance().ShowUIAsync(UIMail::kName, [this](const std::shared_ptr<engine::GameObject>& go) {
            screenGo = go;
            if (auto s = go ? go->GetComponent<UIMail>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        ASSERT_NE(screenGo, nullptr);
        mail = screenGo->GetComponent<UIMail>();
        ASSERT_NE(mail, nullptr);
    }
    // itemNodes holds weak references; a destroyed row fails to lock and is skipped. The shared
    // pointers returned keep the rows alive while a test uses them, in the order of itemNodes,
    // which the tests take as top to bottom.
    std::vector<std::shared_ptr<MailItemNode>> Rows() const {
        std::vector<std::shared_ptr<MailItemNode>> out;
        for (const auto& w : MailScrollView::itemNodes()) {
            if (auto r = w.lock()) out.push_back(r);
        }
        return out;
    }
    std::vector<std::int64_t> RowIds() const {
        std::vector<std::int64_t> out;
        for (const auto& r : Rows()) out.push_back(r->mailInfo ? r->mailInfo->id() : 0);
        return out;
    }
    // Reading a mail and claiming its items use the same request, told apart by attachget. Without
    // this filter a claim would count as a read.
    std::vector<std::int64_t> ReadRequests() const {
        std::vector<std::int64_t> out;
        for (const auto& r : server->SentOf<msg::email::OperationEmailReq>(Code::Msg_Email_OperationEmailReq)) {
            if (!r->attachget()) out.push_back(r->id());
        }
        return out;
    }
    // claim says which kind of request is answered, while after.attachget() says whether the
    // mail's items are taken; the two are set separately. A code other than 0 makes it an error
    // answer.
    void AnswerOperation(const EmailInfo& after, bool claim, std::int32_t code = 0) {
        msg::email::OperationEmailAck ack;
        ack.set_code(code);
        ack.set_attachget(claim);
        *ack.mutable_emailinfo() = after;
        server->Inject(Code::Msg_Email_OperationEmailAck, ack);
    }
    // The cells the reward panel's list draws: icon and count of each shown cell, in order.
    std::vector<std::pair<std::string, std::string>> DrawnCells() const {
        std::vector<std::pair<std::string, std::string>> out;
        auto content = screenGo->transform()->Find("Root/mRewardPanel/mRewardListScrollView/Viewport/Content");
        if (!content) return out;
        for (std::int32_t i = 0; i < content->childCount(); ++i) {
            auto cell = content->GetChild(i);
            if (!cell->gameObject()->activeSelf()) continue;
            auto icon = ui::UIFind::Get<engine::Image>(cell, "mRewardItem/mIcon");
            auto num = ui::UIFind::Get<engine::Text>(cell, "mRewardItem/NumBG/mNum");
            out.emplace_back(icon ? icon->sprite() : "", num ? num->text() : "");
        }
        return out;
    }
    bool ViewShown() const { return mail->mMailInfo && mail->mMailInfo->activeSelf(); }
    bool PanelShown() const { return mail->mRewardPanel && mail->mRewardPanel->activeSelf(); }

    std::shared_ptr<engine::GameObject> screenGo;
    std::shared_ptr<UIMail> mail;
    std::vector<std::vector<std::pair<std::int32_t, std::int64_t>>> rewards;
};

// Mail 1 has the highest time of its group, 300, so it comes first although its id is the lowest;
// mail 2 at 100 is last. Mail 9 is newer still but belongs to group 1 and must not appear.
TEST_F(MailScreenTest, OpensThePersonalTabNewestFirstAndReadsOnlyTheNewestWhenUnread) {
    // Ids and times disagree; 3 and 4 share a time and keep id order.
    Push({Mail(1, 10, 300), Mail(2, 10, 100, true), Mail(4, 10, 200, true), Mail(3, 10, 200, true), Mail(9, 20, 999)});
    OpenMail();
    EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{1, 3, 4, 2}));
    EXPECT_EQ(ReadRequests(), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(MailManager::Instance().lastMailId, 1);
    EXPECT_TRUE(ViewShown());
    EXPECT_EQ(mail->mMailInfoNode->mMailInfoTitle->text(), "From 0");
    EXPECT_EQ(mail->tabs[0].selected->activeSelf(), true);
    EXPECT_EQ(mail->tabs[1].normal->activeSelf(), true);
    // The open row is tinted, the others white.
    const auto rows = Rows();
    auto tint = [](const std::shared_ptr<MailItemNode>& r) { return r->mBG1->gameObject()->GetComponent<engine::Image>()->color(); };
    EXPECT_EQ(tint(rows[0]), engine::Color(0, 1, 1, 1));
    EXPECT_EQ(tint(rows[1]), engine::Color(1, 1, 1, 1));
    // A tap on a read row opens it without a request; through mBG2 an unread one is not marked.
    server->ClearSent();
    rows[2]->mBG1->Click();
    EXPECT_EQ(MailManager::Instance().lastMailId, 4);
    EXPECT_EQ(tint(rows[2]), engine::Color(0, 1, 1, 1));
    EXPECT_EQ(tint(rows[0]), engine::Color(1, 1, 1, 1));
    rows[0]->mBG2->Click();
    EXPECT_TRUE(ReadRequests().empty());
    // No answer came for the first request, so mail 1 is still unread in the store and mBG1 asks
    // again.
    rows[0]->mBG1->Click();
    EXPECT_EQ(ReadRequests(), (std::vector<std::int64_t>{1}));
}

TEST_F(MailScreenTest, ANewestMailAlreadyReadOrAnEmptyGroupSendsNothing) {
    Push({Mail(1, 10, 300, true), Mail(2, 10, 100), Mail(5, 20, 1)});
    OpenMail();
    EXPECT_TRUE(ReadRequests().empty());
    // -1 is what lastMailId holds when no mail is open. Passing it must end quietly, with no
    // request.
    mail->UpdateMailContent(-1);
    mail->tabs[2].button->Click();  // the system group is empty
    EXPECT_TRUE(ReadRequests().empty());
    EXPECT_TRUE(RowIds().empty());
    EXPECT_FALSE(ViewShown());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(MailManager::Instance().lastMailId, -1);
}

// Mails 100 to 111 give group 1 twelve unread mails, a two-digit count. The mails of group 0 have
// falling times 30, 20 and 10, so rows 0, 1 and 2 are mails 1, 2 and 3.
TEST_F(MailScreenTest, RowsShowUnreadDotsAndGiftIconsAndTheTabDotsCountUnreadMails) {
    std::vector<EmailInfo> mails;
    for (int i = 0; i < 12; ++i) mails.push_back(Mail(100 + i, 20, i));
    mails.push_back(Mail(1, 10, 30, true, {{7, 3}}, true));   // read, claimed
    mails.push_back(Mail(2, 10, 20, false));                  // unread, no items
    mails.push_back(Mail(3, 10, 10, true, {{7, 3}}, false));  // waiting items
    Push(mails);
    OpenMail();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    auto on = [](const std::shared_ptr<engine::Image>& i) { return i->gameObject()->activeSelf(); };
    EXPECT_FALSE(on(rows[0]->mRedDot));
    EXPECT_FALSE(on(rows[0]->mGiftIcon1));
    EXPECT_TRUE(on(rows[0]->mGiftIcon2));
    EXPECT_TRUE(on(rows[1]->mRedDot));
    EXPECT_FALSE(on(rows[1]->mGiftIcon1));
    EXPECT_FALSE(on(rows[1]->mGiftIcon2));
    EXPECT_TRUE(on(rows[2]->mGiftIcon1));
    EXPECT_FALSE(on(rows[2]->mGiftIcon2));
    EXPECT_EQ(rows[1]->mMailText->text(), "0 gives 1");  // no parameters: as it stands
    auto dot = mail->tabs[1].redDot;
    ASSERT_TRUE(dot->activeSelf());
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(dot->transform(), "Img1/Number")->text(), "12");
    EXPECT_EQ(ui::UIFind::Node(dot->transform(), "Img1/Img2")->localScale(), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(mail->tabs[0].redDot->activeSelf());  // mail 2
    EXPECT_FALSE(mail->tabs[2].redDot->activeSelf());
    // All twelve read at once: the dot goes.
    msg::email::OneKeyReceiveAck ack;
    // The ids are the same as before with read now true, so the stored mails are updated and the
    // unread count falls from 12 to 0.
    for (int i = 0; i < 12; ++i) *ack.add_mailinfos() = Mail(100 + i, 20, i, true);
    server->Inject(Code::Msg_Email_OneKeyReceiveAck, ack);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_TRUE(rewards.empty());  // no items among them
}

TEST_F(MailScreenTest, ClaimingOpensTheRewardPopUpWithTheReturnedItemsAndAClaimedOrBlockedMailCannotBePressed) {
    Push({Mail(1, 10, 300, true, {{7, 3}, {8, 1}}), Mail(2, 10, 200, true, {{9, 5}}, false, false)});
    OpenMail();
    EXPECT_TRUE(PanelShown());
    using Cells = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(DrawnCells(), (Cells{{"icon_7", "3"}, {"icon_8", "1"}}));
    EXPECT_TRUE(mail->mReceiveRewardBtn->interactable());
    mail->mReceiveRewardBtn->Click();
    // Mail 1 is read already, so opening it sent nothing, and the claim is the one request
    // expected here.
    auto claims = server->SentOf<msg::email::OperationEmailReq>(Code::Msg_Email_OperationEmailReq);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]->id(), 1);
    EXPECT_TRUE(claims[0]->attachget());
    // A read answer opens no pop-up; the claim answer opens one with exactly its items.
    AnswerOperation(Mail(1, 10, 300, true, {{7, 3}, {8, 1}}), false);
    Step(2);
    EXPECT_TRUE(rewards.empty());
    // The claim shows up twice: in the acknowledgement, which lets the pop-up open, and in the
    // mail, which disables the button and changes the row's gift icon.
    AnswerOperation(Mail(1, 10, 300, true, {{7, 3}, {8, 1}}, true), true);
    Step(2);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], (std::vector<std::pair<std::int32_t, std::int64_t>>{{7, 3}, {8, 1}}));
    EXPECT_EQ(MailManager::Instance().lastMailId, 1);
    EXPECT_FALSE(mail->mReceiveRewardBtn->interactable());
    EXPECT_TRUE(Rows()[0]->mGiftIcon2->gameObject()->activeSelf());
    // The server does not allow mail 2's items yet.
    Rows()[1]->mBG1->Click();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(DrawnCells(), (Cells{{"icon_9", "5"}}));
    EXPECT_FALSE(mail->mReceiveRewardBtn->interactable());
    // An error answer changes nothing.
    AnswerOperation(Mail(2, 10, 200, true, {{9, 5}}, true), true, 5);
    // The error answer carried a mail marked as claimed, so a handler that stored it before
    // looking at the code would fail here.
    EXPECT_FALSE(MailManager::Instance().GetMailById(2)->attachget());
}

// A claim answer whose mail holds no items has nothing to show: no reward pop-up opens.
TEST_F(MailScreenTest, AClaimAnswerWithoutItemsOpensNoRewardPopUp) {
    Push({Mail(1, 10, 300, true, {{7, 3}})});
    OpenMail();
    // The pushed mail had item 7 but the answer's mail has none. The answer's version counts, for
    // the pop-up and for the panel, which must close.
    AnswerOperation(Mail(1, 10, 300, true, {}, true), true);
    Step(2);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UIReward"), nullptr);
    EXPECT_FALSE(PanelShown());
}

TEST_F(MailScreenTest, OneKeyClaimSendsTheUnreadOrUnclaimedMailsOfTheGroupOnShowInIdOrder) {
    // Mail 5 is unread and mail 3 has an item to take, so both are sent; 4 is read without items,
    // 6 is claimed and 8 is in another group. Mail 6 is the newest, so opening the screen shows a
    // read mail and leaves 5 unread.
    Push({Mail(5, 10, 1, false), Mail(3, 10, 2, true, {{7, 1}}), Mail(4, 10, 3, true), Mail(6, 10, 4, true, {{7, 1}}, true),
          Mail(8, 20, 5, false)});
    OpenMail();
    mail->mReceiveBtn->Click();
    auto sent = server->SentOf<msg::email::OneKeyReceiveReq>(Code::Msg_Email_OneKeyReceiveReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::vector<std::int64_t>(sent[0]->mailids().begin(), sent[0]->mailids().end()), (std::vector<std::int64_t>{3, 5}));
    // Its answer: the mails' items in one pop-up.
    msg::email::OneKeyReceiveAck ack;
    *ack.add_mailinfos() = Mail(3, 10, 2, true, {{7, 1}}, true);
    *ack.add_mailinfos() = Mail(5, 10, 1, true);
    server->Inject(Code::Msg_Email_OneKeyReceiveAck, ack);
    Step(2);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], (std::vector<std::pair<std::int32_t, std::int64_t>>{{7, 1}}));
    // Everything of the group is done now: nothing more is sent.
    server->ClearSent();
    // Mail 8 is still unread, but it belongs to group 1, and this button acts on the tab on show.
    mail->mReceiveBtn->Click();
    EXPECT_TRUE(server->SentOf<msg::email::OneKeyReceiveReq>(Code::Msg_Email_OneKeyReceiveReq).empty());
}

TEST_F(MailScreenTest, DeleteSendsFinishedMailsOfEveryGroupAndDeletingTheOpenMailClosesTheView) {
    // A mail is finished when it is read and has no items left to take. That holds for 1 and for
    // the claimed 3, but not for 2, whose item waits, nor for the unread 4. Mail 3 is in group 2,
    // so unlike the claim button this one looks past the open tab.
    Push({Mail(1, 10, 3, true), Mail(2, 10, 2, true, {{7, 1}}), Mail(3, 30, 1, true, {{7, 1}}, true), Mail(4, 40, 1, false)});
    OpenMail();
    EXPECT_EQ(MailManager::Instance().lastMailId, 1);
    mail->mDeleteBtn->Click();
    auto sent = server->SentOf<msg::email::DeleteEmailReq>(Code::Msg_Email_DeleteEmailReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::vector<std::int64_t>(sent[0]->ids().begin(), sent[0]->ids().end()), (std::vector<std::int64_t>{1, 3}));
    msg::email::DeleteEmailAck ack;
    ack.add_ids(1);
    ack.add_ids(3);
    server->Inject(Code::Msg_Email_DeleteEmailAck, ack);
    EXPECT_EQ(MailManager::Instance().GetMailById(3), nullptr);
    // Mail 2 remains as a row, but the view does not move on to it: it closes, and lastMailId goes
    // back to -1.
    EXPECT_EQ(RowIds(), (std::vector<std::int64_t>{2}));
    EXPECT_FALSE(ViewShown());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(MailManager::Instance().lastMailId, -1);
    // Nothing finished is left: no request.
    server->ClearSent();
    mail->mDeleteBtn->Click();
    EXPECT_TRUE(server->SentOf<msg::email::DeleteEmailReq>(Code::Msg_Email_DeleteEmailReq).empty());
}

TEST_F(MailScreenTest, TheReturnButtonClosesTheScreenAndLaterAnswersLeaveTheStoreAlone) {
    Push({Mail(1, 10, 3, false)});
    OpenMail();
    mail->mReturnBtn->Click();  // closes the screen from its own button
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIMail::kName), nullptr);
    EXPECT_EQ(MailManager::Instance().lastMailId, -1);
    mail.reset();
    // Both answers name mail 1, one as read and one as deleted. With the screen closed neither is
    // applied, so the stored mail stays and is still unread.
    AnswerOperation(Mail(1, 10, 3, true), false);
    msg::email::DeleteEmailAck del;
    del.add_ids(1);
    server->Inject(Code::Msg_Email_DeleteEmailAck, del);
    ASSERT_NE(MailManager::Instance().GetMailById(1), nullptr);
    EXPECT_FALSE(MailManager::Instance().GetMailById(1)->read());
}

}  // namespace
