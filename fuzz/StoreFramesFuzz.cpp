// Server frames dispatched into the stores that keep what the server sends: the mailbox, chat, the
// kingdom and legion store, the hero and troop store and the item store. Any frame bytes: nothing
// crashes, and after every frame each store's own rules hold:
//   - mailbox: a mail id is held in one group, under its own id, in the group of its template;
//   - chat: every slot is free or in exactly one channel list, each record in the list of its
//     channel; the HUD list names slots and keeps at most 1000 of them;
//   - kingdom: legions are keyed by their leader, relations by their kingdom, member rows hold at
//     most two members of their level, levels highest first;
//   - heroes: heroes and soldier stacks are keyed by their config ids, vice heroes serve, the stacks
//     go by upgrade count, and the type lists and the selection hold the stored record of each kind;
//   - items: stacks keyed by uid, recovery states by their valid type.
// Input: records of [code selector][length][body]; each body is parsed as the code's message.
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/TipRootHook.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "features/chat/ChatManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/mail/MailManager.h"
#include "fuzz/FuzzCheck.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "protocol/email.pb.h"
#include "protocol/public_enums.pb.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Mail.pb.h"

namespace {

using Code = msg::MsgCode;

constexpr std::int32_t kCodes[] = {
    Code::Msg_Email_PullEmailAck,         Code::Msg_Email_PushEmailNtf,
    Code::Msg_Chat_ChatListNtf,           Code::Msg_Chat_ChatNtf,
    Code::Msg_Kingdom_KingdomInfoAck,     Code::Msg_Kingdom_MyKingdomNtf,
    Code::Msg_Kingdom_KingdomJoinAck,     Code::Msg_Kingdom_KingdomPvpNtf,
    Code::Msg_Kingdom_KingdomWarUIAck,    Code::Msg_Kingdom_KingdomRelationTipsNtf,
    Code::Msg_Kingdom_LegionListAck,      Code::Msg_Kingdom_LegionAck,
    Code::Msg_Kingdom_LegionInviteNtf,    Code::Msg_Kingdom_AgreeOrRefuseLegionNtf,
    Code::Msg_Kingdom_LegionDismissedNtf, Code::Msg_Kingdom_JoinLegionNtf,
    Code::Msg_Kingdom_LeaveLegionNtf,     Code::Msg_Kingdom_LegionPointNtf,
    Code::Msg_Kingdom_InfluenceChangeNtf, Code::Msg_Kingdom_LegionAddPointCostNtf,
    Code::Msg_Troop_TroopListNtf,         Code::Msg_Map_MyPowerNtf,
    Code::Msg_Troop_HeroListNtf,          Code::Msg_Troop_HeroNtf,
    Code::Msg_Troop_TroopDetailInfoNtf,   Code::Msg_Player_RecoverInfoNtf,
    Code::Msg_Item_PlayerBagNtf,          Code::Msg_Item_ItemChangeNtf,
    Code::Msg_Item_CurrencyChangeNtf,     Code::Msg_Item_ItemRemoveNtf,
    Code::Msg_Item_UseItemAck,
};

// Mail templates 1..4 file into groups 0..3; 5 names group 4, which has no place.
std::optional<std::int32_t> GroupOfTemplate(std::int32_t templateId) {
    if (templateId >= 1 && templateId <= 4) return templateId - 1;
    return std::nullopt;
}

using Tables = app::MemoryTableSource;

class QuietTips final : public app::TipRootHook {
public:
    void ShowTip(const std::string&) override {}
    void ShowBroadcast(const std::string&) override {}
};

std::shared_ptr<Tables> MakeTables() {
    auto tables = std::make_shared<Tables>();
    ExcelToProtobuf::Table_Mail mails;
    for (std::int32_t id = 1; id <= 5; ++id) {
        auto& row = (*mails.mutable_data())[id];
        row.set_id(id);
        row.set_group(id - 1);
    }
    ExcelToProtobuf::Table_Soldier soldiers;
    for (std::int32_t id = 1; id <= 6; ++id) {
        auto& row = (*soldiers.mutable_data())[id];
        row.set_id(id);
        row.set_type(id % 3);
        row.set_level(id);
    }
    tables->assets["Table_Mail"] = mails.SerializeAsString();
    tables->assets["Table_Soldier"] = soldiers.SerializeAsString();
    tables->assets["Table_Localen"] = ExcelToProtobuf::Table_Localen().SerializeAsString();
    return tables;
}

// A fresh process state with the five stores listening.
void SetUp(const std::shared_ptr<Tables>& tables) {
    platform::StateRegistry::ResetAll();
    app::TableManager::Instance().SetAssetSource(tables);
    app::TableManager::LanguageChange(1);
    app::TipRootHook::Install(std::make_shared<QuietTips>());
    auto& game = app::GameInstance::Instance();
    game.mPID = 1;
    features::MailManager::InstallHooks();
    features::ChatManager::Instance();
    auto& kingdom = features::KingdomInstance::Instance();
    kingdom.hooks().showWarTip = [](const auto&) {};
    kingdom.hooks().showLegionInvite = [](const auto&) {};
    kingdom.Init();
    features::heroes::TroopInstance::Instance().Init();
    features::ItemInstance::Instance();
}

void CheckMail() {
    const auto& mail = features::MailManager::Instance();
    std::set<std::int64_t> seen;
    for (std::int32_t g = 0; g < features::MailManager::kGroupCount; ++g) {
        for (const auto& [id, record] : mail.Group(g)) {
            FUZZ_CHECK(record && record->id() == id);
            FUZZ_CHECK(GroupOfTemplate(record->templateid()) == g);
            FUZZ_CHECK(seen.insert(id).second);
            FUZZ_CHECK(mail.GetMailById(id) == record);
        }
    }
}

void CheckChat() {
    const auto& chat = features::ChatManager::Instance();
    std::set<std::int16_t> used;
    std::size_t listed = 0;
    for (const auto& [channel, list] : chat.messageDic()) {
        FUZZ_CHECK(list != nullptr);
        for (std::int16_t slot : *list) {
            const auto* record = chat.Slot(slot);
            FUZZ_CHECK(record != nullptr && record->channel == channel);
            FUZZ_CHECK(used.insert(slot).second);
        }
        listed += list->size();
    }
    FUZZ_CHECK(listed + chat.FreeSlotCount() == static_cast<std::size_t>(features::ChatManager::messageCacheLength));
    FUZZ_CHECK(chat.messageInHUDList().size() <= static_cast<std::size_t>(features::ChatManager::messageCacheLength));
    for (std::int16_t slot : chat.messageInHUDList()) FUZZ_CHECK(chat.Slot(slot) != nullptr);
}

void CheckKingdom() {
    const auto& kingdom = features::KingdomInstance::Instance();
    for (const auto& [leader, legion] : kingdom.DicLegion) FUZZ_CHECK(legion && legion->leader().id() == leader);
    for (const auto& [id, relation] : kingdom.DicKingdomRelationInfo) FUZZ_CHECK(relation && relation->kingdom() == id);
    bool first = true;
    std::int32_t previous = 0;
    for (const auto& [level, rows] : kingdom.DicKingdomMemberInfoForShow) {
        FUZZ_CHECK(first || level < previous);
        first = false;
        previous = level;
        for (const auto& [row, members] : rows) {
            FUZZ_CHECK(!members.empty() && members.size() <= features::KingdomInstance::kMembersPerGroup);
            for (const auto& member : members) FUZZ_CHECK(member && member->level() == level);
        }
    }
}

void CheckHeroes() {
    const auto& troops = features::heroes::TroopInstance::Instance();
    for (const auto& [id, hero] : troops.DicHeroAll) FUZZ_CHECK(hero && hero->cfgid() == id);
    for (const auto& [id, hero] : troops.viceHeros) {
        FUZZ_CHECK(hero && hero->cfgid() == id && hero->troopid() > 0 && !hero->ischief());
    }
    if (troops.MainHero) FUZZ_CHECK(troops.MainHero->ischief());
    bool first = true;
    std::int32_t previous = 0;
    for (const auto& [id, soldier] : troops.DicTroopSoldier) {
        FUZZ_CHECK(soldier && soldier->soldiercfgid() == id);
        FUZZ_CHECK(first || soldier->upgradecount() <= previous);
        first = false;
        previous = soldier->upgradecount();
    }
    for (const auto& [type, list] : troops.DicTypeInfos) {
        for (const auto& soldier : list) {
            auto stored = troops.DicTroopSoldier.find(soldier->soldiercfgid());
            FUZZ_CHECK(stored != troops.DicTroopSoldier.end() && stored->second == soldier);
        }
    }
    if (const auto& chosen = troops.curSelectSoldierInfo) {
        auto stored = troops.DicTroopSoldier.find(chosen->soldiercfgid());
        FUZZ_CHECK(stored == troops.DicTroopSoldier.end() || stored->second == chosen);
    }
}

void CheckItems() {
    const auto& items = features::ItemInstance::Instance();
    for (const auto& [uid, item] : items.PlayerItems) FUZZ_CHECK(item && item->uid() == uid);
    for (const auto& [type, info] : items.DicRecoverInfo) {
        FUZZ_CHECK(msg::enums::RecoverType_IsValid(type) && info && info->recovertype() == type);
    }
    for (const auto& piece : items.ListNewEquip) FUZZ_CHECK(piece != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto tables = [] {
        engine::Debug::SetListener([](const engine::LogEntry&) {});
        google::protobuf::SetLogHandler(nullptr);  // text fields that are not UTF-8 are logged by the parser
        return MakeTables();
    }();
    SetUp(tables);
    const auto& factory = msg::MsgFactory::Instance();
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::int32_t code = kCodes[data[at] % std::size(kCodes)];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        auto message = factory.CreateShared(code);
        FUZZ_CHECK(message != nullptr);
        const bool parsed = message->ParseFromArray(data + at + 2, static_cast<int>(length));
        at += 2 + length;
        if (!parsed) continue;
        core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(code, message);
        CheckMail();
        CheckChat();
        CheckKingdom();
        CheckHeroes();
        CheckItems();
    }
    return 0;
}
