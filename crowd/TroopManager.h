#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/boot/SoldierCrowdManager.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/engine/jobs/JobHandle.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace crowd {

enum class ModuleType : std::int32_t { WorldMap = 0, Arena = 1 };

namespace SoldierType {
constexpr std::int32_t Hero = 0, Cavalry = 1, Infantry = 2, Archers = 3, Mage = 4, SoldierTypeCount = 5;
}
enum class SkillType : std::int32_t { Lightning1 = 0, Fire1 = 1 };
namespace AnimNameArray {
constexpr std::uint8_t Idle = 0, Walk = 1, Run = 2, Attack = 3, Damage = 4, Death = 5, AnimationCount = 6;
}
namespace BodyStatus {
constexpr std::uint8_t NoUsed = 0, Init = 1, Idle = 2, Moving = 4, Fighting = 8, CloseTarget = 16, Stand = 32,
                       Death = 64, RunAway = 128;
}

// One troop slot. Laid out without implicit padding, so that two tables compare byte for byte.
struct Troop {
    std::uint8_t valid = 0;
    std::uint8_t status = 0;
    std::uint8_t campColorIndex = 0;
    std::uint8_t reserved = 0;
    engine::Vector3 pos;
    engine::Vector3 dir;
    float speed = 0;
    engine::Vector3 targetPos;
    engine::Vector3 targetDir;
    std::int32_t power = 0;
    std::int32_t maxPower = 0;
    std::int16_t soldierBatchIndexes[5] = {};
    std::int16_t soldierCounts[5] = {};
    std::int32_t followTroopIndex = 0;
    std::int32_t indexInFollowTroop = 0;
    std::int32_t targetTroopIndex = 0;
    std::int32_t roundNumber = 0;
    float increasedInjury = 0;
    float arenaAttack = 0;
};
static_assert(sizeof(Troop) == 108, "Troop must have no padding");

// One soldier figure.
struct CharacterBodyMovement {
    engine::Vector3 pos;
    engine::Vector3 dir;
    engine::Vector3 hpSliderPos;
    float animStartTime = 0;
    float damageTime = 0;
    std::int32_t damage = 0;
    float atk = 0;
    float atkTime = 0;
    std::int32_t power = 0;
    std::int32_t maxPower = 0;
    std::int32_t targetBodyIndex = 0;
    std::uint8_t animName = 0;
    std::uint8_t status = 0;
    std::uint8_t starLevel = 0;
    std::uint8_t reserved = 0;
};
static_assert(sizeof(CharacterBodyMovement) == 72, "CharacterBodyMovement must have no padding");

struct CrowdModel;

struct AnimationClipInfo {
    std::int32_t startFrame = 0;
    std::int32_t animFrameCount = 0;
    float animLen = 0;
};

struct CharacterBodyBatch {
    std::int32_t refCount = 0;
    std::int32_t subMeshCount = 0;
    std::int32_t batchIndex = 0;
    std::vector<std::shared_ptr<engine::Material>> mats;
    std::vector<std::shared_ptr<engine::Mesh>> animMeshes;
    std::vector<AnimationClipInfo> acis;
};

struct SingleSoldier {
    std::int32_t status = 0;
    float touchTime = 0;
};

// The per-index passes (one record each, copied into the job runner).
struct WorldMapTroopJob {
    Troop* troops = nullptr;
    CharacterBodyMovement* bodyMovements = nullptr;
    const engine::Vector3* leaderPos = nullptr;  // troop pos and dir as they stood at the frame's start
    const engine::Vector3* leaderDir = nullptr;
    std::int32_t troopCount = 0;
    float deltaTime = 0;
    void Execute(std::int32_t index) const;
};

// Strike recorded by the move phase and added to its target afterwards, in striker order.
struct PendingStrike {
    std::int32_t target = -1;
    std::int32_t damage = 0;
};

