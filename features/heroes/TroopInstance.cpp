/*
 * Keeps the client's copy of the player's heroes, troops and soldiers and tells the rest of the
 * game when it changes. Init registers one handler per server notice; each handler checks the
 * message type, replaces the stored state and then publishes events, so listeners read the new
 * data from this single instance. DicHeroAll is the main record, and MainHero, viceHeros and the
 * shown-troop fields point at the same hero records, so they have to be brought up to date
 * whenever it changes. The stored pointers share ownership of the notice they came from, which
 * avoids copying. The snapshot methods at the end compare a hero before and after an upgrade.
 */
#include "features/heroes/TroopInstance.h"

#include <algorithm>
#include <optional>

#include "app/boot/GameBoot.h"
#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui/PowerText.h"
#include "ui/UIKitHooks.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "tables/combat/Soldier.pb.h"

namespace features::heroes {
namespace {

using Code = msg::MsgCode;
using msg::structs::HeroInfo;
using msg::structs::SoldierInfo;
using MessageAction = core::MyEventAction<TroopInstance::MessagePtr>;

// Holds the one instance in a function-level static, so that Instance and the reset callback reach
// the same pointer and it is created on first use.
std::shared_ptr<TroopInstance>& Slot() {
    static std::shared_ptr<TroopInstance> slot;
    return slot;
}

// A chief is not counted even when in a troop. With troopid 5 a normal hero serves and a chief
// does not; with troopid 0 neither does.
bool Serving(const HeroInfo& h) { return h.troopid() > 0 && !h.ischief(); }

// A missing property is kept apart from one with value 0: two missing ones compare equal, but
// missing against 0 counts as a change in SaveHeroInfoAfter.
std::optional<float> Prop(const UIHeroInfo& r, std::int32_t id) {
    auto found = r.Four.find(id);
    if (found == r.Four.end()) return std::nullopt;
    return found->second;
}

}  // namespace

TroopInstance& TroopInstance::Instance() {
    auto& slot = Slot();
    // After the registered reset has emptied the slot, the next call builds a fresh store. It must
    // be made by make_shared, because Init and the handlers call shared_from_this.
    if (!slot) {
        slot = std::make_shared<TroopInstance>();
        platform::StateRegistry::Register("features.TroopInstance", [] { Slot().reset(); });
    }
    return *slot;
}

// The hooks call Instance() each time they run instead of capturing the store, so they still reach
// the right object after a reset has replaced it.
void TroopInstance::InstallHooks() {
    app::GameBoot::Hooks().troopStoreUpdate = [] { Instance().Update(); };
    auto& game = app::GameInstance::Instance();
    game.SetStoreInit(app::GameInstance::Store::TroopInstance, [] { Instance().Init(); });
    game.hooks().heroName = [](std::int32_t cfgId) { return Instance().GetHeroNameByCfgID(cfgId); };
    game.hooks().mainTroopId = [] { return Instance().MainTroopID; };
    ui::UIKitHooks::Current().showPower = [](std::int64_t value) { return ui::PowerText::KM(value); };
}

TroopInstance::TroopInstance() = default;
TroopInstance::~TroopInstance() = default;

void TroopInstance::Init() {
    // Index 1 is the main troop, so the first troop list shows that one.
    showTroopIndex = 1;
    // Held weakly by the bus: a dropped store is never called.
    auto self = shared_from_this();
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_Troop_TroopListNtf, MessageAction::Bind<&TroopInstance::OnTroopListNtf>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Map_MyPowerNtf, MessageAction::Bind<&TroopInstance::OnMyPowerNtf>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Troop_HeroListNtf, MessageAction::Bind<&TroopInstance::OnHeroListNtf>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Troop_HeroNtf, MessageAction::Bind<&TroopInstance::OnHeroNtf>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Troop_TroopDetailInfoNtf,
                                      MessageAction::Bind<&TroopInstance::OnTroopDetailInfoNtf>(self));
    core::EventManager::Instance().Subscribe(app::NetworkEventID::DisConnect,
                                             core::MyEventAction<>::Bind<&TroopInstance::ClearStarUpPending>(self));
}

// Subscribed to DisConnect too: a request on a connection that is gone is never answered.
void TroopInstance::ClearStarUpPending() {
    StarUpPendingHero = 0;
    StarUpPendingRecord.reset();
}

