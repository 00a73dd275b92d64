/*
 * Sends eight messages of several protocol areas through framing, cutting and the message factory,
 * and compares what comes out with what went in. The originals are kept in a list that serves
 * first to build the stream and then as the expected result, in the same order. Filled and empty
 * messages alternate in places, so a cut at the wrong spot would disturb the ones that follow.
 */
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/network/FrameCutter.h"
#include "chat.pb.h"
#include "email.pb.h"
#include "kingdom.pb.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "tests/app/network/NetworkTestSupport.h"

// Kingdom, legion, mail and chat messages as the receive side meets them: framed, cut from one
// stream and made by the factory from their codes.
namespace {

using Code = msg::MsgCode::MsgCodeEnum;

// Does not own the bytes; the string must live until Feed returns.
std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Held through the base class so that one list can mix message types; the code travels separately,
// as the payload does not name its type.
struct Sent {
    std::int32_t code;
    std::shared_ptr<google::protobuf::Message> message;
};

TEST(KingdomMailChatFrames, NestedListsAndEmptyPayloadsComeBackWhole) {
    auto join = std::make_shared<msg::kingdom::KingdomJoinAck>();
    auto* kingdom = join->mutable_kingdominfo();
    kingdom->set_id(2);
    kingdom->set_kingid(-3);
    auto* king = kingdom->add_members();
    king->set_id(-3);
    king->set_robot(true);
    king->set_level(5);
    // Exactly representable in binary, unlike the 0.999f below; both have to come back unchanged,
    // since the comparison allows no tolerance.
    king->mutable_mapcoordinfo()->set_z(-12.25f);
    kingdom->add_members();  // a member with every field at its default is still a member

    auto legion = std::make_shared<msg::kingdom::LegionAck>();
    auto* detail = legion->mutable_info();
    detail->mutable_simpleinfo()->mutable_leader()->set_id(7);
    detail->mutable_simpleinfo()->set_point(0.999f);
    detail->add_members()->set_name("m");
    detail->set_addpointneedcost(50);

    auto lines = std::make_shared<msg::chat::ChatListNtf>();
    // The second line has an empty text and must still arrive as an entry of its own.
    for (const char* text : {"a", ""}) {
        auto* line = lines->add_chatinfos();
        line->set_channel(msg::chat::kingdom);
        line->set_msg(text);
        line->set_senderrid(7);
    }

    auto mail = std::make_shared<msg::email::PullEmailAck>();
    auto* one = mail->add_emailinfos();
    one->set_id(11);
    one->add_titleparam("x");
    one->add_items()->set_count(3);
    // The second mail has only an id, so parameters and items of the first must not spill into it.
    mail->add_emailinfos()->set_id(12);

    auto claimed = std::make_shared<msg::email::OneKeyReceiveAck>();
    claimed->add_mailinfos()->set_id(11);

    const std::vector<Sent> sent = {
        {Code::Msg_Kingdom_KingdomInfoReq, std::make_shared<msg::kingdom::KingdomInfoReq>()},
        {Code::Msg_Kingdom_KingdomJoinAck, join},
        {Code::Msg_Kingdom_KingdomQuitAck, std::make_shared<msg::kingdom::KingdomQuitAck>()},
        {Code::Msg_Kingdom_LegionAck, legion},
        {Code::Msg_Kingdom_TroopLegionNtf, std::make_shared<msg::kingdom::TroopLegionNtf>()},
        {Code::Msg_Chat_ChatListNtf, lines},
        {Code::Msg_Email_PullEmailAck, mail},
        {Code::Msg_Email_OneKeyReceiveAck, claimed},
    };
    std::string stream;
    for (const auto& s : sent) stream += nettest::Frame(s.code, *s.message);
    // An empty message is the length word 4 and its code alone.
    EXPECT_EQ(nettest::Hex(stream.substr(0, 8)), "04000000d9070000");

    app::FrameCutter cutter(msg::MsgFactory::Instance());
    // Large enough for all eight messages, since nothing is taken out until the stream has been
    // fed.
    app::ReceiveQueue queue(64);
    // Fed in three-byte pieces so that frames and their words are split.
    for (std::size_t at = 0; at < stream.size(); at += 3) {
        // substr shortens the last piece when the length is no multiple of three. NeedMore is also
        // the answer when a frame has just been completed.
        ASSERT_EQ(cutter.Feed(Span(stream.substr(at, 3)), queue), app::FrameCutter::Result::NeedMore);
    }
    for (const auto& s : sent) {
        auto node = queue.PopNode();
        ASSERT_NE(node.value, nullptr) << s.code;
        EXPECT_EQ(node.msgCode, s.code);
        // Generated messages of one type share a single descriptor, so comparing pointers compares
        // types and shows that the factory chose the right one for the code.
        EXPECT_EQ(node.value->GetDescriptor(), s.message->GetDescriptor()) << s.code;
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*node.value, *s.message))
            << s.code << ": " << node.value->ShortDebugString();
    }
    // Nothing may follow the last message, such as one cut twice.
    EXPECT_EQ(queue.PopNode().value, nullptr);
}

}  // namespace
