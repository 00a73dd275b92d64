#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "world/objects/MapObject.h"

namespace world {

class PlayerTroopData;

// The registry of world objects: GameInstance's allWorldObjDics, the destroy queue and the
// candidate set, with the typed look-ups, removals and the map session that the module, the
// handlers and the objects share. A deferred call of an object runs only while its record is
// still registered and the map session it began in is still open. Main thread only.
class WorldObjects {
public:
    // The record under that id when it is of class T (exact or derived); null otherwise.
    template <class T>
    static std::shared_ptr<T> Find(std::int64_t id) {
        auto& dic = app::GameInstance::Instance().allWorldObjDics;
        auto found = dic.find(id);
        if (found == dic.end()) return nullptr;
        return std::dynamic_pointer_cast<T>(found->second);
    }
    static std::shared_ptr<app::WorldObject> Get(std::int64_t id);
    // True while that very record is registered under its id.
    static bool Holds(const app::WorldObject& object);

    // The most records the map holds. A server may name any number of sprites; the map keeps the
    // nearest to the player's own troop: far more than its view shows at once, and a memory and
    // frame cost that stays small (some 55 KB a monster with its scene object).
    static constexpr std::size_t kMaxObjects = 1000;
    // Room for a new record at `at` (map x and z): true while the registry is under its bound, or
    // once the record farthest from the own troop (never one of the player's own troops) has been
    // removed as RemoveNow does, when it is farther than `at` or `always` is set; false when the new
    // record would be the farthest.
    static bool MakeRoom(const engine::Vector3& at, bool always);

    // Registers the record under its id (replacing nothing: false when the id is taken).
    static bool Add(const std::shared_ptr<app::WorldObject>& object);
    // The removal of a RemoveSpriteNtf: crowd removed, scene object destroyed at once, widget
    // closed, entry erased. False when the id is not registered.
    static bool RemoveNow(std::int64_t id);
    // Only the entry goes (the caller deals with the object). False when the id is not registered.
    static bool Erase(std::int64_t id);
    // The destroy queue's handling of one id: DestroyObject and erase when registered; the id
    // always leaves the candidate set.
    static void DestroyQueued(std::int64_t id);
    // Leaving the map: DestroyObject on every record, then the registry is emptied.
    static void DestroyAll();

    // The player's own troop when it is one of ours; null otherwise.
    // The records by the tenth their id falls in (the remainder of id / 10 taken as non-negative),
    // each in the dictionary's order, so that the context target's staggered scan reads one tenth
    // of the map instead of walking all of it. Rebuilt on the first read after a change made here
    // or a change of the dictionary's size.
    using Slots = std::array<std::vector<std::shared_ptr<app::WorldObject>>, 10>;
    static const Slots& BySlot();

    static std::shared_ptr<PlayerTroopData> Own();

    // The map's selection ring, which the HUD hangs on the touched object. Before an object's
    // scene object is destroyed or pooled, the ring is taken off it (hidden, at the top of the
    // scene), so it outlives every object it marked.
    static void SetSelectionRing(const std::shared_ptr<engine::Transform>& ring);
    static void KeepRingOff(const std::shared_ptr<engine::GameObject>& leaving);

    static void SetOwn(std::shared_ptr<PlayerTroopData> troop);

    // The map session: the module's OnEnter opens a new one, its OnExit closes it (before
    // DestroyAll). Deferred calls run only in the session they began in, while it is open. A
    // session is open from the start.
    static void OpenSession();
    static void CloseSession();
    static std::uint64_t Session();
    static bool SessionOpen();

    // Resets the distances, the seams and the session (tests, and the store reset).
    static void ResetState();
};

}  // namespace world
