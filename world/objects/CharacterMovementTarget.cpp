// The context target: the members of CharacterMovement that choose, hold and release the object
// near the own troop that the HUD offers an action for.
#include <array>
#include <cmath>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Time.h"
#include "platform/runtime/ExactCast.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace world {
namespace {

constexpr float kWorstScore = 9999999.0f;
constexpr float kFailedDistance = 20000.0f;

void PublishTarget(msg::enums::SpriteType type, std::int64_t id) {
    core::EventManager::Instance().Publish(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup, type, id,
                                           std::int32_t{0});
}

// The engine's Distance, inline: the same arithmetic, without a call per object.
float DistanceTo(const engine::Vector3& a, const engine::Vector3& b) { return std::sqrt((a - b).sqrMagnitude()); }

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

using Reach = decltype(MapDistances::player_collect_distances);

// The approach limit of an object of one of the four kinds, from the HUD's reach values.
float ApproachLimit(const app::WorldObject& object, const Reach& reach) {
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
float ApproachLimit(const app::WorldObject& object) {
    return ApproachLimit(object, MapDistances::Current().player_collect_distances);
}

template <class Kind>
inline __attribute__((always_inline)) MapObject* As(app::WorldObject* object) {
    return platform::ExactFirstCast<Kind>(object);
}

// The map side of a record that is of the class its type names (the casts in ApproachLimit rely
// on it); null for any other record.
inline __attribute__((always_inline)) MapObject* OfItsKind(app::WorldObject& object) {
    switch (object.type) {
        case msg::enums::playerTroop: return As<PlayerTroopData>(&object);
        case msg::enums::pickup: return As<PickUpItem>(&object);
        case msg::enums::monster: return As<MonsterData>(&object);
        case msg::enums::citySprite: return As<CityData>(&object);
        default: return nullptr;
    }
}
inline __attribute__((always_inline)) MapObject* OfItsKind(const std::shared_ptr<app::WorldObject>& object) {
    return OfItsKind(*object);
}

}  // namespace

void CharacterMovement::DoCheckCollide(bool checkAll) {
    if (!app::MapManager::Exists() || !app::MapManager::Instance().IsInWorldMap()) return;
    auto& game = app::GameInstance::Instance();
    const auto& distances = MapDistances::Current();
    const engine::Vector3 here = Position();
    // The four priorities once per frame rather than one map look-up per candidate.
    std::array<float, 5> priority{};
    if (const auto& dic = app::GameBoot::targetPriorityDic) {
        for (std::int32_t kind = 1; kind <= 4; ++kind) {
            auto p = dic->find(kind);
            if (p != dic->end()) priority[static_cast<std::size_t>(kind)] = static_cast<float>(p->second);
        }
    }
    const float weight = app::GameBoot::player_collect_target_param;

    const Reach& reach = distances.player_collect_distances;

    float best = kWorstScore;
    // Raw: the dictionary holds the record until the publication below, which reads it first.
    app::WorldObject* bestObject = nullptr;
    // Local, as the publication below may run code that checks again; it allocates only on a drop.
    std::vector<std::int64_t> dropped;
    for (const std::int64_t id : game.collideCheckList) {
        auto found = game.allWorldObjDics.find(id);
        if (found == game.allWorldObjDics.end()) {
            // Gone without the destroy queue: it can never be chosen again, so it leaves the set.
            dropped.push_back(id);
            continue;
        }
        const auto& object = found->second;
        MapObject* map = OfItsKind(object);
        float distance = kFailedDistance;
        float score = kWorstScore;
        engine::Vector3 at;
        const bool considered = map != nullptr &&
                                (object->type != msg::enums::playerTroop || map->isShowing) &&
                                TargetPosition(*object, *map, at);
        if (considered) {
            distance = DistanceTo(here, at);
            if (distance <= ApproachLimit(*object, reach)) {
                score = priority[static_cast<std::size_t>(object->type)] + distance * weight;
            }
        }
        if (distance > distances.player_search_distance) dropped.push_back(id);
        if (score < best) {
            best = score;
            bestObject = object.get();
        }
    }
    if (bestObject && bestObject->id != collideHitID) {
        // Read before publishing: a subscriber may remove the record.
        const std::int64_t bestId = bestObject->id;
        const msg::enums::SpriteType bestType = bestObject->type;
        PublishTarget(msg::enums::noSprite, 0);
        charState |= CharacterState::Colliding;
        collideHitID = bestId;
        PublishTarget(bestType, bestId);
    }
    for (const std::int64_t id : dropped) game.collideCheckList.erase(id);

    calcCollideTime += engine::Time::deltaTime();
    const std::int32_t slot = static_cast<std::int32_t>(calcCollideTime * 10.0f) % 10;
    if (slot != lastCalcCollideNum) {
        lastCalcCollideNum = slot;
        if (calcCollideTime >= 1.0f) calcCollideTime = 0.0f;
    }

    // The records of this tenth are gathered first; a large tenth has their memory requested
    // ahead, so that the misses of many records overlap instead of coming one after another (a
    // small one is cheaper to read straight).
    static thread_local std::vector<app::WorldObject*> slotObjects;
    constexpr std::size_t kPrefetchFrom = 128;
    slotObjects.clear();
    if (checkAll) {
        for (const auto& [id, object] : game.allWorldObjDics) slotObjects.push_back(object.get());
    } else if (lastCalcCollideNum >= 0 && lastCalcCollideNum < 10) {
        const auto& tenth = WorldObjects::BySlot()[static_cast<std::size_t>(lastCalcCollideNum)];
        const bool ahead = tenth.size() >= kPrefetchFrom;
        for (const auto& object : tenth) {
            if (ahead) __builtin_prefetch(object.get());
            slotObjects.push_back(object.get());
        }
    }
    if (slotObjects.size() >= kPrefetchFrom) {
        for (app::WorldObject* object : slotObjects) {
            if (const auto& go = object->gameObject) __builtin_prefetch(go.get());
        }
        for (app::WorldObject* object : slotObjects) {
            if (const auto& go = object->gameObject) __builtin_prefetch(go->transform().get());
        }
    }
    const float search = distances.player_search_distance;
    for (app::WorldObject* object : slotObjects) {
        MapObject* map = OfItsKind(*object);
        if (map == nullptr) continue;
        if (object->type == msg::enums::playerTroop &&
            (!map->ControlCharacterMovement || map->ControlCharacterMovement->cType != CharacterType::PlayerTroop)) {
            continue;
        }
        engine::Vector3 at;
        if (!TargetPosition(*object, *map, at)) continue;
        if (DistanceTo(here, at) < search) {
            game.collideCheckList.insert(object->id);
        }
    }
}

void CharacterMovement::HoldCheck() {
    auto target = WorldObjects::Get(collideHitID);
    bool release = target == nullptr;
    if (target) {
        if (MapObject* map = OfItsKind(target)) {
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
