/*
 * Applies the server's map, city and battle notices to the world objects, and runs a few named
 * commands. Install registers the handlers with GameInstance, which hands each one a generic
 * message; the handler casts it, looks up the object by id in WorldObjects and leaves quietly if
 * either fails. Sprite notices create or update a record first and give it a scene object once the
 * module has entered its scene; MakeMissingSceneObjects catches up on records that came earlier.
 * Positions go into the record, the object's movement component or both. The handlers keep no
 * state of their own and share the registry, the current module and the event bus.
 */
#include "world/map/MapHandlers.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/ScreenCallbacks.h"
#include "app/tables/CityRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "crowd/TroopManager.h"
#include "core/BoxedValue.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/Convert.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "world/map/WorldMapHooks.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MapWidget.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldMapSeams.h"
#include "world/objects/WorldObjects.h"
#include "world/scenery/MapRender.h"
#include "world/terrain/WorldTerrain.h"

namespace world {
namespace {

using Code = msg::MsgCode;
using MessagePtr = MapHandlers::MessagePtr;

// Gives null for a null message and for one of another type, so a single test in the handler
// covers both.
template <class T>
std::shared_ptr<T> As(const MessagePtr& message) {
    return std::dynamic_pointer_cast<T>(message);
}

bool Finite(float x, float z) { return std::isfinite(x) && std::isfinite(z); }

// A NaN or infinite coordinate would spread through distances, heights and transforms, so the
// caller drops the notice on false. The line is logged under one shared kind, because a stream of
// notices can repeat it.
bool CheckFinite(float x, float z, const char* notice) {
    if (Finite(x, z)) return true;
    engine::Debug::LogRepeated(engine::LogType::Warning, "notice.nonFinite", std::string(notice) + " with a non-finite coordinate is ignored");
    return false;
}

app::GameInstance& Game() { return app::GameInstance::Instance(); }

std::int64_t MainTroopId() { return Game().hooks().mainTroopId(); }

// The pointer is borrowed from the module and is null without a module or renderer. Use it at once
// and do not store it: the local reference to the module ends with this call.
MapRender* Render() {
    auto module = WorldMapModule::Current();
    return module ? module->mapRender.get() : nullptr;
}

// The HUD hook is optional; with none installed the move is simply not passed on.
void HudMoveMap(const engine::Vector3& position) {
    if (auto& moveMap = WorldMapSeams::Current().hudMoveMap) moveMap(position);
}

// The own troop's map view follows a new position.
void FollowOwnTroop(const engine::Vector3& position, bool moveMap) {
    // The map view may be missing, so it is tested, while the terrain is updated in either case.
    // With moveMap false the HUD map is left alone, as SpriteTroop asks for; OnSyncCoordNtf passes
    // true.
    if (auto* render = Render()) render->UpdateCurrentPositionBatchGroup(position);
    WorldTerrain::UpdateTerran(position, true);
    if (moveMap) HudMoveMap(position);
}

// A failed creation stores null, so NeedsSceneObject stays true and a later notice or
// MakeMissingSceneObjects tries again.
void StoreSceneObject(app::WorldObject& object, const std::shared_ptr<engine::Transform>& tran) {
    object.gameObject = tran ? tran->gameObject() : nullptr;
}

// Nothing is touched any more: the ring leaves its object and the HUD resets its button.
void ReleaseTouched() {
    if (auto module = WorldMapModule::Current()) {
        // The ring is a child of the touched object. It is detached here so that it does not share
        // the fate of an object about to be destroyed.
        if (module->selCycle && engine::Alive(module->selCycle)) module->selCycle->SetParent(nullptr, true);
    }
    core::EventManager::Instance().Publish(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup,
                                           msg::enums::noSprite, std::int64_t{0}, std::int32_t{0});
}

// The name comes from command data, so it is checked against the registered classes first; an
// unknown one costs a log line and opens nothing.
void OpenWithNoData(const std::string& screen) {
    if (!app::UIClassRegistry::Instance().Contains(screen)) {
        engine::Debug::LogWarning("no screen class \"" + screen + "\"; nothing is opened");
        return;
    }
    app::UIManager::Instance().ShowUIAsync(screen, app::ScreenCallbacks::ShowWithNoData());
}

// Points that almost coincide give the zero vector, which avoids a division by zero. Otherwise the
// height difference counts as well: from (0, 0, 0) to (3, 0, 4) the length is 5 and the result
// (0.6, 0, 0.8).
engine::Vector3 UnitTowards(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 d = to - from;
    const float length = d.magnitude();
    return length > 0.00001f ? d / length : engine::Vector3();
}

// The module makes scene objects only once it has entered its scene.
bool Entered(const WorldMapModule& module) { return module.mapStatus > 0; }

// True both for a record that never had a scene object and for one whose object the engine has
// destroyed since.
bool NeedsSceneObject(const app::WorldObject& object, const WorldMapModule& module) {
    return Entered(module) && !engine::Alive(object.gameObject);
}

// Both parameters name the same pick-up: the module needs the shared pointer, the rest works on
// the reference. The animation is looked up just when an object was really made.
void MakePickUpObject(PickUpItem& pickUp, const std::shared_ptr<PickUpItem>& shared, WorldMapModule& module) {
    auto tran = module.CreatePickUpItem(shared);
    StoreSceneObject(pickUp, tran);
    if (tran) pickUp.animation = tran->gameObject()->GetComponent<engine::Animation>();
}

// --- SpriteNtf by kind ---

// A notice's line of a kind a stream of notices can repeat: summed up per kind by the log.
void SpriteLine(std::string_view kind, const std::string& line) { engine::Debug::LogRepeated(engine::LogType::Warning, kind, line); }

// A new sprite is held when the map has room for it, the farthest from the own troop making way
// for a nearer one; otherwise its notice is dropped with one line. The player's own troops are
// always held.
bool Admitted(const msg::map::SpriteNtf& ntf, float x, float z, bool always) {
    // MakeRoom may take a farther object off the map to fit this one, so ask for room just before
    // a new record is created and not for an update.
    if (WorldObjects::MakeRoom(engine::Vector3(x, 0.0f, z), always)) return true;
    engine::Debug::LogRepeated(engine::LogType::Warning, "SpriteNtf.bound",
                               "SpriteNtf " + std::to_string(ntf.id()) + ": the map holds " +
                                   std::to_string(WorldObjects::kMaxObjects) + " objects nearer the own troop; it is dropped");
    return false;
}

// Creates or updates a troop. The record is filled first, then registered, then given its scene
// object, so whatever the later steps trigger already finds complete data under the id.
void SpriteTroop(const msg::map::SpriteNtf& ntf, WorldMapModule& module) {
    msg::map::PlayerTroopInfo info;
    if (!info.ParseFromString(ntf.typeinfo())) {
        SpriteLine("SpriteNtf.typeInfo", "SpriteNtf " + std::to_string(ntf.id()) + ": typeInfo is no PlayerTroopInfo");
        return;
    }
    std::shared_ptr<PlayerTroopData> troop;
    if (auto known = WorldObjects::Get(ntf.id())) {
        troop = std::dynamic_pointer_cast<PlayerTroopData>(known);
        if (!troop) return;  // an object of another kind holds the id
    }
    const bool isNew = !troop;
    // Room is asked for new troops alone; one already held is updated wherever it stands. The
    // player's own pid passes as "always".
    if (isNew && !Admitted(ntf, ntf.posx(), ntf.posz(), info.pid() == Game().mPID)) return;
    if (isNew) troop = std::make_shared<PlayerTroopData>();
    // The leader is remembered before anything changes, so that the end of the method can tell
    // joining (0 to 7) from leaving (7 to 0).
    const std::int64_t oldLeader = troop->LegionLeaderId;
    const std::int64_t leader = info.legionleaderid();
    const engine::Vector3 position(ntf.posx(), 0.0f, ntf.posz());

    troop->id = ntf.id();
    troop->type = msg::enums::playerTroop;
    troop->pid = info.pid();
    troop->kingdom_id = info.kingdomid();
    troop->level = info.clanlevel();
    troop->nowPower = info.power();
    troop->SetName(info.clanname());
    troop->inBattleing = info.battling();
    troop->pos = position;
    troop->moveSpeed = info.movespeed();
    troop->RefreshCaptive(std::vector<std::int64_t>(info.captivetroops().begin(), info.captivetroops().end()));
    troop->PropertyChange(troop->nowPower, troop->troopCount, false, 0);
    // The movement component has its own copy of the speed, which would otherwise keep the old
    // value.
    if (troop->ControlCharacterMovement) troop->ControlCharacterMovement->moveSpeed = troop->moveSpeed;

    auto& bus = core::EventManager::Instance();
    const bool own = troop->pid == Game().mPID;
    if (isNew) WorldObjects::Add(troop);
    // Tells whether this call makes the scene object. A known troop whose object was just made
    // skips the position update further down, since it is created from a record that already holds
    // the new position.
    const bool made = NeedsSceneObject(*troop, module);
    if (made) StoreSceneObject(*troop, module.CreatePlayerTroop(troop));
    if (isNew) {
        // A new troop has no earlier legion to compare with, so its leader is stored directly.
        // LegionChanged is left out when the troop leads the legion itself, as it would then be
        // told to follow its own id.
        troop->LegionLeaderId = leader;
        if (leader != 0) {
            if (leader != troop->id) troop->LegionChanged(leader);
            if (own) bus.Publish(core::LegionInviteRefresh);
            bus.Publish(core::PathfindingBeOver, troop->id);
        }
    } else if (!made) {
        // The troop was already on the map: its movement is set to the reported position, and for
        // an own troop the map view and the HUD figures follow.
        if (troop->ControlCharacterMovement) troop->ControlCharacterMovement->SetPosition(position);
        if (own) {
            FollowOwnTroop(position, false);
            bus.Publish(core::HUD_MainInfoChange);
        }
    }
    troop->ShowRefresh();
    if (!isNew) {
        // Only a change between no legion and one takes effect on a troop already shown.
        if (oldLeader != 0 && leader == 0 && troop->id != 0) {
            troop->LegionChanged(0);
        } else if (oldLeader == 0 && leader != 0) {
            // Going from 0 to 7 calls LegionChanged(7), and from 7 to 0 the branch above calls
            // LegionChanged(0). A troop that is its own leader is again not told to follow itself.
            if (leader != troop->id) troop->LegionChanged(leader);
            if (own) bus.Publish(core::LegionInviteRefresh);
        }
    }
}

// Creates or updates a pick-up that gives an item, an equipment piece or soldiers. It follows the
// order of SpriteTroop: parse, look up, make room, fill, register, make the scene object.
void SpritePickUp(const msg::map::SpriteNtf& ntf, WorldMapModule& module) {
    msg::map::PickupItemInfo info;
    if (!info.ParseFromString(ntf.typeinfo())) {
        SpriteLine("SpriteNtf.typeInfo", "SpriteNtf " + std::to_string(ntf.id()) + ": typeInfo is no PickupItemInfo");
        return;
    }
    if (info.soldiercfgid() == 0 && !info.has_equipinfo() && !info.has_iteminfo()) {
        SpriteLine("SpriteNtf.emptyPickUp", "SpriteNtf " + std::to_string(ntf.id()) + ": a pick-up that gives nothing is ignored");
        return;
    }
    std::shared_ptr<msg::structs::ItemInfo> item;
    // Equipment and plain items end up in the same ItemInfo. The pointer stays null unless exactly
    // one of the two is present, as with a pick-up that gives soldiers alone.
    if (info.has_equipinfo() && !info.has_iteminfo()) {
        item = std::make_shared<msg::structs::ItemInfo>(info.equipinfo());
    } else if (info.has_iteminfo() && !info.has_equipinfo()) {
        item = std::make_shared<msg::structs::ItemInfo>(info.iteminfo());
    }
    std::shared_ptr<PickUpItem> pickUp;
    if (auto known = WorldObjects::Get(ntf.id())) {
        pickUp = std::dynamic_pointer_cast<PickUpItem>(known);
        // Another kind of object holds this id; it is left untouched.
        if (!pickUp) return;
        // A known pick-up gets its contents replaced here, whereas a new one receives them through
        // its constructor.
        pickUp->itemInfo = item;
        pickUp->soldierCfgID = info.soldiercfgid();
    }
    const bool isNew = !pickUp;
    if (isNew && !Admitted(ntf, ntf.posx(), ntf.posz(), false)) return;
    // A missing Table_Item or Table_Soldier row throws here, before anything is registered.
    if (isNew) pickUp = std::make_shared<PickUpItem>(item, info.soldiercfgid(), info.needenergy());
    pickUp->id = ntf.id();
    pickUp->pos = engine::Vector3(ntf.posx(), 0.0f, ntf.posz());
    pickUp->type = msg::enums::pickup;
    if (isNew) WorldObjects::Add(pickUp);
    if (NeedsSceneObject(*pickUp, module)) MakePickUpObject(*pickUp, pickUp, module);
    // A pick-up that belongs to this player is opened at once, provided the scene has been
    // entered. The test for 0 keeps an ownerless pick-up from matching an mPID that is 0 itself.
    if (info.ownerpid() != 0 && info.ownerpid() == Game().mPID && Entered(module)) MapHooks().openPickUpItem(pickUp->id);
}

// Creates or updates a monster in the same order as the other kinds. Monsters have no claim to a
// place: a new one is dropped if MakeRoom refuses it.
void SpriteMonster(const msg::map::SpriteNtf& ntf, WorldMapModule& module) {
    msg::map::MonsterInfo info;
    if (!info.ParseFromString(ntf.typeinfo())) {
        SpriteLine("SpriteNtf.typeInfo", "SpriteNtf " + std::to_string(ntf.id()) + ": typeInfo is no MonsterInfo");
        return;
    }
    std::shared_ptr<MonsterData> monster;
    if (auto known = WorldObjects::Get(ntf.id())) {
        monster = std::dynamic_pointer_cast<MonsterData>(known);
        if (!monster) return;
    }
    const bool isNew = !monster;
    if (isNew && !Admitted(ntf, ntf.posx(), ntf.posz(), false)) return;
    if (isNew) monster = std::make_shared<MonsterData>();
    monster->id = ntf.id();
    monster->cfgId = info.cfgid();
    monster->nowPower = info.power();
    monster->type = msg::enums::monster;
    monster->pos = engine::Vector3(ntf.posx(), 0.0f, ntf.posz());
    monster->moveSpeed = info.movespeed();
    // Passes the new speed on to the movement component, which a monster has just when one has
    // been attached; a new record may have none yet.
    if (monster->ControlCharacterMovement) monster->ControlCharacterMovement->moveSpeed = monster->moveSpeed;
    if (isNew) WorldObjects::Add(monster);
    if (NeedsSceneObject(*monster, module)) StoreSceneObject(*monster, module.CreateMonster(monster));
    // Comes after the scene object is made, so that the power is reported to a monster that can
    // already show it.
    monster->PropertyChange(monster->nowPower, monster->troopCount, false, 0);
}

// Creates or updates a city record. Its place comes from the table row and not from the notice,
// which is why OnSpriteNtf lets cities pass without a coordinate check. No scene object is made
// here, so the module is not needed.
void SpriteCity(const msg::map::SpriteNtf& ntf) {
    msg::map::CityInfo info;
    if (!info.ParseFromString(ntf.typeinfo())) {
        SpriteLine("SpriteNtf.typeInfo", "SpriteNtf " + std::to_string(ntf.id()) + ": typeInfo is no CityInfo");
        return;
    }
    if (!info.has_avatar()) {
        SpriteLine("SpriteNtf.noAvatar", "SpriteNtf " + std::to_string(ntf.id()) + ": a city without avatar is ignored");
        return;
    }
    std::shared_ptr<CityData> city;
    if (auto known = WorldObjects::Get(ntf.id())) {
        city = std::dynamic_pointer_cast<CityData>(known);
        if (!city) return;
    }
    // A city is placed from its table row: without one it is not put on the map at all.
    const auto* row = app::CityRows::Find(info.avatar().id());
    if (row == nullptr) {
        SpriteLine("SpriteNtf.unknownCity", "SpriteNtf " + std::to_string(ntf.id()) + ": Table_City has no row " +
                                                      std::to_string(info.avatar().id()) + "; the city is ignored");
        return;
    }
    if (!city) {
        // Room is judged by the table coordinates, the ones the city will really stand at.
        if (!Admitted(ntf, row->x(), row->z(), false)) return;
        city = std::make_shared<CityData>();
        // The id is set before Add, because the registry files the object under it; the remaining
        // fields follow for new and known cities alike.
        city->id = ntf.id();
        WorldObjects::Add(city);
    }
    city->id = ntf.id();
    city->type = msg::enums::citySprite;
    city->cityCfgId = info.avatar().id();
    city->KingdomId = info.avatar().kingdomid();
    city->maxDurable = info.maxdurable();
    city->nowDurable = info.nowdurable();
    city->Coin = info.coin();
    city->cityType = row->type();
    // The ground height is looked up at the table's x and z, so the city stands on the terrain and
    // not at height 0.
    city->pos = engine::Vector3(row->x(), WorldTerrain::GetHeight(engine::Vector3(row->x(), 0.0f, row->z())), row->z());
    city->burnEndTime = info.avatar().burnendts();
    city->protectEndTime = info.avatar().protectendts();
    city->ModifyAvatarInfo();
    city->PropertyChange(city->nowPower, city->troopCount, false, 0);
}

// Refreshes the owner and the two end times of a city that is already held; an unknown one is
// skipped and not created. Durability and coin are not touched here.
void UpdateCity(const msg::structs::CityAvatarInfo& avatar) {
    auto city = WorldObjects::Find<CityData>(avatar.id());
    if (!city) return;
    city->KingdomId = avatar.kingdomid();
    city->burnEndTime = avatar.burnendts();
    city->protectEndTime = avatar.protectendts();
}

// The attacker turns to fight its target (a troop or monster with a movement).
void TurnToFight(const std::shared_ptr<app::WorldObject>& attacker, const std::shared_ptr<app::WorldObject>& defender) {
    // The attacker must be a troop or monster with a movement component and the defender a map
    // object; otherwise nobody turns. A city can therefore be a target but not a fighter.
    const bool fighter = std::dynamic_pointer_cast<PlayerTroopData>(attacker) || std::dynamic_pointer_cast<MonsterData>(attacker);
    MapObject* a = MapSide(attacker);
    MapObject* d = MapSide(defender);
    if (!fighter || a == nullptr || !a->ControlCharacterMovement || d == nullptr) return;
    // The recorded position suits a city, which stands still. A troop or monster may have walked
    // on, and OnMoveByDirNtf does not write pos, so the live transform is preferred when there is
    // one.
    engine::Vector3 target = d->pos;
    const bool movable = std::dynamic_pointer_cast<PlayerTroopData>(defender) || std::dynamic_pointer_cast<MonsterData>(defender);
    if (movable) {
        if (auto tran = d->tran()) target = tran->position();
    }
    a->ControlCharacterMovement->DoFight(true, target, false);
}

}  // namespace

// Run this before notices are expected, since a code without a handler here is not served by this
// class. The handlers are static functions, so no object has to outlive the registration.
void MapHandlers::Install() {
    auto& game = app::GameInstance::Instance();
    game.SetNoticeHandler(Code::Msg_Map_StartHangOutAck, &OnStartHangOutAck);
    game.SetNoticeHandler(Code::Msg_Map_SyncCoordNtf, &OnSyncCoordNtf);
    game.SetNoticeHandler(Code::Msg_Battle_SpriteBattleStateNtf, &OnSpriteBattleStateNtf);
    game.SetNoticeHandler(Code::Msg_Map_SpritePowerNtf, &OnSpritePowerNtf);
    game.SetNoticeHandler(Code::Msg_Map_UpdateTroopInfoNtf, &OnUpdateTroopInfoNtf);
    game.SetNoticeHandler(Code::Msg_Map_NpcActionNtf, &OnNpcActionNtf);
    game.SetNoticeHandler(Code::Msg_Map_SpriteNtf, &OnSpriteNtf);
    game.SetNoticeHandler(Code::Msg_Map_RemoveSpriteNtf, &OnRemoveSpriteNtf);
    game.SetNoticeHandler(Code::Msg_Map_MoveByDirNtf, &OnMoveByDirNtf);
    game.SetNoticeHandler(Code::Msg_Map_StopMoveNtf, &OnStopMoveNtf);
    game.SetNoticeHandler(Code::Msg_Map_MoveByPathNtf, &OnMoveByPathNtf);
    game.SetNoticeHandler(Code::Msg_City_CityNtf, &OnCityNtf);
    game.SetNoticeHandler(Code::Msg_City_CityListAck, &OnCityListAck);
    game.SetNoticeHandler(Code::Msg_Battle_TroopDamageNtf, &OnTroopDamageNtf);
    game.SetNoticeHandler(Code::Msg_Battle_CityDamageNtf, &OnCityDamageNtf);
    game.SetNoticeHandler(Code::Msg_Battle_BattleResultNtf, &OnBattleResultNtf);
    game.SetCommandHandler(&ExecuteCommand);
}

void MapHandlers::OnStartHangOutAck(const MessagePtr& message) {
    auto ack = As<msg::map::StartHangOutAck>(message);
    // A code other than 0 leaves the remaining time as it was.
    if (!ack || ack->code() != 0) return;
    Game().remainHangOutTime = static_cast<float>(ack->remainhangouttime());
}

void MapHandlers::OnSyncCoordNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::SyncCoordNtf>(message);
    if (!ntf) return;
    auto troop = WorldObjects::Find<PlayerTroopData>(ntf->spriteid());
    if (!troop || !CheckFinite(ntf->x(), ntf->z(), "SyncCoordNtf")) return;
    // The ground height under the point replaces the height, which the notice does not carry. The
    // same position goes into the record and the movement, so the two agree after the jump.
    const engine::Vector3 position(ntf->x(), WorldTerrain::GetHeight(engine::Vector3(ntf->x(), 10.0f, ntf->z())), ntf->z());
    troop->pos = position;
    if (troop->ControlCharacterMovement) troop->ControlCharacterMovement->SetPosition(position);
    if (troop->pid == Game().mPID) FollowOwnTroop(position, true);
}

