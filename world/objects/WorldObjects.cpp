/*
 * Runs the registry of world objects on top of the game instance's dictionary, which remains the
 * one owner of the id-to-record mapping. Around it one process-wide State holds a cache that
 * groups records by the last digit of their id, the map session, the selection ring and the shared
 * distances and seams. Changes to the dictionary drop the cache, and BySlot rebuilds it on demand.
 * Removal frees the ring and the map visuals before the entry goes.
 */
#include "world/objects/WorldObjects.h"

#include <cmath>
#include <limits>

#include "app/boot/GameBoot.h"
#include "app/ui/UIManager.h"
#include "crowd/TroopManager.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/ExactCast.h"
#include "platform/runtime/StateRegistry.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapDistances.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldMapSeams.h"

namespace world {
namespace {

struct State {
    MapDistances distances;
    WorldMapSeams seams;
    // Open from the start, so that a map that never marks its entry still runs its retries.
    std::uint64_t session = 0;
    bool open = true;
    WorldObjects::Slots slots;
    bool slotsValid = false;
    // The dictionary's size when the slots were built. It reveals additions and removals made
    // directly on the dictionary; an equal count does not prove equal content, so the functions
    // here also clear slotsValid.
    std::size_t slotsSize = 0;
    std::weak_ptr<engine::Transform> ring;
};

// Drops the records the slots hold; their release runs once the state is consistent again.
void InvalidateSlots(State& state) {
    WorldObjects::Slots old = std::move(state.slots);
    state.slots = {};
    state.slotsValid = false;
}

State& S() {
    static State s;
    // The static initialiser registers the reset handler once, on the first use of the state. The
    // handler moves the slots out first, so records released with them run their destructors after
    // the fresh state is in place.
    static const bool registered = [] {
        platform::StateRegistry::Register("world.WorldObjects", [] {
            WorldObjects::Slots old = std::move(s.slots);
            s = State{};
        });
        return true;
    }();
    (void)registered;
    return s;
}

}  // namespace

// A reset assigns a new State into the same storage, so references handed out here stay valid and
// then show the default values.
MapDistances& MapDistances::Current() { return S().distances; }
WorldMapSeams& WorldMapSeams::Current() { return S().seams; }

std::shared_ptr<app::WorldObject> WorldObjects::Get(std::int64_t id) {
    auto& dic = app::GameInstance::Instance().allWorldObjDics;
    auto found = dic.find(id);
    return found == dic.end() ? nullptr : found->second;
}

bool WorldObjects::Holds(const app::WorldObject& object) {
    auto& dic = app::GameInstance::Instance().allWorldObjDics;
    auto found = dic.find(object.id);
    // Compares addresses, not only ids: an old record whose id now belongs to a newer one is not
    // held.
    return found != dic.end() && found->second.get() == &object;
}

const WorldObjects::Slots& WorldObjects::BySlot() {
    State& state = S();
    const auto& dic = app::GameInstance::Instance().allWorldObjDics;
    if (state.slotsValid && state.slotsSize == dic.size()) return state.slots;
    InvalidateSlots(state);
    for (const auto& [id, object] : dic) {
        // The sign is dropped after the remainder, which lies between -9 and 9, so even the
        // smallest 64-bit id cannot overflow: 37 and -37 both go to slot 7.
        const std::int64_t rest = id % 10;
        state.slots[static_cast<std::size_t>(rest < 0 ? -rest : rest)].push_back(object);
    }
    state.slotsValid = true;
    state.slotsSize = dic.size();
    return state.slots;
}

namespace {

engine::Vector3 PlaceOf(const MapObject& map) {
    if (auto t = map.tran()) return t->position();
    return map.pos;
}

// Height is ignored and no root is taken; offsets of 3 in x and 4 in z give 25, which orders the
// same way as the distance 5.
float FlatDistanceSq(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

// Returns true when the dictionary has a free place. When it is full, the record farthest from the
// own troop, or from the start position without one, is evicted. Troops of the player's own pid
// are passed over, and if nothing else is left the answer is false.
bool WorldObjects::MakeRoom(const engine::Vector3& at, bool always) {
    auto& game = app::GameInstance::Instance();
    auto& dic = game.allWorldObjDics;
    if (dic.size() < kMaxObjects) return true;
    const auto own = Own();
    const MapObject* ownMap = own ? MapSide(own) : nullptr;
    const engine::Vector3 centre = ownMap != nullptr ? PlaceOf(*ownMap) : game.worldMapBootStartPos;
    std::int64_t farthestId = 0;
    float farthest = -1.0f;
    for (const auto& [id, object] : dic) {
        const MapObject* map = MapSide(object);
        if (map == nullptr) {
            farthestId = id;  // a record of no known kind goes first
            farthest = std::numeric_limits<float>::infinity();
            break;
        }
        const auto* troop = dynamic_cast<const PlayerTroopData*>(map);
        if (troop != nullptr && troop->pid == game.mPID) continue;
        const float d = FlatDistanceSq(PlaceOf(*map), centre);
        // NaN never wins: a record at no finite place is the farthest of all.
        if (!(d <= farthest) || std::isnan(d)) {
            farthestId = id;
            // Infinity stands in for NaN so that no finite distance found later can displace this
            // record.
            farthest = std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
        }
    }
    if (farthest < 0.0f) return false;
    // Unless always is set, the newcomer must be strictly nearer than the record it displaces:
    // against a farthest value of 400, 100 gets in, while 400 and 500 are refused.
    if (!always && !(FlatDistanceSq(at, centre) < farthest)) return false;
    RemoveNow(farthestId);
    return dic.size() < kMaxObjects;
}

bool WorldObjects::Add(const std::shared_ptr<app::WorldObject>& object) {
    if (!object) return false;
    InvalidateSlots(S());
    // An id already in use keeps its old record and the result is false; no room is made here, so
    // the size limit is left to MakeRoom.
    return app::GameInstance::Instance().allWorldObjDics.emplace(object->id, object).second;
}

bool WorldObjects::Erase(std::int64_t id) {
    InvalidateSlots(S());
    // Only the entry goes; scene object, crowd troop and widget are not touched, unlike in
    // RemoveNow.
    return app::GameInstance::Instance().allWorldObjDics.erase(id) > 0;
}

bool WorldObjects::RemoveNow(std::int64_t id) {
    auto& dic = app::GameInstance::Instance().allWorldObjDics;
    auto found = dic.find(id);
    if (found == dic.end()) return false;
    // This copy keeps the record alive through the clean-up, even if a call below erases its
    // entry.
    const std::shared_ptr<app::WorldObject> object = found->second;
    InvalidateSlots(S());
    if (MapObject* map = MapSide(object)) {
        const auto& movement = map->ControlCharacterMovement;
        if (movement && movement->cTroop && movement->cTroop->Linked()) {
            if (auto crowd = std::dynamic_pointer_cast<::crowd::TroopManager>(app::GameBoot::troopManager)) {
                crowd->RemoveTroop(movement->cTroop->troopIndex);
            }
        }
        if (map->uiMapWidget) app::UIManager::Instance().Close3DUI("UIMapWidgets", id);
    }
    // Must come before the destruction, because a ring still attached below the scene object would
    // be destroyed with it.
    KeepRingOff(object->gameObject);
    if (engine::Alive(object->gameObject)) engine::EngineObject::Destroy(object->gameObject);
    // The handlers above may have changed the dictionary; erase by id again.
    dic.erase(id);
    return true;
}

void WorldObjects::DestroyQueued(std::int64_t id) {
    auto& game = app::GameInstance::Instance();
    if (auto object = Get(id)) {
        InvalidateSlots(S());
        KeepRingOff(object->gameObject);
        if (MapObject* map = MapSide(object)) map->DestroyObject();
        game.allWorldObjDics.erase(id);
    }
    // Done even when no record has the id, so no stale id stays in the collision list.
    game.collideCheckList.erase(id);
}

void WorldObjects::DestroyAll() {
    auto& dic = app::GameInstance::Instance().allWorldObjDics;
    // A copy: DestroyObject may reach code that looks at the dictionary.
    std::vector<std::shared_ptr<app::WorldObject>> objects;
    objects.reserve(dic.size());
    InvalidateSlots(S());
    // The copies share ownership, so a record whose entry disappears during the loop is still
    // there when its turn comes.
    for (const auto& [id, object] : dic) objects.push_back(object);
    for (const auto& object : objects) {
        if (MapObject* map = MapSide(object)) map->DestroyObject();
        object->gameObject = nullptr;
    }
    dic.clear();
}

std::shared_ptr<PlayerTroopData> WorldObjects::Own() {
    // The exact class first: one compare where the frame asks many times.
    return platform::ExactFirstPointerCast<PlayerTroopData>(app::GameInstance::Instance().OwnPlayerTroopData());
}

void WorldObjects::SetOwn(std::shared_ptr<PlayerTroopData> troop) {
    app::GameInstance::Instance().SetOwnPlayerTroopData(std::move(troop));
}

void WorldObjects::SetSelectionRing(const std::shared_ptr<engine::Transform>& ring) { S().ring = ring; }

void WorldObjects::KeepRingOff(const std::shared_ptr<engine::GameObject>& leaving) {
    auto ring = S().ring.lock();
    if (!engine::Alive(ring) || !engine::Alive(leaving)) return;
    const auto top = leaving->transform();
    // Climbs from the ring through all its ancestors, so it is found at any depth under the
    // leaving object. It is then moved to the top level in its world placement and hidden; a ring
    // elsewhere is left alone.
    for (auto t = ring->parent(); t; t = t->parent()) {
        if (t != top) continue;
        ring->SetParent(nullptr, true);
        ring->gameObject()->SetActive(false);
        return;
    }
}

void WorldObjects::OpenSession() {
    // The new number separates map visits: work that remembered session 3 no longer matches once
    // the next visit has become 4, although a session is open again.
    ++S().session;
    S().open = true;
}

void WorldObjects::CloseSession() { S().open = false; }
std::uint64_t WorldObjects::Session() { return S().session; }
bool WorldObjects::SessionOpen() { return S().open; }

void WorldObjects::ResetState() {
    // Keeps the cached records alive until the new state is assigned, so their destructors never
    // meet a half-reset one.
    WorldObjects::Slots old = std::move(S().slots);
    S() = State{};
}

}  // namespace world
