/*
 * Holds the player's kingdom, its war relations and its legions as the server reports them, and
 * serves names and sprites from the kingdom tables. Init clears the state and registers the
 * message handlers; a handler casts its message, updates the store and in most cases publishes an
 * event, so that screens read the new state from here. Records are shared parts of the messages
 * that brought them. Member notices depend on PlayerKingdomInfo, which the info and join answers
 * fill, and legion changes apply to NowShowLegionInfo. InstallHooks ties the store and the framed
 * pop-up animation to the UI kit and to the game's start-up.
 */
#include "features/kingdom/KingdomInstance.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/network/NetworkManager.h"
#include "app/resources/ResourceManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/BoxedValue.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MessageObject.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/city/Kingdom_flag.pb.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace features {
namespace {

using engine::TweenEngine;
using msg::MsgCode;

// Each path must lead to a CanvasGroup in every framed pop-up, since Need throws on a missing one.
constexpr const char* kArrows[] = {"Root/BG/Arrow1", "Root/BG/Arrow2", "Root/BG/Arrow3", "Root/BG/Arrow4"};
constexpr const char* kWarTipScreen = "UIPolicy";
constexpr const char* kInviteScreen = "UnionInvite";

// Turns a missing part into an exception that names its path, so callers can use the result
// without a null test.
template <class T>
std::shared_ptr<T> Need(const std::shared_ptr<engine::Transform>& screen, const char* path) {
    if (!engine::Alive(screen)) throw platform::NullReferenceException("framed pop-up animation without a screen");
    auto c = ui::UIFind::Get<T>(screen, path);
    if (!c) throw platform::NullReferenceException(std::string("framed pop-up without ") + path);
    return c;
}

// The store lives in a shared slot so that its handlers, bound weakly, hold it for the length of a
// call: a reset during a handler drops the slot, not the running store.
std::shared_ptr<KingdomInstance>& Slot() {
    static std::shared_ptr<KingdomInstance> slot;
    return slot;
}

// Shares the sub-message with the message that carries it.
template <class T>
std::shared_ptr<T> Part(const KingdomInstance::MessagePtr& owner, T* part) {
    // The aliasing constructor points at the part but shares ownership of the whole message.
    // Keeping one member therefore keeps the entire message in memory, and use_count counts the
    // holders of the message, not of the part.
    return std::shared_ptr<T>(owner, part);
}

// Gives null for an empty pointer and for a message of another type; the handlers return on it.
template <class T>
std::shared_ptr<T> As(const KingdomInstance::MessagePtr& message) {
    return std::dynamic_pointer_cast<T>(message);
}

// An unknown id throws, so the look-ups built on this never work on a missing row.
const ExcelToProtobuf::Kingdom& KingdomRow(std::int32_t kingdomId) {
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(kingdomId);
    if (row == nullptr) throw platform::KeyNotFoundException("Table_Kingdom has no kingdom " + std::to_string(kingdomId));
    return *row;
}

std::shared_ptr<engine::EngineObject> LoadSprite(const std::string& name) {
    // A table cell without a sprite name yields null without asking the resource manager.
    if (name.empty()) return nullptr;
    return app::ResourceManager::Instance().LoadAssetObject(name, false);
}

void Publish(std::int32_t id) { core::EventManager::Instance().Publish(id); }

// Sends a request with all fields at their defaults. The compiler does not check that T belongs to
// the code, so the caller must pair them.
template <class T>
void Send(std::int32_t code) {
    app::MessageSender::Send(code, std::make_shared<T>());
}

// Opens the screen, or takes the open one, and shows the data on it once it exists.
void ShowScreenWith(const char* name, const platform::ObjectPtr& data, bool refreshOpen) {
    auto& screens = app::UIManager::Instance();
    if (refreshOpen) {
        // An open screen is refreshed in place and nothing new is opened, even if it has no
        // UIComponent to take the data.
        if (auto open = screens.FindOpen(name)) {
            if (auto screen = open->GetComponent<app::UIComponent>()) screen->OnShow(core::BoxedValue::FromObject(data));
            return;
        }
    }
    // The data is captured by value because the screen may exist only after this call has
    // returned.
    screens.ShowUIAsync(name, [data](const std::shared_ptr<engine::GameObject>& go) {
        if (!engine::Alive(go)) return;
        if (auto screen = go->GetComponent<app::UIComponent>()) screen->OnShow(core::BoxedValue::FromObject(data));
    });
}

}  // namespace