void MapHandlers::OnSpriteBattleStateNtf(const MessagePtr& message) {
    auto ntf = As<msg::battle::SpriteBattleStateNtf>(message);
    if (!ntf) return;
    if (auto troop = WorldObjects::Find<PlayerTroopData>(ntf->spriteid())) troop->inBattleing = ntf->isbattling();
}

void MapHandlers::OnSpritePowerNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::SpritePowerNtf>(message);
    if (!ntf) return;
    auto object = WorldObjects::Get(ntf->id());
    if (!object) return;
    // Works for any kind of object held under the id. The total is stored first and then
    // announced, with false and 0 in the places where OnTroopDamageNtf passes true and the damage.
    object->nowPower = ntf->power();
    object->PropertyChange(ntf->power(), object->troopCount, false, 0);
}

void MapHandlers::OnUpdateTroopInfoNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::UpdateTroopInfoNtf>(message);
    if (!ntf) return;
    auto troop = WorldObjects::Find<PlayerTroopData>(ntf->id());
    if (!troop) return;
    const auto& info = ntf->info();
    troop->SetName(info.clanname());
    // The leader is stored without calling LegionChanged. A later SpriteNtf that names the same
    // leader then finds no change: 7 stored here and 7 reported there takes neither branch.
    troop->LegionLeaderId = info.legionleaderid();
    troop->kingdom_id = info.kingdomid();
    troop->level = info.clanlevel();
    troop->ShowRefresh();
}