// Counts the recovery time down in steps of 1000 ms, one for each second gathered from the frame
// times. It may pass zero: 1500 goes to 500 and then to -500, where the check at the top stops it,
// so readers must treat negative values as finished.
void TroopInstance::Update() {
    if (SoldierRecoverTime <= 0) return;
    time0 += engine::Time::deltaTime();
    if (time0 >= 1.0f) {
        time0 = 0.0f;
        SoldierRecoverTime -= 1000;
    }
}

// Turns a position on screen into a troop id: 1 is the main troop and 2 onwards are the extra
// troops. With two extra troops, index 2 reads element 0, index 3 reads element 1, and index 4 is
// out of range because 3 is greater than 2, which gives troop id 0.
void TroopInstance::SetShowTroopIndex(std::int32_t index) {
    showTroopIndex = index;
    if (index == 1) {
        ShowTroopID = MainTroopID;
    } else if (index < 2 || static_cast<std::int64_t>(index) - 1 > static_cast<std::int64_t>(ListSubTroopID.size())) {
        ShowTroopID = 0;
    } else {
        ShowTroopID = ListSubTroopID[static_cast<std::size_t>(index - 2)];
    }
    ShowMainHero.reset();
    ShowListSubHero.clear();
    // Idle heroes also carry troop id 0, so without this return they would all be gathered as
    // members of a troop that does not exist.
    if (ShowTroopID == 0) return;
    for (const auto& [cfgId, hero] : DicHeroAll) {
        if (!hero || hero->troopid() != ShowTroopID) continue;
        if (hero->ischief()) {
            ShowMainHero = hero;
        } else {
            ShowListSubHero.push_back(hero);
        }
    }
}

void TroopInstance::OnTroopListNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::troop::TroopListNtf>(message);
    if (!ntf) return;
    // Keeps the store alive until the handler ends, even if an event listener causes the slot to
    // be reset in the middle of it. The other notice handlers do the same.
    auto keep = shared_from_this();
    MainTroopID = ntf->maintroopid();
    const auto& ext = ntf->exttroopids();
    // Extra troop ids beyond kMaxExtTroops are dropped with a warning; the first ones in the
    // notice are kept.
    const auto kept = std::min<std::size_t>(static_cast<std::size_t>(ext.size()), kMaxExtTroops);
    if (kept < static_cast<std::size_t>(ext.size())) engine::Debug::LogWarning("TroopListNtf: extra troops past the cap dropped");
    ListSubTroopID.assign(ext.begin(), ext.begin() + static_cast<std::ptrdiff_t>(kept));
    // The index stays the same but the troop behind it may have changed, so the id and the shown
    // heroes are worked out again. Both id fields must be set before this, and the event must come
    // after it.
    SetShowTroopIndex(showTroopIndex);
    core::EventManager::Instance().Publish(core::TroopRefresh);
}

void TroopInstance::OnMyPowerNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::map::MyPowerNtf>(message);
    if (!ntf) return;
    auto keep = shared_from_this();
    auto& game = app::GameInstance::Instance();
    const std::shared_ptr<app::WorldTroop> own = game.OwnPlayerTroopData();

    // Compares with the count from the last notice, so it has to run before Basic_Injures is
    // overwritten. Going from 50 injured to 30 shows a tip for 20 healed; an equal or higher count
    // shows none.
    if (ntf->injures() < Basic_Injures) {
        if (own) own->PlayReturnBloodParticle();
        const std::int64_t healed = static_cast<std::int64_t>(Basic_Injures) - ntf->injures();
        const std::string format = app::TableManager::Instance().GetLocalString(kRecoverTipKey);
        game.ShowTipNoLocal(app::CompositeFormat::Format(format, {std::to_string(healed)}));
    }
    Basic_Injures = ntf->injures();
    // The old count is saved before it is overwritten, since the last line of this method
    // publishes only when the number of soldiers has grown.
    const std::int32_t oldNow = SoldierNowCount;
    SoldierNowCount = ntf->soldiercount();
    SoldierInjuresCount = ntf->injures();
    SoldierMaxCount = ntf->soldiermax();
    if (own) {
        // Read before PropertyChange hands the new power to the troop. A 0 here together with a
        // notice of 1 or more therefore marks a troop coming back, which triggers the rebirth.
        Power = own->nowPower;
        if (Power == 0 && ntf->power() >= 1) {
            own->PlayReturnBloodParticle();
            own->ReBirth();
        }
    }
    // A shorter remaining time from the server is raised to kMinRecoverTimeMs, so Update starts
    // from at least that value.
    SoldierRecoverTime = std::max(ntf->remainrecovertime(), kMinRecoverTimeMs);
    if (own && !own->IsArena) own->PropertyChange(ntf->power(), own->troopCount, false, 0);
    if (ntf->soldiercount() > oldNow) core::EventManager::Instance().Publish(core::HUD_MainInfoChange);
}