// The defaults open real screens and can be replaced. A war tip always asks for its screen to be
// shown, while an invite that arrives with the invite screen open replaces the data on it.
KingdomInstance::Hooks::Hooks()
    : showWarTip([](const std::shared_ptr<msg::kingdom::KingdomRelationTipsNtf>& notice) {
          ShowScreenWith(kWarTipScreen, platform::MessageObject::Wrap(notice), false);
      }),
      showLegionInvite([](const std::shared_ptr<msg::kingdom::LegionSimpleInfo>& info) {
          ShowScreenWith(kInviteScreen, platform::MessageObject::Wrap(info), true);
      }) {}

KingdomInstance& KingdomInstance::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new KingdomInstance());
        // The reset empties the slot. The next Instance() call then builds a fresh store, which
        // receives no messages until Init has run on it.
        platform::StateRegistry::Register("features.KingdomInstance", [] { Slot().reset(); });
    }
    return *slot;
}

// Needs a store already owned by a shared_ptr, as Instance() provides, because shared_from_this
// throws otherwise.
void KingdomInstance::Init() {
    BirthSelectionChoose = 0;
    PlayerKingdomId = 0;
    PlayerKingdomInfo.reset();
    PlayerInfluence = 0;
    DicKingdomList.clear();
    KingdomListChoose = 0;
    KingdomMemberShowID = 0;
    DicKingdomMemberInfoForShow.clear();
    DicKingdomMemberShow.clear();
    DicKingdomCityInfoForShow.clear();
    DicKingdomCityShow.clear();
    DicKingdomRelationInfo.clear();
    NowChooseKingdomRelationInfo = 0;
    ListKingdomEnemy.clear();
    PlayerLegionSimpleInfo.reset();
    DicLegion.clear();
    NowShowLegionInfo.reset();
    AddPointNeedCost = 0;
    using Action = core::MyEventAction<MessagePtr>;
    auto& network = app::NetworkManager::Instance();
    const auto self = shared_from_this();
    // Each code stands beside the handler that casts to its message type. A wrong pair would still
    // compile, but the cast would give null and the message would be dropped silently.
    const std::pair<std::int32_t, Action> handlers[] = {
        {MsgCode::Msg_Kingdom_KingdomInfoAck, Action::Bind<&KingdomInstance::OnKingdomInfoAck>(self)},
        {MsgCode::Msg_Kingdom_MyKingdomNtf, Action::Bind<&KingdomInstance::OnMyKingdomNtf>(self)},
        {MsgCode::Msg_Kingdom_KingdomJoinAck, Action::Bind<&KingdomInstance::OnKingdomJoinAck>(self)},
        {MsgCode::Msg_Kingdom_KingdomPvpNtf, Action::Bind<&KingdomInstance::OnKingdomPvpNtf>(self)},
        {MsgCode::Msg_Kingdom_KingdomWarUIAck, Action::Bind<&KingdomInstance::OnKingdomWarUIAck>(self)},
        {MsgCode::Msg_Kingdom_KingdomRelationTipsNtf, Action::Bind<&KingdomInstance::OnKingdomRelationTipsNtf>(self)},
        {MsgCode::Msg_Kingdom_LegionListAck, Action::Bind<&KingdomInstance::OnLegionListAck>(self)},
        {MsgCode::Msg_Kingdom_LegionAck, Action::Bind<&KingdomInstance::OnLegionAck>(self)},
        {MsgCode::Msg_Kingdom_LegionInviteNtf, Action::Bind<&KingdomInstance::OnLegionInviteNtf>(self)},
        {MsgCode::Msg_Kingdom_AgreeOrRefuseLegionNtf, Action::Bind<&KingdomInstance::OnAgreeOrRefuseLegionNtf>(self)},
        {MsgCode::Msg_Kingdom_LegionDismissedNtf, Action::Bind<&KingdomInstance::OnLegionDismissedNtf>(self)},
        {MsgCode::Msg_Kingdom_JoinLegionNtf, Action::Bind<&KingdomInstance::OnJoinLegionNtf>(self)},
        {MsgCode::Msg_Kingdom_LeaveLegionNtf, Action::Bind<&KingdomInstance::OnLeaveLegionNtf>(self)},
        {MsgCode::Msg_Kingdom_LegionPointNtf, Action::Bind<&KingdomInstance::OnLegionPointNtf>(self)},
        {MsgCode::Msg_Kingdom_InfluenceChangeNtf, Action::Bind<&KingdomInstance::OnInfluenceChangeNtf>(self)},
        {MsgCode::Msg_Kingdom_LegionAddPointCostNtf, Action::Bind<&KingdomInstance::OnLegionAddPointCostNtf>(self)},
    };
    for (const auto& [code, action] : handlers) network.RegisterReceivePBCallBack(code, action);
}

