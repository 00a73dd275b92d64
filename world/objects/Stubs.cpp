// Temporary bodies so that the library links while the behaviour lands.
#include "world/objects/CampJudgment.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldCaptive.h"
#include "world/objects/WorldMapSeams.h"
#include "world/objects/WorldObjects.h"

namespace world {

// The four values are dropped, so the distances stay as they were constructed.
void MapDistances::Set(float, float, float, float) {}
void MapDistances::FillFromConst(const ExcelToProtobuf::Table_Const&) {}
// The instance is built on the first call and shared by every later one. Callers get a reference,
// so a change made through it is seen by all of them.
MapDistances& MapDistances::Current() { static MapDistances d; return d; }
WorldMapSeams& WorldMapSeams::Current() { static WorldMapSeams s; return s; }

// With no transform for any object, callers take their path for a scene object that does not
// exist.
std::shared_ptr<engine::Transform> MapObject::tran() const { return nullptr; }
void MapObject::ChangeProperty(std::int64_t, std::int32_t, bool, std::int64_t) {}
// A cross-cast between two sibling bases: it is resolved at run time from the object's real class,
// and gives null for a null pointer or for a class without a MapObject base.
MapObject* MapSide(app::WorldObject* object) { return dynamic_cast<MapObject*>(object); }

PlayerTroopData::PlayerTroopData() {}
// Stores the text exactly as given, with no table lookup and no widget redraw.
void PlayerTroopData::SetName(const std::string& value) { name = value; }
void PlayerTroopData::ShowRefresh() {}
void PlayerTroopData::PropertyChange(std::int64_t, std::int32_t, bool, std::int64_t) {}
// The ids are ignored, so the captive list and its models stay as they are.
void PlayerTroopData::RefreshCaptive(const std::vector<std::int64_t>&) {}
void PlayerTroopData::DestroyObject() {}
void PlayerTroopData::DestroyPlayerObject() {}
void PlayerTroopData::LegionChanged(std::int64_t) {}
void PlayerTroopData::InCityChange(std::int64_t) {}
void PlayerTroopData::ShowOrHide() {}
void PlayerTroopData::PlayReturnBloodParticle() {}
void PlayerTroopData::AddContinuousReturnBloodParticle() {}
void PlayerTroopData::RemoveContinuousReturnBloodParticle() {}
void PlayerTroopData::PlaceCaptive(std::int32_t) {}
void PlayerTroopData::RetryShowOrHide(std::int64_t, bool) {}

// The fields keep their initialisers from the class: cfgId and monsterType 0, moveSpeed 6.
MonsterData::MonsterData() {}
void MonsterData::PropertyChange(std::int64_t, std::int32_t, bool, std::int64_t) {}
void MonsterData::DestroyObject() {}

// No argument is stored and no table is read, so itemInfo stays null, Quality stays 0, and nothing
// here throws for a pick-up without content.
PickUpItem::PickUpItem(std::shared_ptr<msg::structs::ItemInfo>, std::int32_t, std::int64_t) {}
void PickUpItem::PropertyChange(std::int64_t, std::int32_t, bool, std::int64_t) {}
void PickUpItem::DestroyObject() {}
void PickUpItem::AdditionalEffect(std::int32_t) {}
void PickUpItem::Open(std::int32_t) {}

CityData::CityData() {}
void CityData::PropertyChange(std::int64_t, std::int32_t, bool, std::int64_t) {}
// The damage is dropped; the city's durability does not change.
void CityData::CityLifeChange(std::int64_t) {}
void CityData::ModifyAvatarInfo() {}
void CityData::DestroyObject() {}

WorldCaptive::WorldCaptive() {}
CampJudgment::CampJudgment() {}
void CampJudgment::JudgmentColor(std::int32_t) {}

CharacterMovement::CharacterMovement() {}
void CharacterMovement::MoveByJoystick(const engine::Vector2&) {}
void CharacterMovement::DoMove(bool, bool) {}
void CharacterMovement::SendMovePB(bool) {}
// The place is not kept, so Position below gives its default value whatever was set here.
void CharacterMovement::SetPosition(const engine::Vector3&) {}
void CharacterMovement::MoveByAI(const AIPos&) {}
void CharacterMovement::SetMovePath(const std::optional<std::vector<engine::Vector3>>&) {}
void CharacterMovement::DoFight(bool, const engine::Vector3&, bool) {}
void CharacterMovement::DoDead() {}
void CharacterMovement::ReBirth() {}
// The answer does not depend on DoDead or ReBirth, which change nothing: a troop counts as living
// throughout.
bool CharacterMovement::IsPlayerDead() const { return false; }
void CharacterMovement::ShowOrHide(bool) {}
// Builds no crowd troop from the names; the result is a default vector.
engine::Vector3 CharacterMovement::CreateCTroop(const std::array<std::string, 5>&, std::int32_t) { return {}; }
void CharacterMovement::Temporary_ModifyCTroopSoldier(std::int32_t, const std::string&, std::int32_t) {}
void CharacterMovement::MoveCTroop(const engine::Vector3&, const engine::Vector3&) {}
void CharacterMovement::PlayTroopAnimation(std::uint8_t, std::int32_t) {}
void CharacterMovement::DoAttack(std::int32_t) {}
// Returns false for any arguments and applies no damage, as does DoDamageByPoison.
bool CharacterMovement::DoDamage(std::int32_t, std::int32_t) { return false; }
bool CharacterMovement::DoDamageByPoison(std::int32_t) { return false; }
void CharacterMovement::DoCheckCollide(bool) {}
void CharacterMovement::HoldCheck() {}
void CharacterMovement::DoApproachingTarget() {}
void CharacterMovement::DoMonsterPause(bool) {}
void CharacterMovement::CleanColliding() {}
engine::Vector3 CharacterMovement::Position() const { return {}; }
void CharacterMovement::Start() {}
void CharacterMovement::Update() {}
void CharacterMovement::PathStep(float) {}
void CharacterMovement::ReportTickRefresh() {}
void CharacterMovement::PlayModel(const char*) {}
void CharacterMovement::FaceModel(const engine::Vector3&) {}

// The registry calls agree with each other: Add refuses every record, so Get finds none, Holds
// denies all, and RemoveNow reports that nothing was removed.
std::shared_ptr<app::WorldObject> WorldObjects::Get(std::int64_t) { return nullptr; }
bool WorldObjects::Holds(const app::WorldObject&) { return false; }
bool WorldObjects::Add(const std::shared_ptr<app::WorldObject>&) { return false; }
bool WorldObjects::RemoveNow(std::int64_t) { return false; }
void WorldObjects::DestroyQueued(std::int64_t) {}
void WorldObjects::DestroyAll() {}
// Gives null even after SetOwn, which discards its troop; callers must therefore handle having no
// own troop.
std::shared_ptr<PlayerTroopData> WorldObjects::Own() { return nullptr; }
void WorldObjects::SetOwn(std::shared_ptr<PlayerTroopData>) {}
void WorldObjects::OpenSession() {}
void WorldObjects::CloseSession() {}
// Stays 0 however often OpenSession is called, and SessionOpen stays false, so the two cannot tell
// one map visit from the next.
std::uint64_t WorldObjects::Session() { return 0; }
bool WorldObjects::SessionOpen() { return false; }
// The function-local instances of MapDistances and WorldMapSeams above are left as they are.
void WorldObjects::ResetState() {}

}  // namespace world