struct ArenaBodyMoveJob {
    CharacterBodyMovement* bodyMovements = nullptr;
    const Troop* troops = nullptr;
    const engine::Vector3* startPos = nullptr;  // body positions at the frame's start
    PendingStrike* strikes = nullptr;
    std::uint8_t* reached = nullptr;            // 1: the body goes on to the damage phase
    const engine::Vector3* pos2GridArray = nullptr;
    const engine::Vector3* pos1GridArray = nullptr;
    std::int32_t capacity = 0;
    std::int32_t maxsoldierCountInTroop = 0;
    std::int32_t maxsoldierCountInRow = 0;
    float deltaTime = 0;
    float curTime = 0;
    // Phase 1: move, aim and record the strike.
    void Execute(std::int32_t index) const;
};

struct ArenaBodyDamageJob {
    CharacterBodyMovement* bodyMovements = nullptr;
    const std::uint8_t* reached = nullptr;
    float curTime = 0;
    // Phase 3: the power bar place and the pending damage.
    void Execute(std::int32_t index) const;
};

struct ArenaTroopJob {
    CharacterBodyMovement* bodyMovements = nullptr;
    Troop* troops = nullptr;
    std::int32_t troopCount = 0;
    std::int32_t maxsoldierCountInTroop = 0;
    std::int32_t maxsoldierCountInRow = 0;
    float curTime = 0;
    void Execute(std::int32_t index) const;
};

// Where the passes run. Jobs: on the job runner (worker threads in its parallel mode). Inline: a
// loop on the main thread. Auto, the default: on the main thread too. bench/crowd steps copies of
// the steady arena fight and of the walking world map from 2,048 to 32,768 bodies serially and on
// 2, 4 and 8 workers: the pool loses up to 16,000 bodies (1.1 to 2.8 times the serial step) and
// at 32,000 wins on some worker counts and loses on others, run to run; the shipped tables hold
// 800 and 256. Every mode gives the same tables.
enum class PassMode { Auto, Jobs, Inline };

// The tables one simulation step works on. Arena: bodies laid out as the arena's, 80 a troop in
// rows of 16; startPos, strikes and reached hold one entry a body. World map: one body a troop,
// leaderPos and leaderDir one entry a troop; `end` troops are stepped.
struct StepTables {
    CharacterBodyMovement* bodies = nullptr;
    Troop* troops = nullptr;
    std::int32_t troopCount = 0;
    std::int32_t end = 0;
    engine::Vector3* startPos = nullptr;
    PendingStrike* strikes = nullptr;
    std::uint8_t* reached = nullptr;
    engine::Vector3* leaderPos = nullptr;
    engine::Vector3* leaderDir = nullptr;
};
// One step of the arena's passes (move and aim, the strikes in striker order, the damage, the
// troops) and of the world map's one, on the job runner when `jobs`, else here. The manager's step;
// bench/crowd runs the same on tables larger than the shipped ones.
engine::JobHandle ScheduleArenaStep(bool jobs, const StepTables& tables, float deltaTime, float now);
engine::JobHandle ScheduleWorldStep(bool jobs, const StepTables& tables, float deltaTime);

// Formation place of a body of type `type`, slot `k`, in troop `troop` (arena).
engine::Vector3 FormationPlace(const Troop& troop, std::int32_t type, std::int32_t k,
                               const engine::Vector3* pos2Grid, const engine::Vector3* pos1Grid);
// Where a soldier received from an enemy stands: at distance d from bornPos in direction a (radians)
// on the ground plane, facing away from bornPos; at distance 0 it takes `troopDir`.
std::pair<engine::Vector3, engine::Vector3> ReceivedPlace(const engine::Vector3& bornPos, float a, float d,
                                                          const engine::Vector3& troopDir);
// Truncation toward zero, saturated to the int32 range; NaN gives 0.
std::int32_t ToInt32Saturated(double v);
std::int32_t AddSaturated(std::int32_t a, std::int64_t b);

// Keeps, simulates and draws the soldiers of every troop on screen as flat tables (world map: one
// figure per troop; arena: up to 80 per troop plus loose soldiers, bars, tombstones and markers).
// Main thread only; the passes of Update run on the job runner and are done when Update returns.
// Every operation refuses a slot outside the table or free, a type outside 0-4, a body index
// outside the table or an array shorter than the row: nothing changes, one log line.
class TroopManager : public app::SoldierCrowdManager {
public:
    static constexpr int kInstancesPerDraw = 256;
    static constexpr int kWorldTroops = 256;
    static constexpr int kArenaTroops = 10;
    static constexpr int kArenaRow = 16;
    static constexpr int kArenaTroopSize = 80;