// --- kingdom ---

void KingdomInstance::OnKingdomInfoAck(const MessagePtr& message) {
    auto ack = As<msg::kingdom::KingdomInfoAck>(message);
    if (!ack) return;
    // The has_ test matters: mutable_kingdominfo() on an unset field would create an empty
    // kingdom, and the store would seem to have one.
    PlayerKingdomInfo = ack->has_kingdominfo() ? Part(message, ack->mutable_kingdominfo()) : nullptr;
    // Cleared before the test below, so an answer without a kingdom leaves no old members behind;
    // no event is published in that case.
    DicKingdomMemberInfoForShow.clear();
    if (!PlayerKingdomInfo) return;

    // First key is the member level, second the group number counted from 1.
    tsl::ordered_map<std::int32_t, MemberGroups> byLevel;
    for (auto& member : *PlayerKingdomInfo->mutable_members()) {
        MemberGroups& groups = byLevel[member.level()];
        MemberPtr shared = Part(message, &member);
        auto last = groups.empty() ? groups.end() : std::prev(groups.end());
        // A new group opens when the level has none yet or its last one is full. If the limit were
        // 4, nine members of one level would fill groups 1, 2 and 3 with 4, 4 and 1.
        if (last == groups.end() || last->second.size() >= kMembersPerGroup) {
            groups.emplace(static_cast<std::int32_t>(groups.size() + 1), std::vector<MemberPtr>{std::move(shared)});
        } else {
            // The ordered map's iterator gives only const access through the arrow; value() is the
            // way to change the entry.
            last.value().push_back(std::move(shared));
        }
    }
    std::vector<std::int32_t> levels;
    levels.reserve(byLevel.size());
    for (const auto& entry : byLevel) levels.push_back(entry.first);
    // Highest level first: levels met as 1, 3, 2 are inserted as 3, 2, 1.
    std::stable_sort(levels.begin(), levels.end(), std::greater<>());
    // Moves the groups out of byLevel, which is not read again afterwards.
    for (std::int32_t level : levels) DicKingdomMemberInfoForShow.emplace(level, std::move(byLevel.find(level).value()));
    Publish(core::PlayerKingdomInfo);
}

void KingdomInstance::OnMyKingdomNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::MyKingdomNtf>(message);
    if (!ntf) return;
    // Troops are refreshed only on a real change: going from 0 to 3 refreshes them, a repeated 3
    // does not. KingdomChange is published either way.
    if (ntf->kingdomid() != PlayerKingdomId) {
        PlayerKingdomId = ntf->kingdomid();
        app::GameInstance::Instance().RefreshAllTroop();
    }
    Publish(core::KingdomChange);
    // Id 0 stands for no kingdom, so there are no details to ask for. Otherwise the answer arrives
    // in OnKingdomInfoAck.
    if (PlayerKingdomId != 0) Send<msg::kingdom::KingdomInfoReq>(MsgCode::Msg_Kingdom_KingdomInfoReq);
}

void KingdomInstance::OnKingdomJoinAck(const MessagePtr& message) {
    auto ack = As<msg::kingdom::KingdomJoinAck>(message);
    if (!ack || !ack->has_kingdominfo()) return;
    PlayerKingdomInfo = Part(message, ack->mutable_kingdominfo());
    PlayerKingdomId = PlayerKingdomInfo->id();
    auto& game = app::GameInstance::Instance();
    // The own troop gets its new kingdom before RefreshAllTroop, so that the refresh already works
    // with it.
    if (const auto& own = game.OwnPlayerTroopData()) own->kingdom_id = PlayerKingdomInfo->id();
    game.RefreshAllTroop();
    Publish(core::KingdomJoin);
    Publish(core::KingdomChange);
    // This handler does not rebuild the member groups; the answer to this request does, in
    // OnKingdomInfoAck.
    Send<msg::kingdom::KingdomInfoReq>(MsgCode::Msg_Kingdom_KingdomInfoReq);
}

