/*
 * Checks the city, item and inner-city messages at byte level and through the receive path. A
 * table pairs message builders with the hex text of their encoding, and a second test reads
 * repeated ids in packed and unpacked form. The last test frames several messages into one stream,
 * lets FrameCutter fill a ReceiveQueue from it and compares what is popped with what was sent.
 */
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/network/FrameCutter.h"
#include "city.pb.h"
#include "inner_city.pb.h"
#include "item.pb.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "tests/app/network/NetworkTestSupport.h"
#include "tests/protocol/WireCases.h"

namespace {

using Code = msg::MsgCode;

using wiretest::Bytes;
using wiretest::Hex;
using wiretest::WireCase;

// Field numbers and orders of the city, item and inner-city packages that differ from the
// pattern their neighbours follow, seen through their encoding.
TEST(CityProtocol, FieldsEncodeUnderTheNumbersThePeerUses) {
    using namespace msg;
    // Each case holds a label, a function that builds the message and the expected bytes in hex. A
    // field starts with the tag (number << 3 | wire type), and fields come out in number order,
    // whatever the order of the setters.
    const std::vector<WireCase> cases = {
        {"arena entry as the client sends it", [] {
             return std::make_unique<city::EnterArenaReq>();
         }, ""},
        {"city entry of city 0", [] { return std::make_unique<city::EnterCityReq>(); }, ""},
        {"arena entry numbers its fields 101 and 102", [] {
             // 101 << 3 is 808, which takes two varint bytes with the low seven bits first: A8 06.
             // Field 102 gives B0 06 in the same way.
             auto m = std::make_unique<city::EnterArenaReq>();
             m->set_level(3);
             m->set_stage(2);
             return m;
         }, "A8 06 03 B0 06 02"},
        {"arena entry answer numbers them 1 and 2", [] {
             auto m = std::make_unique<city::EnterArenaAck>();
             m->set_level(3);
             m->set_stage(2);
             return m;
         }, "08 03 10 02"},
        {"tavern draw", [] {
             auto m = std::make_unique<city::TavernGachaReq>();
             m->set_citycfgid(3);
             m->set_recruitnum(10);
             return m;
         }, "08 03 10 0A"},
        {"soldier recruitment list is packed, in choice order", [] {
             // 12 is field 2 with a length: two bytes follow, one for each choice.
             auto m = std::make_unique<city::RecruitSoldierReq>();
             m->set_citycfgid(3);
             m->add_recruitlist(1);
             m->add_recruitlist(4);
             return m;
         }, "08 03 12 02 01 04"},
        {"claimed arena rows are packed under field 4", [] {
             auto m = std::make_unique<city::ArenaRewardGetAck>();
             m->add_arenacfgids(7);
             m->set_arenacfgid(7);
             return m;
         }, "22 01 07 28 07"},
        {"task order answers put code first", [] {
             auto m = std::make_unique<city::TaskListAck>();
             m->set_code(2);
             return m;
         }, "08 02"},
        {"the forge answer puts the city first", [] {
             auto m = std::make_unique<city::ForgeEquipAck>();
             m->set_code(2);
             return m;
         }, "10 02"},
        {"forge order slot and goods row", [] {
             // A map entry travels as a small message with the key in field 1 and the value in
             // field 2. Here 12 05 opens an entry of five bytes: 08 E9 07 is key 1001 and 10 05 is
             // value 5.
             auto m = std::make_unique<city::ForgeEquipReq>();
             (*m->mutable_orders())[1001] = 5;
             return m;
         }, "12 05 08 E9 07 10 05"},
        {"sale without equipment quality", [] {
             // A negative plain integer is sign-extended to 64 bits, so -1 takes ten bytes after
             // the tag 30. A zigzag type would write it as a single 01.
             auto m = std::make_unique<city::SellItemAck>();
             m->set_itemequipquality(-1);
             return m;
         }, "30 FF FF FF FF FF FF FF FF FF 01"},
        {"inner city answer: prosperity is field 1", [] {
             auto m = std::make_unique<innercity::InnerCityAck>();
             m->set_prosperity(9);
             return m;
         }, "08 09"},
        {"city data notice: prosperity is field 2", [] {
             auto m = std::make_unique<innercity::CityDataChangeNtf>();
             m->set_prosperity(9);
             return m;
         }, "10 09"},
        {"sowing answer: code behind the success flag", [] {
             auto m = std::make_unique<innercity::PlantAck>();
             m->set_plantsuccess(true);
             m->set_code(1);
             return m;
         }, "08 01 10 01"},
        {"currency totals are 64-bit", [] {
             // 2^32 needs five varint bytes, 80 80 80 80 10; a 32-bit field would have cut it to
             // zero.
             auto m = std::make_unique<item::CurrencyChangeNtf>();
             (*m->mutable_currencies())[5] = 1LL << 32;
             return m;
         }, "0A 08 08 05 10 80 80 80 80 10"},
    };
    wiretest::ExpectEncodings(cases);
}

TEST(CityProtocol, RepeatedIdsParseInBothForms) {
    msg::city::RecruitSoldierReq packed;
    msg::city::RecruitSoldierReq unpacked;
    ASSERT_TRUE(packed.ParseFromString(Bytes({0x08, 0x03, 0x12, 0x02, 0x01, 0x04})));
    // Tag 10 is field 2 as a plain varint, repeated for each element, where the packed form has
    // one tag 12 and a length. Both must give the same list.
    ASSERT_TRUE(unpacked.ParseFromString(Bytes({0x08, 0x03, 0x10, 0x01, 0x10, 0x04})));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(packed, unpacked));
    ASSERT_EQ(unpacked.recruitlist_size(), 2);
    EXPECT_EQ(unpacked.recruitlist(0), 1);
    EXPECT_EQ(unpacked.recruitlist(1), 4);

