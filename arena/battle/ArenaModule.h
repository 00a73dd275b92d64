#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scene/ArenaModule.h"
#include "arena/battle/ArenaSetup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/input/Gesture.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/nav/NavMesh.h"
#include "tables/combat/Arena.pb.h"
#include "tsl/ordered_map.h"
#include "world/objects/PlayerTroopData.h"

namespace engine {
class Material;
class ParticleSystem;
}
namespace world {
class CharacterMovement;
class MapRender;
}  // namespace world

namespace arena::battle {

enum class GameState : std::int32_t { GetReady = 0, Fight = 1, Finish = 2 };

namespace ArenaStatus {
constexpr std::int32_t Walkable = 1, SoldierPickable = 2, AllowAttack = 4, Following = 8;
}

// One soldier a troop was given at creation or picked up later.
struct TroopArenaSoldier {
    std::int32_t SoldierType = 0;
    std::int32_t Power = 0;
    std::int32_t maxPower = 0;
    float Atk = 0.0f;
};

// A soldier standing loose on the ground until a troop takes it; keyed by its crowd body id.
struct ArenaSingleSoldier {
    std::int32_t soldier_cfgId = 0;
    std::int32_t soldierId = 0;
    std::int32_t soldierType = 0;
    engine::Vector3 pos;
    float aliveTime = 0.0f;
    // Troop number -> when its touch began.
    std::map<std::int64_t, float> touchStatus;
    bool CanReceive() const { return touchStatus.size() == 1; }
};

struct RunAwayPoint {
    engine::Vector3 pos;
    std::int32_t weight = 1;
};

// The module of one arena duel: set up on entry (troops of the player and the robots, their
// soldiers, the crowd manager, the scene binding), ended on exit. Set-up checks every table row
// it will need before building anything: a duel that cannot be set up shows a tip, asks the
// server to leave the arena and leaves the scene empty. Main thread only.
class ArenaModule : public app::ArenaModule {
public:
    ArenaModule();
    ~ArenaModule() override;

    // Makes the switcher build this module for every travel to the arena.
    static void Install();

    void OnEnter() override;
    void Update() override;

    void ClearBatchGroups();
    void Finish() {}

    void ModifyTroopArenaStatus(world::PlayerTroopData& troop, std::int32_t flags, bool enable);

    // --- frame loop ---
    static constexpr float kCentreX = 128.0f, kCentreY = 10.0f, kCentreZ = 128.0f;
    void CreateAirWall(const engine::Vector3& posMin, const engine::Vector3& posMax);
    void CleanAirWall();
    std::shared_ptr<world::PlayerTroopData> ModifyTroopValid(std::int64_t troopId, bool enable);
    void ModifyTroopPosition(std::int64_t troopId, const engine::Vector3& pos);
    void MoveTroopToDest(world::PlayerTroopData& troop, const world::PlayerTroopData& target);
    void ZoneRange_Change();
    void ArenaTroopDead(std::int64_t id, const std::shared_ptr<world::PlayerTroopData>& killer);
    // The widget of a troop's arena form; the troop widget screen fills these.
    struct WidgetHooks {
        std::function<void(world::PlayerTroopData& troop, std::int32_t troopIndex, bool isSkill)> propertyChange;
        // The widget has opened over the troop: its arena form is shown for the troop.
        std::function<void(world::PlayerTroopData& troop)> showArena;
        // A tutorial soldier's guide arrow, for the off-screen markers.
        std::function<void(const std::shared_ptr<engine::GameObject>& arrow)> soldierTip;
    };
    static WidgetHooks& widgetHooks();

    // --- fight start and zone ---
    void Skill_Init();
    void FightInit();
    // Registers the loose-soldier models with the crowd manager.
    void InitSoldier();
    // Called by the in-battle screen once its start animation has ended.
    void FightStart();
    void CalcCameraHeight();
    // The in-battle screen's joystick (the HUD root's when the screen has none), switched off
    // until the fight starts. The screen opens a frame after the set-up, so the show completion
    // asks again.
    void FindJoystick();
    void JoystickExecuted(const engine::Vector2& direction);
    void JoystickGestureCallback(engine::GestureState state);
    void RefreshTime() {}
    void ClearAllTroop();
    // False (and logged) when a wall already stands under the position's key.
    bool CreateWallCollider(const engine::Vector3& position, const engine::Vector3& scale);
    static std::int32_t WallKey(const engine::Vector3& position);
    void MoveTroopToDest(world::PlayerTroopData& troop, const engine::Vector3& position);

    // --- skills ---
    // The player's lightning at TargetTroop (the in-battle screen checks readiness and reach first);
    // without a target only the effect shows, at the player's troop.
    void UseSkill();
    // Remaining cool-down over its length: 1 right after a strike, 0 or below when ready.
    float GetSkillProgress() const;
    // Flashes the scene's "Directional Light" to `color`, then eases back to its normal look.
    void SkillLight(const engine::Color& color);
    // A robot's lightning at its fight target; none in the first stage of the first level.
    void AI_UseSkill(world::PlayerTroopData& caster, world::PlayerTroopData& target);
    // Throws a fireball from the troop (robots from the frame loop, the player from the fire button).
    void UseSkillFire1(world::PlayerTroopData& troop);
    // Raises the troop's living soldiers' power by 30 percent, once per 2 s cool-down.
    void UseSkillHpUp(world::PlayerTroopData& troop);
    // The lightning hit sounds, one drawn uniformly per strike.
    static constexpr std::array<std::int32_t, 4> kLightningSounds{2002021, 2002022, 2002023, 2002024};