void KingdomInstance::OnKingdomPvpNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::KingdomPvpNtf>(message);
    if (!ntf) return;
    // Replaces the whole list, so an empty notice clears the enemies. No event goes out.
    ListKingdomEnemy.assign(ntf->enemykingdoms().begin(), ntf->enemykingdoms().end());
}

void KingdomInstance::OnKingdomWarUIAck(const MessagePtr& message) {
    auto ack = As<msg::kingdom::KingdomWarUIAck>(message);
    if (!ack) return;
    // Built aside and moved in at the end, so a bad answer leaves the old relations whole. With
    // kingdoms 2, 5, 2 the third insert fails and the store keeps what it had.
    decltype(DicKingdomRelationInfo) relations;
    for (auto& relation : *ack->mutable_relations()) {
        if (!relations.emplace(relation.kingdom(), Part(message, &relation)).second) {
            engine::Debug::LogWarning("KingdomWarUIAck names kingdom " + std::to_string(relation.kingdom()) + " twice");
            return;
        }
    }
    DicKingdomRelationInfo = std::move(relations);
}

void KingdomInstance::OnKingdomRelationTipsNtf(const MessagePtr& message) {
    if (auto ntf = As<msg::kingdom::KingdomRelationTipsNtf>(message)) ShowKindomWarTip(ntf);
}

void KingdomInstance::OnInfluenceChangeNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::InfluenceChangeNtf>(message);
    if (!ntf) return;
    // The notice can concern another player; the own value then stays, yet the event is still
    // published.
    if (ntf->pid() == app::GameInstance::Instance().mPID) PlayerInfluence = ntf->influence();
    Publish(core::PlayerInfluenceChange);
}

// --- legions ---

void KingdomInstance::OnLegionListAck(const MessagePtr& message) {
    auto ack = As<msg::kingdom::LegionListAck>(message);
    if (!ack) return;
    DicLegion.clear();
    for (auto& legion : *ack->mutable_info()) {
        if (!legion.has_leader()) {
            engine::Debug::LogWarning("LegionListAck holds a legion without leader");
            return;
        }
        // The key is the leader's player id, which the ordering below compares with the player and
        // with the own troop's leader.
        if (!DicLegion.emplace(legion.leader().id(), Part(message, &legion)).second) {
            engine::Debug::LogWarning("LegionListAck names leader " + std::to_string(legion.leader().id()) + " twice");
            return;
        }
    }
    PlayerLegionSimpleInfo = ack->has_mylegion() ? Part(message, ack->mutable_mylegion()) : nullptr;

    auto& game = app::GameInstance::Instance();
    const auto& own = game.OwnPlayerTroopData();
    if (!DicLegion.empty() && !own) return;  // the order needs the own troop's legion
    const std::int64_t player = game.mPID;
    const std::int64_t ownLeader = own ? own->LegionLeaderId : 0;
    // Three passes put the legion the player leads first, then the one the player belongs to, then
    // the rest in server order. With player 7 and own leader 9, the leaders 4, 9, 7, 5 become 7,
    // 9, 4, 5. The conditions exclude each other, so no legion is entered twice.
    decltype(DicLegion) ordered;
    ordered.reserve(DicLegion.size());
    for (const auto& [leader, legion] : DicLegion) {
        if (leader == player) ordered.emplace(leader, legion);
    }
    for (const auto& [leader, legion] : DicLegion) {
        if (leader != player && leader == ownLeader) ordered.emplace(leader, legion);
    }
    for (const auto& [leader, legion] : DicLegion) {
        if (leader != player && leader != ownLeader) ordered.emplace(leader, legion);
    }
    DicLegion = std::move(ordered);
    Publish(core::LegionListRefresh);
}

void KingdomInstance::OnLegionAck(const MessagePtr& message) {
    auto ack = As<msg::kingdom::LegionAck>(message);
    if (!ack) return;
    // Dropped first, so an answer without a legion leaves none on show; that case publishes
    // nothing and keeps the last point cost.
    NowShowLegionInfo = nullptr;
    if (!ack->has_info()) return;
    NowShowLegionInfo = Part(message, ack->mutable_info());
    // Kept apart from the record because OnLegionAddPointCostNtf later updates the cost alone.
    AddPointNeedCost = NowShowLegionInfo->addpointneedcost();
    Publish(core::LegionTroopRefresh);
}