void MapHandlers::OnNpcActionNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::NpcActionNtf>(message);
    if (!ntf) return;
    // The action is stored even if the troop is not on the map, and before ShowRefresh, so that
    // the refresh can already see it.
    Game().DicNpcAction[ntf->spriteid()] = ntf->actioncfgid();
    if (auto troop = WorldObjects::Find<PlayerTroopData>(ntf->spriteid())) troop->ShowRefresh();
}

void MapHandlers::OnSpriteNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::SpriteNtf>(message);
    if (!ntf) return;
    auto module = WorldMapModule::Current();
    // Without a current module there is no map to put sprites on, and the notice is dropped.
    if (!module) return;
    const auto type = ntf->type();
    // Checked once here, so the methods for troops, pick-ups and monsters can use the coordinates
    // as they are.
    if (type != msg::enums::citySprite && !CheckFinite(ntf->posx(), ntf->posz(), "SpriteNtf")) return;
    switch (type) {
        case msg::enums::playerTroop: SpriteTroop(*ntf, *module); break;
        case msg::enums::pickup: SpritePickUp(*ntf, *module); break;
        case msg::enums::monster: SpriteMonster(*ntf, *module); break;
        case msg::enums::citySprite: SpriteCity(*ntf); break;
        default: break;
    }
}

