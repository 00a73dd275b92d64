/*
 * Signs in twice within one process and checks that the mail, chat and kingdom stores hold only
 * what the second sign-in brought. SetUp installs the hooks first, since the injected messages
 * reach the stores through them. SignIn then initialises the stores and injects one mail, one chat
 * line and one kingdom id, and the test compares the same store instances after each call.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/state/GameInstance.h"
#include "features/chat/ChatManager.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/mail/MailManager.h"
#include "protocol/MsgCode.h"
#include "protocol/chat.pb.h"
#include "protocol/email.pb.h"
#include "protocol/kingdom.pb.h"
#include "tables/system/Mail.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using Code = msg::MsgCode;

// Two characters signed in one after the other in the same process: between them the client goes
// back to the login scene, whose entry initialises the stores. The second character sees nothing of
// the first one's mails, chat lines and kingdom.
class SecondSignInTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ExcelToProtobuf::Mail row;
        row.set_id(10);
        row.set_group(0);
        AddRow("Table_Mail", tables_test::Entry(10, row));
        UsePack();
        features::MailManager::InstallHooks();
        features::ChatManager::InstallHooks();
        features::KingdomInstance::InstallHooks();
    }
    void SignIn(std::int64_t mailId, std::int64_t kingdom, const std::string& line) {
        // What the login scene's entry does before each sign-in.
        app::GameInstance::Instance().Init();
        msg::email::PullEmailAck pull;
        auto* mail = pull.add_emailinfos();
        mail->set_id(mailId);
        mail->set_templateid(10);
        server->Inject(Code::Msg_Email_PullEmailAck, pull);
        msg::chat::ChatNtf chat;
        chat.mutable_chatinfo()->set_channel(7);
        chat.mutable_chatinfo()->set_msg(line);
        server->Inject(Code::Msg_Chat_ChatNtf, chat);
        msg::kingdom::MyKingdomNtf mine;
        mine.set_kingdomid(kingdom);
        server->Inject(Code::Msg_Kingdom_MyKingdomNtf, mine);
        Step(2);
    }
};

TEST_F(SecondSignInTest, TheSecondCharacterSeesOnlyItsOwnData) {
    SignIn(1, 2, "first");
    auto& mails = features::MailManager::Instance();
    auto& chat = features::ChatManager::Instance();
    auto& kingdom = features::KingdomInstance::Instance();
    ASSERT_NE(mails.GetMailById(1), nullptr);
    ASSERT_EQ(chat.ChannelList(7)->size(), 1u);
    ASSERT_EQ(kingdom.PlayerKingdomId, 2);
    // No message in SignIn fills this map, so an entry is put in by hand; otherwise the final
    // check for an empty map would prove nothing.
    kingdom.DicLegion[5] = std::make_shared<msg::kingdom::LegionSimpleInfo>();
    // Kept to show later that channel 7 got a new list object, not the old one emptied and filled
    // again.
    const auto firstLines = chat.ChannelList(7);

    SignIn(2, 0, "second");
    EXPECT_EQ(mails.GetMailById(1), nullptr);
    EXPECT_NE(mails.GetMailById(2), nullptr);
    // The template row has group 0, so the count is 1 for mail 2 alone and would be 2 if mail 1
    // had survived.
    EXPECT_EQ(mails.GetMailCountByType(0), 1);
    ASSERT_NE(chat.ChannelList(7), nullptr);
    ASSERT_EQ(chat.ChannelList(7)->size(), 1u);
    EXPECT_EQ(chat.Slot(chat.ChannelList(7)->front())->message, "second");
    EXPECT_NE(chat.ChannelList(7), firstLines);
    // Only the line "second" may occupy a slot. A slot still held by "first" would leave one fewer
    // free.
    EXPECT_EQ(chat.FreeSlotCount(), static_cast<std::size_t>(features::ChatManager::messageCacheLength - 1));
    EXPECT_EQ(kingdom.PlayerKingdomId, 0);
    EXPECT_TRUE(kingdom.DicLegion.empty());
}

}  // namespace
