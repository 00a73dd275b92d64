/*
 * Prepares the duel's arena, starts the fight and turns joystick input into movement of the
 * player's troop, number 0. FightInit comes first: it registers the loose soldier kinds with the
 * crowd and builds the zone's smoke and fire rings. FightStart then switches the game state,
 * connects the joystick, applies the tutorial limits and creates the first wave. From then on the
 * joystick callbacks and the navigation agent take turns moving the player's troop.
 */
#include <algorithm>
#include "arena/battle/ArenaAssets.h"
#include "arena/battle/ArenaNames.h"
#include <cmath>

#include "app/boot/GameBoot.h"
#include "app/resources/ResourceManager.h"
#include "app/resources/AnimationClipInfo.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModule.h"
#include "arena/battle/ArenaModuleSetup.h"
#include "arena/battle/MapSmoke.h"
#include "crowd/TroopManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Numeric.h"
#include "tables/data/client.pb.h"
#include "tables/system/Const.pb.h"
#include "world/objects/CharacterMovement.h"

namespace arena::battle {
namespace {

using engine::Vector3;

// A missing table or row, or a platform exception, gives 0, so callers must cope with a zero
// value.
float Const(std::int32_t id) {
    try {
        auto table = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Const>();
        if (const auto* row = table ? table.Find(id) : nullptr) return row->float_value();
    } catch (const platform::Exception& e) {
        engine::Debug::LogWarning(std::string("ArenaModule: ") + e.what());
    }
    return 0.0f;
}

// Returns null when the template is missing, which callers have to check. Position and scale are
// local to the parent.
std::shared_ptr<engine::Transform> Ring(std::string_view asset, const std::shared_ptr<engine::Transform>& parent,
                                        const Vector3& at, const Vector3& scale) {
    auto prefab = ArenaAssets::LoadTemplate(asset);
    if (!prefab) return nullptr;
    auto go = engine::GameObject::Instantiate(prefab, parent, false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(scale);
    return go->transform();
}

}  // namespace

void ArenaModule::Skill_Init() {
    Skill_MaxCDTime = Skill_NowCDTime = 10.0f;
    skillEffectTran = nullptr;
    skillParticle = nullptr;
    auto scene = engine::SceneManager::Instance().GetActiveScene();
    if (!scene) return;
    for (const auto& root : scene->GetRootGameObjects()) {
        // Only root objects with exactly this name are considered, and the first one ends the
        // search even if it carries no Light. The basic light values then keep what they had.
        if (!root || root->GetName() != "Directional Light") continue;
        if (auto light = root->GetComponent<engine::Light>()) {
            Basic_Light_Color = light->color();
            Basic_Light_Intensity = light->intensity();
        }
        return;
    }
}

void ArenaModule::FightInit() {
    InitSoldier();
    ZoneRange_MaxSize = ZoneRange_NowSize = ZoneRange_MoveToSize = Const(119);
    ZoneRange_SubSize = Const(121);
    CreateSoldierNumber = 0;
    CreateSoldierIndex = 0;
    ZoneRange_ChangeNumber = 0;
    // A size constant of 0 would make this 0 / 0, so it counts as a full zone instead.
    const float progress = ZoneRange_MaxSize != 0.0f ? ZoneRange_NowSize / ZoneRange_MaxSize : 1.0f;
    ZoneRange_Tran1 = Ring(names::kZoneSmoke, evnObjectRoot, Vector3(128, 12, 128), Vector3(1, 1, 1));
    ZoneRange_Tran2 = Ring(names::kZoneSmoke, evnObjectRoot, Vector3(128, 20, 123), Vector3(1.05f, 1.05f, 1.05f));
    // Either ring may be null when its template did not load; the other is still sized.
    for (const auto& ring : {ZoneRange_Tran1, ZoneRange_Tran2}) {
        if (auto smoke = ring ? ring->gameObject()->GetComponent<MapSmoke>() : nullptr) smoke->SetSize(progress);
    }
    ZoneRange_Fire = Ring(names::kZoneFire, evnObjectRoot, Vector3(128, 12, 128), Vector3(96, 3.5f, 96));
    if (ZoneRange_Fire) {
        if (auto renderer = ZoneRange_Fire->gameObject()->GetComponent<engine::MeshRenderer>())
            renderer->SetSharedMaterial(ArenaAssets::Load<engine::Material>(names::kZoneFireMaterial));
    }
}

// Without a crowd manager, set-up, soldier rows or arena row no kind is registered, and FightInit
// still goes on to build the rings.
void ArenaModule::InitSoldier() {
    auto* crowdManager = Crowd();
    if (!crowdManager || !setup_ || !setup_->soldierRows || !NowArena) return;
    auto& resources = app::ResourceManager::Instance();
    const auto material = ArenaAssets::Load<engine::Material>(names::kSoldierMaterial, true);
    const auto mainTex = ArenaAssets::Load<engine::Texture>(names::kSoldierTexture);
    const auto maskTex = ArenaAssets::Load<engine::Texture>(names::kLooseSoldierMask);
    std::vector<std::int32_t> keys;
    // Keeps the first occurrence of each key, so a kind named by several sources is registered
    // once. Ids 3, 5, then 5, 7, then rows 7, 9 give 3, 5, 7, 9.
    const auto addKey = [&keys](std::int32_t key) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    };
    for (auto key : NowArena->soldier_id()) addKey(key);
    for (auto key : NowArena->refresh_soldier()) addKey(key);
    for (const auto* row : setup_->soldierRows->rows())
        if (row->level() == NowArena->soldier_level()) addKey(row->id());
    for (auto key : keys) {
        const auto* row = setup_->soldierTable ? setup_->soldierTable.Find(key) : nullptr;
        // One unknown kind is logged and skipped; the others are still registered.
        if (!row) {
            engine::Debug::LogWarning("ArenaModule: loose soldier kind " + std::to_string(key) + " has no Arena_soldier row");
            continue;
        }
        const std::string& model = row->model();
        const auto* clips = resources.GetAnimationClipMap(model);
        // A model has at most eight sub-meshes (the crowd's batch layout).
        const std::int32_t subMeshes = clips ? std::clamp(clips->submeshcount(), 0, 8) : 0;
        std::vector<std::shared_ptr<engine::Mesh>> meshes;
        std::vector<std::shared_ptr<engine::Texture>> textures;
        // Texture and mesh i belong to the same sub-mesh, so both lists grow together. A model
        // without clip data has no sub-meshes and is registered with empty lists.
        for (std::int32_t i = 0; i < subMeshes; ++i) {
            textures.push_back(resources.LoadAsset<engine::Texture>(model + ".animMap_" + std::to_string(i)));
            meshes.push_back(resources.LoadAsset<engine::Mesh>(model + ".animMap_Mesh_" + std::to_string(i)));
        }
        // Only the first six slots are filled, each at its own animation number; the other 24 stay
        // zero.
        std::array<crowd::AnimationClipInfo, 30> slots{};
        for (std::int32_t i = 0; i < 6; ++i) {
            app::AnimationClipInfo info;
            resources.GetAnimationInfo(model, i, info);
            slots[static_cast<std::size_t>(i)] = {info.startFrame, info.animFrameCount, info.animLen};
        }
        crowdManager->InitRandomSoldier(GetSoldierTypeByArenaSoldier(row->type()), model, material, mainTex, maskTex,
                                        subMeshes, meshes, textures, slots);
    }
}

// The guide is told of the start before it is asked GuideInArena, and noviceTeaching must be
// settled before the troops are limited below. A missing joystick does not keep the fight from
// starting.
void ArenaModule::FightStart() {
    auto& guide = features::GuideInstance::Instance();
    guide.SetArenaGuideStart();
    gameState = GameState::Fight;
    // Only a duel set up as the tutorial holds its rivals back: one whose set-up came before the
    // guide reached its arena stage would keep them invisible and frozen to the end.
    noviceTeaching = tutorialSetUp && guide.GuideInArena();
    GameLessTime = 240.0f;

    if (!engine::Alive(JoystickScript)) FindJoystick();
    if (JoystickScript && JoystickScript->IsAlive()) {
        JoystickScript->SetEnabled(true);
        // The callbacks hold the module weakly, so the joystick does not keep it alive; once the
        // module is gone, lock gives null and input does nothing. The cast is needed because
        // weak_from_this is typed for MapModule.
        std::weak_ptr<MapModule> self = weak_from_this();
        JoystickScript->SetMoveCallback([self](engine::Joystick&, const engine::Vector2& direction) {
            if (auto m = std::dynamic_pointer_cast<ArenaModule>(self.lock())) m->JoystickExecuted(direction);
        });
        if (const auto& pan = JoystickScript->panGesture()) {
            gestureToken_ = pan->AddStateChanged(
                [self](engine::Gesture& gesture) {
                    if (auto m = std::dynamic_pointer_cast<ArenaModule>(self.lock()))
                        m->JoystickGestureCallback(gesture.state());
                },
                JoystickScript->GetLifeToken());
            // Limits the pan to the joystick's background rectangle. If the screen, the path or
            // its RectTransform is not found, no mask is set and the gesture stays connected.
            auto duel = app::UIManager::Instance().FindOpen(std::string(names::kDuelScreen));
            auto background = duel ? duel->transform()->Find("Root/" + JoystickScript->gameObject()->GetName() +
                                                             "/JoystickBackground")
                                   : nullptr;
            auto rect = background ? background->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
            if (rect) pan->SetMask(engine::GestureMask::OfRect(rect));
        }
    }
    // The player's troop starts at rest. TroopDecision releases the agent when the idle troop
    // finds an enemy.
    if (auto player = troops.find(0); player != troops.end() && player->second->ControlCharacterMovement) {
        if (const auto& agent = player->second->ControlCharacterMovement->navMeshAgent) agent->SetIsStopped(true);
    }
    if (noviceTeaching) {
        auto* crowdManager = Crowd();
        // Rivals stay in `troops` and are only disabled in the crowd. Id 0 is passed over, and so
        // are troops that have no crowd slot yet.
        for (const auto& [id, troop] : troops) {
            if (id <= 0 || !crowdManager || !troop->ControlCharacterMovement || !troop->ControlCharacterMovement->cTroop)
                continue;
            const auto index = troop->ControlCharacterMovement->cTroop->troopIndex;
            if (index >= 0) crowdManager->SetTroopEnable(index, false);
        }
        // While noviceTeaching is set, TroopDecision asks for these bits. Without AllowAttack the
        // player's troop would reach an enemy and not strike it.
        if (auto player = troops.find(0); player != troops.end()) {
            ModifyTroopArenaStatus(*player->second, ArenaStatus::Walkable, true);
            ModifyTroopArenaStatus(*player->second, ArenaStatus::AllowAttack, true);
            ModifyTroopArenaStatus(*player->second, ArenaStatus::SoldierPickable, true);
        }
    }
    CreateSoldierFirstWave();
    mapStatus = 2;
}

// Without a linked crowd troop the last value is kept. The count is cast before dividing, so
// fractions survive: 130 soldiers give 2.0 and 100 give about 1.54.
void ArenaModule::CalcCameraHeight() {
    auto player = troops.find(0);
    auto* crowdManager = Crowd();
    if (player == troops.end() || !crowdManager) return;
    const auto& movement = player->second->ControlCharacterMovement;
    if (!movement || !movement->cTroop || !movement->cTroop->Linked()) return;
    cameraArmLenEndValue = static_cast<float>(crowdManager->GetSoldierCount(movement->cTroop->troopIndex)) / 65.0f;
}

void ArenaModule::JoystickExecuted(const engine::Vector2& direction) {
    // A direction of zero length carries no heading, so it is not passed on.
    if (currentControlCharacterMovement && std::sqrt(direction.x * direction.x + direction.y * direction.y) > 0.0f)
        currentControlCharacterMovement->MoveByJoystick(direction);
}

// Only Began and Ended matter here. During the drag the agent is disabled so that it does not pull
// against the joystick, and the attack target and Following are dropped so that TroopDecision does
// not take up the old chase.
void ArenaModule::JoystickGestureCallback(engine::GestureState state) {
    auto& bus = core::EventManager::Instance();
    const auto player = troops.find(0);
    const auto agentOf = [&]() -> std::shared_ptr<engine::NavMeshAgent> {
        if (player == troops.end() || !player->second->ControlCharacterMovement) return nullptr;
        return player->second->ControlCharacterMovement->navMeshAgent;
    };
    if (state == engine::GestureState::Began) {
        if (currentControlCharacterMovement) currentControlCharacterMovement->DoMove(true, false);
        bus.Publish(core::JoystickMove);
        if (player != troops.end()) {
            player->second->attackTarget.reset();
            if (auto agent = agentOf()) agent->SetEnabled(false);
            ModifyTroopArenaStatus(*player->second, ArenaStatus::Following, false);
        }
    } else if (state == engine::GestureState::Ended) {
        if (currentControlCharacterMovement) currentControlCharacterMovement->DoMove(false, false);
        bus.Publish(core::Joystick_Move_Stop);
        if (player != troops.end()) {
            if (auto agent = agentOf()) {
                // The agent is enabled before it gets a destination. Its own current position is
                // chosen so that the troop stays where the drag left it instead of resuming an
                // older path. A non-null agent already implies that ControlCharacterMovement is
                // set.
                agent->SetEnabled(true);
                agent->SetDestination(player->second->ControlCharacterMovement->Position());
            }
        }
    }
}

// Scene objects are destroyed before the map is emptied, because clear only drops the map's
// references; a troop also held as TargetTroop outlives it.
void ArenaModule::ClearAllTroop() {
    for (auto& [id, troop] : troops)
        if (troop) troop->DestroyObject();
    troops.clear();
}

std::int32_t ArenaModule::WallKey(const Vector3& position) {
    const auto x = platform::Numeric::TruncateToInt32(position.x);
    const auto z = platform::Numeric::TruncateToInt32(position.z);
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) << 16) | static_cast<std::uint32_t>(z));
}

bool ArenaModule::CreateWallCollider(const Vector3& position, const Vector3& scale) {
    const auto key = WallKey(position);
    // The first wall under a key stays as it is, even if the new one has another scale, and false
    // tells the caller that nothing was made.
    if (airWalls.contains(key)) {
        engine::Debug::LogWarning("ArenaModule: a wall already stands under key " + std::to_string(key) +
                                  "; the new one is not made");
        return false;
    }
    auto wall = engine::GameObject::Create("AirWall");
    wall->transform()->SetPosition(position);
    wall->transform()->SetLocalScale(scale);
    wall->AddComponent<engine::BoxCollider>();
    airWalls[key] = wall;
    return true;
}

// The goal is a fixed point, so Following is cleared first; otherwise the moving branch would
// redirect the player's troop to TargetTroop or stop it for lack of one.
void ArenaModule::MoveTroopToDest(world::PlayerTroopData& troop, const Vector3& position) {
    ModifyTroopArenaStatus(troop, ArenaStatus::Following, false);
    DoRun(troop, position);
}

}  // namespace arena::battle