// Gives a scene object to records that lack one, such as those that arrived before the module
// entered its scene. Calling it again is harmless: records with a live object are passed over.
void MapHandlers::MakeMissingSceneObjects(WorldMapModule& module) {
    if (!Entered(module)) return;
    // A snapshot: making an object publishes events whose subscribers may touch the registry.
    std::vector<std::shared_ptr<app::WorldObject>> records;
    for (const auto& [id, object] : Game().allWorldObjDics) {
        if (object && !engine::Alive(object->gameObject)) records.push_back(object);
    }
    for (const auto& object : records) {
        // Checked again for each record, because making an earlier one may have removed this one
        // from the registry or given it an object in the meantime.
        if (!WorldObjects::Holds(*object) || engine::Alive(object->gameObject)) continue;
        // Each kind is made the way its sprite method does it, including the refresh that follows.
        // Cities match no branch and are passed over.
        if (auto troop = std::dynamic_pointer_cast<PlayerTroopData>(object)) {
            StoreSceneObject(*troop, module.CreatePlayerTroop(troop));
            troop->ShowRefresh();
        } else if (auto pickUp = std::dynamic_pointer_cast<PickUpItem>(object)) {
            MakePickUpObject(*pickUp, pickUp, module);
        } else if (auto monster = std::dynamic_pointer_cast<MonsterData>(object)) {
            StoreSceneObject(*monster, module.CreateMonster(monster));
            monster->PropertyChange(monster->nowPower, monster->troopCount, false, 0);
        }
    }
}