    // The process-wide tables (the boot's crowd hooks call these).
    static void Initialization();
    static void OnFinished();
    static bool Initialized();
    // Fills the boot object's crowd hooks with Initialization and OnFinished.
    static void InstallBootHooks();

    TroopManager(std::shared_ptr<engine::Camera> mainCamera, std::shared_ptr<engine::Material> powerSliderMat,
                 ModuleType moduleType, float player_move_speed, float npc_move_speed, std::int32_t arena_level,
                 std::int32_t arena_stage);
    ~TroopManager() override;
    TroopManager(const TroopManager&) = delete;
    TroopManager& operator=(const TroopManager&) = delete;

    void OnDestroy() override;
    // One frame: the simulation (done before return), then the drawing. Times from the engine clock.
    void Update();
    // The same with explicit frame time and time since the scene loaded.
    void UpdateAt(float deltaTime, float now);
    // The simulation alone: schedules the passes (Update completes them at once).
    void ScheduleSimulation(float deltaTime, float now);
    void CompleteSimulation();
    // The passes scheduled last (a default handle when none are).
    const engine::JobHandle& SimulationHandle() const { return handle_; }
    void Draw(float now);
    void SetPassMode(PassMode mode) { passMode_ = mode; }
    PassMode passMode() const { return passMode_; }
    // The scene clock the operations stamp with (default: engine time since construction).
    void SetClock(std::function<float()> clock) { clock_ = std::move(clock); }

    void InitTombstone(const std::shared_ptr<engine::GameObject>& tombstone);
    void InitTombstone(std::shared_ptr<engine::Mesh> mesh, const std::shared_ptr<engine::Material>& material);
    void InitSoldierShadow(std::shared_ptr<engine::Material> material) { soldierShadowMat_ = std::move(material); }
    void InitSingleSoldierStatus(std::shared_ptr<engine::Material> material) {
        singleSoldierStatusMat_ = std::move(material);
    }

    std::int32_t AddTroop(const engine::Vector3& pos, const engine::Vector3& dir, float speed);
    void RemoveTroop(std::int32_t troopIndex);
    void SetTroopEnable(std::int32_t troopIndex, bool enable);
    bool IsValid(std::int32_t troopIndex) const;
    std::int32_t GetTroopStatus(std::int32_t troopIndex) const;
    void ModifyTroopColor(std::int32_t troopIndex, std::int32_t campColorIndex);
    void MoidifyTroopProperty(std::int32_t troopIndex, float _increasedInjury, float _arenaAttack);
    void ResetRoundNumber(std::int32_t troopIndex, std::int32_t _round);
    std::pair<std::int32_t, std::int32_t> GetTroopPower(std::int32_t troopIndex) const;
    std::int32_t GetSoldierCount(std::int32_t troopIndex) const;
    bool GetTroopHeroPos(std::int32_t troopIndex, engine::Vector3& pos, engine::Vector3& dir) const;

    void ModifySoldier(std::int32_t troopIndex, std::int32_t soldierType, const std::string& assetName,
                       const std::shared_ptr<engine::Material>& _mat, const std::shared_ptr<engine::Texture>& _mainTex,
                       const std::shared_ptr<engine::Texture>& _maskTex, std::int32_t _subMeshCount,
                       std::span<const std::shared_ptr<engine::Mesh>> _animMeshs,
                       std::span<const std::shared_ptr<engine::Texture>> _animTexes,
                       std::span<const AnimationClipInfo> _acis, std::int32_t status);
    // The same with a model as the pack holds it (CrowdModel::Load), under the model's name.
    void ModifySoldier(std::int32_t troopIndex, std::int32_t soldierType, const CrowdModel& model,
                       const std::shared_ptr<engine::Material>& _mat, const std::shared_ptr<engine::Texture>& _mainTex,
                       const std::shared_ptr<engine::Texture>& _maskTex, std::int32_t status);
    void ModifyTroopSoldierCount(std::int32_t troopIndex, std::int32_t soldierType, std::int16_t count);
    void ModifyTroopAllPower(std::int32_t troopIndex, std::int32_t soldierType, std::span<const std::int32_t> powers,
                             std::span<const std::int32_t> maxPowers, std::span<const float> atks);
    void HpUp(std::int32_t troopIndex, float up);