    // --- loose soldiers ---
    // One loose soldier near `position`; soldier_id <= 0 lets the arena row choose its kind.
    void CreateSoldier(const engine::Vector3& position, std::int32_t soldier_id, bool newPlayerGuide);
    void CreateSoldierFirstWave();
    // The next wave inside the zone (every half minute of the duel clock).
    void CreateSoldierByWave();
    void CheckSoliderStatus(const ArenaSingleSoldier& soldier);
    std::map<std::int32_t, ArenaSingleSoldier> singleSoldiers;

    // --- troop AI (the decision step runs for the troop numbered refreshID) ---
    void TroopDecision(world::PlayerTroopData& troop);
    std::shared_ptr<world::PlayerTroopData> DoFind(const world::PlayerTroopData& troop, float findDistance);
    void DoRun(world::PlayerTroopData& troop, const engine::Vector3& pos);
    void StopRun(world::PlayerTroopData& troop);
    void DoRunAway(world::PlayerTroopData& troop, bool isRunAway);
    void SetSelectTarget(const std::shared_ptr<world::PlayerTroopData>& troop);

    GameState gameState = GameState::GetReady;
    std::unique_ptr<world::MapRender> mapRender;
    std::shared_ptr<world::CharacterMovement> currentControlCharacterMovement;
    tsl::ordered_map<std::int64_t, std::shared_ptr<world::PlayerTroopData>> troops;
    // The soldiers of each troop, by troop id, in the order they were given.
    std::map<std::int64_t, std::vector<TroopArenaSoldier>> troopSoldiers;
    std::int32_t refreshID = 0;
    std::map<std::int32_t, std::shared_ptr<engine::GameObject>> airWalls;
    std::shared_ptr<engine::GameObject> selCycle;
    std::shared_ptr<engine::Material> selCycleMat;
    float cameraArmLen = 0.0f;
    float soldier_search_range = 0.0f;
    float enemy_search_range = 0.0f;
    float robot_launch_battle_hp_ratio_01 = 0.0f;
    float robot_launch_battle_hp_ratio_02 = 0.0f;
    float robot_flee_hp_ratio = 0.0f;
    float robot_flee_change = 0.0f;
    std::vector<RunAwayPoint> runawayPoses;
    std::int64_t hero_power = 0;
    std::int32_t NowArenaLevel = 0;
    std::int32_t NowArenaStage = 0;
    std::shared_ptr<const ExcelToProtobuf::Arena> NowArena;
    std::map<std::int32_t, std::int32_t> DicSoldierPower;
    std::map<std::int32_t, battle::InitSoldier> DicInitSoldier;
    std::vector<std::shared_ptr<engine::GameObject>> ListGaFire1;
    float ZoneRange_MaxSize = 0.0f;
    float ZoneRange_NowSize = 0.0f;
    float ZoneRange_MoveToSize = 0.0f;
    float ZoneRange_SubSize = 0.0f;
    std::int32_t ZoneRange_ChangeNumber = 0;
    std::shared_ptr<engine::Transform> ZoneRange_Tran1, ZoneRange_Tran2, ZoneRange_Fire;
    std::int32_t CreateSoldierNumber = 0;
    std::int32_t CreateSoldierIndex = 0;
    float Skill_MaxCDTime = 0.0f;
    float Skill_NowCDTime = 0.0f;
    std::shared_ptr<engine::Transform> skillEffectTran;
    std::shared_ptr<engine::ParticleSystem> skillParticle;
    engine::Color Basic_Light_Color;
    float Basic_Light_Intensity = 0.0f;
    float GameLessTime = 0.0f;
    bool noviceTeaching = false;
    // The set-up placed the troops at the guide's arena position: this duel is the tutorial.
    bool tutorialSetUp = false;
    std::shared_ptr<engine::Joystick> JoystickScript;
    std::shared_ptr<world::PlayerTroopData> TargetTroop;
    float cameraArmLenEndValue = 0.0f;
    // The spawn point of each troop by troop index.
    std::vector<engine::Vector3> spawnPositions;

protected:
    void ClearTroops() override;
    void DestroyMapRender() override;

private:
    friend class ArenaSkill;
    struct Setup;
    // Every check of the set-up data; none when the duel can be set up.
    std::optional<std::string> CheckSetup(Setup& setup);
    std::optional<std::string> CheckSetupData(Setup& setup);
    void FailSetup(const std::string& why);
    void BindScene(Setup& setup);
    void PlaceSpawns(const Setup& setup);
    std::shared_ptr<engine::Transform> CreatePlayerTroop(const std::shared_ptr<world::PlayerTroopData>& td,
                                                         const Setup& setup);
    void AttachPlayer(const std::shared_ptr<world::PlayerTroopData>& td, const engine::Vector3& facing);

    // Loose-soldier steps of the frame loop: touch and pick-up at a troop's visit, clean-up on
    // zone frames, and a dead troop's touches let go.
    void LooseSoldierStep(world::PlayerTroopData& troop, float range);
    void LooseSoldierZoneStep();
    void LooseSoldierExpiry();
    void LooseSoldierForget(std::int64_t troopNumber);

    void TutorialHooks();
    void GuidedEnemyOrSoldiers();
    void ZoneStep();
    void VisitTroop(std::int64_t n);
    void FollowCrowds();
    void RefreshWidget(world::PlayerTroopData& troop, bool isSkill);
    // The strike shared by the player's and the robots' lightning: sound, damage, widget.
    void LightningHit(world::PlayerTroopData& caster, world::PlayerTroopData& target);

    std::unique_ptr<Setup> setup_;
    int gestureToken_ = 0;
    engine::NavMeshDataInstance navMesh_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace arena::battle