void KingdomInstance::OnLegionInviteNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::LegionInviteNtf>(message);
    if (!ntf) return;
    // Without this test mutable_info() would create an empty legion and the player would see a
    // blank invite.
    if (!ntf->has_info()) {
        engine::Debug::LogWarning("LegionInviteNtf without a legion");
        return;
    }
    if (hooks_.showLegionInvite) hooks_.showLegionInvite(Part(message, ntf->mutable_info()));
}

void KingdomInstance::OnAgreeOrRefuseLegionNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::AgreeOrRefuseLegionNtf>(message);
    if (!ntf) return;
    // The tip needs the member's name, so a player outside the known kingdom members causes
    // neither tip nor event.
    const auto* member = FindMember(ntf->pid());
    if (member == nullptr) return;
    ShowMemberTip(*member, ntf->yes() ? "tips_legion_member_accepted" : "tips_legion_member_refused");
    Publish(core::LegionTroopRefresh);
}

void KingdomInstance::OnLegionDismissedNtf(const MessagePtr& message) {
    // Only the type matters here; no field of the notice is read.
    if (!As<msg::kingdom::LegionDismissedNtf>(message)) return;
    app::GameInstance::Instance().ShowTipByLocal("tips_legion_dissolved");
    // Cleared before the event, so that listeners reading the store no longer find the dissolved
    // legion.
    NowShowLegionInfo = nullptr;
    Publish(core::LegionDismissed);
    // The answer rebuilds DicLegion in OnLegionListAck, which removes the dissolved legion from
    // the list.
    Send<msg::kingdom::LegionListReq>(MsgCode::Msg_Kingdom_LegionListReq);
}

void KingdomInstance::OnJoinLegionNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::JoinLegionNtf>(message);
    if (!ntf) return;
    const auto* member = FindMember(ntf->pid());
    if (member == nullptr) return;
    // With no legion loaded there is nothing to check or extend, but the tip and the event still
    // follow.
    if (NowShowLegionInfo) {
        // A member is held once: a join of one the legion holds changes nothing.
        const auto& members = NowShowLegionInfo->members();
        const bool held = std::any_of(members.begin(), members.end(),
                                      [&](const msg::kingdom::KingdomMemberInfo& m) { return m.id() == ntf->pid(); });
        if (held) {
            engine::Debug::LogRepeated(engine::LogType::Warning, "JoinLegionNtf.held",
                                       "JoinLegionNtf for " + std::to_string(ntf->pid()) + ", already in the legion, is ignored");
            return;
        }
    }
    ShowMemberTip(*member, "tips_legion_member_joined");
    // protobuf lists own their elements, so the legion gets a copy of the member record. A record
    // no one else holds is changed where it is; one a screen holds is copied, so the screen's stays.
    if (NowShowLegionInfo) {
        // A record that came by Part shares its count with the whole message, so a holder of any
        // part of that message also leads to the copy. Once copied, the record has its own count,
        // and later joins can change it in place.
        if (NowShowLegionInfo.use_count() == 1) {
            *NowShowLegionInfo->add_members() = *member;
        } else {
            auto changed = std::make_shared<msg::kingdom::LegionDetailInfo>(*NowShowLegionInfo);
            *changed->add_members() = *member;
            // The pointer itself changes here, so a screen has to read NowShowLegionInfo again on
            // the event to see the new member.
            NowShowLegionInfo = std::move(changed);
        }
    }
    Publish(core::LegionTroopRefresh);
}

void KingdomInstance::OnLeaveLegionNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::LeaveLegionNtf>(message);
    if (!ntf) return;
    const auto* member = FindMember(ntf->pid());
    if (member == nullptr) return;
    // Shown before the legion is looked at, so the tip appears even if no legion is loaded or the
    // member is not in it.
    ShowMemberTip(*member, "tips_legion_member_left");
    if (!NowShowLegionInfo) return;
    const auto& members = NowShowLegionInfo->members();
    const auto found = std::find_if(members.begin(), members.end(),
                                    [&](const msg::kingdom::KingdomMemberInfo& m) { return m.id() == ntf->pid(); });
    if (found == members.end()) return;
    // DeleteSubrange takes a start index and a count. With members 11, 12, 13 and player 12
    // leaving, the index is 1 and 11, 13 remain in order.
    const int index = static_cast<int>(found - members.begin());
    // Unlike a join, a leave copies in every case, so a record held elsewhere still lists the
    // member. The search above ran on the old record, which stays alive until the pointer is
    // replaced.
    auto changed = std::make_shared<msg::kingdom::LegionDetailInfo>(*NowShowLegionInfo);
    changed->mutable_members()->DeleteSubrange(index, 1);
    NowShowLegionInfo = std::move(changed);
    Publish(core::LegionTroopRefresh);
}

