/*
 * Handles the soldiers that stand loose on the map until a troop picks them up. CreateSoldier
 * places one in the crowd and records it in singleSoldiers under the crowd's id; both waves go
 * through it. LooseSoldierStep notes when each troop came near and hands the soldier over after a
 * holding time. Leaving the zone, old age and pickup each remove the record, and the crowd has to
 * be told each time, since it holds its own copy of the soldier. A troop's death clears its
 * touches.
 */
#include <algorithm>
#include "arena/battle/ArenaAssets.h"
#include "arena/battle/ArenaNames.h"
#include <cmath>
#include <limits>

#include "app/audio/AudioInstance.h"
#include "app/boot/GameBoot.h"
#include "app/resources/ResourceManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModule.h"
#include "arena/battle/ArenaSetup.h"
#include "crowd/TroopManager.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Numeric.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/system/Const.pb.h"
#include "world/objects/CharacterMovement.h"
#include "world/terrain/WorldTerrain.h"

namespace arena::battle {
namespace {

using engine::Vector3;
namespace ST = crowd::SoldierType;

// The first two bound x and z of a placed soldier, the third is the lowest height it may stand at,
// and the last is its lifetime in seconds.
constexpr float kSquareMin = 58.0f, kSquareMax = 190.0f, kLowestY = 10.1f, kLifetime = 60.0f;
// A wave or a troop's first-wave share larger than this is cut (the table could ask for billions).
constexpr std::int32_t kMaxWave = 1000;

// Returns the whole row, since callers need its list of values as well as the single one. A
// missing table or row and a failed load all come back as null, which every caller has to check.
const ExcelToProtobuf::Const* ConstRow(std::int32_t id) {
    try {
        auto table = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Const>();
        return table ? table.Find(id) : nullptr;
    } catch (const platform::Exception& e) {
        engine::Debug::LogWarning(std::string("ArenaModule: ") + e.what());
    }
    return nullptr;
}

const ExcelToProtobuf::Arena_soldier* SoldierRow(std::int32_t id) {
    try {
        auto table = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Arena_soldier>();
        return table ? table.Find(id) : nullptr;
    } catch (const platform::Exception& e) {
        engine::Debug::LogWarning(std::string("ArenaModule: ") + e.what());
    }
    return nullptr;
}

// Negative counts become 0 and large ones are cut with a warning: -5 gives 0, 40 stays 40, and
// 5000 gives 1000.
std::int32_t WaveSize(std::int64_t n, const char* what) {
    if (n <= kMaxWave) return static_cast<std::int32_t>(std::max<std::int64_t>(n, 0));
    engine::Debug::LogWarning(std::string("ArenaModule: ") + what + " of " + std::to_string(n) + " soldiers cut to " +
                              std::to_string(kMaxWave));
    return kMaxWave;
}

// Zero means no sound, and the pickup code then plays nothing.
std::int32_t PickUpSound(std::int32_t type) {
    switch (type) {
        case ST::Cavalry: return 2002018;
        case ST::Infantry: return 2002017;
        case ST::Archers: return 2002019;
        case ST::Mage: return 2002020;
        default: return 0;
    }
}

// The id here is the crowd's id of the soldier, as CreateSoldier stores it, not the table id.
bool IsGuided(std::int32_t soldierId) {
    const auto& list = features::GuideInstance::Instance().soldierIds;
    return std::any_of(list.begin(), list.end(), [soldierId](const auto& a) { return a.id == soldierId; });
}

}  // namespace

// A soldier_id of zero or less lets the arena row choose the kind; a positive one is used as
// given. A missing row, a missing crowd or a refusal by the crowd leaves no record behind.
void ArenaModule::CreateSoldier(const Vector3& p, std::int32_t soldier_id, bool newPlayerGuide) {
    const auto k = ++CreateSoldierIndex;
    if (soldier_id <= 0) {
        if (!NowArena) return;
        const auto& list =
            CreateSoldierNumber > NowArena->refresh_round() ? NowArena->refresh_soldier() : NowArena->soldier_id();
        if (list.empty()) return;
        // Takes the kinds in turn: with four entries, index 6 picks entry 2. The unsigned
        // remainder keeps the position valid even for a negative counter.
        soldier_id = list[static_cast<int>(static_cast<std::uint32_t>(k) % static_cast<std::uint32_t>(list.size()))];
    }
    const auto* row = SoldierRow(soldier_id);
    auto* crowdManager = Crowd();
    if (!row) {
        engine::Debug::LogWarning("ArenaModule: no Arena_soldier row " + std::to_string(soldier_id));
        return;
    }
    if (!crowdManager) return;
    const auto type = GetSoldierTypeByArenaSoldier(row->type());
    const float x = std::clamp(p.x, kSquareMin, kSquareMax);
    const float h = world::WorldTerrain::GetHeight(Vector3(x, p.y, p.z));
    const float y = h > kLowestY ? h : kLowestY;
    const float z = std::clamp(p.z, kSquareMin, kSquareMax);
    const std::int64_t base = NowArena ? NowArena->soldier_level() : 0;
    // The star is the level above the arena's own and never negative: level 5 over a base of 3
    // gives 2, level 2 gives 0. The subtraction is done in 64 bits so that it can't overflow.
    const auto star = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        row->level() > base ? std::int64_t{row->level()} - base : 0, 0, std::numeric_limits<std::int32_t>::max()));
    const Vector3 at(x, y, z);
    const auto id = crowdManager->CreateASoldier(type, at, star);
    if (id == -1) return;
    // The time stored here starts the lifetime that LooseSoldierExpiry checks, and the empty touch
    // list means that no troop is near yet.
    singleSoldiers[id] = ArenaSingleSoldier{soldier_id, id, type, at, engine::Time::time(), {}};
    if (!newPlayerGuide) return;
    std::shared_ptr<engine::GameObject> arrow;
    if (auto prefab = ArenaAssets::LoadTemplate(names::kGuideArrow)) {
        arrow = engine::GameObject::Instantiate(prefab);
        arrow->transform()->SetPosition(Vector3(x, y + 5.0f, z));
        arrow->transform()->SetRotation(engine::Quaternion::identity());
    }
    // Recorded even without an arrow, because IsGuided uses this list to keep the soldier from
    // expiring.
    features::GuideInstance::Instance().soldierIds.push_back({id, arrow});
    if (arrow && widgetHooks().soldierTip) widgetHooks().soldierTip(arrow);
}