    void MoveTroop(std::int32_t troopIndex, const engine::Vector3& _pos, const engine::Vector3& _dir);
    void DirTroop(std::int32_t troopIndex, const engine::Vector3& _dir);
    void ModifyTroopPosition(std::int32_t troopIndex, const engine::Vector3& pos);
    void PlayAnimation(std::int32_t troopIndex, std::uint8_t animName, std::int32_t status);
    void DoAttack(std::int32_t troopIndex, std::int32_t targetTroopIndex);
    void SetTroopFollow(std::int32_t troopIndex, std::int32_t _followTroopIndex);
    void CancelTroopFollow(std::int32_t troopIndex);

    bool DoDamage(std::int32_t troopIndex, std::int32_t targetTroopIndex, SkillType skillType);
    bool DoDamageByPoison(std::int32_t troopIndex, std::int32_t min);

    // Loose and fallen soldiers (arena).
    void InitRandomSoldier(std::int32_t soldierType, const std::string& assetName,
                           const std::shared_ptr<engine::Material>& mat, const std::shared_ptr<engine::Texture>& mainTex,
                           const std::shared_ptr<engine::Texture>& maskTex, std::int32_t submeshCount,
                           std::span<const std::shared_ptr<engine::Mesh>> animMeshs,
                           std::span<const std::shared_ptr<engine::Texture>> animTexes,
                           std::span<const AnimationClipInfo> acis);
    void InitRandomSoldier(std::int32_t soldierType, const CrowdModel& model, const std::shared_ptr<engine::Material>& mat,
                           const std::shared_ptr<engine::Texture>& mainTex, const std::shared_ptr<engine::Texture>& maskTex);
    std::int32_t CreateASoldier(std::int32_t soldierType, const engine::Vector3& pos, std::int32_t starLevel);
    void TouchSoldier(std::int32_t soldierId, float time, std::int32_t count);
    void ReceiveSoldier(std::int32_t soldierID, std::int32_t troopIndex, std::int32_t soldierType,
                        std::int32_t max_power, float atk);
    std::int32_t ReceiveSoldierFromEnemy(std::int32_t troopIndex, std::int32_t soldierType,
                                         const engine::Vector3& bornPos, std::int32_t receiveCount,
                                         std::int32_t max_power, float atk, std::int32_t startLevel);
    void DestroySoldier(std::int32_t soldierID);
    void UpdateStarSoldiers();
    void UpdateTroopDeadBody(std::int32_t troopIndex);

    // Reading the tables (the callers, the drawing's tests and the determinism check).
    ModuleType moduleType() const { return moduleType_; }
    std::int32_t maxSoldierCountInRow() const { return maxSoldierCountInRow_; }
    std::int32_t maxSoldierCountInTroop() const { return maxSoldierCountInTroop_; }
    std::int32_t maxTroopCount() const { return maxTroopCount_; }
    std::int32_t capacity() const { return capacity_; }
    std::span<const Troop> troops() const { return {troops_, static_cast<std::size_t>(maxTroopCount_)}; }
    std::span<const CharacterBodyMovement> bodies() const { return {bodies_, static_cast<std::size_t>(capacity_)}; }
    // Test and caller access to one record (null when out of range).
    CharacterBodyMovement* Body(std::int32_t index);
    Troop* TroopAt(std::int32_t troopIndex);
    const std::map<std::string, CharacterBodyBatch>& bodyBatchMap() const { return bodyBatchMap_; }
    const std::map<std::int32_t, SingleSoldier>& soldiers() const { return soldiers_; }
    const std::vector<std::int32_t>& starSoldierIndexes() const { return starSoldierIndexes_; }
    const std::vector<engine::Vector3>& tombstoneList() const { return tombstoneList_; }
    const std::map<std::int32_t, std::vector<std::int32_t>>& troopFollowList() const { return troopFollowList_; }
    const std::vector<std::int32_t>& RandomSoldierTroopIndexes() const { return randomSoldierTroopIndexes_; }
    std::size_t FreeSlotCount() const { return troopIdStack_.size(); }
    bool doReturn() const { return doReturn_; }
    const std::shared_ptr<engine::Mesh>& powerSliderMesh() const { return powerSliderMesh_; }
    const std::shared_ptr<engine::Mesh>& singleSoldierStatusMesh() const { return singleSoldierStatusMesh_; }
    const std::shared_ptr<engine::Mesh>& tombstoneMesh() const { return tombstoneMesh_; }
    const std::shared_ptr<engine::Material>& tombstoneMat() const { return tombstoneMat_; }

private:
    bool CheckSlot(std::int32_t troopIndex, const char* op) const;
    bool CheckType(std::int32_t soldierType, const char* op) const;
    bool CheckBody(std::int32_t bodyIndex, const char* op) const;
    std::int32_t BodyIndex(std::int32_t troop, std::int32_t type, std::int32_t k) const {
        return troop * maxSoldierCountInTroop_ + type * maxSoldierCountInRow_ + k;
    }
    std::int32_t RowCount(const Troop& t, std::int32_t type) const;
    void FillReceived(CharacterBodyMovement& body, const Troop& troop, std::int32_t max_power, float atk,
                      std::int32_t starLevel);
    void FlushBodies(const CharacterBodyBatch& batch, int n);
    float Now() const;

