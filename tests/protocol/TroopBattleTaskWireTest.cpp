/*
 * Checks troop, battle and task messages on the wire from three sides. Filled messages are framed,
 * rebuilt through the factory and compared; small messages are compared with exact hex bytes; and
 * handwritten bytes are parsed to show which input forms are accepted. The frame tests depend on
 * the code table choosing the right type, while the other two work on the message classes
 * directly. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle.pb.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "task.pb.h"
#include "tests/app/network/NetworkTestSupport.h"
#include "troop.pb.h"
#include "tests/protocol/WireCases.h"

namespace {

namespace gp = google::protobuf;

using wiretest::Bytes;
using wiretest::Hex;
using wiretest::WireCase;

// Reads four bytes as a little-endian number by starting at the highest one: 2C 01 00 00 gives
// 0x012C, or 300. The unsigned cast keeps bytes of 0x80 and above from being sign-extended. The
// caller must make sure that four bytes exist at the given position.
std::uint32_t Word(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// Frames `m` under `code`, then reads the frame back the way the receiver does: the code word
// picks the message through the factory and the payload is parsed into it.
std::shared_ptr<gp::Message> ThroughAFrame(std::int32_t code, const gp::Message& m) {
    const std::string frame = nettest::Frame(code, m);
    // The length word does not count itself, only the code word and the payload. A 6-byte payload
    // makes a 14-byte frame whose length word is 10.
    EXPECT_EQ(Word(frame, 0), frame.size() - 4);
    auto back = msg::MsgFactory::Instance().CreateShared(static_cast<std::int32_t>(Word(frame, 4)));
    // Null stands for an unknown code as well as for a payload that fails to parse, so callers
    // must test the result before using it.
    if (back == nullptr) return nullptr;
    // The payload starts after two 4-byte words. If it is empty, parsing still succeeds and yields
    // a message of defaults.
    const std::string payload = frame.substr(8);
    if (!back->ParseFromString(payload)) return nullptr;
    return back;
}

TEST(TroopBattleTaskWire, NestedListsAndMapsSurviveAFrameThroughTheFactory) {
    msg::troop::TroopDetailInfoNtf detail;
    detail.set_troopid(90001);
    detail.set_main(true);
    detail.set_name("first");
    // The two soldiers differ in upgradecount, 0 and 4. The zero is left off the wire and must
    // come back as zero without disturbing the next element.
    for (int kind : {101, 205}) {
        auto* s = detail.add_soldiers();
        s->set_soldiercfgid(kind);
        s->set_count(30);
        s->set_injuredcount(2);
        s->set_upgradecount(kind == 101 ? 0 : 4);
        // This is above the int32 limit of 2,147,483,647, so a field narrowed to 32 bits would
        // fail the comparison.
        s->set_totalpower(4'000'000'000LL);
    }
    detail.set_power(12345);
    detail.mutable_coord()->set_maptype(msg::enums::worldMap);
    detail.mutable_coord()->set_x(1024.5f);
    detail.set_nowtroops(60);
    detail.set_maxtroops(80);
    (*detail.mutable_props())[3] = 0.25f;
    detail.set_heropower(700);
    // Type 3 has power 0 while the others exceed 32 bits. The comparison fails if the zero entry
    // is dropped or a large value is cut.
    for (int type = 1; type <= 4; ++type) (*detail.mutable_soldierpower())[type] = type == 3 ? 0 : 5'000'000'000LL * type;

    msg::task::ChapterTaskListNtf chapter;
    (*chapter.mutable_runtasks())[1002] = 3;
    (*chapter.mutable_finishtasks())[1001] = true;
    (*chapter.mutable_finishtasks())[1000] = false;  // a chapter whose reward waits to be claimed
    auto* running = chapter.mutable_delegationtasks()->add_runningtasks();
    // A negative id has to survive the trip too.
    running->set_receivenpctroopid(-17);
    running->set_npctaskid(4);
    running->set_targetname("npc_name_4");
    running->set_targetposx(300.0f);
    chapter.mutable_delegationtasks()->add_finishtasks()->set_npctaskid(2);

    msg::battle::CommonRewardTipsNtf gains;
    gains.set_source(msg::battle::killMonster);
    gains.set_heroexp(50);
    gains.set_coin(9);
    auto* equip = gains.add_dropequips();
    equip->set_uid(77);
    equip->mutable_equipinfo()->set_position(24);
    (*equip->mutable_equipinfo()->mutable_props())[1] = 2.0f;

    msg::troop::HeroListNtf heroes;
    auto* hero = heroes.add_heroes();
    hero->set_cfgid(11);
    hero->set_ischief(true);
    hero->add_equips()->mutable_equipinfo()->set_position(21);
    // A second hero with only an id shows that the chief flag and equipment of the first do not
    // leak into the next element.
    heroes.add_heroes()->set_cfgid(12);

    // The table holds plain pointers to the local messages above, which must outlive it.
    const std::vector<std::pair<std::int32_t, const gp::Message*>> cases = {
        {msg::MsgCode::Msg_Troop_TroopDetailInfoNtf, &detail},
        {msg::MsgCode::Msg_Task_ChapterTaskListNtf, &chapter},
        {msg::MsgCode::Msg_Battle_CommonRewardTipsNtf, &gains},
        {msg::MsgCode::Msg_Troop_HeroListNtf, &heroes},
    };
    for (const auto& [code, sent] : cases) {
        auto got = ThroughAFrame(code, *sent);
        ASSERT_NE(got, nullptr) << code;
        // Comparing types separately tells a wrong code-to-type mapping apart from lost field
        // content.
        EXPECT_EQ(got->GetDescriptor(), sent->GetDescriptor()) << code;
        EXPECT_TRUE(gp::util::MessageDifferencer::Equals(*got, *sent)) << got->ShortDebugString();
    }

    // A claimable entry (false) is still an entry: the key must not be lost with its default value.
    auto got = ThroughAFrame(msg::MsgCode::Msg_Task_ChapterTaskListNtf, chapter);
    ASSERT_NE(got, nullptr);
    // The cast is unchecked and relies on this code building a ChapterTaskListNtf.
    const auto& finish = static_cast<const msg::task::ChapterTaskListNtf&>(*got).finishtasks();
    // Checking for the key first matters because at() on a protobuf map aborts the program when
    // the key is missing.
    ASSERT_EQ(finish.count(1000), 1u);
    EXPECT_FALSE(finish.at(1000));
}

// Field numbers and types that are easy to get wrong, seen through their encoding.
TEST(TroopBattleTaskWire, FieldsEncodeWhereThePeerReadsThem) {
    using namespace msg;
    // In the expected bytes a tag is the field number times 8 plus the wire type, so 10 is field 2
    // as a varint and 12 is field 2 with a length. Known fields appear in ascending number, and
    // proto3 fields left at their default are omitted.
    const std::vector<WireCase> cases = {
        {"attack from the attack screen has no field", [] { return std::make_unique<battle::PlayerTroopAttackReq>(); }, ""},
        {"attack of an NPC troop: negative sprite id, no energy", [] {
             // A negative value is sign-extended to 64 bits and takes ten varint bytes. The low
             // seven bits of -3 are 7D, which becomes FD with the continuation bit.
             auto m = std::make_unique<battle::PlayerTroopAttackReq>();
             m->set_targetid(-3);
             return m;
         }, "08 FD FF FF FF FF FF FF FF FF 01"},
        {"gains: coin is an int32 in field 5, drops are field 6", [] {
             // 28 is field 5 as a varint and 32 is field 6 with a length. The drop's two bytes set
             // its own field 2 to 1.
             auto m = std::make_unique<battle::CommonRewardTipsNtf>();
             m->set_coin(7);
             m->add_dropequips()->set_cfgid(1);
             return m;
         }, "28 07 32 02 10 01"},
        {"server report skips field 8", [] {
             // The tags 38, 48 and 58 are fields 7, 9 and 11; field 8 would have been tag 40.
             auto m = std::make_unique<battle::S2SBattleReport>();
             m->set_pvp(true);
             m->set_enemyspritetype(enums::monster);
             m->set_monstercfgid(5);
             return m;
         }, "38 01 48 03 58 05"},
        {"strip writes hero and slot only; hero id 0 is absent", [] {
             auto m = std::make_unique<troop::StripEquipReq>();
             m->set_position(21);
             return m;
         }, "10 15"},
        {"wear carries the item uid as int64 in field 3", [] {
             // Varints carry seven bits per byte, lowest first. Bit 40 lies five places into the
             // sixth group, hence five 80 bytes and then 20.
             auto m = std::make_unique<troop::WearEquipReq>();
             m->set_heroid(11);
             m->set_position(26);
             m->set_itemuid(1LL << 40);
             return m;
         }, "08 0B 10 1A 18 80 80 80 80 80 20"},
        {"level-up items are repeated messages in field 2", [] {
             // 30001 splits into the seven-bit groups 31, 6A and 01, written B1 EA 01. With its
             // tag and the count, the item is 6 bytes long, which is the length after 12.
             auto m = std::make_unique<troop::HeroLevelUpReq>();
             m->set_heroid(11);
             auto* item = m->add_costitems();
             item->set_itemcfgid(30001);
             item->set_count(2);
             return m;
         }, "08 0B 12 06 08 B1 EA 01 10 02"},
        {"soldier upgrade never carries field 1", [] {
             // The kind sits in field 2 here but in field 1 of the dismissal below, so 101 encodes
             // as 10 65 in one and 08 65 in the other.
             auto m = std::make_unique<troop::SoldierLevelUpNewReq>();
             m->set_cfgid(101);
             return m;
         }, "10 65"},
        {"dismissal names the kind in field 1", [] {
             auto m = std::make_unique<troop::TroopDeleteSoldierNewReq>();
             m->set_soldiercfgid(101);
             return m;
         }, "08 65"},
        {"extension troops are packed", [] {
             // The packed list has one tag and a length in bytes, not elements: 7 takes one byte
             // and 300 takes two, AC 02, giving 03.
             auto m = std::make_unique<troop::TroopListNtf>();
             m->set_maintroopid(1);
             m->add_exttroopids(7);
             m->add_exttroopids(300);
             return m;
         }, "08 01 12 03 07 AC 02"},
        {"an empty extension list is not written", [] {
             auto m = std::make_unique<troop::TroopListNtf>();
             m->set_maintroopid(1);
             return m;
         }, "08 01"},
        {"vice heroes follow the troop and chief", [] {
             auto m = std::make_unique<troop::EditTroopHeroReq>();
             m->set_troopid(2);
             m->set_chiefid(11);
             m->add_viceids(12);
             m->add_viceids(13);
             return m;
         }, "08 02 10 0B 1A 02 0C 0D"},
        {"soldier power values are int64, properties float", [] {
             // Each map entry is a small message with its key in field 1 and value in field 2. Tag
             // 15 marks a four-byte float, and 1.5 is 3FC00000 stored lowest byte first. Each map
             // holds one entry because map order on the wire is not guaranteed.
             auto m = std::make_unique<troop::TroopDetailInfoNtf>();
             (*m->mutable_props())[2] = 1.5f;
             (*m->mutable_soldierpower())[1] = 1LL << 35;
             return m;
         }, "52 07 08 02 15 00 00 C0 3F 62 09 08 01 10 80 80 80 80 80 01"},
        {"accepting a task writes the NPC alone", [] {
             auto m = std::make_unique<task::ReceiveDelegationTaskReq>();
             m->set_npcspriteid(-17);
             return m;
         }, "08 EF FF FF FF FF FF FF FF FF 01"},
        {"a task id list would be packed in field 2", [] {
             auto m = std::make_unique<task::ReceiveDelegationTaskReq>();
             m->add_delegationtasks(4);
             m->add_delegationtasks(5);
             return m;
         }, "12 02 04 05"},
        {"trace from a dialogue: task and flag, no task info", [] {
             auto m = std::make_unique<task::TraceDelegationTaskReq>();
             m->set_npctaskid(4);
             m->set_dialog(true);
             return m;
         }, "08 04 10 01"},
        {"progress is int64, claimed a bool", [] {
             auto m = std::make_unique<task::ChapterTaskListNtf>();
             (*m->mutable_runtasks())[1] = 1LL << 35;
             (*m->mutable_finishtasks())[2] = true;
             return m;
         }, "0A 09 08 01 10 80 80 80 80 80 01 12 04 08 02 10 01"},
        {"target position floats in fields 7 and 8", [] {
             // Tags 3D and 45 are fields 7 and 8 with wire type 5, four fixed bytes each.
             auto m = std::make_unique<task::DelegationTaskInfo>();
             m->set_targetposx(1.5f);
             m->set_targetposz(-2.0f);
             return m;
         }, "3D 00 00 C0 3F 45 00 00 00 C0"},
    };
    wiretest::ExpectEncodings(cases);
}

TEST(TroopBattleTaskWire, ParsersAcceptWhatOtherWritersSend) {
    // Repeated integers sent element by element read the same as the packed record.
    msg::troop::TroopListNtf unpacked;
    // Tag 10 repeats before each element here, whereas tag 12 below introduces a single packed
    // record.
    ASSERT_TRUE(unpacked.ParseFromString(Bytes({0x10, 0x07, 0x10, 0xAC, 0x02})));
    msg::troop::TroopListNtf packed;
    ASSERT_TRUE(packed.ParseFromString(Bytes({0x12, 0x03, 0x07, 0xAC, 0x02})));
    EXPECT_TRUE(gp::util::MessageDifferencer::Equals(unpacked, packed));
    ASSERT_EQ(unpacked.exttroopids_size(), 2);
    EXPECT_EQ(unpacked.exttroopids(1), 300);

    msg::task::ReceiveDelegationTaskReq tasks;
    // One payload mixes both forms for the same field. The elements are appended in the order they
    // arrive, 4 and then 5.
    ASSERT_TRUE(tasks.ParseFromString(Bytes({0x10, 0x04, 0x12, 0x01, 0x05})));
    ASSERT_EQ(tasks.delegationtasks_size(), 2);
    EXPECT_EQ(tasks.delegationtasks(0), 4);
    EXPECT_EQ(tasks.delegationtasks(1), 5);

    // The unused field 8 of the server report is kept as unknown and written back.
    msg::battle::S2SBattleReport report;
    // Tag 40 is field 8 as a varint, here with value 9, and must reappear unchanged after the
    // known field.
    ASSERT_TRUE(report.ParseFromString(Bytes({0x08, 0x02, 0x40, 0x09})));
    EXPECT_EQ(report.troopid(), 2);
    EXPECT_EQ(Hex(report.SerializeAsString()), "08 02 40 09");

    // An enum value the schema does not name is kept (proto3 enums are open).
    msg::battle::CommonRewardTipsNtf gains;
    // The second pair sets heroexp, which shows that parsing carries on normally after the unnamed
    // enum value.
    ASSERT_TRUE(gains.ParseFromString(Bytes({0x08, 0x09, 0x10, 0x05})));
    EXPECT_EQ(static_cast<int>(gains.source()), 9);
    EXPECT_EQ(gains.heroexp(), 5);

    // A damage notice without troopPower reads it as 0: the defender is dead.
    msg::battle::TroopDamageNtf hit;
    // The bytes set only fields 1, 2 and 3, so trooppower keeps its default.
    ASSERT_TRUE(hit.ParseFromString(Bytes({0x08, 0x01, 0x10, 0x02, 0x18, 0x0A})));
    EXPECT_EQ(hit.trooppower(), 0);
}

}  // namespace
