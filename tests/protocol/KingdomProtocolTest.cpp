/*
 * Holds the kingdom, legion, mail and chat schemas to the form the peer expects. The first two
 * tests work on bytes: one writes messages and compares the hex text, the other parses received
 * bytes, including mixed list forms and unknown fields. The last two read the descriptors from
 * protobuf's generated pool and compare forwarding options, message order and Java options with
 * fixed tables. A schema change that moves a field, a message or a mark therefore has to be
 * matched here.
 */
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat.pb.h"
#include "core.pb.h"
#include "email.pb.h"
#include "kingdom.pb.h"
#include "public_structs.pb.h"
#include "tests/protocol/WireCases.h"

// The kingdom, legion, mail and chat schemas: the field numbers and types the server expects,
// seen through their encoding, and the routing marks the automatic code checks do not cover.
namespace {

namespace gp = google::protobuf;

using wiretest::Bytes;
using wiretest::Hex;
using wiretest::WireCase;

TEST(KingdomMailChatSchemas, MessagesEncodeToTheBytesThePeerExpects) {
    using namespace msg;
    const std::vector<WireCase> cases = {
        {"kingdom member, every field", [] {
             // The coordinate at the end shows the nesting: 4A 05 is field 9 with five bytes, 1D
             // is field 3 of the inner message as a fixed 32-bit value, and 00 00 80 3F is 1.0f
             // with the low byte first.
             auto m = std::make_unique<kingdom::KingdomMemberInfo>();
             m->set_id(1);
             m->set_robot(true);
             m->set_name("n");
             m->set_avatar("a");
             m->set_level(2);
             m->set_influence(3);
             m->set_power(4);
             m->set_online(true);
             m->mutable_mapcoordinfo()->set_x(1.0f);
             return m;
         }, "08 01 10 01 1A 01 6E 22 01 61 28 02 30 03 38 04 40 01 4A 05 1D 00 00 80 3F"},
        {"NPC member id takes ten bytes", [] {
             // The id is a plain signed varint, so -5 is sign-extended to 64 bits: FB, eight times
             // FF, then 01.
             auto m = std::make_unique<kingdom::KingdomMemberInfo>();
             m->set_id(-5);
             return m;
         }, "08 FB FF FF FF FF FF FF FF FF 01"},
        {"a default member is still one element", [] {
             // A default scalar is left out, but an element of a repeated message is not: 3A 00 is
             // field 7 with length zero, and a reader counts it as one member.
             auto m = std::make_unique<kingdom::KingdomInfo>();
             m->set_id(3);
             m->add_members();
             return m;
         }, "08 03 3A 00"},
        {"kingdom record scalars", [] {
             auto m = std::make_unique<kingdom::KingdomInfo>();
             m->set_kingid(7);
             m->set_kingname("k");
             m->set_kingavatar("a");
             m->set_influence(9);
             m->set_totalpower(10);
             return m;
         }, "10 07 1A 01 6B 22 01 61 28 09 30 0A"},
        {"join request with kingdom 0 is empty", [] { return std::make_unique<kingdom::KingdomJoinReq>(); }, ""},
        {"kingdom notice id is int64", [] {
             // 2^33 has its bit in the fifth group of seven, hence four bytes 80 and then 20. A
             // 32-bit field would have lost it.
             auto m = std::make_unique<kingdom::MyKingdomNtf>();
             m->set_kingdomid(std::int64_t{1} << 33);
             return m;
         }, "08 80 80 80 80 20"},
        {"offered kingdoms are packed", [] {
             // The ids share one tag and one length, 0A 03, while the reward item is a message of
             // its own, 1A 02, holding only its count: 10 64 is field 2 with the value 100.
             auto m = std::make_unique<kingdom::ShowSelectKingdomUIAck>();
             for (int id : {1, 2, 3}) m->add_kingdomids(id);
             m->set_rewardkingdomid(2);
             m->add_rewarditems()->set_count(100);
             m->set_joincount(5);
             return m;
         }, "0A 03 01 02 03 10 02 1A 02 10 64 20 05"},
        {"empty enemy list is not written", [] { return std::make_unique<kingdom::KingdomPvpNtf>(); }, ""},
        {"relation record", [] {
             auto m = std::make_unique<kingdom::KingdomRelationInfo>();
             m->set_kingdom(2);
             m->set_war(true);
             m->set_power(5);
             m->set_citynum(1);
             m->set_kingchiefid(7);
             return m;
         }, "08 02 10 01 18 05 20 01 28 07"},
        {"peace with no powers carries the two ids", [] {
             // The target id has tag 18, which is field 3 and not the number right after the
             // source id.
             auto m = std::make_unique<kingdom::KingdomRelationTipsNtf>();
             m->set_srcid(1);
             m->set_targetid(2);
             return m;
         }, "08 01 18 02"},
        {"cohesion is a fixed 32-bit float, field 4", [] {
             // 25 is field 4 with wire type 5, four raw bytes. 0.5f is 3F000000, sent low byte
             // first.
             auto m = std::make_unique<kingdom::LegionSimpleInfo>();
             m->set_point(0.5f);
             return m;
         }, "25 00 00 00 3F"},
        {"cohesion notice, field 1", [] {
             // The same quantity has number 1 here, so the tag is 0D, and the two messages cannot
             // be read as each other.
             auto m = std::make_unique<kingdom::LegionPointNtf>();
             m->set_point(1.0f);
             return m;
         }, "0D 00 00 80 3F"},
        {"legion query as the map widget sends it", [] { return std::make_unique<kingdom::LegionReq>(); }, ""},
        {"invitation names the member in field 3", [] {
             // The setter is called set_pid here and in the removal request, but the numbers
             // differ: tag 18 is field 3 here, tag 10 is field 2 there.
             auto m = std::make_unique<kingdom::LegionInviteReq>();
             m->set_pid(-5);
             return m;
         }, "18 FB FF FF FF FF FF FF FF FF 01"},
        {"a refusal holds only the leader", [] {
             // False is the default and is not written, so a reader has to take a missing yes as a
             // refusal.
             auto m = std::make_unique<kingdom::AgreeOrRefuseLegionReq>();
             m->set_yes(false);
             m->set_leaderpid(9);
             return m;
         }, "18 09"},
        {"removal names the member in field 2, a 64-bit id", [] {
             auto m = std::make_unique<kingdom::LegionKickMemberReq>();
             m->set_pid(std::int64_t{1} << 33);
             return m;
         }, "10 80 80 80 80 20"},
        {"detail record", [] {
             // 0A 02 10 04 is the simple record holding only its power, 12 02 08 02 is one member
             // holding only an id, and 18 06 is the cost on the outer level.
             auto m = std::make_unique<kingdom::LegionDetailInfo>();
             m->mutable_simpleinfo()->set_power(4);
             m->add_members()->set_id(2);
             m->set_addpointneedcost(6);
             return m;
         }, "0A 02 10 04 12 02 08 02 18 06"},
        {"chat line for the kingdom channel", [] {
             // The kingdom channel has the value 1. The normal message type has the value 0, so
             // setting it adds nothing between the channel and the text.
             auto m = std::make_unique<chat::ChatReq>();
             m->set_channel(chat::kingdom);
             m->set_msgtype(chat::normal);
             m->set_msg("ab");
             return m;
         }, "08 01 1A 02 61 62"},
        {"empty world line is empty", [] {
             auto m = std::make_unique<chat::ChatReq>();
             m->set_channel(chat::world);
             return m;
         }, ""},
        {"chat line, every field", [] {
             auto m = std::make_unique<chat::ChatInfo>();
             m->set_channel(1);
             m->set_msg("hi");
             m->set_senderrid(9);
             m->set_sendername("n");
             m->set_senderavatar("a");
             m->set_senderlevel(3);
             m->set_senderkingid(2);
             return m;
         }, "08 01 1A 02 68 69 20 09 2A 01 6E 32 01 61 38 03 40 02"},
        {"mail, every field", [] {
             // Repeated strings cannot be packed, so each parameter has its own tag and length, as
             // in 22 01 61. The item is nested under 4A with five bytes: 08 E9 07 for id 1001 and
             // 10 01 for the count.
             auto m = std::make_unique<email::EmailInfo>();
             m->set_id(1);
             m->set_expiretime(4);
             m->set_templateid(2);
             m->add_titleparam("a");
             m->add_contentparam("b");
             m->set_receivetime(3);
             m->set_read(true);
             m->set_attachget(true);
             auto* item = m->add_items();
             item->set_itemcfgid(1001);
             item->set_count(1);
             m->set_attachcanget(true);
             return m;
         }, "08 01 10 04 18 02 22 01 61 2A 01 62 30 03 38 01 40 01 4A 05 08 E9 07 10 01 50 01"},
        {"unread unclaimed mail without items is its id alone", [] {
             auto m = std::make_unique<email::EmailInfo>();
             m->set_id(5);
             return m;
         }, "08 05"},
        {"marking read is the id alone", [] {
             auto m = std::make_unique<email::OperationEmailReq>();
             m->set_id(3);
             return m;
         }, "08 03"},
        {"claiming", [] {
             // Marking read and claiming use the same request, and attachget alone tells them
             // apart. The plain mark above leaves it unset, so the field is missing there.
             auto m = std::make_unique<email::OperationEmailReq>();
             m->set_id(3);
             m->set_attachget(true);
             return m;
         }, "08 03 10 01"},
        {"deleted ids are packed in field 1", [] {
             auto m = std::make_unique<email::DeleteEmailReq>();
             m->add_ids(1);
             m->add_ids(2);
             return m;
         }, "0A 02 01 02"},
        {"a successful delete answer has no code field", [] {
             // The ids sit in field 2 of the answer, tag 12, although the request has them in
             // field 1. A code of 0 is not written, so success shows as a missing field.
             auto m = std::make_unique<email::DeleteEmailAck>();
             m->add_ids(1);
             return m;
         }, "12 01 01"},
        {"claim-all ids are packed in field 1", [] {
             // The length after 0A counts bytes and not ids: the single id 300 takes two, AC 02.
             auto m = std::make_unique<email::OneKeyReceiveReq>();
             m->add_mailids(300);
             return m;
         }, "0A 02 AC 02"},
        {"claim-all answer", [] {
             auto m = std::make_unique<email::OneKeyReceiveAck>();
             m->set_code(4);
             m->add_mailinfos()->set_id(1);
             return m;
         }, "08 04 12 02 08 01"},
    };
    wiretest::ExpectEncodings(cases);
}

TEST(KingdomMailChatSchemas, ReadersAcceptWhatThePeerMaySend) {
    // Packed and unpacked entries of one list, appended in the order read.
    msg::kingdom::ShowSelectKingdomUIAck offer;
    // The bytes read as 08 04, a single 4; 0A 02 05 06, a packed 5 and 6; and 08 07, a single 7.
    ASSERT_TRUE(offer.ParseFromString(Bytes({0x08, 0x04, 0x0A, 0x02, 0x05, 0x06, 0x08, 0x07})));
    EXPECT_EQ(std::vector<int>(offer.kingdomids().begin(), offer.kingdomids().end()), (std::vector<int>{4, 5, 6, 7}));
    msg::email::DeleteEmailReq del;
    ASSERT_TRUE(del.ParseFromString(Bytes({0x08, 0x01, 0x08, 0x02})));
    EXPECT_EQ(std::vector<std::int64_t>(del.ids().begin(), del.ids().end()), (std::vector<std::int64_t>{1, 2}));

    // A message type the schema does not name keeps its number and is written back.
    msg::chat::ChatInfo line;
    ASSERT_TRUE(line.ParseFromString(Bytes({0x10, 0x05})));
    // The value 5 has no enumerator, so it is compared as an integer.
    EXPECT_EQ(static_cast<int>(line.msgtype()), 5);
    EXPECT_EQ(Hex(line.SerializeAsString()), "10 05");

    // Multi-byte UTF-8 survives a write and a read.
    msg::chat::ChatInfo named;
    // Both texts are complete UTF-8 sequences, as a proto3 string field must hold valid UTF-8 to
    // be parsed.
    named.set_sendername("\xE7\x8E\x8B\xE5\x9B\xBD");
    named.set_msg("\xF0\x9F\x99\x82 ok");
    msg::chat::ChatInfo namedBack;
    ASSERT_TRUE(namedBack.ParseFromString(named.SerializeAsString()));
    EXPECT_EQ(namedBack.sendername(), named.sendername());
    EXPECT_EQ(namedBack.msg(), named.msg());

    // Fields the schema does not know stay and are written after the known ones.
    struct Unknown {
        std::unique_ptr<gp::Message> message;
        std::string received;
        std::string written;  // hex
    };
    // Filled by push_back because an initializer list copies its elements, and a unique_ptr cannot
    // be copied.
    std::vector<Unknown> unknown;
    // 78 is field 15, which arrives ahead of field 1. Known fields are written first, so the two
    // pairs come back in swapped order.
    unknown.push_back({std::make_unique<msg::kingdom::KingdomInfo>(), Bytes({0x78, 0x07, 0x08, 0x01}), "08 01 78 07"});
    unknown.push_back({std::make_unique<msg::email::EmailInfo>(), Bytes({0x78, 0x07, 0x08, 0x01}), "08 01 78 07"});
    unknown.push_back({std::make_unique<msg::chat::ChatInfo>(), Bytes({0x78, 0x07, 0x08, 0x01}), "08 01 78 07"});
    // This answer is given nothing but the unknown field, which must be kept even so.
    unknown.push_back({std::make_unique<msg::kingdom::KingdomQuitAck>(), Bytes({0x78, 0x07}), "78 07"});
    for (const auto& u : unknown) {
        const auto& name = u.message->GetDescriptor()->full_name();
        ASSERT_TRUE(u.message->ParseFromString(u.received)) << name;
        EXPECT_EQ(Hex(u.message->SerializeAsString()), u.written) << name;
    }

    // A legion without members is its leader alone; a record without members has an empty list.
    msg::kingdom::LegionAck legion;
    // Three nested lengths: 0A 04 is the info, 0A 02 its simple record and 0A 00 a leader without
    // content. A message field of length zero still counts as present, which is what tells an
    // empty leader from a missing one.
    ASSERT_TRUE(legion.ParseFromString(Bytes({0x0A, 0x04, 0x0A, 0x02, 0x0A, 0x00})));
    ASSERT_TRUE(legion.has_info());
    EXPECT_TRUE(legion.info().simpleinfo().has_leader());
    EXPECT_EQ(legion.info().members_size(), 0);
    msg::kingdom::LegionAck none;
    ASSERT_TRUE(none.ParseFromString(""));
    EXPECT_FALSE(none.has_info());
}

// Requests are routed by their forwarding mark: kingdom ones to the world side (the quit
// request alone goes without), mail and chat ones to their own servers.
TEST(KingdomMailChatSchemas, RequestsCarryTheirForwardingMark) {
    struct Package {
        const char* file;
        // All the marks have the same C++ type, so a plain pointer can name one, and comparing
        // addresses is enough to tell them apart.
        const decltype(msg::core::ForwardToWorld)* mark;
    };
    const std::vector<Package> packages = {{"kingdom.proto", &msg::core::ForwardToWorld},
                                           {"email.proto", &msg::core::ForwardToEmail},
                                           {"chat.proto", &msg::core::ForwardToChat}};
    // Every mark is tested on every message, so one routed to a second server as well, or to the
    // wrong one, also fails.
    const std::vector<const decltype(msg::core::ForwardToWorld)*> all = {
        &msg::core::ForwardToTroop, &msg::core::ForwardToTroopMap, &msg::core::ForwardToWorld,
        &msg::core::ForwardToChat, &msg::core::ForwardToEmail};
    int requests = 0;
    for (const auto& p : packages) {
        const auto* file = gp::DescriptorPool::generated_pool()->FindFileByName(p.file);
        // The pool returns null for a file that is not linked in or has another name, and the loop
        // below would dereference it.
        ASSERT_NE(file, nullptr) << p.file;
        for (int i = 0; i < file->message_type_count(); ++i) {
            const auto* d = file->message_type(i);
            const auto& options = d->options();
            // Both conditions are needed: the ClientReq option and a name ending in Req. An unset
            // option reads as its default.
            const bool request = options.GetExtension(msg::core::ClientReq) && d->name().ends_with("Req");
            const bool expected = request && d->name() != "KingdomQuitReq";
            for (const auto* mark : all) {
                // A request must have its package's mark and none of the others; other messages,
                // and the quit request, must have no mark at all.
                EXPECT_EQ(options.HasExtension(*mark), expected && mark == p.mark) << d->full_name();
            }
            requests += request ? 1 : 0;
        }
    }
    // Counted per file: 15 in kingdom.proto, 4 in email.proto and 1 in chat.proto. The quit
    // request is among the 15, although it has no mark. Without this total, requests that lost
    // their ClientReq option together with their marks would pass the loop unnoticed.
    EXPECT_EQ(requests, 15 + 4 + 1);
}

// Other generators find a message by its index in the file, so the order is part of the schema.
TEST(KingdomMailChatSchemas, FilesDeclareTheirTypesInTheAgreedOrder) {
    struct File {
        const char* name;
        const char* outerClass;
        std::vector<std::string> messages;
    };
    // The comparison is exact, so a message added to one of these schemas must be entered here at
    // the same position. Appending at the end leaves the existing indexes as they are; inserting
    // in the middle shifts those after it.
    const std::vector<File> files = {
        {"kingdom.proto", "KingdomProto",
         {"KingdomMemberInfo", "KingdomInfo", "KingdomViewInfo", "KingdomListReq", "KingdomListAck",
          "KingdomJoinReq", "KingdomJoinAck", "S2SJoinKingdom", "MyKingdomNtf", "KingdomQuitReq", "KingdomQuitAck",
          "KingdomInfoReq", "KingdomInfoAck", "InfluenceChangeNtf", "ShowSelectKingdomUIReq",
          "ShowSelectKingdomUIAck", "KingdomRelationInfo", "KingdomPvpNtf", "KingdomWarUIReq", "KingdomWarUIAck",
          "KingdomRelationTipsNtf", "LegionSimpleInfo", "LegionDetailInfo", "TroopAvatarListInfo", "LegionListReq",
          "LegionListAck", "LegionReq", "LegionAck", "BuildLegionReq", "LegionInviteReq", "LegionInviteNtf",
          "AgreeOrRefuseLegionReq", "AgreeOrRefuseLegionNtf", "LeaveLegionReq", "LeaveLegionNtf",
          "DismissLegionReq", "LegionDismissedNtf", "AddLegionPointReq", "LegionPointNtf", "JoinLegionNtf",
          "LegionAddPointCostNtf", "S2SAddInfluence", "LegionKickMemberReq", "TroopLegionNtf"}},
        {"email.proto", "EmailProto",
         {"EmailInfo", "PullEmailReq", "PullEmailAck", "PushEmailNtf", "OperationEmailReq", "OperationEmailAck",
          "DeleteEmailReq", "DeleteEmailAck", "OneKeyReceiveReq", "OneKeyReceiveAck"}},
        {"chat.proto", "ChatProto", {"ChatReq", "ChatNtf", "ChatListNtf", "ChatInfo"}},
    };
    for (const auto& [name, outerClass, messages] : files) {
        const auto* file = gp::DescriptorPool::generated_pool()->FindFileByName(name);
        ASSERT_NE(file, nullptr) << name;
        std::vector<std::string> declared;
        // This lists only the top-level messages, in declaration order; nested types such as map
        // entries do not appear.
        for (int i = 0; i < file->message_type_count(); ++i) declared.push_back(file->message_type(i)->name());
        EXPECT_EQ(declared, messages) << name;
        EXPECT_EQ(file->options().java_outer_classname(), outerClass) << name;
        EXPECT_TRUE(file->options().java_multiple_files()) << name;
    }
    // No null check is needed again, since the loop has asserted the same file name and a failed
    // ASSERT leaves the test.
    const auto* chat = gp::DescriptorPool::generated_pool()->FindFileByName("chat.proto");
    // The count is asserted first because the next two lines index into the enums, whose order is
    // fixed as well.
    ASSERT_EQ(chat->enum_type_count(), 2);
    EXPECT_EQ(chat->enum_type(0)->name(), "ChatChannel");
    EXPECT_EQ(chat->enum_type(1)->name(), "MsgType");
}

}  // namespace
