#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "world/objects/CTroop.h"

namespace engine {
class Animator;
class CharacterController;
class NavMeshAgent;
}  // namespace engine

namespace world {

// Movement state bits (stored as an int32). Blocked: state & 6.
namespace CharacterState {
constexpr std::int32_t Normal = 0, Fighting = 1, Inlegion = 2, Defend = 4, Colliding = 8, Dead = 22, InCity = 50;
}

enum class CharacterType : std::int32_t { MyTroop = 0, PlayerTroop = 1, Monster = 2 };

// A point to reach and the direction to face there (normalised or zero).
struct AIPos {
    engine::Vector3 pos;
    engine::Vector3 dir;
};

// The movement of a troop or moving monster: the own troop by joystick with its move reports
// (MoveByDirReq once a second while held, on drift and on release), every object along the
// server's targets and paths, the link to its soldier crowd, and for the own troop the choice of
// the context target. Main thread only; the per-frame update runs in the engine's Update.
// Without a crowd link (none made, or -1 from the manager) the crowd calls are skipped or false.
class CharacterMovement : public engine::Component {
public:
    CharacterMovement();

    // --- movement ---
    void MoveByJoystick(const engine::Vector2& moveDirection);
    void DoMove(bool moving, bool sendMove);
    void SendMovePB(bool isStop);
    void SetPosition(const engine::Vector3& newPos);
    void MoveByAI(const AIPos& moveAim);
    // A null (nullopt) or empty list only clears the remaining nodes.
    void SetMovePath(const std::optional<std::vector<engine::Vector3>>& points);
    void DoFight(bool fight, const engine::Vector3& targetPos, bool callByCreate = false);
    void DoDead();
    void ReBirth();
    bool IsPlayerDead() const;
    void ShowOrHide(bool show);

    // --- soldier crowd ---
    engine::Vector3 CreateCTroop(const std::array<std::string, 5>& assetNames, std::int32_t campColorIndex = 0);
    void Temporary_ModifyCTroopSoldier(std::int32_t soldierType, const std::string& assetName, std::int32_t count);
    void MoveCTroop(const engine::Vector3& pos, const engine::Vector3& dir);
    void PlayTroopAnimation(std::uint8_t animName, std::int32_t status);
    void DoAttack(std::int32_t targetTroopIndex);
    bool DoDamage(std::int32_t targetTroopIndex, std::int32_t skillType);
    bool DoDamageByPoison(std::int32_t min);

    // --- context target ---
    void DoCheckCollide(bool checkAll);
    // Releases the context target once it has gone or left its reach.
    void HoldCheck();
    void DoApproachingTarget();
    void DoMonsterPause(bool colid);
    void CleanColliding();

    // Where the movement reads its position: the controller's object, else its own.
    engine::Vector3 Position() const;
    bool Blocked() const { return (charState & 6) != 0; }

    float moveSpeed = 6.0f;
    float rotateRate = 0.5f;
    std::shared_ptr<engine::Animator> animator;
    std::shared_ptr<engine::CharacterController> characterController;
    std::shared_ptr<engine::NavMeshAgent> navMeshAgent;
    std::shared_ptr<CTroop> cTroop;
    engine::Vector3 troopDir;
    std::int64_t ObjID = 0;
    std::shared_ptr<engine::Transform> Arrows;
    float arrowsOffset = 0.0f;
    bool NeedSendMoveDP = false;
    float lastSendMoveDPTime = 0.0f;
    engine::Vector3 curDir;
    engine::Vector3 nextPoint;
    AIPos moveDestPosition;
    bool doMoveByAI = false;
    std::optional<std::vector<AIPos>> pathPoints;
    std::int32_t charState = CharacterState::Normal;
    std::int64_t collideHitID = 0;
    float calcCollideTime = 0.0f;
    std::int32_t lastCalcCollideNum = 0;
    CharacterType cType = CharacterType::PlayerTroop;

protected:
    void Start() override;
    void Update() override;

private:
    void PathStep(float dt);
    void ReportTickRefresh();
    void PlayModel(const char* state);
    void FaceModel(const engine::Vector3& dir);
};

}  // namespace world