void MapHandlers::OnRemoveSpriteNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::RemoveSpriteNtf>(message);
    if (!ntf) return;
    // One notice can carry several ids; they are removed one after another.
    for (std::int64_t id : ntf->id()) WorldObjects::RemoveNow(id);
}

void MapHandlers::OnMoveByDirNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::MoveByDirNtf>(message);
    if (!ntf) return;
    auto troop = WorldObjects::Find<PlayerTroopData>(ntf->spriteid());
    if (!troop || !troop->ControlCharacterMovement || !CheckFinite(ntf->x(), ntf->z(), "MoveByDirNtf")) return;
    auto& movement = *troop->ControlCharacterMovement;
    const engine::Vector3 target(ntf->x(), 0.0f, ntf->z());
    // The direction is taken from where the troop stands now on the map, not from its recorded
    // position. A troop already at the target gets the zero vector.
    movement.MoveByAI(AIPos{target, UnitTowards(movement.transform()->position(), target)});
}

void MapHandlers::OnStopMoveNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::StopMoveNtf>(message);
    if (!ntf) return;
    auto object = WorldObjects::Get(ntf->spriteid());
    if (!object || !CheckFinite(ntf->x(), ntf->z(), "StopMoveNtf")) return;
    if (MapObject* map = MapSide(object); map != nullptr && map->ControlCharacterMovement) {
        // The path is cleared before the stop point is given; otherwise the object could go on
        // along its old route. The zero direction means there is no heading beyond that point.
        map->ControlCharacterMovement->SetMovePath(std::nullopt);
        map->ControlCharacterMovement->MoveByAI(AIPos{engine::Vector3(ntf->x(), 0.0f, ntf->z()), engine::Vector3()});
    }
    // A stop of the own troop also ends automatic travel; this does not depend on a movement
    // component.
    if (auto own = WorldObjects::Own(); own && own->id == ntf->spriteid()) MapHooks().setAutoGoing(false);
}