    ModuleType moduleType_;
    std::int32_t maxSoldierCountInRow_ = 1;
    std::int32_t maxSoldierCountInTroop_ = 1;
    std::int32_t maxTroopCount_ = 256;
    // One past the highest slot handed out since the tables were set up (slots go lowest first):
    // the passes over the troops stop there, as every slot above it is still as it was set up.
    std::int32_t troopsEnd_ = 0;
    std::int32_t capacity_ = 256;
    std::int32_t arenaLevel_ = 1;
    std::int32_t arenaStage_ = 1;
    bool doReturn_ = false;
    float sceneStart_ = 0;
    std::function<float()> clock_;
    PassMode passMode_ = PassMode::Auto;

    CharacterBodyMovement* bodies_ = nullptr;
    Troop* troops_ = nullptr;
    const engine::Vector3* pos2Grid_ = nullptr;
    const engine::Vector3* pos1Grid_ = nullptr;

    std::vector<std::uint8_t> troopIdStack_;
    std::vector<std::uint8_t> slotInUse_;
    std::map<std::string, CharacterBodyBatch> bodyBatchMap_;
    std::int32_t batchIndexLimit_ = 1;
    std::vector<std::int32_t> randomSoldierTroopIndexes_;
    std::map<std::int32_t, SingleSoldier> soldiers_;
    std::vector<std::int32_t> starSoldierIndexes_;
    std::vector<engine::Vector3> tombstoneList_;
    std::map<std::int32_t, std::vector<std::int32_t>> troopFollowList_;

    // Per-frame scratch of the passes, made once.
    std::vector<engine::Vector3> startPos_;
    std::vector<engine::Vector3> leaderPos_;
    std::vector<engine::Vector3> leaderDir_;
    std::vector<PendingStrike> strikes_;
    std::vector<std::uint8_t> reached_;
    engine::JobHandle handle_;

    // Per-draw scratch, made once.
    std::vector<engine::Matrix4x4> matrixes_;
    std::vector<engine::Vector4> instancedAnims_;
    std::vector<engine::Vector4> maskColors_;
    engine::MaterialPropertyBlock propertyBlock_;

    std::shared_ptr<engine::Camera> mainCamera_;
    std::shared_ptr<engine::Mesh> powerSliderMesh_;
    std::shared_ptr<engine::Material> powerSliderMat_;
    std::shared_ptr<engine::Mesh> tombstoneMesh_;
    std::shared_ptr<engine::Material> tombstoneMat_;
    std::shared_ptr<engine::Mesh> singleSoldierStatusMesh_;
    std::shared_ptr<engine::Material> singleSoldierStatusMat_;
    std::shared_ptr<engine::Mesh> soldierShadowMesh_;
    std::shared_ptr<engine::Material> soldierShadowMat_;
};

}  // namespace crowd
