/*
 * Steps a running battle frame by frame, spreading work over a counter that runs from 0 to 9.
 * Scene objects and crowd are kept together in both directions: moving troops push their position
 * into the crowd, fighting ones take the hero position back from it. Count 9 also shrinks the zone
 * and ages loose soldiers, while the troop whose id equals the count gets its full visit: power,
 * death, damage outside the zone, pickup and decision. Death has two stages, as ArenaTroopDead
 * marks a troop and a later visit removes it. Id 0 is the player.
 */
#include <cmath>

#include "app/boot/GameBoot.h"
#include "app/tables/TableManager.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModule.h"
#include "arena/battle/ArenaModuleSetup.h"
#include "arena/battle/MapSmoke.h"
#include "crowd/TroopManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/arena/ArenaInstance.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Numeric.h"
#include "tables/system/Const.pb.h"
#include "world/camera/CameraManager.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapDistances.h"
#include "world/scenery/MapRender.h"
#include "platform/runtime/DroppedOnReset.h"

namespace arena::battle {
namespace {

using engine::Vector3;
namespace BS = crowd::BodyStatus;

// Height counts too, so a point well above or below the centre is further away than its flat
// distance suggests.
float DistanceToCentre(const Vector3& p) {
    const float dx = p.x - ArenaModule::kCentreX, dy = p.y - ArenaModule::kCentreY, dz = p.z - ArenaModule::kCentreZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Null when the troop has no live scene object. Callers then skip the step or use the recorded
// position.
std::shared_ptr<engine::Transform> NodeOf(const world::PlayerTroopData& troop) {
    return (troop.gameObject && troop.gameObject->IsAlive()) ? troop.gameObject->transform() : nullptr;
}

// A missing table or row, or a failed load, gives 0. For ZoneRange_Change this means that the
// zone's goal is its present size, so nothing shrinks.
float ConstRow(std::int32_t id) {
    try {
        auto table = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Const>();
        if (const auto* row = table ? table.Find(id) : nullptr) return row->float_value();
    } catch (const platform::Exception& e) {
        engine::Debug::LogWarning(std::string("ArenaModule: ") + e.what());
    }
    return 0.0f;
}

}  // namespace

ArenaModule::WidgetHooks& ArenaModule::widgetHooks() {
    return platform::DroppedOnReset<WidgetHooks>::Instance("arena.battle.WidgetHooks");
}

// Does nothing for a troop without a map widget or while no hook is set, so the battle code can
// call it freely.
void ArenaModule::RefreshWidget(world::PlayerTroopData& troop, bool isSkill) {
    if (troop.uiMapWidget && widgetHooks().propertyChange) widgetHooks().propertyChange(troop, IndexOf(troop), isSkill);
}

// Each condition asks first whether its step is due, and only then calls DoNewPlayerGuide, so the
// short-circuit order matters. The guide is asked afresh for each block, and several blocks can
// run in the same frame.
void ArenaModule::TutorialHooks() {
    auto& guide = features::GuideInstance::Instance();
    auto& bus = core::EventManager::Instance();
    if (guide.IsOpenWall() && guide.DoNewPlayerGuide()) {
        Vector3 lo, hi;
        guide.GetMoveLimitPos(lo, hi);
        CreateAirWall(lo, hi);
        bus.Publish(core::GuideArenaWallSet);
    }
    if (guide.IsCloseMoveLimitPos() && guide.DoNewPlayerGuide()) {
        CleanAirWall();
        bus.Publish(core::GuideArenaCloseWallSet);
    }
    // Held back while a hand move or an enemy step is pending. The enemy step shows its own talk
    // at the end of GuidedEnemyOrSoldiers.
    if (guide.GetTalkGroup() >= 1 && !guide.IsHandMove() && guide.CreateEnemyPos() <= 0 && guide.DoNewPlayerGuide())
        guide.UITalk(guide.GetTalkGroup(), true);
    if (guide.IsHandMove() && guide.DoNewPlayerGuide()) guide.HandMove();
    if (guide.CreateEnemyPos() >= 1 && guide.DoNewPlayerGuide()) GuidedEnemyOrSoldiers();
    if (guide.IsUIControl() && guide.DoNewPlayerGuide()) {
        guide.DoShowUI();
        guide.GuideSetShowComTip = true;
        bus.Publish(core::GuideArenaShowComSet);
    }
    if (guide.IsCheckReduceRange() && guide.DoNewPlayerGuide()) {
        ZoneRange_Change();
        CreateSoldierByWave();
        bus.Publish(core::GuideArenaReduceRangeSet);
    }
    if (guide.IsCheckOpenTimeCount() && guide.DoNewPlayerGuide()) bus.Publish(core::GuideArenaTimeSet);
}

// Value 3 creates soldiers near the player, while other values switch on the configured enemies
// and send them towards the player. The "enemy created" event goes out at once unless the row asks
// for a pickup or a kill.
void ArenaModule::GuidedEnemyOrSoldiers() {
    auto& guide = features::GuideInstance::Instance();
    const auto g = guide.GetGuideCfg();
    if (!g) return;
    const auto k = guide.CreateEnemyPos();
    const auto player = troops.find(0);
    const bool hasPlayer = player != troops.end() && player->second->gameObject;
    if (k == 3) {
        if (hasPlayer) {
            guide.CreateSoldiers(player->second->gameObject, [this](const Vector3& at, std::int32_t id, bool guided) {
                CreateSoldier(at, id, guided);
            });
        }
        if (!g->pick_soldier()) {
            guide.GuideSetEnmeyTip = true;
            core::EventManager::Instance().Publish(core::GuideArenaCreateEnemySet);
        }
    } else {
        for (const auto n : g->enemy_id()) {
            auto t = ModifyTroopValid(n, true);
            if (!t) continue;
            // With value 1 the enemy comes along but loses its permission to attack.
            if (k == 1) ModifyTroopArenaStatus(*t, ArenaStatus::AllowAttack, false);
            if (!hasPlayer) continue;
            const auto p = features::GuideInstance::GenerateRandomPoint(player->second->gameObject,
                                                                        static_cast<float>(g->enemy_dis()),
                                                                        static_cast<float>(g->enemy_angle()));
            // The position has to be set before the run order, because ModifyTroopPosition also
            // sets the agent's destination to the new place. In the other order that would replace
            // the way to the player.
            ModifyTroopPosition(n, p);
            MoveTroopToDest(*t, *player->second);
            if (g->kill_enemy()) guide.enemyIds.push_back({n, nullptr});
        }
        // When the enemies have to be killed, their ids were collected in enemyIds above and the
        // event is not published here. ArenaTroopDead reports each death to the guide.
        if (!g->kill_enemy()) {
            guide.GuideSetEnmeyTip = true;
            core::EventManager::Instance().Publish(core::GuideArenaCreateEnemySet);
        }
    }
    if (g->desc_type() >= 1) guide.UITalk(g->desc_type(), false);
}

// The order within a frame matters: the crowd is updated first, then the zone and one troop visit,
// and only then are positions copied between crowd and scene. The counter moves on at the very
// end, so all the checks in one frame see the same value.
void ArenaModule::Update() {
    if (features::GuideInstance::Instance().GuideInArena()) TutorialHooks();
    auto* crowdManager = Crowd();
    if (mapStatus >= 1 && currentControlCharacterMovement) {
        if (mapRender) mapRender->UpdateLoad(currentControlCharacterMovement->Position());
        if (crowdManager) crowdManager->Update();
    }
    if (refreshID == 9) ZoneStep();
    if (mapStatus >= 2) {
        // The counter serves directly as a troop id, so a troop is visited once in ten frames, and
        // only ids 0 to 9 get a visit.
        if (troops.contains(refreshID)) {
            const auto index = IndexOf(*troops[refreshID]);
            if (crowdManager && index >= 0 && crowdManager->IsValid(index)) VisitTroop(refreshID);
        }
        FollowCrowds();
        // In a fight the crowd leads: the player's node and arrows are set to the hero position it
        // reports. The other troops get the same for their node in the walk below.
        if (auto player = troops.find(0); player != troops.end() && crowdManager) {
            auto& t = *player->second;
            const auto& movement = t.ControlCharacterMovement;
            const auto index = IndexOf(t);
            Vector3 pos, dir;
            if (movement && movement->cTroop && (movement->cTroop->status & BS::Fighting) && index >= 0 &&
                crowdManager->GetTroopHeroPos(index, pos, dir)) {
                if (auto node = NodeOf(t)) node->SetPosition(pos);
                if (movement->Arrows) {
                    movement->Arrows->SetPosition(pos);
                    // A zero vector has no direction to look along, so the arrows then keep their
                    // last rotation.
                    if (dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f)
                        movement->Arrows->SetRotation(engine::Quaternion::LookRotation(dir));
                }
                movement->MoveCTroop(pos, dir);
            }
        }
        const float dt = engine::Time::deltaTime();
        const auto& arenaRow = features::ArenaInstance::Instance().NowArena;
        const bool fireballs = arenaRow && arenaRow->order() > 1000;
        // A fireball may end a troop; the walk goes over a copy of the records.
        std::vector<std::shared_ptr<world::PlayerTroopData>> walk;
        for (const auto& [id, troop] : troops) walk.push_back(troop);
        for (const auto& troop : walk) {
            const auto& movement = troop->ControlCharacterMovement;
            const auto index = IndexOf(*troop);
            Vector3 pos, dir;
            if (troop->id != 0 && crowdManager && movement && movement->cTroop &&
                (movement->cTroop->status & BS::Fighting) && index >= 0 && crowdManager->GetTroopHeroPos(index, pos, dir)) {
                if (auto node = NodeOf(*troop)) node->SetPosition(pos);
            }
            if (refreshID == 0) {
                troop->SkillCDTime_Fire1 -= dt;
                troop->SkillCDTime_HpUp1 -= dt;
                if (troop->id != 0 && fireballs) UseSkillFire1(*troop);
            }
        }
        // The selection ring follows the target until its Death bit is set.
        if (TargetTroop && crowdManager) {
            const auto& movement = TargetTroop->ControlCharacterMovement;
            const auto index = IndexOf(*TargetTroop);
            Vector3 pos, dir;
            if (movement && movement->cTroop && !(movement->cTroop->status & BS::Death) && index >= 0 && selCycle &&
                crowdManager->GetTroopHeroPos(index, pos, dir))
                selCycle->transform()->SetPosition(pos);
        }
    }
    // Moves the arm length by 0.1 per second and takes the end value exactly once the rest is
    // smaller than one step. Without that the length could swing around the end and never equal
    // it. From 0.50 to 0.52 takes about 0.2 seconds.
    if (cameraArmLen != cameraArmLenEndValue) {
        const float step = 0.1f * engine::Time::deltaTime();
        const float left = cameraArmLenEndValue - cameraArmLen;
        cameraArmLen = std::fabs(left) < step ? cameraArmLenEndValue : cameraArmLen + (left > 0 ? step : -step);
        world::CameraManager::Instance().SetZoomValue(cameraArmLen, false);
    }
    if (gameState == GameState::Fight && Skill_NowCDTime > 0.0f) Skill_NowCDTime -= engine::Time::deltaTime();
    refreshID = refreshID >= 9 ? 0 : refreshID + 1;
}

// Runs on every tenth frame. Expiry and the star soldiers are handled even while the zone stands
// still, but loose soldiers and runaway points are tested against the border only when it has
// moved.
void ArenaModule::ZoneStep() {
    // A negative goal means that no shrinking takes place.
    if (ZoneRange_MoveToSize >= 0.0f && ZoneRange_NowSize > ZoneRange_MoveToSize) {
        // The factor 10 makes up for the nine frames between two steps. With a SubSize of 2 and
        // frames of 0.02 seconds a step takes off 0.4, which is 2 per second. The maximum stops it
        // exactly at the goal.
        ZoneRange_NowSize =
            std::max(ZoneRange_MoveToSize, ZoneRange_NowSize - 10.0f * ZoneRange_SubSize * engine::Time::deltaTime());
        const float progress = ZoneRange_MaxSize != 0.0f ? ZoneRange_NowSize / ZoneRange_MaxSize : 0.0f;
        for (const auto& ring : {ZoneRange_Tran1, ZoneRange_Tran2}) {
            if (auto smoke = (ring && ring->gameObject()) ? ring->gameObject()->GetComponent<MapSmoke>() : nullptr)
                smoke->SetSize(progress);
        }
        LooseSoldierZoneStep();
        // Goes backwards, so that erasing an entry doesn't shift those still to be tested.
        for (auto i = runawayPoses.size(); i-- > 0;) {
            if (DistanceToCentre(runawayPoses[i].pos) > ZoneRange_NowSize)
                runawayPoses.erase(runawayPoses.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (ZoneRange_Fire && ZoneRange_Fire->IsAlive()) {
        // The last scaling is ended before the next begins, or two tweens would pull on the same
        // transform. The width follows the zone, 84.5 for a size of 100, while the height stays at
        // 3.5.
        engine::TweenEngine::Instance().Kill(*ZoneRange_Fire);
        engine::TweenEngine::Scale(ZoneRange_Fire, Vector3(0.845f * ZoneRange_NowSize, 3.5f, 0.845f * ZoneRange_NowSize),
                                   0.25f);
    }
    LooseSoldierExpiry();
    if (auto* crowdManager = Crowd()) crowdManager->UpdateStarSoldiers();
}

// Update calls this only for an existing record with a valid crowd index; the lookup by brackets
// would otherwise insert an empty one. The shared pointer is copied so that the troop outlives its
// removal from the map within this call.
void ArenaModule::VisitTroop(std::int64_t n) {
    auto* crowdManager = Crowd();
    auto troop = troops[n];
    const auto& movement = troop->ControlCharacterMovement;
    const auto index = IndexOf(*troop);
    const float now = engine::Time::time();
    if (movement->cTroop->status & BS::Death) {
        // The body stays for five seconds after ArenaTroopDead stamped the time, and then both
        // object and record go.
        if (now - movement->cTroop->animStartTime > 5.0f) {
            if (troop->pid != 0) troop->DestroyObject();
            else troop->DestroyPlayerObject();
            troops.erase(n);
            // Its crowd slot went with it (and may be handed to another troop): no dead body to update.
            return;
        }
    } else {
        troop->nowPower = crowdManager->GetTroopPower(index).first;
        RefreshWidget(*troop, false);
        // The crowd already reports the death while the troop's own status doesn't yet.
        // ArenaTroopDead sets that status, so the next visit takes the branch above and the killer
        // is rewarded only once.
        if (crowdManager->GetTroopStatus(index) & BS::Death) {
            // The source is held weakly. If the killer is gone or there was none, nobody receives
            // soldiers and ArenaTroopDead gets null.
            auto killer = troop->DamageSourceTroop.lock();
            if (killer) {
                const auto killerIndex = IndexOf(*killer);
                const auto node = NodeOf(*troop);
                const Vector3 at = node ? node->position() : troop->pos;
                if (killerIndex >= 0) {
                    // The soldiers that the dead troop picked up during the battle go to the
                    // killer, starting from the place where it fell.
                    for (const auto& s : troopSoldiers[n])
                        crowdManager->ReceiveSoldierFromEnemy(killerIndex, s.SoldierType, at, 1, s.maxPower, s.Atk, 0);
                }
                RefreshWidget(*killer, false);
            }
            ArenaTroopDead(n, killer);
        } else if (auto node = NodeOf(*troop)) {
            if (DistanceToCentre(node->position()) > ZoneRange_NowSize) {
                // Holds the time since when the troop has been outside, or -1 inside. A troop
                // first seen outside at 20.0 is hurt at the first visit from 21.0 on, and then the
                // second starts again.
                if (troop->unsafe_time <= 0.0f) troop->unsafe_time = now;
                if (now - troop->unsafe_time >= 1.0f) {
                    // Clears the last attacker, so that a death caused by the zone isn't credited
                    // to anyone.
                    troop->DamageSourceTroop.reset();
                    const auto limit = NowArena ? NowArena->fog_dmg_lmt() : 0;
                    // The clamp keeps a large table value from wrapping around in the cast to 32
                    // bits.
                    movement->DoDamageByPoison(static_cast<std::int32_t>(
                        std::clamp<std::int64_t>(limit, INT32_MIN, INT32_MAX)));
                    RefreshWidget(*troop, false);
                    troop->unsafe_time = now;
                }
                // Only robots run back by themselves, and one that is already running away isn't
                // ordered again.
                if (n >= 1 && !(movement->cTroop->status & BS::RunAway)) DoRunAway(*troop, true);
            } else {
                troop->unsafe_time = -1.0f;
            }
            LooseSoldierStep(*troop, 2.0f * world::MapDistances::Current().player_collect_distance);
            if (troops.contains(n)) TroopDecision(*troop);
        }
    }
    if (index >= 0) crowdManager->UpdateTroopDeadBody(index);
}

// The counterpart to the fight handling in Update: here the scene object leads and the crowd
// follows. The player is included only while its Following flag is set.
void ArenaModule::FollowCrowds() {
    auto* crowdManager = Crowd();
    if (!crowdManager) return;
    for (const auto& [id, troop] : troops) {
        const auto& movement = troop->ControlCharacterMovement;
        const auto index = IndexOf(*troop);
        if (!movement || !movement->cTroop || index < 0 || !crowdManager->IsValid(index)) continue;
        if (id == 0 && !(troop->areanStatus & ArenaStatus::Following)) continue;
        if (!(movement->cTroop->status & BS::Moving)) continue;
        auto node = NodeOf(*troop);
        if (!node) continue;
        Vector3 dir;
        if (movement->navMeshAgent) {
            const auto v = movement->navMeshAgent->velocity();
            const float length = std::sqrt(v.x * v.x + v.z * v.z);
            // An agent that is almost standing still leaves the direction at zero, which avoids
            // dividing by a tiny length. A velocity of (3, 0, 4) becomes (0.6, 0, 0.8).
            if (length >= 0.00001f) dir = Vector3(v.x / length, 0.0f, v.z / length);
        }
        movement->MoveCTroop(node->position(), dir);
    }
}

// Puts four walls around the rectangle between two corners. Centre and absolute size come out the
// same whichever corner is given first. For x from 60 to 100 and z from 80 to 110 the walls stand
// at z 110 and 80, and at x 100 and 60.
void ArenaModule::CreateAirWall(const Vector3& posMin, const Vector3& posMax) {
    const Vector3 c((posMin.x + posMax.x) / 2, (posMin.y + posMax.y) / 2, (posMin.z + posMax.z) / 2);
    const float y = 10.0f + c.y;
    const float w = std::fabs(posMax.x - posMin.x);
    const float d = std::fabs(posMax.z - posMin.z);
    CreateWallCollider(Vector3(c.x, y, c.z + d / 2), Vector3(w, 30, 2));
    CreateWallCollider(Vector3(c.x, y, c.z - d / 2), Vector3(w, 30, 2));
    CreateWallCollider(Vector3(c.x + w / 2, y, c.z), Vector3(2, 30, d));
    CreateWallCollider(Vector3(c.x - w / 2, y, c.z), Vector3(2, 30, d));
}

void ArenaModule::CleanAirWall() {
    for (auto& [key, wall] : airWalls)
        if (wall && wall->IsAlive()) engine::EngineObject::Destroy(wall);
    airWalls.clear();
}

// Ids of zero and below are refused, so the player can't be switched this way. The record is
// returned even when the crowd could not be told, so a result only proves that the troop exists.
std::shared_ptr<world::PlayerTroopData> ArenaModule::ModifyTroopValid(std::int64_t troopId, bool enable) {
    if (troopId <= 0) return nullptr;
    auto found = troops.find(troopId);
    if (found == troops.end()) return nullptr;
    const auto index = IndexOf(*found->second);
    if (auto* crowdManager = Crowd(); crowdManager && index >= 0) crowdManager->SetTroopEnable(index, enable);
    return found->second;
}

// The position lives in the scene node, the AI goal, the crowd and the agent's destination. All of
// them are set together, or one left behind could draw the troop back to its old place.
void ArenaModule::ModifyTroopPosition(std::int64_t troopId, const Vector3& pos) {
    if (troopId <= 0) return;
    auto found = troops.find(troopId);
    if (found == troops.end()) return;
    auto& troop = *found->second;
    if (auto node = NodeOf(troop)) node->SetPosition(pos);
    troop.moveToPosAI = pos;
    const auto index = IndexOf(troop);
    if (auto* crowdManager = Crowd(); crowdManager && index >= 0) crowdManager->ModifyTroopPosition(index, pos);
    if (troop.ControlCharacterMovement && troop.ControlCharacterMovement->navMeshAgent)
        troop.ControlCharacterMovement->navMeshAgent->SetDestination(pos);
}

void ArenaModule::MoveTroopToDest(world::PlayerTroopData& troop, const world::PlayerTroopData& target) {
    ModifyTroopArenaStatus(troop, ArenaStatus::Following, true);
    const auto node = NodeOf(target);
    DoRun(troop, node ? node->position() : target.pos);
}

// Sets only the goal; ZoneStep does the shrinking. With a size of 100 and a row value of 15 the
// goal is 85. A call during a shrink counts from the size reached so far, not from the earlier
// goal.
void ArenaModule::ZoneRange_Change() {
    if (!features::GuideInstance::Instance().IsOpenReduceRange()) return;
    ++ZoneRange_ChangeNumber;
    ZoneRange_MoveToSize = ZoneRange_NowSize - ConstRow(120);
}

// First stage of a death. The record stays in the map, so that VisitTroop can show the body for a
// while and then remove it.
void ArenaModule::ArenaTroopDead(std::int64_t id, const std::shared_ptr<world::PlayerTroopData>& killer) {
    auto found = troops.find(id);
    if (found == troops.end()) return;
    auto dead = found->second;
    const auto& movement = dead->ControlCharacterMovement;
    // Assigned, not added as a bit: Moving and Fighting are cleared with it, so Update and
    // FollowCrowds no longer move the troop.
    if (movement && movement->cTroop) movement->cTroop->status = BS::Death;
    LooseSoldierForget(id);
    // The selection ends when the selected troop dies, and also when the player does.
    if (id == 0 || dead == TargetTroop) SetSelectTarget(nullptr);
    if (movement && movement->cTroop) movement->cTroop->animStartTime = engine::Time::time();
    if (movement) movement->DoDead();
    // The killer can be null here, as after a death in the zone.
    core::EventManager::Instance().Publish<std::shared_ptr<world::PlayerTroopData>, std::shared_ptr<world::PlayerTroopData>>(
        core::ArenaTroopDead_UI, killer, dead);
    features::GuideInstance::Instance().ReduceEnemyNum(id);
}

}  // namespace arena::battle