// Gives each valid troop its own randomly chosen share, spread in a ring of 15 to 30 units around
// it. The kinds come from the arena row, as the id passed on is 0.
void ArenaModule::CreateSoldierFirstWave() {
    if (!NowArena || NowArena->soldier_num().empty()) return;
    auto* crowdManager = Crowd();
    if (!crowdManager) return;
    std::vector<std::shared_ptr<world::PlayerTroopData>> walk;
    for (const auto& [id, troop] : troops) walk.push_back(troop);
    for (const auto& troop : walk) {
        const auto index = IndexOf(*troop);
        if (index < 0 || !crowdManager->IsValid(index)) continue;
        const auto& counts = NowArena->soldier_num();
        const auto n = WaveSize(counts[engine::Random::Range(0, counts.size())], "a first-wave share");
        const auto node = (troop->gameObject && troop->gameObject->IsAlive()) ? troop->gameObject->transform() : nullptr;
        const Vector3 c = node ? node->position() : troop->pos;
        for (std::int32_t i = 0; i < n; ++i) {
            const float r = engine::Random::Range(15.0f, 30.0f);
            const float a = engine::Random::Range(0.0f, 6.2831855f);
            // Turns radius and angle into a flat offset: radius 20 at angle 0 lies 20 units along
            // x. The height of 10 is only a start, since CreateSoldier sets the final one from the
            // terrain.
            CreateSoldier(Vector3(c.x + r * std::cos(a), 10.0f, c.z + r * std::sin(a)), 0, false);
        }
    }
}

void ArenaModule::CreateSoldierByWave() {
    if (!features::GuideInstance::Instance().IsOpenReduceRange()) return;
    const auto* sizes = ConstRow(122);
    const auto count = sizes ? sizes->float_values_size() : 0;
    // The wave number stops at the length of the list, so later waves repeat the last size: with
    // three sizes the numbers run 1, 2, 3, 3.
    CreateSoldierNumber = std::min(CreateSoldierNumber + 1, count);
    // Also covers a missing row or an empty list. The count is then 0 and the row must not be read
    // below.
    if (CreateSoldierNumber < 1) return;
    const auto n = WaveSize(platform::Numeric::TruncateToInt32(sizes->float_values(CreateSoldierNumber - 1)), "a wave");
    for (std::int32_t i = 0; i < n; ++i) {
        // The point in the unit circle is scaled by the present zone size, so that soldiers appear
        // within the zone as it is now, before CreateSoldier clamps them to the square.
        const auto u = engine::Random::insideUnitCircle();
        CreateSoldier(Vector3(kCentreX + u.x * ZoneRange_NowSize, 10.0f, kCentreZ + u.y * ZoneRange_NowSize), 0, false);
    }
}

// Tells the crowd how many troops are near and since when the first of them has been. With nobody
// near, the time stays 1000 seconds ahead and the count is 0.
void ArenaModule::CheckSoliderStatus(const ArenaSingleSoldier& soldier) {
    auto* crowdManager = Crowd();
    if (!crowdManager) return;
    float earliest = engine::Time::time() + 1000.0f;
    for (const auto& [n, since] : soldier.touchStatus) earliest = std::min(earliest, since);
    crowdManager->TouchSoldier(soldier.soldierId, earliest, static_cast<std::int32_t>(soldier.touchStatus.size()));
}