void MapHandlers::OnMoveByPathNtf(const MessagePtr& message) {
    auto ntf = As<msg::map::MoveByPathNtf>(message);
    if (!ntf) return;
    auto object = WorldObjects::Get(ntf->spriteid());
    if (!object) return;
    // The list holds x and z in turn: four numbers 1, 2, 3, 4 are the two points (1, 2) and (3,
    // 4).
    const int count = ntf->coords_size();
    if (count % 2 != 0) return;  // an odd list is no route at all
    // The limit is tested before anything is reserved, so an overlong list costs no memory for
    // points.
    if (count / 2 > kMaxPathPoints) {
        engine::Debug::LogRepeated(engine::LogType::Warning, "MoveByPathNtf.long", "MoveByPathNtf with " + std::to_string(count / 2) + " points is ignored");
        return;
    }
    std::vector<engine::Vector3> path;
    // One place more than the points received, for the current position put in front below.
    path.reserve(static_cast<std::size_t>(count / 2 + 1));
    for (int i = 0; i + 1 < count; i += 2) {
        // One bad coordinate discards the whole route, since leaving out a single point would
        // change the way taken.
        if (!CheckFinite(ntf->coords(i), ntf->coords(i + 1), "MoveByPathNtf")) return;
        path.emplace_back(ntf->coords(i), 10.0f, ntf->coords(i + 1));
    }
    if (path.empty()) return;
    MapObject* map = MapSide(object);
    if (map == nullptr) return;
    if (auto tran = map->tran()) {
        // The route has to begin where the object stands, or it would start at the first received
        // point. With two points received the movement gets three.
        path.insert(path.begin(), tran->localPosition());
        if (auto own = WorldObjects::Own(); own && own->id == ntf->spriteid()) MapHooks().setAutoGoing(true);
    }
    if (map->ControlCharacterMovement) map->ControlCharacterMovement->SetMovePath(path);
}

