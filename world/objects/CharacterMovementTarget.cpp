// The context target: the members of CharacterMovement that choose, hold and release the object
// near the own troop that the HUD offers an action for.
#include <cstdlib>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Time.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MonsterData.h"
#include "world/objects/WorldObjects.h"

namespace world {
namespace {

constexpr float kWorstScore = 9999999.0f;
constexpr float kFailedDistance = 20000.0f;

void PublishTarget(msg::enums::SpriteType type, std::int64_t id) {
    core::EventManager::Instance().Publish(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup, type, id,
                                           std::int32_t{0});
}

// Where the context target measures an object from: its scene object, a city its `pos`. False
// when a kind that needs a scene object has none.
bool TargetPosition(const app::WorldObject& object, const MapObject& map, engine::Vector3& at) {
    if (object.type == msg::enums::citySprite) {
        at = map.pos;
        return true;
    }
    if (!engine::Alive(object.gameObject)) return false;
    at = object.gameObject->transform()->position();
    return true;
}

// The approach limit of an object of one of the four kinds.
float ApproachLimit(const app::WorldObject& object) {
    const auto& reach = MapDistances::Current().player_collect_distances;
    switch (object.type) {
        case msg::enums::monster: {
            const auto* monster = static_cast<const MonsterData*>(&object);
            return monster->monsterType == 1 ? reach[1] : reach[0];
        }
        case msg::enums::citySprite: {
            const auto* city = static_cast<const CityData*>(&object);
            return city->cityType <= 1 ? reach[1] : reach[2];
        }
        default: return reach[0];
    }
}

// The record is of the class its type names (the casts in ApproachLimit rely on it).
bool OfItsKind(const app::WorldObject& object, const MapObject* map) {
    if (map == nullptr) return false;
    switch (object.type) {
        case msg::enums::playerTroop:
        case msg::enums::pickup: return true;
        case msg::enums::monster: return dynamic_cast<const MonsterData*>(map) != nullptr;
        case msg::enums::citySprite: return dynamic_cast<const CityData*>(map) != nullptr;
        default: return false;
    }
}

}  // namespace

void CharacterMovement::DoCheckCollide(bool checkAll) {
    if (!app::MapManager::Exists() || !app::MapManager::Instance().IsInWorldMap()) return;
    auto& game = app::GameInstance::Instance();
    const auto& distances = MapDistances::Current();
    const engine::Vector3 here = Position();
    const auto& priorities = app::GameBoot::targetPriorityDic;
    const float weight = app::GameBoot::player_collect_target_param;

    float best = kWorstScore;
    std::shared_ptr<app::WorldObject> bestObject;
    // Kept across frames so that the check does not allocate once warmed up.
    static thread_local std::vector<std::int64_t> dropped;
    dropped.clear();
    for (const std::int64_t id : game.collideCheckList) {
        auto found = game.allWorldObjDics.find(id);
        if (found == game.allWorldObjDics.end()) {
            // Gone without the destroy queue: it can never be chosen again, so it leaves the set.
            dropped.push_back(id);
            continue;
        }
        const auto& object = found->second;
        MapObject* map = MapSide(object);
        float distance = kFailedDistance;
        float score = kWorstScore;
        engine::Vector3 at;
        const bool considered = OfItsKind(*object, map) &&
                                (object->type != msg::enums::playerTroop || map->isShowing) &&
                                TargetPosition(*object, *map, at);
        if (considered) {
            distance = engine::Vector3::Distance(here, at);
            if (distance <= ApproachLimit(*object)) {
                std::int32_t priority = 0;
                if (priorities) {
                    auto p = priorities->find(static_cast<std::int32_t>(object->type));
                    if (p != priorities->end()) priority = p->second;
                }
                score = static_cast<float>(priority) + distance * weight;
            }
        }
        if (distance > distances.player_search_distance) dropped.push_back(id);
        if (score < best) {
            best = score;
            bestObject = object;
        }
    }
    if (bestObject && bestObject->id != collideHitID) {
        PublishTarget(msg::enums::noSprite, 0);
        charState |= CharacterState::Colliding;
        collideHitID = bestObject->id;
        PublishTarget(bestObject->type, bestObject->id);
    }
    for (const std::int64_t id : dropped) game.collideCheckList.erase(id);

    calcCollideTime += engine::Time::deltaTime();
    const std::int32_t slot = static_cast<std::int32_t>(calcCollideTime * 10.0f) % 10;
    if (slot != lastCalcCollideNum) {
        lastCalcCollideNum = slot;
        if (calcCollideTime >= 1.0f) calcCollideTime = 0.0f;
    }

    for (const auto& [id, object] : game.allWorldObjDics) {
        if (!checkAll && std::llabs(id % 10) != lastCalcCollideNum) continue;
        MapObject* map = MapSide(object);
        if (!OfItsKind(*object, map)) continue;
        if (object->type == msg::enums::playerTroop &&
            (!map->ControlCharacterMovement || map->ControlCharacterMovement->cType != CharacterType::PlayerTroop)) {
            continue;
        }
        engine::Vector3 at;
        if (!TargetPosition(*object, *map, at)) continue;
        if (engine::Vector3::Distance(here, at) < distances.player_search_distance) game.collideCheckList.insert(id);
    }
}

void CharacterMovement::HoldCheck() {
    auto target = WorldObjects::Get(collideHitID);
    bool release = target == nullptr;
    if (target) {
        MapObject* map = MapSide(target);
        if (OfItsKind(*target, map)) {
            engine::Vector3 at;
            // A target whose scene object has gone is out of reach.
            release = !TargetPosition(*target, *map, at) ||
                      engine::Vector3::Distance(Position(), at) > ApproachLimit(*target);
        }
    }
    if (!release) return;
    charState &= ~CharacterState::Colliding;
    collideHitID = 0;
    PublishTarget(msg::enums::noSprite, 0);
}

void CharacterMovement::DoApproachingTarget() {
    auto target = WorldObjects::Get(collideHitID);
    if (!target) return;
    MapObject* map = MapSide(target);
    engine::Vector3 aim = Position();
    if (map && (target->type == msg::enums::pickup || target->type == msg::enums::monster)) {
        if (engine::Alive(target->gameObject)) aim = target->gameObject->transform()->position();
    } else if (map && target->type == msg::enums::citySprite) {
        aim = map->pos;
    }
    MoveByAI(AIPos{aim, engine::Vector3::zero()});
}

void CharacterMovement::DoMonsterPause(bool colid) {
    if (cType != CharacterType::Monster || charState == CharacterState::Fighting) return;
    charState = colid ? CharacterState::Colliding : CharacterState::Normal;
}

void CharacterMovement::CleanColliding() {
    collideHitID = 0;
    charState &= ~CharacterState::Colliding;
}

}  // namespace world