void KingdomInstance::OnLegionPointNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::LegionPointNtf>(message);
    if (!ntf) return;
    if (NowShowLegionInfo) {
        // A loaded legion without simple info ends the handler without an event, and
        // mutable_simpleinfo() is kept from creating an empty one.
        if (!NowShowLegionInfo->has_simpleinfo()) return;
        // Changed in place, so whoever shares this record sees the new points as well.
        NowShowLegionInfo->mutable_simpleinfo()->set_point(ntf->point());
    }
    Publish(core::LegionPointRefresh);
}

void KingdomInstance::OnLegionAddPointCostNtf(const MessagePtr& message) {
    auto ntf = As<msg::kingdom::LegionAddPointCostNtf>(message);
    if (!ntf) return;
    // Updates only the store's own field; the cost inside NowShowLegionInfo keeps its older value,
    // so read the current one from here.
    AddPointNeedCost = ntf->addpointneedcost();
    Publish(core::LegionPointRefresh);
}

// A linear search that returns null for an unknown player or before any kingdom is loaded. The
// pointer leads into PlayerKingdomInfo, so use it at once and do not keep it past the next info or
// join answer.
const msg::kingdom::KingdomMemberInfo* KingdomInstance::FindMember(std::int64_t pid) const {
    if (!PlayerKingdomInfo) return nullptr;
    for (const auto& member : PlayerKingdomInfo->members()) {
        if (member.id() == pid) return &member;
    }
    return nullptr;
}

std::string KingdomInstance::DisplayName(const msg::kingdom::KingdomMemberInfo& member) {
    // A player may choose a name that is also a key; only robots and NPCs are named by keys.
    if (member.robot() || member.id() < 0) return app::TableManager::Instance().GetLocalName(member.name());
    return member.name();
}

std::string KingdomInstance::KingName(const msg::kingdom::KingdomInfo& kingdom) {
    // A negative king id marks a name that is a key for the local text; from 0 upwards the name is
    // shown as it stands.
    if (kingdom.kingid() < 0) return app::TableManager::Instance().GetLocalName(kingdom.kingname());
    return kingdom.kingname();
}

// The key's text is a format that takes the member's name. The result is already in the player's
// language, hence the tip call that does not translate.
void KingdomInstance::ShowMemberTip(const msg::kingdom::KingdomMemberInfo& member, const char* key) {
    app::GameInstance::Instance().ShowTipNoLocal(
        app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString(key), {DisplayName(member)}));
}

// --- look-ups ---

std::string KingdomInstance::GetKingdomName(std::int32_t kingdomId) const {
    // The name, abbreviation and description columns hold text keys, so they are translated here.
    return app::TableManager::Instance().GetLocalString(KingdomRow(kingdomId).name());
}

std::string KingdomInstance::GetKingdomAbbName(std::int32_t kingdomId) const {
    return app::TableManager::Instance().GetLocalString(KingdomRow(kingdomId).abbreviation());
}

std::string KingdomInstance::GetKingdomDesc(std::int32_t kingdomId) const {
    return app::TableManager::Instance().GetLocalString(KingdomRow(kingdomId).desc());
}

// Returned as the table has it, without translation.
std::string KingdomInstance::GetKingdomLanguage(std::int32_t kingdomId) const { return KingdomRow(kingdomId).language(); }

std::shared_ptr<engine::EngineObject> KingdomInstance::GetKingdomFlag(std::int32_t kingdomId) const {
    return LoadSprite(KingdomRow(kingdomId).flag());
}

std::shared_ptr<engine::EngineObject> KingdomInstance::GetKingdomBadge(std::int32_t kingdomId) const {
    return LoadSprite(KingdomRow(kingdomId).badge());
}

// Goes through two tables: the kingdom row gives a banner number, and the flag row of that number
// gives the icon. A kingdom with banner 4 shows the icon of flag row 4, and a gap in either table
// throws.
std::shared_ptr<engine::EngineObject> KingdomInstance::GetKingdomBanner(std::int32_t kingdomId) const {
    const std::int32_t banner = KingdomRow(kingdomId).banner();
    const auto* flag = app::TableRows::Find<ExcelToProtobuf::Table_Kingdom_flag>(banner);
    if (flag == nullptr) throw platform::KeyNotFoundException("Table_Kingdom_flag has no banner " + std::to_string(banner));
    return LoadSprite(flag->icon());
}

