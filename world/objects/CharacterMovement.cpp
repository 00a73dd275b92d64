/*
 * Moves a troop on the world or arena map, by joystick or along a route of waypoints, and keeps
 * its soldier crowd, animated model and arrows in step. Update drives the frame: for the own troop
 * it times the move reports, then PathStep walks the route, and ReportTickRefresh ends with the
 * new position. SetMovePath queues waypoints and MoveByAI starts a leg, while joystick input drops
 * the route first. The crowd is reached through the index in cTroop, so crowd calls do nothing
 * until CreateCTroop has linked one.
 */
#include "world/objects/CharacterMovement.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceManager.h"
#include "app/scene/MapManager.h"
#include "app/state/MessageSender.h"
#include "crowd/CrowdModel.h"
#include "crowd/TroopManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/Spawn.h"
#include "world/objects/WorldMapSeams.h"
#include "world/objects/WorldObjects.h"
#include "world/render/FogOfWar.h"
#include "world/scenery/MapRender.h"
#include "world/terrain/WorldTerrain.h"

namespace world {
namespace {

// Exists() is asked first, so both helpers answer false while there is no map manager, and
// Instance() is not reached.
bool InWorldMap() { return app::MapManager::Exists() && app::MapManager::Instance().IsInWorldMap(); }
bool InArenaMap() { return app::MapManager::Exists() && app::MapManager::Instance().IsInArenaMap(); }

// Grid key of a ground point: the column in the high 16 bits, the row in the low 16 bits; the
// divisions truncate toward zero, and an out-of-range coordinate gives a key that matches no cell.
std::int32_t GridKey(const engine::Vector3& p, float cell) {
    const auto column = static_cast<std::uint32_t>(platform::Numeric::TruncateToInt32(p.x / cell));
    const auto row = static_cast<std::uint32_t>(platform::Numeric::TruncateToInt32(p.z / cell));
    // With 64-unit cells, x = 130 and z = 70 give column 2 and row 1, so the key is (2 << 16) | 1
    // = 131073.
    return static_cast<std::int32_t>(row | (column << 16));
}

// Turns a load that throws into a null pointer, so one missing asset doesn't abort the caller; the
// caller must accept null.
template <class T>
std::shared_ptr<T> LoadOrNone(const std::string& name, bool builtIn = false) {
    try {
        return app::ResourceManager::Instance().LoadAsset<T>(name, builtIn);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

CharacterMovement::CharacterMovement() = default;

// Without a transform the result is the zero vector, which a caller can't tell from a troop
// standing at the origin.
engine::Vector3 CharacterMovement::Position() const {
    auto t = transform();
    return t ? t->position() : engine::Vector3::zero();
}

void CharacterMovement::Start() {
    charState = CharacterState::Normal;
    calcCollideTime = 0.0f;
    lastCalcCollideNum = 0;
    auto go = gameObject();
    if (!go) return;
    characterController = go->GetComponent<engine::CharacterController>();
    // Only the arena gives the troop a navigation agent. Its speed is copied from moveSpeed once,
    // here, so a later change of moveSpeed doesn't reach the agent through this class.
    if (InArenaMap()) {
        navMeshAgent = go->AddComponent<engine::NavMeshAgent>();
        navMeshAgent->SetSpeed(moveSpeed);
        navMeshAgent->SetUpdateRotation(false);
        navMeshAgent->SetAvoidancePriority(1);
    }
    NeedSendMoveDP = false;
    troopDir = transform()->forward();
    animator = go->GetComponentInChildren<engine::Animator>(true);
}

// The order matters: the report timer and collision check run before the route step, and the
// refresh comes last so that it sees the position the troop ends the frame on.
void CharacterMovement::Update() {
    const float dt = engine::Time::deltaTime();
    bool reportTick = false;
    auto& seams = WorldMapSeams::Current();
    if (cType == CharacterType::MyTroop) {
        lastSendMoveDPTime += dt;
        if (lastSendMoveDPTime >= 1.0f) {
            lastSendMoveDPTime = 0.0f;
            // The tick is raised even when no report is due, so the surroundings are refreshed
            // about once a second whether or not NeedSendMoveDP is set.
            reportTick = true;
            if (NeedSendMoveDP) SendMovePB(false);
        } else {
            // Right after a report the troop may be up to moveSpeed + 0.3 from the point one second
            // ahead; the allowance shrinks to 0 at the end of the second.
            const float allowed = (1.0f - std::clamp(lastSendMoveDPTime, 0.0f, 1.0f)) * (moveSpeed + 0.3f);
            // With moveSpeed 5, half a second after a report the allowance is 0.5 * 5.3 = 2.65,
            // while a troop walking straight is 2.5 from nextPoint and passes. A turn or a halt
            // widens the gap, and setting the timer to 1 makes the next frame tick.
            if (engine::Vector3::Distance(Position(), nextPoint) > allowed) lastSendMoveDPTime = 1.0f;
        }
        const bool worldCurrent = seams.worldMapIsCurrent && seams.worldMapIsCurrent();
        MapRender* render = nullptr;
        if (worldCurrent) {
            if (seams.worldMapRender) render = seams.worldMapRender();
        } else if (seams.arenaMapRender) {
            render = seams.arenaMapRender();
        }
        if (render) render->UpdatePosition(Position());
        DoCheckCollide(false);
    }
    if (InWorldMap()) {
        if (cType == CharacterType::MyTroop && (charState & CharacterState::Colliding) != 0) HoldCheck();
        bool walked = false;
        if (doMoveByAI) {
            PathStep(dt);
            walked = true;
        }
        if (cType == CharacterType::MyTroop && walked) {
            lastSendMoveDPTime += dt;
            if (lastSendMoveDPTime >= 1.0f) {
                lastSendMoveDPTime = 0.0f;
                // A tick raised here only asks for the refresh below; this branch sends no move
                // request.
                reportTick = true;
            }
            DoCheckCollide(false);
        }
    }
    if (cType == CharacterType::MyTroop && reportTick) ReportTickRefresh();
}

// Refreshes what surrounds the own troop. The terrain follows own->pos, which SendMovePB writes,
// while scenery, fog and HUD use the transform's position. The keys kept in the MapRender limit
// the costlier updates to cell changes.
void CharacterMovement::ReportTickRefresh() {
    auto& seams = WorldMapSeams::Current();
    const bool worldMap = InWorldMap();
    if (worldMap) {
        if (auto own = WorldObjects::Own()) WorldTerrain::UpdateTerran(own->pos, false);
    }
    const engine::Vector3 p = Position();
    // Batch groups follow 64-unit cells, grass and fog 8-unit cells. A walk from x = 63 to x = 65
    // changes the area column from 0 to 1 and the grass column from 7 to 8, so both updates run.
    const std::int32_t areaKey = GridKey(p, 64.0f);
    const std::int32_t grassKey = GridKey(p, 8.0f);
    MapRender* worldRender = worldMap && seams.worldMapRender ? seams.worldMapRender() : nullptr;
    if (worldRender) {
        if (areaKey != worldRender->LastAreaId) {
            worldRender->UpdateCurrentPositionBatchGroup(p);
            worldRender->LastAreaId = areaKey;
        }
        if (grassKey != worldRender->LastGrassIndexId) {
            worldRender->UpdateCurrentPositionGrassBatchGroup(p);
            // The fog is opened only on entering a new grass cell, so a troop standing still
            // doesn't touch the texture again.
            if (FogOfWar* fog = seams.worldMapFog ? seams.worldMapFog() : nullptr) fog->ModifyTexture(p, 255);
            worldRender->LastGrassIndexId = grassKey;
        }
    } else if (InArenaMap()) {
        MapRender* arenaRender = seams.arenaMapRender ? seams.arenaMapRender() : nullptr;
        if (arenaRender && areaKey != arenaRender->LastAreaId) {
            arenaRender->UpdateCurrentPositionBatchGroup(p);
            arenaRender->LastAreaId = areaKey;
        }
    }
    if (worldMap && seams.hudMoveMap) seams.hudMoveMap(p);
}

// Reports position, heading and stop flag to the server, and sets the point that Update measures
// drift against.
void CharacterMovement::SendMovePB(bool isStop) {
    const engine::Vector3 at = Position();
    auto request = std::make_shared<msg::map::MoveByDirReq>();
    request->set_x(at.x);
    request->set_z(at.z);
    float dir = 0.0f;
    const float n = std::sqrt(curDir.x * curDir.x + curDir.y * curDir.y + curDir.z * curDir.z);
    if (n >= 1e-15f) {
        // The clamp keeps rounding from pushing the cosine past 1, where acos gives NaN. The two
        // factors on the next line cancel out, so dir is in radians from 0 to pi: curDir (0, 0, 1)
        // gives about 1.5708. A zero curDir leaves 0.
        const float c = std::clamp(curDir.x / n, -1.0f, 1.0f);
        dir = std::acos(c) * 57.29578f * 0.017453292f;
    }
    request->set_dir(dir);
    request->set_stop(isStop);
    // The own data and nextPoint are updated even when the troop is dead and the request is held
    // back.
    if (auto own = WorldObjects::Own()) own->pos = at;
    if (!IsPlayerDead()) app::MessageSender::Send(msg::MsgCode::Msg_Map_MoveByDirReq, request);
    // This is where the troop will be in one second if it keeps its heading: from x = 10 with
    // moveSpeed 5 along +x, nextPoint is x = 15.
    nextPoint = at + curDir * moveSpeed;
}

// Without own troop data the answer is true, which blocks input and sending. For a movement that
// isn't the own troop's it is false, whatever that troop's power; otherwise power of 0 or less
// means dead.
bool CharacterMovement::IsPlayerDead() const {
    const auto own = WorldObjects::Own();
    if (!own) return true;
    if (own->ControlCharacterMovement.get() != this) return false;
    return own->nowPower <= 0;
}

void CharacterMovement::MoveByJoystick(const engine::Vector2& moveDirection) {
    if (Blocked() || IsPlayerDead()) return;
    if (doMoveByAI) {
        // Stick input takes over from a route: clearing the waypoints alone would leave the
        // current leg running, so doMoveByAI is cleared too, and the controller that MoveByAI
        // switched off comes back on before subscribers hear that the route is over.
        SetMovePath(std::nullopt);
        doMoveByAI = false;
        if (characterController) characterController->SetEnabled(true);
        core::EventManager::Instance().Publish(core::PathfindingBeOver, ObjID);
        // A subscriber may have taken the troop off the map.
        if (!engine::Alive(gameObject())) return;
    }
    // The direction is normalised, so how far the stick is pushed doesn't change the speed. It is
    // stored before the short-step return below, so the next report carries the new heading.
    curDir = engine::Vector3(moveDirection.x, 0.0f, moveDirection.y).normalized();
    auto& seams = WorldMapSeams::Current();
    if (InWorldMap() && seams.hudMoveMap) seams.hudMoveMap(Position());
    const engine::Vector3 step = curDir * moveSpeed * engine::Time::deltaTime();
    // Very short steps are dropped: at moveSpeed 5 a 0.016 s frame gives 0.08 and moves, a 0.001 s
    // frame gives 0.005 and doesn't.
    if (step.magnitude() <= 0.01f) return;
    if (characterController) {
        characterController->Move(step);
    } else if (auto t = transform()) {
        t->SetPosition(t->position() + step);
    }
    MoveCTroop(Position(), curDir);
    // An airborne troop above 10.1 sinks by 2 units a second, so 10.5 becomes 10.46 after a 0.02 s
    // frame. Below 9.5 it is put on the terrain at once, and in between its height is left alone.
    if (characterController && !characterController->isGrounded()) {
        auto t = transform();
        engine::Vector3 p = t->position();
        if (p.y > 10.1f) {
            p.y -= 2.0f * engine::Time::deltaTime();
        } else if (p.y < 9.5f) {
            p.y = WorldTerrain::GetHeight(p);
        }
        t->SetPosition(p);
    }
}

void CharacterMovement::DoMove(bool moving, bool sendMove) {
    if (charState == CharacterState::Dead) return;
    // The event goes out before the blocked and power checks, so subscribers hear of the stick
    // even when the troop can't act on it; only the Dead state silences it.
    core::EventManager::Instance().Publish(moving ? core::JoystickMove : core::Joystick_Move_Stop);
    if (Blocked() || IsPlayerDead()) return;
    if (moving) {
        lastSendMoveDPTime = 1.0f;  // the next frame reports at once
        nextPoint = Position();
        PlayTroopAnimation(::crowd::AnimNameArray::Run, 4);
    } else {
        lastSendMoveDPTime = 0.0f;
        // The stop is sent at once instead of waiting for the timer, which is reset just before.
        if (sendMove) SendMovePB(true);
        PlayTroopAnimation(::crowd::AnimNameArray::Idle, 2);
    }
    if (cTroop && cTroop->Linked()) cTroop->status = moving ? 4 : 2;
    // With sendMove false the troop still animates, but Update sends no periodic reports for it.
    NeedSendMoveDP = moving && sendMove;
}

// The height of the result comes from the terrain, not from newPos.y. The object and its crowd are
// both moved, and fog is opened only for the own troop.
void CharacterMovement::SetPosition(const engine::Vector3& newPos) {
    const engine::Vector3 at(newPos.x, WorldTerrain::GetHeight(newPos), newPos.z);
    if (auto t = transform()) t->SetPosition(at);
    const auto own = WorldObjects::Own();
    if (own && own->ControlCharacterMovement.get() == this) {
        auto& seams = WorldMapSeams::Current();
        if (FogOfWar* fog = seams.worldMapFog ? seams.worldMapFog() : nullptr) fog->ModifyTexture(at, 255);
    }
    if (cTroop && cTroop->Linked()) {
        if (auto* crowd = CurrentCrowd()) crowd->ModifyTroopPosition(cTroop->troopIndex, at);
    }
}

// Replaces the queued waypoints and starts on the first. Null or empty input only empties the
// queue: the leg under way goes on until the caller clears doMoveByAI, as MoveByJoystick does.
void CharacterMovement::SetMovePath(const std::optional<std::vector<engine::Vector3>>& points) {
    if (!engine::Alive(gameObject())) return;
    if (!pathPoints) pathPoints.emplace();
    pathPoints->clear();
    if (points && !points->empty()) {
        const auto& list = *points;
        engine::Vector3 dir = (list[0] - Position()).normalized();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Each waypoint stores the direction towards the next one, and the last keeps that of
            // the final leg. Points (0,0,0), (10,0,0), (10,0,10) get +x, +z, +z; a single point
            // gets the direction from the troop to it.
            if (i + 1 < list.size()) dir = (list[i + 1] - list[i]).normalized();
            pathPoints->push_back(AIPos{list[i], dir});
        }
    }
    if (!pathPoints->empty()) {
        // The waypoint is copied before the erase, which would invalidate a reference to it.
        const AIPos first = pathPoints->front();
        pathPoints->erase(pathPoints->begin());
        MoveByAI(first);
    }
}

// Starts one leg: the target is put on terrain height, and the model is turned level towards it.
// PathStep then does the walking, frame by frame.
void CharacterMovement::MoveByAI(const AIPos& moveAim) {
    if (charState == CharacterState::Dead) return;
    moveDestPosition = moveAim;
    moveDestPosition.pos.y = WorldTerrain::GetHeight(moveAim.pos);
    doMoveByAI = true;
    // No collisions while walking a server route.
    if (characterController) characterController->SetEnabled(false);
    const engine::Vector3 here = Position();
    FaceModel(engine::Vector3(moveAim.pos.x - here.x, 0.0f, moveAim.pos.z - here.z));
    PlayTroopAnimation(::crowd::AnimNameArray::Run, 4);
}

void CharacterMovement::PathStep(float dt) {
    auto t = transform();
    if (!t) return;
    const engine::Vector3 local = t->localPosition();
    const engine::Vector3& dest = moveDestPosition.pos;
    // The height difference is left out, so the troop keeps its height along a leg and takes the
    // target's only in the final snap.
    const engine::Vector3 d(dest.x - local.x, 0.0f, dest.z - local.z);
    const float distance = d.magnitude();
    const engine::Vector3 direction = distance > 1e-5f ? d / distance : engine::Vector3::zero();
    const engine::Vector3 move = direction * moveSpeed * dt;
    // A leg ends once the remainder fits in this frame's step, which prevents overshooting: at
    // moveSpeed 5 and dt 0.02 the step is 0.1, so 0.08 left counts as arrived. If waypoints
    // remain, the next leg starts from the current spot, without a snap.
    if (distance <= move.magnitude()) {
        if (pathPoints && !pathPoints->empty()) {
            if (characterController) characterController->SetEnabled(false);
            const AIPos next = pathPoints->front();
            pathPoints->erase(pathPoints->begin());
            MoveByAI(next);
            return;
        }
        t->SetLocalPosition(dest);
        MoveCTroop(dest, moveDestPosition.dir);
        if (characterController) characterController->SetEnabled(true);
        // The route state is cleared before the event is published, so a subscriber already finds
        // the walk finished and collisions enabled.
        pathPoints.reset();
        doMoveByAI = false;
        core::EventManager::Instance().Publish(core::PathfindingBeOver, ObjID);
        PlayTroopAnimation(::crowd::AnimNameArray::Idle, 2);
        return;
    }
    curDir = move.normalized();
    if (Arrows) {
        const engine::Vector3 turned = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f) * curDir;
        const engine::Vector3 blended =
            engine::Vector3::Lerp(turned, Arrows->forward(), std::clamp(rotateRate, 0.0f, 1.0f));
        if (blended.magnitude() > 1e-5f) Arrows->SetRotation(engine::Quaternion::LookRotation(blended));
    }
    const engine::Vector3 moved = local + move;
    t->SetLocalPosition(moved);
    MoveCTroop(moved, curDir);
}

void CharacterMovement::DoFight(bool fight, const engine::Vector3& targetPos, bool callByCreate) {
    (void)callByCreate;
    // Only the waiting waypoints are dropped; a leg already being walked isn't ended here.
    if (pathPoints) pathPoints->clear();
    // A defending troop keeps its Defend state but still turns and animates; a dead one ignores
    // the call.
    if (charState != CharacterState::Defend) {
        if (charState == CharacterState::Dead) return;
        charState = fight ? CharacterState::Fighting : CharacterState::Normal;
    }
    FaceModel((targetPos - Position()).normalized());
    PlayTroopAnimation(fight ? ::crowd::AnimNameArray::Attack : ::crowd::AnimNameArray::Idle, -1);
}

// Only the model plays the death; the crowd gets no call here. The Dead state then makes DoMove,
// MoveByAI and DoFight return early until the state is reset, as ReBirth does.
void CharacterMovement::DoDead() {
    PlayModel("dead");
    charState = CharacterState::Dead;
}

void CharacterMovement::ReBirth() {
    charState = CharacterState::Normal;
    PlayModel("idle");
    PlayTroopAnimation(::crowd::AnimNameArray::Idle, 2);
}

// Switches the soldier crowd alone; the scene object and its animated model aren't touched.
void CharacterMovement::ShowOrHide(bool show) {
    if (!cTroop || !cTroop->Linked()) return;
    if (auto* crowd = CurrentCrowd()) crowd->SetTroopEnable(cTroop->troopIndex, show);
}

// Creates the crowd link, fills it with the models of the five soldier types and returns the
// direction the crowd was given to face.
engine::Vector3 CharacterMovement::CreateCTroop(const std::array<std::string, 5>& names, std::int32_t campColorIndex) {
    (void)campColorIndex;
    engine::Vector3 facing = engine::Vector3::forward();
    const engine::Vector3 here = Position();
    if (!InWorldMap()) {
        const engine::Vector3 toCentre = engine::Vector3(128.0f, 10.0f, 128.0f) - here;
        // Outside the world map the troop faces (128, 10, 128): from (128, 10, 100) that is (0, 0,
        // 1). Standing right on that point it keeps the default forward, as a zero vector has no
        // direction.
        if (toCentre.magnitude() > 1e-5f) facing = toCentre.normalized();
    }
    cTroop = std::make_shared<CTroop>();
    auto* crowd = CurrentCrowd();
    // Without a crowd the index is -1, yet the names and meshes below are still stored.
    cTroop->troopIndex = crowd ? crowd->AddTroop(here, facing, moveSpeed) : -1;
    cTroop->assetNames = names;
    cTroop->status = 2;
    for (std::size_t t = 0; t < names.size(); ++t) {
        // The model as the pack holds it: its sub-mesh count (at most the type's eight slots)
        // from the baked clip index, and each sub-mesh's mesh and animation texture.
        ::crowd::CrowdModel model;
        // A model that fails to load is logged and the loop carries on, so the other types are
        // still filled.
        try {
            model = ::crowd::CrowdModel::Load(app::ResourceManager::Instance(), names[t]);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning("CreateCTroop: model " + names[t] + " not loaded: " + e.what());
        }
        const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(
            model.subMeshCount, 0, static_cast<std::int32_t>(std::min(model.meshes.size(), model.textures.size()))));
        cTroop->subMeshCounts[t] = static_cast<std::uint8_t>(count);
        for (std::size_t n = 0; n < count; ++n) {
            // Each type owns eight consecutive slots: type 2, sub-mesh 3 lands in 8 * 2 + 3 = 19,
            // and five types fill the 40 slots.
            cTroop->subMeshes[8 * t + n] = model.meshes[n];
            cTroop->animTexes[8 * t + n] = model.textures[n];
        }
    }
    return facing;
}

// Gives one soldier type its look and number in the crowd, using the asset names and meshes
// CreateCTroop stored rather than the name passed in. It does nothing for an unlinked troop or a
// type outside 0 to 4.
void CharacterMovement::Temporary_ModifyCTroopSoldier(std::int32_t soldierType, const std::string& assetName,
                                                      std::int32_t count) {
    (void)assetName;
    if (!cTroop || !cTroop->Linked() || soldierType < 0 || soldierType >= 5) return;
    auto* crowd = CurrentCrowd();
    if (!crowd) return;
    const auto material = LoadOrNone<engine::Material>("Materials/AnimMapMaterial", true);
    const auto mainTex = LoadOrNone<engine::Texture>("TT_RTS_Units_texture");
    const auto maskTex = LoadOrNone<engine::Texture>("TT_RTS_ColorMask_texture");
    const auto t = static_cast<std::size_t>(soldierType);
    // Slots from subMeshCount upwards stay null, which is why the count is passed along with the
    // arrays.
    std::array<std::shared_ptr<engine::Mesh>, 8> meshes;
    std::array<std::shared_ptr<engine::Texture>, 8> textures;
    const std::int32_t subMeshCount = cTroop->subMeshCounts[t];
    for (std::int32_t n = 0; n < subMeshCount; ++n) {
        meshes[static_cast<std::size_t>(n)] = cTroop->subMeshes[8 * t + static_cast<std::size_t>(n)];
        textures[static_cast<std::size_t>(n)] = cTroop->animTexes[8 * t + static_cast<std::size_t>(n)];
    }
    std::array<::crowd::AnimationClipInfo, 6> clips;
    for (std::int32_t i = 0; i < 6; ++i) {
        app::AnimationClipInfo info;
        app::ResourceManager::Instance().GetAnimationInfo(cTroop->assetNames[t], i, info);
        clips[static_cast<std::size_t>(i)] = {info.startFrame, info.animFrameCount, info.animLen};
    }
    crowd->ModifySoldier(cTroop->troopIndex, soldierType, cTroop->assetNames[t], material, mainTex, maskTex,
                         subMeshCount, meshes, textures, clips, 1);
    // The count is narrowed to 16 bits, so callers must keep it within 32767.
    crowd->ModifyTroopSoldierCount(cTroop->troopIndex, soldierType, static_cast<std::int16_t>(count));
}

// The arrows are updated even when the troop has no crowd.
void CharacterMovement::MoveCTroop(const engine::Vector3& pos, const engine::Vector3& dir) {
    if (cTroop && cTroop->Linked()) {
        if (auto* crowd = CurrentCrowd()) crowd->MoveTroop(cTroop->troopIndex, pos, dir);
    }
    if (Arrows) {
        if (dir.magnitude() > 1e-5f) Arrows->SetRotation(engine::Quaternion::LookRotation(dir));
        // A positive offset puts the arrows behind the heading: offset 2 and dir (1, 0, 0) give
        // local (-2, 0, 0).
        Arrows->SetLocalPosition(-arrowsOffset * dir);
    }
}

void CharacterMovement::PlayTroopAnimation(std::uint8_t animName, std::int32_t status) {
    if (cTroop && cTroop->Linked()) {
        cTroop->animStartTime = 0.0f;
        // The stored status is held within 2 to 64, while the crowd gets the value as passed: the
        // -1 from DoFight is stored as 2.
        cTroop->status = std::clamp(status, 2, 64);
        cTroop->tmp = 0;
        if (auto* crowd = CurrentCrowd()) crowd->PlayAnimation(cTroop->troopIndex, animName, status);
    }
    // The model plays even without a crowd, and walking and running share its "move" state.
    switch (animName) {
        case ::crowd::AnimNameArray::Idle: PlayModel("idle"); break;
        case ::crowd::AnimNameArray::Walk:
        case ::crowd::AnimNameArray::Run: PlayModel("move"); break;
        case ::crowd::AnimNameArray::Attack: PlayModel("fight"); break;
        case ::crowd::AnimNameArray::Death: PlayModel("dead"); break;
        default: break;
    }
}

void CharacterMovement::DoAttack(std::int32_t targetTroopIndex) {
    if (cTroop && cTroop->Linked()) {
        // The attack time is kept here, and the next PlayTroopAnimation call on a linked troop
        // resets it to 0.
        cTroop->animStartTime = engine::Time::time();
        cTroop->status = 8;
        if (auto* crowd = CurrentCrowd()) crowd->DoAttack(cTroop->troopIndex, targetTroopIndex);
    }
    PlayModel("fight");
}

bool CharacterMovement::DoDamage(std::int32_t targetTroopIndex, std::int32_t skillType) {
    if (!cTroop || !cTroop->Linked()) return false;
    // Only 0 and 1 are let through to the SkillType cast. A false result can also mean that there
    // is no crowd, not just that the crowd refused.
    if (skillType != 0 && skillType != 1) return false;
    auto* crowd = CurrentCrowd();
    return crowd && crowd->DoDamage(cTroop->troopIndex, targetTroopIndex, static_cast<::crowd::SkillType>(skillType));
}

bool CharacterMovement::DoDamageByPoison(std::int32_t min) {
    if (!cTroop || !cTroop->Linked()) return false;
    auto* crowd = CurrentCrowd();
    return crowd && crowd->DoDamageByPoison(cTroop->troopIndex, min);
}

void CharacterMovement::PlayModel(const char* state) {
    if (engine::Alive(animator)) animator->Play(state);
}

// Turns the animator's transform. A direction of almost zero length, such as a target at the
// troop's own spot, leaves the facing as it was, since no rotation can be derived from it.
void CharacterMovement::FaceModel(const engine::Vector3& dir) {
    if (!engine::Alive(animator) || dir.magnitude() <= 1e-5f) return;
    if (auto t = animator->transform()) t->SetRotation(engine::Quaternion::LookRotation(dir));
}

}  // namespace world