void MapHandlers::OnCityNtf(const MessagePtr& message) {
    if (auto ntf = As<msg::city::CityNtf>(message)) UpdateCity(ntf->city());
}

void MapHandlers::OnCityListAck(const MessagePtr& message) {
    auto ack = As<msg::city::CityListAck>(message);
    if (!ack) return;
    // The list updates cities one by one in the same way as a single CityNtf.
    for (const auto& city : ack->cities()) UpdateCity(city);
}

// Reports the damage, turns the attacker and, if the defender has no power left, takes it off the
// map. The own main troop is the exception: it stays registered even when defeated.
void MapHandlers::OnTroopDamageNtf(const MessagePtr& message) {
    auto ntf = As<msg::battle::TroopDamageNtf>(message);
    if (!ntf) return;
    auto attacker = WorldObjects::Get(ntf->attacker());
    auto defender = WorldObjects::Get(ntf->defender());
    if (!attacker || !defender) return;
    defender->PropertyChange(ntf->trooppower(), defender->troopCount, true, ntf->damage());
    TurnToFight(attacker, defender);
    // Keep this after PropertyChange, which has been given the new power. With power left the
    // fight goes on and nothing is cleaned up; 0 or less counts as defeat.
    if (defender->nowPower > 0) return;

    MapObject* a = MapSide(attacker);
    MapObject* d = MapSide(defender);
    if (a != nullptr && a->ControlCharacterMovement) a->ControlCharacterMovement->ReBirth();
    const std::int64_t mainTroop = MainTroopId();
    if (defender->id != mainTroop && d != nullptr) {
        if (d->ControlCharacterMovement) d->ControlCharacterMovement->DoDead();
        // The widget is found by the defender's id and closed before the record is erased. The
        // local shared pointer keeps the record usable for the lines after Erase.
        if (d->uiMapWidget) app::UIManager::Instance().Close3DUI(WorldMapModule::kWidget, defender->id);
        WorldObjects::Erase(defender->id);
        // The body goes 1.5 s later, unless the scene (and with it the crowd manager) went first:
        // a stale crowd index must not remove a troop of the next manager.
        std::weak_ptr<engine::GameObject> body = defender->gameObject;
        // -1 stands for a defender without a crowd troop; the timer then skips the removal. The
        // index is copied now, because the timer keeps no hold on the record.
        std::int32_t crowdIndex = -1;
        if (d->ControlCharacterMovement && d->ControlCharacterMovement->cTroop) {
            crowdIndex = d->ControlCharacterMovement->cTroop->troopIndex;
        }
        // Held weakly, so the pending timer does not prolong the life of a manager whose scene has
        // closed.
        std::weak_ptr<app::SoldierCrowdManager> crowd = app::GameBoot::troopManager;
        const std::uint64_t session = WorldObjects::Session();
        app::TimeInstance::Instance().AddTimerCallback(
            kDefeatSeconds,
            [body, crowdIndex, crowd, session] {
                if (auto go = body.lock(); go && engine::Alive(go)) {
                    // The selection ring may hang on the body and has to be taken off first, or it
                    // would be destroyed with it.
                    WorldObjects::KeepRingOff(go);
                    engine::EngineObject::Destroy(go);
                }
                auto manager = crowd.lock();
                // The crowd index has a meaning just within the manager and session it came from.
                // All must still hold: the same manager, the same session number, an open session
                // and an index of 0 or more.
                if (!manager || manager != app::GameBoot::troopManager || session != WorldObjects::Session() ||
                    !WorldObjects::SessionOpen() || crowdIndex < 0) {
                    return;
                }
                if (auto* troops = dynamic_cast<::crowd::TroopManager*>(manager.get())) troops->RemoveTroop(crowdIndex);
            },
            false);
    }
    // Once a fight of the main troop is decided, on either side, the HUD's target buttons and the
    // ring have lost their purpose.
    if (attacker->id == mainTroop || defender->id == mainTroop) ReleaseTouched();
}