// An absent text and an empty one count alike: both give the translated placeholder.
std::string KingdomInstance::GetNotice(const std::optional<std::string>& text) {
    return text && !text->empty() ? *text : app::TableManager::Instance().GetLocalString(kNoNotice);
}

std::shared_ptr<engine::EngineObject> KingdomInstance::StateIcon(TroopStateType state) {
    switch (state) {
        case TroopStateType::Wait: return LoadSprite("UI_Manage_Icon_04");
        case TroopStateType::Agree: return LoadSprite("UI_Manage_Icon_03");
        case TroopStateType::Refuses: return LoadSprite("UI_Manage_Icon_02");
        case TroopStateType::Success: return LoadSprite("UI_Manage_Icon_01");
    }
    // Reached only by a value outside the four states, which then has no icon.
    return nullptr;
}

void KingdomInstance::ShowKindomWarTip(const std::shared_ptr<msg::kingdom::KingdomRelationTipsNtf>& notice) {
    // With an empty hook the notice is dropped.
    if (hooks_.showWarTip) hooks_.showWarTip(notice);
}

// --- the framed pop-up animation ---

void KingdomInstance::OpenUI_Start(const std::shared_ptr<engine::Transform>& screen) {
    // Hides the content and the arrows so that nothing shows at full strength before OpenUI_Show
    // starts its fades.
    Need<engine::CanvasGroup>(screen, "Root")->SetAlpha(0.0f);
    for (const char* arrow : kArrows) Need<engine::CanvasGroup>(screen, arrow)->SetAlpha(0.0f);
}

void KingdomInstance::OpenUI_Show(const std::shared_ptr<engine::Transform>& screen) {
    auto root = Need<engine::CanvasGroup>(screen, "Root");
    root->SetAlpha(0.0f);
    // The content waits 0.25 seconds and is fully visible at 0.5, while the background has reached
    // its size at 0.35. It thus appears as the frame finishes opening.
    TweenEngine::Fade(root, 1.0f, 0.25f)->SetDelay(0.25f);
    auto bg = Need<engine::RectTransform>(screen, "Root/BG");
    // Read before the size is set to zero, because it is the target of the tween. The call
    // therefore expects the background at its full size.
    const engine::Vector2 size = bg->sizeDelta();
    bg->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    TweenEngine::SizeDelta(bg, size, 0.35f)->SetEase(engine::Ease::OutSine);
    // The arrows fade from whatever alpha they have; OpenUI_Start is what sets them to 0
    // beforehand.
    for (const char* arrow : kArrows) TweenEngine::Fade(Need<engine::CanvasGroup>(screen, arrow), 1.0f, 0.35f);
}

void KingdomInstance::OpenUI_Next(const std::shared_ptr<engine::Transform>& screen, std::function<void()> action) {
    for (const char* arrow : kArrows) TweenEngine::Fade(Need<engine::CanvasGroup>(screen, arrow), 0.0f, 0.3f);
    TweenEngine::Fade(Need<engine::CanvasGroup>(screen, "Root"), 0.0f, 0.2f);
    // At 0.3 seconds this tween lasts as long as the arrows' and longer than the content's 0.2, so
    // the action hangs on it and runs when the pop-up has closed up.
    auto resize = TweenEngine::SizeDelta(Need<engine::RectTransform>(screen, "Root/BG"), engine::Vector2(1.0f, 1.0f), 0.3f);
    // An empty action is allowed; the pop-up then closes with no follow-up.
    if (action) resize->OnComplete(std::move(action));
}

void KingdomInstance::InstallHooks() {
    auto& hooks = ui::UIKitHooks::Current();
    // Asks for the store at each call instead of capturing it, so after a reset the hook reads the
    // new store.
    hooks.playerKingdomId = [] { return Instance().PlayerKingdomId; };
    hooks.openUIStart = &KingdomInstance::OpenUI_Start;
    hooks.openUIShow = &KingdomInstance::OpenUI_Show;
    // Start-up reaches Init through this entry; Instance() creates the store if needed, and Init
    // then registers its handlers.
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::KingdomInstance,
                                               [] { Instance().Init(); });
}

}  // namespace features