void TroopInstance::OnHeroListNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::troop::HeroListNtf>(message);
    if (!ntf) return;
    auto keep = shared_from_this();
    // Must be checked while DicHeroAll still holds the old list. Going from 3 heroes to 4
    // publishes the event; the first list after an empty store does not, as those heroes are not
    // new to the player.
    if (!DicHeroAll.empty() && DicHeroAll.size() < static_cast<std::size_t>(ntf->heroes_size())) {
        core::EventManager::Instance().Publish(core::HUD_NewHero);
    }
    // The new maps are built aside and moved in when complete. A cfgid that occurs twice keeps its
    // first place in the order but takes the later record.
    tsl::ordered_map<std::int32_t, HeroPtr> heroes;
    std::unordered_map<std::int32_t, HeroPtr> vice;
    for (const HeroInfo& h : ntf->heroes()) {
        HeroPtr hero(ntf, &h);  // shares the notice's lifetime
        heroes.insert_or_assign(h.cfgid(), hero);
        if (Serving(h)) vice.insert_or_assign(h.cfgid(), hero);
    }
    DicHeroAll = std::move(heroes);
    // Cleared first, so a list without a chief leaves it null instead of pointing at a hero from
    // the old list. If there are several chiefs, the first in list order wins.
    MainHero.reset();
    for (const auto& [cfgId, hero] : DicHeroAll) {
        if (hero->ischief()) {
            MainHero = hero;
            break;
        }
    }
    viceHeros = std::move(vice);
}

void TroopInstance::OnHeroNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::troop::HeroNtf>(message);
    if (!ntf) return;
    if (!ntf->has_hero()) {
        engine::Debug::LogWarning("HeroNtf without a hero ignored");
        return;
    }
    auto keep = shared_from_this();
    auto& bus = core::EventManager::Instance();
    const HeroPtr h(ntf, &ntf->hero());
    const std::int32_t cfgId = h->cfgid();

    auto found = DicHeroAll.find(cfgId);
    if (found != DicHeroAll.end()) {
        const HeroPtr o = found->second;
        // The new record is stored before the events below go out, because listeners such as the
        // equipment change dialog look the hero up in DicHeroAll to see what the slot holds now.
        // The copy in o keeps the old record alive for the comparison.
        found.value() = h;
        for (std::int32_t slot = kFirstEquipSlot; slot <= kLastEquipSlot; ++slot) {
            const auto* before = o ? EquipAt(*o, slot) : nullptr;
            const auto* after = EquipAt(*h, slot);
            // Compares each slot by uid. A piece taken off gives a strip event; a piece put on or
            // exchanged gives one wear event, so going from uid 7 to 9 is a wear without a strip.
            // The same uid on both sides gives neither. The events name no hero or slot, so
            // listeners must check for themselves.
            if (before && !after) {
                bus.Publish(core::HeroStripEquip);
            } else if (after && (!before || before->uid() != after->uid())) {
                bus.Publish(core::HeroWearEquip);
            }
        }
        if (!o || o->exp() != h->exp() || o->level() != h->level()) bus.Publish(core::HeroLevelUp);
        if (!o || o->starstage() != h->starstage() || o->starlevel() != h->starlevel()) {
            bus.Publish(core::HeroStarUp);
            // Answered, also when no star page was open to take it.
            if (cfgId == StarUpPendingHero) ClearStarUpPending();
        }
    } else {
        // A hero not held before is just added; with no earlier record to compare, no equipment,
        // level or star event is sent, only TroopRefresh below.
        DicHeroAll.insert({cfgId, h});
    }

    // Membership can change in both directions with one notice, so a hero that has left its troop
    // or become chief is removed here.
    if (Serving(*h)) {
        viceHeros.insert_or_assign(cfgId, h);
    } else {
        viceHeros.erase(cfgId);
    }
    // Has to come before TroopRefresh, otherwise listeners could read the replaced record through
    // MainHero or the shown-troop fields.
    RefreshHeroData();
    bus.Publish(core::TroopRefresh);
}