void MapHandlers::OnCityDamageNtf(const MessagePtr& message) {
    auto ntf = As<msg::battle::CityDamageNtf>(message);
    if (!ntf) return;
    auto attacker = WorldObjects::Get(ntf->attacker());
    auto defender = WorldObjects::Get(ntf->defender());
    if (!attacker || !defender) return;
    TurnToFight(attacker, defender);
    // The attacker turns to any target, but the damage is applied to cities alone.
    if (auto city = std::dynamic_pointer_cast<CityData>(defender)) city->CityLifeChange(ntf->damage());
}

void MapHandlers::OnBattleResultNtf(const MessagePtr& message) {
    auto ntf = As<msg::battle::BattleResultNtf>(message);
    if (!ntf) return;
    // Copied out of the message, because the screen opens later and the callback must not depend
    // on the message still being there.
    const bool isWin = ntf->iswin();
    app::UIManager::Instance().ShowUIAsync("UIMapSettlement", [isWin](const std::shared_ptr<engine::GameObject>& go) {
        if (!go) return;
        // The result is handed over by calling OnShow on the new screen with a boxed bool; a load
        // that gives no object ends quietly.
        if (auto screen = go->GetComponent<app::UIComponent>()) screen->OnShow(core::BoxedValue::FromBool(isWin));
    });
    if (auto own = WorldObjects::Own(); own && own->uiMapWidget) own->uiMapWidget->HideHP();
}

// Runs a named command: "HitMonster" and "PickUp" send the own troop to the nearest target of that
// kind, "OpenUI" and "GoHome" open the screen named by the parameter. Other names do nothing.
void MapHandlers::ExecuteCommand(const std::string& command, const platform::ObjectPtr& parameter,
                                 const platform::ObjectPtr&) {
    if (command == "HitMonster" || command == "PickUp") {
        const bool monster = command == "HitMonster";
        // The parameter counts for "HitMonster" alone; without one the reach is 0.
        const std::int32_t reach = monster && parameter ? platform::Convert::ChangeType<std::int32_t>(parameter) : 0;
        auto own = WorldObjects::Own();
        if (!own || !own->ControlCharacterMovement) return;
        auto ownTran = own->tran();
        if (!ownTran) return;
        const engine::Vector3 from = ownTran->position();
        std::shared_ptr<engine::Transform> nearest;
        // The starting value is also the search limit: a target 20000 or more away is not taken.
        // Records without a transform are skipped, as there is no live position to measure.
        float best = 20000.0f;
        for (const auto& [id, object] : Game().allWorldObjDics) {
            const bool kind = monster ? std::dynamic_pointer_cast<MonsterData>(object) != nullptr
                                      : std::dynamic_pointer_cast<PickUpItem>(object) != nullptr;
            MapObject* map = kind ? MapSide(object) : nullptr;
            auto tran = map ? map->tran() : nullptr;
            if (!tran) continue;
            const float distance = engine::Vector3::Distance(tran->position(), from);
            if (distance < best) {
                best = distance;
                nearest = tran;
            }
        }
        if (!nearest) return;
        const auto& distances = MapDistances::Current();
        // The second distance applies to monsters unless the reach is 1. So "HitMonster" without a
        // parameter uses index 1, while "HitMonster" with 1 and "PickUp" use index 0.
        const float b = distances.player_collect_distance +
                        distances.player_collect_distances[monster && reach != 1 ? 1 : 0];
        const engine::Vector3 at = nearest->position();
        // The goal lies b short of the target on the line back to the troop. With the troop at (0,
        // 0, 0), the target at (10, 0, 0) and b = 2 the direction is (-1, 0, 0) and the goal (8,
        // 0, 0).
        own->ControlCharacterMovement->MoveByAI(AIPos{at + UnitTowards(at, from) * b, engine::Vector3()});
    } else if (command == "OpenUI" || command == "GoHome") {
        if (!parameter) return;  // "OpenUI" without a name opens nothing either
        std::shared_ptr<platform::String> name;
        platform::Convert::Throw(platform::Convert::To(parameter, name));
        // A conversion that yields no string opens nothing; any other name still has to pass the
        // class check in OpenWithNoData.
        if (name) OpenWithNoData(name->Value());
    }
}

}  // namespace world
