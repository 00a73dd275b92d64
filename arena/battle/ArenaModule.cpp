/*
 * Builds an arena duel when the module is entered: it checks the scene and tables, binds the
 * scene, creates the crowd manager, then places one player troop and up to seven robot troops.
 * OnEnter drives everything. It first runs CheckSetup, whose Setup struct carries the loaded
 * tables and nodes to the later steps, and a failure there ends the entry before anything is
 * built. Later steps read those tables without checking them again, so a new table read needs its
 * own test in CheckSetupData. Asynchronous callbacks hold the module and troops weakly and look
 * them up again before acting. ClearTroops and DestroyMapRender take the duel down.
 */
#include "arena/battle/ArenaModule.h"
#include "arena/battle/ArenaAssets.h"
#include "arena/battle/ArenaNames.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModuleSetup.h"

#include <algorithm>
#include <utility>

#include "app/audio/AudioManager.h"
#include "app/boot/GameBoot.h"
#include "app/resources/ResourceManager.h"
#include "app/resources/SceneObjectPoolManager.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "crowd/TroopManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/arena/ArenaInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/nav/NavMeshData.h"
#include "platform/runtime/Exceptions.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/combat/Arena_born.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/task/Npc.pb.h"
#include "world/camera/CameraManager.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MapWidget.h"
#include "world/objects/WorldMapSeams.h"
#include "world/scenery/MapRender.h"
#include "world/terrain/WorldTerrain.h"

