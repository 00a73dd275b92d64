/*
 * Pins the wire encoding of login, player and shared structure messages, and the parsing rules the
 * client depends on. The first test runs a table through the shared encoding check, which compares
 * bytes and then parses and writes them again. The other two start from handwritten bytes, one for
 * unusual but valid input and one for input that has to be refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "login.pb.h"
#include "player.pb.h"
#include "public_structs.pb.h"
#include "tests/protocol/WireCases.h"

namespace {

using wiretest::Bytes;
using wiretest::Hex;
using wiretest::WireCase;

// The schemas' field numbers and types, seen through their encoding.
TEST(WireFormat, MessagesEncodeToTheBytesThePeerExpects) {
    using namespace msg;
    // Each row builds a new message, so no field set by one case can reach another.
    const std::vector<WireCase> cases = {
        {"ack with code 0 carries nothing", [] { return std::make_unique<login::LoginAck>(); }, ""},
        {"messages without fields", [] { return std::make_unique<player::FamilyInfoReq>(); }, ""},
        {"login request ids", [] {
             // 10001 is 78 times 128 plus 17, so the varint is 91 (17 with the continuation bit)
             // and then 4E.
             auto m = std::make_unique<login::LoginReq>();
             m->set_pid(10001);
             m->set_sid(3);
             return m;
         }, "08 91 4E 10 03"},
        {"field 101 int64 tag", [] {
             // The tag is itself a varint: 101 times 8 is 808, or 6 times 128 plus 40, written A8
             // 06.
             auto m = std::make_unique<login::LoginReq>();
             m->set_accountid(1);
             return m;
         }, "A8 06 01"},
        {"field 16 string tag", [] {
             // Field 16 is the first whose tag needs two bytes: 16 times 8 plus 2 is 130, written
             // 82 01.
             auto m = std::make_unique<login::ClientInfo>();
             m->set_android_id("a");
             return m;
         }, "82 01 01 61"},
        {"int32 -1 takes ten bytes", [] {
             auto m = std::make_unique<login::LogoutNtf>();
             m->set_code(-1);
             return m;
         }, "08 FF FF FF FF FF FF FF FF FF 01"},
        {"tip with one parameter", [] {
             auto m = std::make_unique<player::TipsNtf>();
             m->set_code(300);
             m->add_param("7");
             return m;
         }, "08 AC 02 12 01 37"},
        {"tip without parameters", [] {
             auto m = std::make_unique<player::TipsNtf>();
             m->set_code(300);
             return m;
         }, "08 AC 02"},
        {"GM info is written in field-number order", [] {
             // The setters run in a different order from the fields: title is set before name, yet
             // name is field 2 and comes out first.
             auto m = std::make_unique<player::GmInfo>();
             m->set_group("g");
             m->set_title("t");
             m->set_name("n");
             m->set_comment("c");
             return m;
         }, "0A 01 67 12 01 6E 1A 01 74 22 01 63"},
        {"item and count", [] {
             auto m = std::make_unique<structs::ItemSimpleInfo>();
             m->set_itemcfgid(1001);
             m->set_count(5);
             return m;
         }, "08 E9 07 10 05"},
        {"map position with defaults left out", [] {
             auto m = std::make_unique<structs::MapCoordInfo>();
             m->set_maptype(enums::worldMap);
             m->set_x(1.5f);
             return m;
         }, "08 01 1D 00 00 C0 3F"},
        // The library writes a negative zero (its sign bit differs from the default).
        {"negative zero float is written", [] {
             auto m = std::make_unique<structs::MapCoordInfo>();
             m->set_z(-0.0f);
             return m;
         }, "25 00 00 00 80"},
        {"present but empty sub-message", [] {
             // Calling the mutable accessor is enough to mark the sub-message as present, so it is
             // written with length 0.
             auto m = std::make_unique<structs::ItemInfo>();
             m->mutable_equipinfo();
             return m;
         }, "22 00"},
        {"guide progress map entry", [] {
             auto m = std::make_unique<player::GuideNtf>();
             (*m->mutable_data())[2] = 5;
             return m;
         }, "0A 04 08 02 10 05"},
    };
    wiretest::ExpectEncodings(cases);
}

TEST(WireFormat, ParsingKeepsWhatTheClientReliesOn) {
    // Unknown field 9 survives a round trip and is written after the known fields.
    msg::player::TipsNtf tip;
    // Field 9 comes first in the input (48 07), ahead of code (08 01), so the output shows the two
    // reordered.
    ASSERT_TRUE(tip.ParseFromString(Bytes({0x48, 0x07, 0x08, 0x01})));
    EXPECT_EQ(tip.code(), 1);
    EXPECT_EQ(Hex(tip.SerializeAsString()), "08 01 48 07");

    // A repeated map key keeps the last value; a text received twice keeps the second.
    msg::player::GuideNtf guide;
    // Both entries have key 2, with values 5 and then 9, so one entry must remain.
    ASSERT_TRUE(guide.ParseFromString(Bytes({0x0A, 0x04, 0x08, 0x02, 0x10, 0x05, 0x0A, 0x04, 0x08, 0x02, 0x10, 0x09})));
    // The size has to be confirmed before the lookup below, which dereferences its result without
    // a test.
    ASSERT_EQ(guide.data().size(), 1u);
    EXPECT_EQ(guide.data().find(2)->second, 9);
    msg::player::GmReq gm;
    ASSERT_TRUE(gm.ParseFromString(Bytes({0x0A, 0x01, 'a', 0x0A, 0x01, 'b'})));
    EXPECT_EQ(gm.params(), "b");

    // An absent sub-message differs from a present empty one.
    msg::structs::ItemInfo absent;
    msg::structs::ItemInfo present;
    present.mutable_equipinfo();
    EXPECT_NE(absent.SerializeAsString(), present.SerializeAsString());
    EXPECT_FALSE(absent.has_equipinfo());
}

TEST(WireFormat, MalformedPayloadsDoNotParse) {
    // Each payload breaks one rule. 80 promises another byte that never comes; length 5 has one
    // byte behind it; tag 00 names field 0; 0F asks for wire type 7, which does not exist; and C3
    // needs a continuation byte from 80 to BF, which 28 is not.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated varint", Bytes({0x08, 0x80})},
        {"length past the end", Bytes({0x12, 0x05, 'a'})},
        {"field number 0", Bytes({0x00, 0x01})},
        {"invalid wire type", Bytes({0x0F})},
        {"text that is not UTF-8", Bytes({0x12, 0x02, 0xC3, 0x28})},
    };
    for (const auto& [what, bytes] : cases) {
        // A failed parse can leave fields partly filled, so each case gets its own message.
        msg::player::TipsNtf m;
        EXPECT_FALSE(m.ParseFromString(bytes)) << what;
    }
}

}  // namespace