// A first visit within range only notes the time, and a later one collects once the holding time
// has passed. Going out of range deletes the note, so the waiting starts over. Every troop has its
// own note, and several can wait for the same soldier.
void ArenaModule::LooseSoldierStep(world::PlayerTroopData& troop, float range) {
    if (noviceTeaching && !(troop.areanStatus & ArenaStatus::SoldierPickable)) return;
    if (!troop.gameObject || !troop.gameObject->IsAlive()) return;
    const auto n = troop.id;
    const auto here = troop.gameObject->transform()->position();
    const float now = engine::Time::time();
    const auto* holdRow = ConstRow(124);
    // Without the row the holding time is 0, but the soldier is still collected at the second
    // visit at the earliest.
    const float hold = holdRow ? holdRow->float_value() : 0.0f;
    // Ids are collected first and handled after the loop, because erasing from the map while
    // walking over it would break the iteration.
    std::vector<std::int32_t> marked;
    for (auto& [id, s] : singleSoldiers) {
        const bool near = Vector3::Distance(here, s.pos) <= range;
        const auto touch = s.touchStatus.find(n);
        if (near && touch != s.touchStatus.end()) {
            if (s.CanReceive() && now - touch->second >= hold) marked.push_back(id);
        } else if (near) {
            s.touchStatus[n] = now;
            CheckSoliderStatus(s);
        } else if (touch != s.touchStatus.end()) {
            s.touchStatus.erase(touch);
            CheckSoliderStatus(s);
        }
    }
    auto* crowdManager = Crowd();
    const auto index = IndexOf(troop);
    const bool own = app::GameInstance::Instance().OwnPlayerTroopData().get() == &troop;
    for (const auto id : marked) {
        const auto found = singleSoldiers.find(id);
        if (found == singleSoldiers.end()) continue;
        const auto s = found->second;
        const auto* row = SoldierRow(s.soldier_cfgId);
        // Clamped before the cast, so that a table value beyond 32 bits ends at the limit instead
        // of wrapping.
        const auto power = row ? static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                     row->power(), std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()))
                               : 0;
        const float atk = row ? row->atk() : 0.0f;
        // This list is what VisitTroop hands on to the killer when the troop dies.
        troopSoldiers[n].push_back(TroopArenaSoldier{s.soldierType, power, power, atk});
        if (own) {
            if (const auto sound = PickUpSound(s.soldierType)) app::AudioInstance::Instance().Play(sound, 1.0f);
        }
        if (crowdManager && index >= 0) crowdManager->ReceiveSoldier(id, index, s.soldierType, power, atk);
        if (n == 0) {
            features::GuideInstance::Instance().CheckArrow(id);
            CalcCameraHeight();
        }
        RefreshWidget(troop, false);
        singleSoldiers.erase(id);
    }
}

// Uses the position stored at creation, and the same distance with height that the troops are
// measured by. The crowd's soldier is destroyed before the record, because the id comes from the
// entry being erased.
void ArenaModule::LooseSoldierZoneStep() {
    auto* crowdManager = Crowd();
    for (auto it = singleSoldiers.begin(); it != singleSoldiers.end();) {
        const auto& p = it->second.pos;
        const float dx = p.x - kCentreX, dy = p.y - kCentreY, dz = p.z - kCentreZ;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > ZoneRange_NowSize) {
            if (crowdManager) crowdManager->DestroySoldier(it->first);
            it = singleSoldiers.erase(it);
        } else {
            ++it;
        }
    }
}

// Soldiers placed by the guide don't age, so a tutorial step can wait for the player as long as it
// takes. The others go after 60 seconds, whether or not a troop is near.
void ArenaModule::LooseSoldierExpiry() {
    auto* crowdManager = Crowd();
    const float now = engine::Time::time();
    for (auto it = singleSoldiers.begin(); it != singleSoldiers.end();) {
        if (now - it->second.aliveTime > kLifetime && !IsGuided(it->first)) {
            if (crowdManager) crowdManager->DestroySoldier(it->first);
            it = singleSoldiers.erase(it);
        } else {
            ++it;
        }
    }
}

// A dead troop gets no more pickup steps that could delete its touches, so they are removed here.
// Only soldiers it had touched are reported again, with the earliest time among the troops that
// are left.
void ArenaModule::LooseSoldierForget(std::int64_t troopNumber) {
    auto* crowdManager = Crowd();
    for (auto& [id, s] : singleSoldiers) {
        if (!s.touchStatus.erase(troopNumber)) continue;
        // With no troop left this far-off time is passed on together with a count of 0.
        float earliest = engine::Time::time() + 99999.0f;
        for (const auto& [n, since] : s.touchStatus) earliest = std::min(earliest, since);
        if (crowdManager) crowdManager->TouchSoldier(id, earliest, static_cast<std::int32_t>(s.touchStatus.size()));
    }
}

}  // namespace arena::battle