    // The claimed list of the notice (field 1) and of the claim answer (field 4), one value per key.
    msg::city::ArenaRewardInfoNtf ntf;
    ASSERT_TRUE(ntf.ParseFromString(Bytes({0x08, 0x05, 0x08, 0x06})));
    EXPECT_EQ(ntf.arenacfgids_size(), 2);
    msg::city::ArenaRewardGetAck ack;
    // One list arrives in both forms within a message: 20 05 is a single value and 22 01 06 a
    // packed run. The reader appends them in order, so index 1 holds 6.
    ASSERT_TRUE(ack.ParseFromString(Bytes({0x20, 0x05, 0x22, 0x01, 0x06})));
    ASSERT_EQ(ack.arenacfgids_size(), 2);
    EXPECT_EQ(ack.arenacfgids(1), 6);
}

// Messages with maps and nested lists, in one received stream, come out of the frame cutter
// as the messages that were sent.
TEST(CityProtocol, NestedMessagesSurviveTheFramePath) {
    msg::city::ShopListAck shops;
    shops.set_code(3);
    auto& goods = (*shops.mutable_shops())[2];
    goods.set_shopid(40);
    goods.set_buycount(1);
    goods.mutable_iteminfo()->set_uid(900);
    goods.mutable_iteminfo()->set_cfgid(2101);
    auto* equip = goods.mutable_iteminfo()->mutable_equipinfo();
    equip->set_quality(5);
    (*equip->mutable_props())[3] = 1.5f;
    (*shops.mutable_shops())[7].set_shopid(41);

    msg::city::TavernGachaAck gacha;
    gacha.set_lucyvalue(12);
    auto* hero = gacha.add_gachainfos();
    // Calling mutable_heroinfo marks the field as present. The second result below never touches
    // it, and the presence checks at the end of the test rely on that.
    hero->mutable_heroinfo()->set_cfgid(301);
    hero->mutable_heroinfo()->add_equips()->set_cfgid(2101);
    hero->add_herotransinfo()->set_cfgid(1043001);
    gacha.add_gachainfos()->add_gachaitems()->set_count(3);

    msg::innercity::InnerCityAck inner;
    inner.set_friendvalue(4);
    // Negative building ids are valid map keys and must survive the trip as well.
    auto& building = (*inner.mutable_buildings())[-5];
    building.set_id(-5);
    building.set_farmharvesttime(1LL << 40);

    msg::city::RecruitSoldierListAck soldiers;
    (*soldiers.mutable_soldiers())[9].set_recruit(true);
    soldiers.set_lastfreerefreshtime(1);

    // The messages are borrowed, so the locals above must outlive the list. A null message stands
    // for a frame made from the code alone.
    struct Sent {
        std::int32_t code;
        const google::protobuf::Message* message;
    };
    const std::vector<Sent> sent = {{Code::Msg_City_ShopListAck, &shops},
                                    {Code::Msg_City_TavernGachaAck, &gacha},
                                    {Code::Msg_City_LeaveCityReq, nullptr},
                                    {Code::Msg_Innercity_InnerCityAck, &inner},
                                    {Code::Msg_City_RecruitSoldierListAck, &soldiers}};
    std::string stream;
    for (const auto& s : sent) stream += s.message ? nettest::Frame(s.code, *s.message) : nettest::Frame(s.code);

    app::FrameCutter cutter(msg::MsgFactory::Instance());
    app::ReceiveQueue queue(16);
    // The span only views the string's bytes, so stream must stay alive and unchanged while the
    // cutter reads it.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    // All five frames arrive in one call. NeedMore is the normal outcome here: the complete frames
    // are in the queue and the cutter could take more bytes.
    ASSERT_EQ(cutter.Feed(bytes, queue), app::FrameCutter::Result::NeedMore);

    for (const auto& s : sent) {
        auto node = queue.PopNode();
        ASSERT_NE(node.value, nullptr) << s.code;
        EXPECT_EQ(node.msgCode, s.code);
        // The name check comes first, because the message has to be of the type belonging to its
        // code before its fields can be compared.
        EXPECT_EQ(node.value->GetDescriptor()->full_name(), msg::MsgFactory::TypeName(s.code));
        if (s.message != nullptr) {
            EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*node.value, *s.message))
                << node.value->ShortDebugString();
        } else {
            // A frame sent without a message still yields a message object, but one with no
            // content.
            EXPECT_EQ(node.value->ByteSizeLong(), 0u);
        }
    }
    // One more pop must find nothing, so no frame was delivered twice.
    EXPECT_EQ(queue.PopNode().value, nullptr);

    // A hero result is told from an item result by the presence of heroInfo alone.
    auto got = msg::MsgFactory::Instance().Create(Code::Msg_City_TavernGachaAck);
    ASSERT_TRUE(got->ParseFromString(gacha.SerializeAsString()));
    // The cast is unchecked and relies on the factory creating exactly this type for the code.
    const auto& results = static_cast<const msg::city::TavernGachaAck&>(*got).gachainfos();
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results[0].has_heroinfo());
    EXPECT_FALSE(results[1].has_heroinfo());
}

}  // namespace