namespace arena::battle {
namespace {

namespace ST = crowd::SoldierType;
using engine::Vector3;
using Tables = app::TableManager;

// The player takes one of the eight spawn slots, which leaves seven for robots.
constexpr std::int32_t kMaxRobots = 7;
// Soldiers a troop may be given at creation: four crowd rows of the crowd's troop size.
constexpr std::int32_t kMaxSoldierDraws = 4 * crowd::TroopManager::kArenaTroopSize;
const std::string kTroopAsset(names::kTroop);

// x and z pairs in world units; OnEnter lifts them to a height of 10.1 when it fills runawayPoses.
const std::array<std::pair<float, float>, 22> kRunAway{{{120, 66},  {150, 80},  {177, 106}, {178, 127}, {178, 155},
                                                        {142, 176}, {98, 179},  {89, 128},  {96, 106},  {112, 87},
                                                        {123, 100}, {117, 111}, {112, 121}, {104, 135}, {111, 150},
                                                        {126, 142}, {145, 139}, {134, 128}, {144, 120}, {152, 110},
                                                        {132, 112}, {130, 106}}};

// Looks up one Const row as a float. A missing table, a missing row or a platform exception ends
// in a warning and 0, so callers cannot tell a failed lookup from a stored 0.
float ConstValue(std::int32_t id) {
    try {
        auto table = Tables::Instance().GetTable<ExcelToProtobuf::Table_Const>();
        const auto* row = table ? table.Find(id) : nullptr;
        if (row) return row->float_value();
    } catch (const platform::Exception& e) {
        engine::Debug::LogWarning(std::string("ArenaModule: ") + e.what());
    }
    engine::Debug::LogWarning("ArenaModule: no Const row " + std::to_string(id) + "; 0 is used");
    return 0.0f;
}

// Accepts a null parent, so lookups can be chained and tested once at the end.
std::shared_ptr<engine::Transform> ChildNamed(const std::shared_ptr<engine::Transform>& parent, const std::string& name) {
    return parent ? parent->Find(name) : nullptr;
}

}  // namespace


// Constructor and destructor are defaulted here rather than inline because Setup and MapRender are
// complete types at this point, which deleting them through unique_ptr requires.
ArenaModule::ArenaModule() = default;
ArenaModule::~ArenaModule() = default;

// Registers the factory through which MapManager gets its arena module. The module has to be owned
// by a shared_ptr, since OnEnter and CreatePlayerTroop hand weak_from_this() to callbacks.
void ArenaModule::Install() {
    app::MapManager::SetArenaModuleFactory([] { return std::make_shared<ArenaModule>(); });
}

// Runs the checks and turns a platform exception into a reason text. An empty optional means the
// duel can be built.
std::optional<std::string> ArenaModule::CheckSetup(Setup& s) {
    try {
        return CheckSetupData(s);
    } catch (const platform::Exception& e) {
        return e.what();  // a table the duel reads cannot be loaded
    }
}

// Fills Setup and the module's own duel data, returning the first problem found. It may stop with
// both partly filled, so nothing may be built from them unless the result is empty. The order
// matters: the Arena row decides whether the Npc table is needed, and the soldier split decides
// which Arena_soldier levels must exist.
std::optional<std::string> ArenaModule::CheckSetupData(Setup& s) {
    // Scene nodes.
    if (auto scene = engine::SceneManager::Instance().GetActiveScene()) {
        // Matches root objects by exact name; if two roots share a name, the later one is kept.
        for (const auto& root : scene->GetRootGameObjects()) {
            if (!root) continue;
            if (root->GetName() == "MovableObject") s.movable = root;
            else if (root->GetName() == "CameraManager") s.cameraRoot = root;
            else if (root->GetName() == "Environment") s.environment = root;
        }
    }
    if (!s.movable || !s.cameraRoot || !s.environment) return "the scene lacks MovableObject, CameraManager or Environment";
    s.terrain = ChildNamed(s.environment->transform(), "Terrain");
    if (!s.terrain) return "the scene's Environment has no Terrain";

    // The duel's row.
    NowArenaLevel = features::ArenaInstance::Instance().ArenaLevel();
    NowArenaStage = features::ArenaInstance::Instance().ArenaStage();
    // Level 0 with stage 0 is read as level 1, stage 1. If just one of them is 0, the pair is
    // looked up as it stands.
    if (NowArenaLevel == 0 && NowArenaStage == 0) NowArenaLevel = NowArenaStage = 1;
    auto arenaTable = Tables::Instance().GetTable<ExcelToProtobuf::Table_Arena>();
    for (std::size_t i = 0; arenaTable && i < arenaTable.Count() && !NowArena; ++i) {
        const auto& row = arenaTable.RowAt(i);
        // The aliasing shared_ptr points at the row but shares ownership of the table, so the row
        // stays valid for as long as NowArena is held.
        if (row.level() == NowArenaLevel && row.stage() == NowArenaStage)
            NowArena = std::shared_ptr<const ExcelToProtobuf::Arena>(arenaTable.Shared(), &row);
    }
    if (!NowArena)
        return "no Arena row for level " + std::to_string(NowArenaLevel) + " stage " + std::to_string(NowArenaStage);
    const auto npcNum = NowArena->npc_num();
    // The count is used to index spawnPositions and npcKeys, which have eight entries each, so a
    // larger value must be refused here.
    if (npcNum < 0 || npcNum > kMaxRobots) return "Npc_num " + std::to_string(npcNum) + " is outside 0 ... 7";
    // CreatePlayerTroop draws each robot's power factor between npc_power(0) and npc_power(1).
    if (npcNum >= 1 && NowArena->npc_power_size() < 2) return "Npc_power needs two values";

    auto bornTable = Tables::Instance().GetTable<ExcelToProtobuf::Table_Arena_born>();
    // Height is left at 0 here because CreatePlayerTroop sets every troop's y to 10.
    for (std::size_t i = 0; bornTable && i < bornTable.Count(); ++i) {
        const auto& row = bornTable.RowAt(i);
        s.born.emplace_back(static_cast<float>(row.x()), 0.0f, static_cast<float>(row.z()));
    }
    if (s.born.size() < kSpawnSlots) return "Table_Arena_born has " + std::to_string(s.born.size()) + " rows, 8 needed";

    // With no robots the Npc table is not loaded, and OnEnter's name drawing then finds no keys
    // and does nothing.
    if (npcNum >= 1) s.npcTable = Tables::Instance().GetTable<ExcelToProtobuf::Table_Npc>();
    if (npcNum >= 1 && (!s.npcTable || s.npcTable.Count() < kSpawnSlots)) return "Table_Npc needs 8 rows for robots";

    // Soldier power and split; every Arena_soldier row a troop will look for.
    s.soldierTable = Tables::Instance().GetTable<ExcelToProtobuf::Table_Arena_soldier>();
    // The list holds pointers into soldierTable, so the table must stay in Setup for as long as
    // the rows are read.
    for (std::size_t i = 0; s.soldierTable && i < s.soldierTable.Count(); ++i)
        s.soldierRowList.push_back(&s.soldierTable.RowAt(i));
    s.soldierRows.emplace(s.soldierRowList);
    std::vector<SoldierStack> stacks;
    const auto& playerStacks = features::heroes::TroopInstance::Instance().DicTroopSoldier;
    tables::Table<ExcelToProtobuf::Table_Soldier> soldiers;
    if (!playerStacks.empty()) soldiers = Tables::Instance().GetTable<ExcelToProtobuf::Table_Soldier>();
    for (const auto& [key, stack] : playerStacks) {
        const auto* row = (stack && soldiers) ? soldiers.Find(stack->soldiercfgid()) : nullptr;
        // An empty stack or an unknown soldier id costs only that stack; the duel still goes ahead
        // with the others.
        if (!row) {
            engine::Debug::LogWarning("ArenaModule: soldier stack " + std::to_string(key) + " has no Soldier row");
            continue;
        }
        stacks.push_back(SoldierStack{row->type(), row->power(), stack->count()});
    }
    DicSoldierPower = SoldierPowerByType(stacks);
    std::string missing;
    // On failure SplitSoldiers returns an empty optional and leaves the reason in missing, which
    // becomes the reason for the whole check.
    auto split = SplitSoldiers(DicSoldierPower, *s.soldierRows, missing);
    if (!split) return missing;
    DicInitSoldier = std::move(*split);
    // CreatePlayerTroop dereferences the result of ByCrowdType directly, so each type and level it
    // can ask for has to be proved present here.
    auto need = [&](std::int32_t type, std::int32_t level) -> std::optional<std::string> {
        if (s.soldierRows->ByCrowdType(type, level)) return std::nullopt;
        return "no Arena_soldier row of crowd type " + std::to_string(type) + " at level " + std::to_string(level);
    };
    // The hero's model is taken from the level 10 cavalry row, whatever levels the soldiers have.
    if (auto m = need(ST::Cavalry, 10)) return m;
    // Each type needs two rows: one at the level from the player's split and one at the duel's
    // soldier_level, which robots and randomly drawn soldiers use. Indexing DicInitSoldier also
    // adds a default entry for a type the split left out, so all the types in this range are
    // present afterwards.
    for (std::int32_t t = ST::Cavalry; t <= ST::Mage; ++t) {
        if (auto m = need(t, DicInitSoldier[t].level)) return m;
        if (auto m = need(t, NowArena->soldier_level())) return m;
    }
    return std::nullopt;
}

// Reports the reason in the log, shows the player a general tip and asks the server to leave the
// arena. It does not unwind anything, which is enough because OnEnter calls it before building.
void ArenaModule::FailSetup(const std::string& why) {
    engine::Debug::LogError("ArenaModule: the duel cannot be set up: " + why);
    app::GameInstance::Instance().ShowTipByLocal(std::string(names::kSetupError));
    app::MessageSender::Send(msg::MsgCode::Msg_City_LeaveArenaReq, std::make_shared<msg::city::LeaveArenaReq>());
}

// The order of the steps carries dependencies: BindScene supplies the parents and camera that
// later steps use, the speeds are read before the crowd manager and the troops need them, and
// PlaceSpawns runs before the loop that indexes spawnPositions.
void ArenaModule::OnEnter() {
    auto& screens = app::UIManager::Instance();
    screens.CloseUI("UILoading");
    setup_ = std::make_unique<Setup>();
    auto& s = *setup_;
    if (auto why = CheckSetup(s)) {
        FailSetup(*why);
        return;
    }

    hero_power = 0;
    auto& troopStore = features::heroes::TroopInstance::Instance();
    // Sums the power of heroes assigned to the main troop. The test against 0 keeps unassigned
    // heroes out even when MainTroopID is itself 0. CreatePlayerTroop later passes the sum to
    // HeroShare.
    for (const auto& [id, hero] : troopStore.DicHeroAll) {
        if (hero && hero->troopid() != 0 && hero->troopid() == troopStore.MainTroopID) hero_power += hero->power();
    }
    gameState = GameState::GetReady;
    airWalls.clear();
    app::AudioManager::Instance().StopBGAudio();

    BindScene(s);
    world::CameraManager::Instance().SetZoomValue(0.0f, true);
    // A missing navigation mesh is logged but does not stop the duel. The handle is kept so that
    // DestroyMapRender can remove the mesh.
    if (auto nav = ArenaAssets::Load<engine::NavMeshData>(names::kNavMesh)) {
        navMesh_ = engine::NavMesh::AddNavMeshData(nav);
    } else {
        engine::Debug::LogError("ArenaModule: the navigation mesh ArenaNavMesh is missing");
    }
    world::WorldTerrain::LoadArenaTerrain();

    if (!engine::Camera::main()) {
        engine::Debug::LogError("ArenaModule: the scene Arena has no main camera");
        engine::Misses::Record(engine::MissKind::MainCamera, "Arena");
    }
    auto powerSlider = ArenaAssets::Load<engine::Material>(names::kPowerSliderMaterial, true);
    mapRender = std::make_unique<world::MapRender>(std::string(names::kScenery), evnObjectRoot, roadRoot);
    std::weak_ptr<MapModule> self = weak_from_this();
    // The accessor outlives this call, so it holds the module weakly: it returns null once the
    // module is gone instead of keeping it alive.
    world::WorldMapSeams::Current().arenaMapRender = [self]() -> world::MapRender* {
        auto module = std::dynamic_pointer_cast<ArenaModule>(self.lock());
        return module ? module->mapRender.get() : nullptr;
    };

    s.playerSpeed = ConstValue(136);
    s.robotSpeed = ConstValue(137);
    s.injury = ConstValue(134);
    auto& arenaStore = features::ArenaInstance::Instance();
    auto crowdManager = std::make_shared<crowd::TroopManager>(
        world::CameraManager::Instance().mainCamera, powerSlider, crowd::ModuleType::Arena, s.playerSpeed, s.robotSpeed,
        arenaStore.ArenaLevel(), arenaStore.ArenaStage());
    app::GameBoot::troopManager = crowdManager;
    if (auto tomb = ArenaAssets::LoadTemplate(names::kTombstone)) crowdManager->InitTombstone(tomb);
    crowdManager->InitSoldierShadow(ArenaAssets::Load<engine::Material>(names::kSoldierShadowMaterial));
    crowdManager->InitSingleSoldierStatus(
        ArenaAssets::Load<engine::Material>(names::kSingleSoldierStatusMaterial, true));

    troops.clear();
    troopSoldiers.clear();
    PlaceSpawns(s);
    robot_flee_change = NowArena->npc_flee_ratio();
    Skill_Init();

    // Robot names: eight keys drawn without replacement.
    std::vector<std::int32_t> keys;
    for (std::size_t i = 0; s.npcTable && i < s.npcTable.Count(); ++i) keys.push_back(s.npcTable.KeyAt(i));
    // The size test guarantees that a key is left for the eighth draw, when seven have already
    // been erased.
    if (keys.size() >= kSpawnSlots) {
        for (int i = 0; i < kSpawnSlots; ++i) {
            const auto at = engine::Random::Range(0, static_cast<std::int32_t>(keys.size()));
            // Clamping keeps the index inside the list even if the random call were to return its
            // upper bound.
            const auto index = static_cast<std::size_t>(std::clamp<std::int32_t>(at, 0, static_cast<std::int32_t>(keys.size()) - 1));
            s.npcKeys.push_back(keys[index]);
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }

    const std::string playerName = Tables::Instance().GetLocalString(std::string(names::kOwnTroopName));
    std::string playerAvatar;
    if (troopStore.MainHero) {
        if (const auto* heroRow = troopStore.GetHeroData(*troopStore.MainHero)) playerAvatar = heroRow->avatar();
    }

    // The bound is inclusive because id 0 is the player: an npc_num of 3 creates ids 0, 1, 2 and
    // 3.
    for (std::int32_t k = 0; k <= NowArena->npc_num(); ++k) {
        auto td = std::make_shared<world::PlayerTroopData>();
        td->id = td->pid = k;
        if (k == 0) {
            td->SetName(playerName);
            td->Avatar = playerAvatar;
            td->atk_ratio = 1.0f;
            td->moveSpeed = 6.0f;
        } else {
            // Robot k uses key k, so the key at index 0 is not used for a name. CheckSetupData has
            // ensured eight Npc rows whenever this branch runs.
            const auto* npc = s.npcTable.Find(s.npcKeys[static_cast<std::size_t>(k)]);
            td->SetName(npc ? npc->name() : std::string());
            td->Avatar = npc ? npc->avatar() : std::string();
            td->atk_ratio = NowArena->npc_atk();
            // CreatePlayerTroop multiplies this by the robot speed constant. A ratio of 0.5 gives
            // 3.0 here, and with a constant of 1.2 the troop moves at 3.6.
            td->moveSpeed = NowArena->npc_spd_ratio() * 6.0f;
        }
        td->pos = spawnPositions[static_cast<std::size_t>(k)];
        // A starting figure only; the widget timer in CreatePlayerTroop replaces it with the
        // crowd's own power value.
        td->nowPower = 100;
        td->IsArena = true;
        td->areanStatus = ArenaStatus::Walkable | ArenaStatus::SoldierPickable | ArenaStatus::AllowAttack;
        td->isShowing = true;
        troopSoldiers[k];
        CreatePlayerTroop(td, s);
        // CreatePlayerTroop gives each troop colour 0, so the colour matching the id has to be
        // applied after it returns.
        if (td->ControlCharacterMovement && td->ControlCharacterMovement->cTroop)
            crowdManager->ModifyTroopColor(td->ControlCharacterMovement->cTroop->troopIndex, k);
        // The widget callbacks ignore a troop whose id is not in this map, so an entry here is
        // what lets them act on it.
        troops[k] = td;
    }
    currentControlCharacterMovement = troops[0]->ControlCharacterMovement;

    screens.ShowUIAsync(std::string(names::kDuelScreen), [self](const std::shared_ptr<engine::GameObject>& go) {
        if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) screen->OnShow(core::BoxedValue(0));
        auto module = std::dynamic_pointer_cast<ArenaModule>(self.lock());
        // FindJoystick disables the joystick it finds. A screen that arrives after the GetReady
        // state must therefore not trigger it, or it would switch off input during play.
        if (module && module->gameState == GameState::GetReady) module->FindJoystick();
    });
    const Vector3 p0 = troops[0]->pos;
    // Packs the player's 64-unit map cell into one number, x in the upper 16 bits and z in the
    // lower. For x = 200 and z = 70 the cell is 3, 1 and the id is 3 * 65536 + 1 = 196609.
    mapRender->LastAreaId = ((static_cast<std::int32_t>(p0.x / 64.0f)) << 16) | static_cast<std::int32_t>(p0.z / 64.0f);
    mapStatus = 1;
    refreshID = 0;
    FightInit();
    FindJoystick();

    runawayPoses.clear();
    for (const auto& [x, z] : kRunAway) runawayPoses.push_back({Vector3(x, 10.1f, z), 1});

    // The selection ring is optional: without its template selCycle is left untouched and entry
    // continues.
    if (auto ring = ArenaAssets::LoadTemplate(names::kSelectionRing)) {
        selCycle = engine::GameObject::Instantiate(ring);
        if (auto renderer = selCycle->GetComponent<engine::MeshRenderer>()) selCycleMat = renderer->sharedMaterial();
        selCycle->SetActive(true);
        selCycle->transform()->SetPosition(Vector3(0, 0, 0));
        selCycle->transform()->SetLocalScale(Vector3(5, 1, 5));
    }

    soldier_search_range = ConstValue(128);
    enemy_search_range = ConstValue(129);
    robot_launch_battle_hp_ratio_01 = ConstValue(130);
    robot_launch_battle_hp_ratio_02 = ConstValue(131);
    robot_flee_hp_ratio = ConstValue(132);
    cameraArmLen = 0.0f;
    CalcCameraHeight();

    auto& guide = features::GuideInstance::Instance();
    if (guide.IsUIControl() && guide.DoNewPlayerGuide()) {
        guide.DoShowUI();
        // Set before the event is published, so listeners already see the flag as true.
        guide.GuideSetShowComTip = true;
        core::EventManager::Instance().Publish(core::GuideArenaShowComSet);
    }
    mapRender->UpdateCurrentPositionBatchGroup(p0);
}

// Looks in the open duel screen first, then in the HUD. Finding nothing keeps the previous
// JoystickScript, which makes it possible to call this both from OnEnter and again when the screen
// has loaded.
void ArenaModule::FindJoystick() {
    auto& screens = app::UIManager::Instance();
    std::shared_ptr<engine::Joystick> found;
    if (auto duel = screens.FindOpen(std::string(names::kDuelScreen)); engine::Alive(duel)) found = duel->GetComponentInChildren<engine::Joystick>(true);
    if (!found) {
        if (const auto& hud = screens.HUDRoot()) found = hud->GetComponentInChildren<engine::Joystick>(true);
    }
    if (!found) return;
    JoystickScript = found;
    JoystickScript->SetEnabled(false);
}

// Requires a Setup that passed CheckSetup, since the scene nodes are dereferenced without a test.
void ArenaModule::BindScene(Setup& s) {
    movableObjectTran = s.movable->transform();
    world::CameraManager::Instance().InitCameraManager(s.cameraRoot->transform());
    evnObjectRoot = s.environment->transform();
    world::WorldTerrain::terrainRoot() = s.terrain;
    roadRoot = ChildNamed(evnObjectRoot, "Road");
    // An empty Road node is created when the scene has none, so MapRender gets a usable road
    // parent either way.
    if (!roadRoot) {
        auto road = engine::GameObject::Create("Road");
        road->transform()->SetParent(evnObjectRoot, false);
        road->transform()->SetLocalPosition(Vector3(0, 0, 0));
        roadRoot = road->transform();
    }
}

// Fills spawnPositions with one entry per slot, slot 0 being the player's. A normal duel shuffles
// the first eight Arena_born rows; a tutorial duel uses the guide's position for the player.
void ArenaModule::PlaceSpawns(const Setup& s) {
    std::array<Vector3, kSpawnSlots> positions;
    const auto guidePos = features::GuideInstance::Instance().GetPlayerArenaPos();
    const Vector3 g(guidePos[0], guidePos[1], guidePos[2]);
    std::array<std::int32_t, kSpawnSlots> order{0, 1, 2, 3, 4, 5, 6, 7};
    // A guide position of practically zero length means no tutorial: (0, 0, 0) gives 0, below
    // 1e-10, while (1, 0, 0) gives 1 and selects the tutorial.
    tutorialSetUp = !(g.x * g.x + g.y * g.y + g.z * g.z < 1e-10f);
    if (!tutorialSetUp) {
        for (int k = 0; k < kSpawnSlots; ++k) positions[static_cast<std::size_t>(k)] = s.born[static_cast<std::size_t>(k)];
        order = ShuffledSpawnOrder(engine::Time::time());
    } else {
        positions[0] = g;
        // In the tutorial every other slot gets the same point, and order stays 0 to 7, so the
        // player is sure to stand at the guide's position.
        for (int k = 1; k < kSpawnSlots; ++k) positions[static_cast<std::size_t>(k)] = Vector3(236, 10, 16);
        if (features::GuideInstance::Instance().DoNewPlayerGuide())
            core::EventManager::Instance().Publish(core::GuideArenaPlayerPosSet);
    }
    spawnPositions.clear();
    // order maps a slot to a position: if order[0] is 5, the player starts at the sixth born row.
    for (int k = 0; k < kSpawnSlots; ++k)
        spawnPositions.push_back(positions[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
}

// Creates the scene object, its crowd soldiers and its map widget for one troop, and records each
// soldier in troopSoldiers. A pid of 0 marks the player, whose army starts from the split of owned
// soldiers; robots are made up of random draws alone. It needs BindScene, the checked soldier rows
// and the speeds in Setup.
std::shared_ptr<engine::Transform> ArenaModule::CreatePlayerTroop(const std::shared_ptr<world::PlayerTroopData>& td,
                                                                  const Setup& s) {
    const bool robot = td->pid != 0;
    td->assetName = kTroopAsset;
    td->pos.y = 10.0f;
    // Tries the object pool first, then the template, and finally falls back to a bare object, so
    // go is usable below in each case.
    auto go = app::SceneObjectPoolManager::Instance().GetSceneObject(kTroopAsset);
    if (!go) {
        if (auto prefab = ArenaAssets::LoadTemplate(kTroopAsset))
            go = engine::GameObject::Instantiate(prefab);
        else
            go = engine::GameObject::Create(kTroopAsset);
    }
    go->transform()->SetPosition(td->pos);
    go->transform()->SetParent(movableObjectTran, true);
    td->gameObject = go;
    // An object may already carry the component, in which case it is reused rather than added
    // twice.
    auto movement = go->GetComponent<world::CharacterMovement>();
    if (!movement) movement = go->AddComponent<world::CharacterMovement>();
    td->ControlCharacterMovement = movement;
    movement->cType = world::CharacterType::PlayerTroop;
    movement->ObjID = td->id;
    movement->moveSpeed = td->moveSpeed * (robot ? s.robotSpeed : s.playerSpeed);

    const auto& rows = *s.soldierRows;
    std::array<std::string, 5> models;
    models[ST::Hero] = rows.ByCrowdType(ST::Cavalry, 10)->model();
    for (std::int32_t t = ST::Cavalry; t <= ST::Mage; ++t)
        models[static_cast<std::size_t>(t)] = rows.ByCrowdType(t, DicInitSoldier[t].level)->model();
    const Vector3 facing = movement->CreateCTroop(models);
    auto* crowdManager = Crowd();
    // An index of -1 means there is no crowd troop. The direct crowd calls below are then skipped,
    // while troopSoldiers is still filled.
    const std::int32_t index = movement->cTroop ? movement->cTroop->troopIndex : -1;
    if (crowdManager && index >= 0) crowdManager->ModifyTroopColor(index, 0);

    // Drawn once per troop, so all soldiers of a robot are scaled alike; the player's factor is 1.
    const float factor = robot ? engine::Random::Range(NowArena->npc_power(0), NowArena->npc_power(1)) : 1.0f;
    std::map<std::int32_t, battle::InitSoldier> table;
    std::int32_t share = 0;
    const std::int32_t draws = std::min(robot ? NowArena->npc_have_num_soldier() : NowArena->player_have_num_soldier(),
                                        kMaxSoldierDraws);
    // Copied, so the draws below raise the counts in table while DicInitSoldier keeps the original
    // split, which the power loop needs.
    if (!robot) table = DicInitSoldier;
    for (std::int32_t i = 0; i < draws; ++i) {
        const std::int32_t t = engine::Random::Range(1, 5);
        // try_emplace leaves an existing entry alone, so the player's draws add to the split's
        // count and keep its level. A robot's first draw of a type creates the entry at
        // soldier_level: three draws of one type end as count 3, carried 0.
        auto [it, made] = table.try_emplace(t, battle::InitSoldier{NowArena->soldier_level(), 0, 0});
        ++it->second.count;
    }
    if (!robot) share = HeroShare(hero_power, NowArena->player_have_num_soldier());

    auto& list = troopSoldiers[td->id];
    for (auto& [t, entry] : table) {
        if (t < ST::Cavalry || t > ST::Mage) continue;
        std::int32_t n = entry.count + entry.carried;
        // Owned and drawn soldiers together can exceed the limit even though the draws alone are
        // capped. The surplus is cut from the end, so drawn soldiers go first.
        if (n > kMaxSoldierDraws) {
            engine::Debug::LogWarning("ArenaModule: troop " + std::to_string(td->id) + " would field " +
                                      std::to_string(n) + " soldiers of type " + std::to_string(t) + "; " +
                                      std::to_string(kMaxSoldierDraws) + " are fielded");
            n = kMaxSoldierDraws;
        }
        movement->Temporary_ModifyCTroopSoldier(t, models[static_cast<std::size_t>(t)], n);
        movement->PlayTroopAnimation(crowd::AnimNameArray::Idle, 1);
        // Holds the counts from before the random draws, which is how the loop below tells owned
        // soldiers from drawn ones.
        const battle::InitSoldier init = robot ? battle::InitSoldier{} : DicInitSoldier[t];
        const auto* levelRow = rows.ByCrowdType(t, entry.level);
        const auto* baseRow = rows.ByCrowdType(t, NowArena->soldier_level());
        std::vector<std::int32_t> powers;
        std::vector<float> atks;
        // The player's soldiers are ordered carried, split, drawn. With carried 1, count 3 and 2
        // draws, n is 6: j = 0 takes DicSoldierPower[t], j = 1 to 3 take the level row's power,
        // and j = 4 and 5 take the base row's power plus the hero share. Robots use the base power
        // throughout.
        for (std::int32_t j = 0; j < n; ++j) {
            std::int64_t c = 0;
            if (robot) c = baseRow->power();
            else if (j < init.carried) c = DicSoldierPower[t];
            else if (j < init.carried + init.count) c = levelRow->power();
            else c = baseRow->power() + share;
            const std::int32_t power = ScaledPower(factor, c);
            powers.push_back(power);
            atks.push_back(levelRow->atk());
            list.push_back({t, power, power, levelRow->atk()});
        }
        if (crowdManager && index >= 0) crowdManager->ModifyTroopAllPower(index, t, powers, powers, atks);
    }
    // The hero is a single figure with zero power and attack, and it is not entered in
    // troopSoldiers. Its strength reaches the fight through the share added to drawn soldiers.
    movement->Temporary_ModifyCTroopSoldier(ST::Hero, models[ST::Hero], 1);
    movement->PlayTroopAnimation(crowd::AnimNameArray::Idle, 1);
    if (crowdManager && index >= 0) {
        const std::int32_t zero[1] = {0};
        const float zeroAtk[1] = {0.0f};
        crowdManager->ModifyTroopAllPower(index, ST::Hero, zero, zero, zeroAtk);
        crowdManager->MoidifyTroopProperty(index, s.injury, td->atk_ratio);
    }

    // The widget loads asynchronously and its timer fires later still, so both steps hold module
    // and troop weakly and check again that the troop is listed.
    std::weak_ptr<MapModule> self = weak_from_this();
    std::weak_ptr<world::PlayerTroopData> weakTd = td;
    const auto& camera = world::CameraManager::Instance().cameraTran;
    app::UIManager::Instance().Show3DUIAsyn(
        std::string(names::kTroopWidget), go->transform(), td->id, camera, [self, weakTd](const std::shared_ptr<engine::GameObject>& widget) {
            auto module = std::dynamic_pointer_cast<ArenaModule>(self.lock());
            auto troop = weakTd.lock();
            if (!module || !troop || !module->troops.contains(troop->id)) return;
            std::weak_ptr<engine::GameObject> weakWidget = widget;
            app::TimeInstance::Instance().AddTimerCallback(
                0.1f,
                [self, weakTd, weakWidget] {
                    auto m = std::dynamic_pointer_cast<ArenaModule>(self.lock());
                    auto t = weakTd.lock();
                    if (!m || !t || !m->troops.contains(t->id)) return;
                    auto* manager = Crowd();
                    const auto& movement = t->ControlCharacterMovement;
                    // Power is read only from a linked crowd troop; otherwise nowPower keeps its
                    // earlier value.
                    if (manager && movement && movement->cTroop && movement->cTroop->Linked())
                        t->nowPower = manager->GetTroopPower(movement->cTroop->troopIndex).first;
                    auto w = weakWidget.lock();
                    // If the widget has gone by now, the pointer is cleared rather than left at an
                    // old component.
                    t->uiMapWidget = w ? w->GetComponent<world::MapWidget>() : nullptr;
                    if (w && t->uiMapWidget) {
                        if (widgetHooks().showArena) widgetHooks().showArena(*t);
                        w->transform()->SetLocalPosition(Vector3(0, 3, 0));
                    }
                },
                false);
        });

    if (!robot) AttachPlayer(td, facing);
    return go->transform();
}

// Makes the troop the one the player controls: the camera rig is parented to it, it becomes
// MyTroop, and a direction ring is added. CreatePlayerTroop calls it for pid 0 alone, after the
// object and movement exist.
void ArenaModule::AttachPlayer(const std::shared_ptr<world::PlayerTroopData>& td, const Vector3& facing) {
    auto& movement = td->ControlCharacterMovement;
    currentControlCharacterMovement = movement;
    auto& camera = world::CameraManager::Instance();
    const auto node = td->gameObject->transform();
    if (camera.cameraTran) camera.originPos = camera.cameraTran->localPosition();
    camera.cameraRoot ? camera.cameraRoot->SetParent(node, false) : void();
    movement->cType = world::CharacterType::MyTroop;
    td->IsArena = true;
    // Stored before the event goes out, so listeners can already fetch the player's troop.
    app::GameInstance::Instance().SetOwnPlayerTroopData(td);
    core::EventManager::Instance().Publish(core::Load_PlayerTroopData_Complete);

    if (auto ringAsset = ArenaAssets::LoadTemplate(names::kDirectionRing)) {
        auto ring = engine::GameObject::Instantiate(ringAsset, node, false);
        // A zero vector has no direction to look along, so the ring then keeps the rotation it was
        // created with.
        if (facing.x != 0.0f || facing.z != 0.0f || facing.y != 0.0f)
            ring->transform()->SetRotation(engine::Quaternion::LookRotation(facing));
        movement->arrowsOffset = 2.0f;
        // Shifts the ring two units against the facing direction and slightly off the ground:
        // facing (0, 0, 1) gives a local position of (0, 0.1, -2).
        ring->transform()->SetLocalPosition(Vector3(-2.0f * facing.x, 0.1f - 2.0f * facing.y, -2.0f * facing.z));
        const float d = world::MapDistances::Current().player_collect_distance;
        // The width follows the collect distance at four times its value, so a distance of 3 gives
        // a scale of 12 in x and z.
        ring->transform()->SetLocalScale(Vector3(4.0f * d, 1.0f, 4.0f * d));
        ring->SetActive(true);
        movement->Arrows = ring->transform();
    }
}

// Sets or clears the given bits and leaves the rest alone. With status 7 and flags 2, disabling
// gives 5 and enabling again gives 7. Several flags can be combined in one call.
void ArenaModule::ModifyTroopArenaStatus(world::PlayerTroopData& troop, std::int32_t flags, bool enable) {
    troop.areanStatus = enable ? (troop.areanStatus | flags) : (troop.areanStatus & ~flags);
}

// mapRender is null until OnEnter has passed its checks, so teardown after a failed setup has to
// allow for that.
void ArenaModule::ClearBatchGroups() {
    if (mapRender) mapRender->OnDestroy();
}

// Scene objects are destroyed while the map still lists them. Once the map is empty, widget
// callbacks that are still pending find no entry and return.
void ArenaModule::ClearTroops() {
    for (auto& [id, troop] : troops)
        if (troop) troop->DestroyObject();
    troops.clear();
    troopSoldiers.clear();
}

void ArenaModule::DestroyMapRender() {
    ClearBatchGroups();
    // The arena's mesh and terrain tile must not answer for the world map after the duel.
    navMesh_.Remove();
    world::WorldTerrain::ReleaseAllTerrain();
}

}  // namespace arena::battle