// Swaps held pointers for the current record with the same cfgid. It does not decide again who is
// chief or who belongs to the shown troop; a hero no longer in DicHeroAll keeps its last record.
void TroopInstance::RefreshHeroData() {
    auto current = [this](HeroPtr& held) {
        if (!held) return;
        auto found = DicHeroAll.find(held->cfgid());
        if (found != DicHeroAll.end() && found->second) held = found->second;
    };
    current(MainHero);
    current(ShowMainHero);
    for (HeroPtr& hero : ShowListSubHero) current(hero);
}

void TroopInstance::OnTroopDetailInfoNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::troop::TroopDetailInfoNtf>(message);
    if (!ntf) return;
    auto keep = shared_from_this();

    struct Stack {
        SoldierPtr soldier;
        const ExcelToProtobuf::Soldier* row;
    };
    // A kind named twice is one stack, as a hero named twice is: the first place, the later record.
    // So the sorted map, the type lists and the selection all hold the same record.
    std::vector<Stack> stacks;
    std::unordered_map<std::int32_t, std::size_t> stackOf;
    stacks.reserve(static_cast<std::size_t>(ntf->soldiers_size()));
    for (const SoldierInfo& s : ntf->soldiers()) {
        // The map remembers the position in stacks rather than a pointer, and try_emplace leaves
        // an existing position alone. For a repeated kind only the soldier record is replaced; its
        // table row depends on the cfgid alone and stays valid.
        auto [at, fresh] = stackOf.try_emplace(s.soldiercfgid(), stacks.size());
        if (!fresh) {
            stacks[at->second].soldier = SoldierPtr(ntf, &s);
            continue;
        }
        stacks.push_back({SoldierPtr(ntf, &s), app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(s.soldiercfgid())});
    }

    // A soldier without a config row sorts as level 0 of type 0 and joins no type list.
    std::vector<Stack> sorted = stacks;
    // Orders by upgradecount from high to low, then level from high to low, then type from low to
    // high. Two kinds with equal upgradecount and levels 5 and 3 put level 5 first; complete ties
    // keep the order of the notice because the sort is stable.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Stack& a, const Stack& b) {
        if (a.soldier->upgradecount() != b.soldier->upgradecount()) {
            return a.soldier->upgradecount() > b.soldier->upgradecount();
        }
        const std::int32_t levelA = a.row ? a.row->level() : 0;
        const std::int32_t levelB = b.row ? b.row->level() : 0;
        if (levelA != levelB) return levelA > levelB;
        return (a.row ? a.row->type() : 0) < (b.row ? b.row->type() : 0);
    });
    DicTroopSoldier.clear();
    for (const Stack& s : sorted) DicTroopSoldier.insert_or_assign(s.soldier->soldiercfgid(), s.soldier);

    DicTypeInfos.clear();
    // Walks the unsorted stacks, so each type list follows the order of the notice and not the
    // sort above.
    for (const Stack& s : stacks) {
        if (s.row) DicTypeInfos[s.row->type()].push_back(s.soldier);
        // Moves the selection to the new record of the same kind, so it does not show old numbers.
        // If the notice no longer has that kind, the earlier record stays selected.
        if (curSelectSoldierInfo && curSelectSoldierInfo->soldiercfgid() == s.soldier->soldiercfgid()) {
            curSelectSoldierInfo = s.soldier;
        }
    }

    ShowTroopSoldierNow = ntf->nowtroops();
    ShowTroopSoldierMax = ntf->maxtroops();
    troopTotalPower = ntf->power();
    troopHeroPower = ntf->heropower();
    soldierPower.clear();
    for (const auto& [type, power] : ntf->soldierpower()) soldierPower[type] = power;

    auto& bus = core::EventManager::Instance();
    // Both events go out after all fields are set. The first carries the message itself; the
    // second has no payload, so its listeners read from the store.
    bus.Publish<std::shared_ptr<msg::troop::TroopDetailInfoNtf>>(core::TroopDetailInfoNtf, ntf);
    bus.Publish(core::TroopDetailInfoNtfNew);
}

void TroopInstance::Snapshot(const HeroInfo& hero, UIHeroInfo& record) const {
    record.CfgId = hero.cfgid();
    record.Level = hero.level();
    // Reset first, so a hero without a matching skill row ends with 0 instead of the id from the
    // previous snapshot. The row has to match in hero, star level and star stage.
    record.HeroSkillCfgId = 0;
    if (const auto skills = app::TableRows::TryGet<ExcelToProtobuf::Table_Hero_skill>()) {
        for (const auto& row : skills.Rows()) {
            if (row.hero() == hero.cfgid() && row.star() == hero.starlevel() && row.stage() == hero.starstage()) {
                record.HeroSkillCfgId = row.id();
                break;
            }
        }
    }
    record.Four = {};
    for (const auto& [id, value] : hero.props()) record.Four[id] = value;
}

void TroopInstance::SaveHeroInfoBefore() {
    auto found = DicHeroAll.find(HeroAllChoose);
    if (found == DicHeroAll.end() || !found->second) {
        engine::Debug::LogWarning("no held hero " + std::to_string(HeroAllChoose) + " to snapshot");
        return;
    }
    Snapshot(*found->second, *HeroInfoBefore);
}

// Opens the level-up screen only when the level, the skill id or one of the properties in
// kFourProps differs from the earlier snapshot. It therefore relies on SaveHeroInfoBefore having
// run for the same hero before the change.
void TroopInstance::SaveHeroInfoAfter(const HeroInfo& hero) {
    Snapshot(hero, *HeroInfoAfter);
    const UIHeroInfo& before = *HeroInfoBefore;
    const UIHeroInfo& after = *HeroInfoAfter;
    // The "before" snapshot is of another hero when the chosen one was not held: nothing to compare.
    if (before.CfgId != after.CfgId) return;
    bool same = before.Level == after.Level && before.HeroSkillCfgId == after.HeroSkillCfgId;
    for (std::int32_t id : kFourProps) same = same && Prop(before, id) == Prop(after, id);
    if (same) return;

    app::UIManager::Instance().ShowUIAsync(
        kLevelUpScreen, [before = HeroInfoBefore, after = HeroInfoAfter](const std::shared_ptr<engine::GameObject>& go) {
            if (!go) return;
            auto screen = go->GetComponent<app::UIComponent>();
            if (!screen) return;
            auto list = std::make_shared<platform::ArrayList>();
            // The order matters to the receiver: the state before is element 0 and the state after
            // is element 1.
            list->Add(before);
            list->Add(after);
            core::BoxedValue data;
            data.SetObject(list);
            screen->OnShow(data);
        });
}

// Reorders the held heroes: chief first, then idle heroes, then those in a troop, each group by
// quality from high to low. A chief, idle heroes of quality 2 and 5 and a serving one of quality 9
// come out as chief, 5, 2, 9. An entry without a record counts as idle, and a missing table row as
// quality 0.
void TroopInstance::DicHeroAll_Sort() {
    struct Entry {
        std::int32_t cfgId;
        HeroPtr hero;
        std::int32_t quality;
    };
    std::vector<Entry> entries;
    entries.reserve(DicHeroAll.size());
    for (const auto& [cfgId, hero] : DicHeroAll) {
        const auto* row = hero ? app::TableRows::Find<ExcelToProtobuf::Table_Hero>(hero->cfgid()) : nullptr;
        entries.push_back({cfgId, hero, row ? row->quality() : 0});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const bool chiefA = a.hero && a.hero->ischief();
        const bool chiefB = b.hero && b.hero->ischief();
        if (chiefA != chiefB) return chiefA;
        const bool idleA = !a.hero || a.hero->troopid() == 0;
        const bool idleB = !b.hero || b.hero->troopid() == 0;
        if (idleA != idleB) return idleA;
        return a.quality > b.quality;
    });
    // The ordered map iterates in insertion order, so sorting means filling a new one and moving
    // it in. MainHero and ListViceHero are rebuilt in the same pass, which makes ListViceHero
    // follow the sorted order.
    tsl::ordered_map<std::int32_t, HeroPtr> sorted;
    MainHero.reset();
    ListViceHero.clear();
    for (const Entry& e : entries) {
        sorted.insert({e.cfgId, e.hero});
        // An entry without a record keeps its place in the map but cannot be chief or join the
        // list.
        if (!e.hero) continue;
        if (e.hero->ischief() && !MainHero) MainHero = e.hero;
        if (e.hero->troopid() != 0 && !e.hero->ischief()) ListViceHero.push_back(e.hero->cfgid());
    }
    DicHeroAll = std::move(sorted);
}

}  // namespace features::heroes
