/*
 * Simulates and draws the soldiers of a world map or an arena battle from flat, process-wide
 * tables of troops and bodies. A frame goes through UpdateAt: ScheduleSimulation starts the
 * passes, CompleteSimulation waits for them, and Draw turns bodies into instanced draws. Calls
 * between frames mostly write goals, statuses and queued damage, which the next step turns into
 * movement and deaths. A slot must come from AddTroop before the slot-checked calls accept it, and
 * ModifySoldier then makes it valid for the passes and the drawing.
 */
#include "crowd/TroopManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "crowd/CrowdModel.h"
#include "app/boot/GameBoot.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/jobs/ParallelFor.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"

namespace crowd {

using engine::Vector3;
using engine::Vector4;

namespace {

// Process-wide tables: made once by Initialization, dropped by OnFinished.
struct Tables {
    // A manager keeps raw pointers into these vectors, so they must not be resized while one is
    // alive.
    std::vector<CharacterBodyMovement> worldBodies;
    std::vector<Troop> worldTroops;
    std::vector<CharacterBodyMovement> arenaBodies;
    std::vector<Troop> arenaTroops;
    // Copies of the flank grids for the manager's own pointers; ScheduleArenaStep hands its pass
    // the constants instead.
    std::array<Vector3, 8> pos2Grid{};
    std::array<Vector3, 12> pos1Grid{};
};
// The function-local static is made on the first call, whatever the static-initialisation order.
// An empty pointer means the tables do not exist, which is what Initialized tests.
std::unique_ptr<Tables>& Storage() {
    static std::unique_ptr<Tables> tables;
    return tables;
}

// Places beside a last cavalry row of two riders, who stand at x = -1 and 1. Entries come in
// left-right pairs, so an even number of them stays symmetric.
constexpr std::array<Vector3, 8> kPos2Grid{Vector3{-3, 0, 0}, {3, 0, 0}, {-3, 0, -1.5f}, {3, 0, -1.5f},
                                           {-4, 0, 0},        {4, 0, 0}, {-4, 0, -1.5f}, {4, 0, -1.5f}};
// The same for a last row with one rider, at x = 0: the pairs can start closer in, at 2, which
// makes room for 12.
constexpr std::array<Vector3, 12> kPos1Grid{Vector3{-2, 0, 0}, {2, 0, 0},  {-2, 0, -1.5f}, {2, 0, -1.5f},
                                            {-3, 0, 0},        {3, 0, 0},  {-3, 0, -1.5f}, {3, 0, -1.5f},
                                            {-4, 0, 0},        {4, 0, 0},  {-4, 0, -1.5f}, {4, 0, -1.5f}};

// Both tables are indexed by soldier type. A body starts striking within kNear and stays engaged
// up to kRange, 1.6 times as far (3.0 and 4.8), so small movements do not flip it between running
// and fighting.
constexpr float kNear[5] = {3.0f, 3.0f, 2.0f, 6.0f, 8.0f};
constexpr float kRange[5] = {4.8f, 4.8f, 3.2f, 9.6f, 12.8f};

float Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Moves `pos` toward `goal` by `step`, snapping when the step reaches it.
void MoveToward(Vector3& pos, const Vector3& goal, float step) {
    const Vector3 d = goal - pos;
    const float r = Length(d);
    // A distance of zero either snaps or does nothing, so the division below has a positive r.
    // With r = 10 and step = 2, the position moves by a fifth of the gap.
    if (step > r) {
        pos = goal;
    } else if (r > 0) {
        pos += d * (step / r);
    }
}

// A local offset in the frame of a troop facing `dir`: forward F, right X = up x F, up Y = F x X.
Vector3 LocalToWorld(const Vector3& origin, const Vector3& dir, const Vector3& local) {
    Vector3 f = dir;
    float fl = Length(f);
    // The negated test also catches NaN. A zero or non-finite facing falls back to +Z, so a troop
    // without a direction still gets a proper frame.
    if (!(fl > 0) || !std::isfinite(fl)) {
        f = {0, 0, 1};
        fl = 1;
    }
    f = f / fl;
    Vector3 x = Vector3::Cross({0, 1, 0}, f);
    const float xl = Length(x);
    // Facing straight up or down makes the cross product zero; a fixed right axis then avoids
    // dividing by it.
    if (xl > 0) {
        x = x / xl;
    } else {
        x = {1, 0, 0};
    }
    const Vector3 y = Vector3::Cross(f, x);
    return origin + x * local.x + y * local.y + f * local.z;
}

// The range check lets a type outside 0..4 use the fallback instead of reading past the table.
float ThresholdOf(const float (&table)[5], std::int32_t type, float fallback) {
    return type >= 0 && type < 5 ? table[type] : fallback;
}

engine::Matrix4x4 Place(const Vector3& pos, const engine::Quaternion& rot, float scale) {
    return engine::Matrix4x4::TRS(pos, rot, {scale, scale, scale});
}

// The vertices must run around the rim in order: the two triangles share the diagonal from vertex
// 0 to vertex 2.
std::shared_ptr<engine::Mesh> Quad(const char* name, const std::array<Vector3, 4>& vertices) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->SetVertices(vertices);
    const std::array<engine::Vector2, 4> uv{engine::Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->SetUVs(uv);
    const std::array<std::int32_t, 6> tris{0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

// Logs a rejected call with the offending number. It does not stop anything itself, so callers
// return right after it.
void Refuse(const char* op, const char* what, std::int64_t value) {
    engine::Debug::LogWarning(std::string("TroopManager.") + op + ": " + what + " " + std::to_string(value) +
                              " refused");
}

}  // namespace

// Puts a soldier at distance d and angle a (radians) around bornPos in the ground plane, facing
// outward. With a = 0 and d = 2 it stands 2 along x, facing (1, 0, 0). At distance zero there is
// no outward direction, so troopDir is used.
std::pair<Vector3, Vector3> ReceivedPlace(const Vector3& bornPos, float a, float d, const Vector3& troopDir) {
    const Vector3 pos{bornPos.x + d * std::cos(a), bornPos.y, bornPos.z + d * std::sin(a)};
    const Vector3 off = pos - bornPos;
    const float r = Length(off);
    return {pos, r > 0 ? off / r : troopDir};
}

// Converting an out-of-range or NaN double to an integer is undefined in C++, so those cases are
// settled before the cast. In range the fraction is cut off: 2.9 gives 2, and 1e12 gives
// 2147483647.
std::int32_t ToInt32Saturated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Clamping b first keeps the 64-bit sum from overflowing; the second clamp brings it back to 32
// bits. For example 2147483640 + 100 gives 2147483647.
std::int32_t AddSaturated(std::int32_t a, std::int64_t b) {
    const std::int64_t s = static_cast<std::int64_t>(a) + std::clamp<std::int64_t>(b, INT32_MIN, INT32_MAX);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(s, INT32_MIN, INT32_MAX));
}

// ---------------------------------------------------------------------------------------------
// Formation and the passes.

Vector3 FormationPlace(const Troop& troop, std::int32_t type, std::int32_t k, const Vector3* pos2Grid,
                       const Vector3* pos1Grid) {
    // The hero stands on the troop position itself; the other types are placed behind it, at
    // negative z in the troop's frame.
    if (type == SoldierType::Hero) return troop.pos;
    const std::int32_t c1 = troop.soldierCounts[1];
    Vector3 local;
    if (type == SoldierType::Cavalry) {
        // Cavalry stands in rows of six, 2 apart, with 3 between rows, and a short last row is
        // centred by its own width. With 8 riders, k = 7 is row 1, column 1 of a row 2 wide: x =
        // (1 - 0.5) * 2 = 1 and z = -6.
        const std::int32_t row = k / 6, col = k % 6;
        const std::int32_t rows = (c1 + 5) / 6;
        std::int32_t width = 6;
        if (row == rows - 1) width = (c1 % 6 == 0) ? 6 : c1 % 6;
        local = {(static_cast<float>(col) + static_cast<float>(1 - width) * 0.5f) * 2.0f, 0,
                 -static_cast<float>(row + 1) * 3.0f};
    } else {
        const std::int32_t c2 = troop.soldierCounts[2], c3 = troop.soldierCounts[3], c4 = troop.soldierCounts[4];
        const std::int32_t total = c2 + c3 + c4;
        const std::int32_t cavRows = (c1 + 5) / 6;
        const std::int32_t rem = c1 % 6;
        std::int32_t g = 0;
        const Vector3* grid = nullptr;
        // One or two riders in the last cavalry row leave room at its sides. Up to 12 or 8 foot
        // soldiers fill it, rounded down to an even number so that both sides match. Other
        // remainders leave g at 0 and the grid null.
        if (rem == 1) {
            g = std::min(total / 2 * 2, 12);
            grid = pos1Grid;
        } else if (rem == 2) {
            g = std::min(total / 2 * 2, 8);
            grid = pos2Grid;
        }
        std::int32_t s = k;
        // s numbers the foot soldiers across types 2 to 4 in one sequence, so the types share one
        // block without gaps between them.
        for (std::int32_t t = 2; t < type && t < 5; ++t) s += troop.soldierCounts[t];
        const std::int32_t n = total - g;
        // The last g soldiers of that sequence go to the flanks, and the s - n < g test keeps the
        // index inside the grid. With 7 riders and 20 foot soldiers, g = 12 and n = 8, so s = 8
        // takes grid entry 0 at x = -2, z = -(2 + 3) = -5.
        if (s >= n && grid != nullptr && s - n < g) {
            const Vector3& p = grid[s - n];
            local = {p.x, p.y, p.z - (2.0f + static_cast<float>(cavRows - 1) * 3.0f)};
        } else {
            // The main block widens with its size: 4 columns up to 16 soldiers, 6 up to 24, then
            // 8. With n = 8 behind two cavalry rows, s = 0 lands at x = -1.5 * 1.5 = -2.25 and z =
            // -(1.5 + 6 + 1) = -8.5.
            const std::int32_t cols = n <= 16 ? 4 : (n <= 24 ? 6 : 8);
            const std::int32_t row = s / cols, col = s % cols;
            const std::int32_t rows = (n + cols - 1) / cols;
            std::int32_t width = cols;
            if (row == rows - 1) width = (n % cols == 0) ? cols : n % cols;
            local = {(static_cast<float>(col) + static_cast<float>(1 - width) * 0.5f) * 1.5f, 0,
                     -((static_cast<float>(row) + 1) * 1.5f + static_cast<float>(cavRows) * 3.0f + 1.0f)};
        }
    }
    return LocalToWorld(troop.pos, troop.dir, local);
}

// One index serves both tables, since a world troop owns a single body. The pass writes its own
// troop and body and reads other troops through the leader copies, so indices can run in parallel.
void WorldMapTroopJob::Execute(std::int32_t t) const {
    Troop& troop = troops[t];
    if (!troop.valid) return;
    CharacterBodyMovement& body = bodyMovements[t];
    // A follow index outside the table means the troop leads itself and walks to its own goal.
    if (troop.followTroopIndex < 0 || troop.followTroopIndex >= troopCount) {
        const float step = troop.speed * 1.2f * deltaTime;
        if (body.status == BodyStatus::CloseTarget) {
            // The stopping point lies 3 short of targetPos, against the attack direction, which
            // leaves a gap between two troops that meet at the same midpoint.
            const Vector3 goal = troop.targetPos - troop.targetDir * 3.0f;
            const Vector3 d = goal - body.pos;
            const float r = Length(d);
            if (r > step) {
                body.pos += d * (step / r);
                body.dir = d / r;
            } else {
                // On arrival the troop takes over the goal as its own place and facing, so a later
                // return to idle does not walk back to where the attack began.
                troop.dir = troop.targetDir;
                troop.pos = goal;
                body.status = BodyStatus::Fighting;
                body.animName = AnimNameArray::Attack;
            }
        } else if (body.status == BodyStatus::Init) {
            body.status = BodyStatus::Idle;
            body.pos = troop.pos;
            body.dir = troop.dir;
        } else if (body.status == BodyStatus::Idle || body.status == BodyStatus::Moving) {
            const Vector3 d = troop.pos - body.pos;
            if (Length(d) > 0) {
                MoveToward(body.pos, troop.pos, step);
                // Blends 40% of the troop's facing with 60% of the remaining offset. The offset is
                // not normalised, so a distant body looks mostly where it walks and turns to the
                // troop's facing as it gets near.
                body.dir = troop.dir + (d - troop.dir) * 0.6f;
            }
        }
        body.hpSliderPos = body.pos + Vector3{0, 3, 0};
        return;
    }
    // A follower: its place in five columns behind the leader as the leader stood at the frame's start.
    const std::int32_t leader = troop.followTroopIndex;
    // The place in the follow list picks the spot: s = 7 is column 2 of row 1, so x = 2 * 3 - 4.5
    // = 1.5 and z = -3.
    const std::int32_t s = troop.indexInFollowTroop;
    const Vector3 local{static_cast<float>(s % 5) * 3.0f - 4.5f, 0, -static_cast<float>(s / 5) * 3.0f};
    // Read from the copies because the leader's own Execute may be rewriting its troop on another
    // thread.
    const Vector3& lpos = leaderPos[leader];
    const Vector3& ldir = leaderDir[leader];
    const Vector3 goal = LocalToWorld(lpos, ldir, local);
    if (body.status == BodyStatus::Init) {
        body.status = BodyStatus::Idle;
        body.dir = ldir;
        body.pos = goal;
    } else if (body.status == BodyStatus::Idle || body.status == BodyStatus::Moving) {
        const Vector3 d = goal - body.pos;
        if (Length(d) > 0) {
            // The factor is 1.4 against a leader's 1.2, so a follower of equal speed can catch up.
            MoveToward(body.pos, goal, troop.speed * 1.4f * deltaTime);
            body.dir = ldir + (d - ldir) * 0.6f;
        }
    }
}

// Moves one body and decides whether it strikes. It writes entries of index b alone, and a hit on
// another body is recorded in strikes rather than applied, because several strikers may share a
// target.
void ArenaBodyMoveJob::Execute(std::int32_t b) const {
    // Cleared before the early returns, so a skipped body leaves no mark or strike from the
    // previous step.
    reached[b] = 0;
    strikes[b] = PendingStrike{};
    CharacterBodyMovement& body = bodyMovements[b];
    if (body.status == BodyStatus::NoUsed || body.status > 31) return;
    // Undoes the layout of troop block, then type row, then place in the row. The plain remainder
    // for k works because a troop block is a whole number of rows.
    const std::int32_t t = b / maxsoldierCountInTroop;
    const std::int32_t type = (b % maxsoldierCountInTroop) / maxsoldierCountInRow;
    const std::int32_t k = b % maxsoldierCountInRow;
    const Troop& troop = troops[t];
    if (!troop.valid) return;
    // Guards the startPos lookups below; a body without a target holds -1 and stays where it is.
    const bool targetOk = body.targetBodyIndex >= 0 && body.targetBodyIndex < capacity;
    if (body.status <= 4) {
        // Recomputed in each step, so bodies follow changes of the troop's position, facing and
        // soldier counts without being told.
        const Vector3 p = FormationPlace(troop, type, k, pos2GridArray, pos1GridArray);
        if (body.status == BodyStatus::Init) {
            body.status = BodyStatus::Idle;
            body.pos = p;
            body.dir = troop.dir;
        } else if (body.status == BodyStatus::Idle || body.status == BodyStatus::Moving) {
            const Vector3 d = p - body.pos;
            const float r = Length(d);
            if (r > 0) {
                MoveToward(body.pos, p, troop.speed * deltaTime);
                // More than 2 away, a body turns to its walking direction; closer, to the troop's
                // facing. Keeping 90% of the difference per step makes the turn gradual.
                const Vector3 w = r > 2.0f ? d / r : troop.dir;
                body.dir = w + (body.dir - w) * 0.9f;
            }
        }
    } else if (body.status == BodyStatus::CloseTarget) {
        if (targetOk) {
            // Targets are read as they stood at the start of the step, so the outcome does not
            // depend on which body is processed first.
            const Vector3 d = startPos[body.targetBodyIndex] - body.pos;
            const float r = Length(d);
            const Vector3 f = r > 0 ? d / r : troop.dir;
            body.dir = f;
            // Close enough: the body stops and starts its attack clip from the current time.
            // Otherwise it advances by one step.
            if (r <= ThresholdOf(kNear, type, 2.0f)) {
                body.animName = AnimNameArray::Attack;
                body.status = BodyStatus::Fighting;
                body.animStartTime = curTime;
            } else {
                body.pos += f * (troop.speed * deltaTime);
            }
        }
    } else if (body.status == BodyStatus::Fighting) {
        if (targetOk) {
            const Vector3 d = startPos[body.targetBodyIndex] - body.pos;
            const float r = Length(d);
            // Out of reach, a hero keeps fighting and just turns to its target, while other types
            // run after theirs. r exceeds a positive range here, so d / r is well defined.
            if (r > ThresholdOf(kRange, type, 3.2f)) {
                if (type == SoldierType::Hero) {
                    body.dir = d / r;
                } else {
                    body.status = BodyStatus::CloseTarget;
                    body.animName = AnimNameArray::Run;
                }
            } else if (curTime >= body.atkTime) {
                // The factor is capped at 1, so a strike is worth at most the striker's remaining
                // power times arenaAttack. With injury 1, atk 0.25, round 2 and power 200 it is
                // 0.5 * 200 = 100 before arenaAttack.
                const double factor =
                    std::min(static_cast<double>(troop.increasedInjury) * body.atk * troop.roundNumber, 1.0);
                const double dmg = static_cast<double>(static_cast<float>(factor)) * body.power * troop.arenaAttack;
                strikes[b] = PendingStrike{body.targetBodyIndex, ToInt32Saturated(dmg)};
                // The next strike is due one second later.
                body.atkTime = curTime + 1.0f;
                // Drops damage queued on the striker before this step; hits from this step arrive
                // afterwards, in StrikeJob.
                body.damage = 0;
            }
        }
    }
    // Tells ArenaBodyDamageJob that this body took part. Bodies that returned early keep 0, and
    // their queued damage stays untouched.
    reached[b] = 1;
}

// Applies the damage gathered by StrikeJob and by calls between frames, so it has to run after the
// strikes have been added up.
void ArenaBodyDamageJob::Execute(std::int32_t b) const {
    if (!reached[b]) return;
    CharacterBodyMovement& body = bodyMovements[b];
    body.hpSliderPos = body.pos + Vector3{0, 3, 0};
    if (body.damage != 0) {
        // Draw passes this time to the material in _BattleMask, 0.15 seconds ahead of the hit.
        body.damageTime = curTime + 0.15f;
        // Widened before the negation, since negating the smallest 32-bit value would overflow.
        // Power stops at 0: 30 minus 50 leaves 0.
        body.power = std::max(0, AddSaturated(body.power, -static_cast<std::int64_t>(body.damage)));
        body.damage = 0;
        // Reaching 0 switches the body to its death clip; UpdateTroopDeadBody later measures the
        // time since this start.
        if (body.power == 0) {
            body.animName = AnimNameArray::Death;
            body.status = BodyStatus::Death;
            body.animStartTime = curTime;
        }
    }
}

// Sums up a troop after the damage pass, then hands out targets for the next step. It reads
// another troop's entries, which is why the static_assert below ties the pass to one batch.
void ArenaTroopJob::Execute(std::int32_t t) const {
    Troop& troop = troops[t];
    if (!troop.valid) return;
    const std::int32_t base = t * maxsoldierCountInTroop;
    auto count = [&](const Troop& tr, std::int32_t type) {
        // Clamped so that a loop over a row cannot run into the next type's bodies.
        return std::clamp<std::int32_t>(tr.soldierCounts[type], 0, maxsoldierCountInRow);
    };
    if (!(troop.status & BodyStatus::Death)) {
        // 64-bit sums, since a few large 32-bit powers could overflow an int before the clamp.
        std::int64_t power = 0, maxPower = 0;
        for (std::int32_t type = 1; type < 5; ++type) {
            for (std::int32_t k = 0; k < count(troop, type); ++k) {
                const CharacterBodyMovement& b = bodyMovements[base + type * maxsoldierCountInRow + k];
                power += b.power;
                maxPower += b.maxPower;
            }
        }
        troop.power = static_cast<std::int32_t>(std::clamp<std::int64_t>(power, INT32_MIN, INT32_MAX));
        troop.maxPower = static_cast<std::int32_t>(std::clamp<std::int64_t>(maxPower, INT32_MIN, INT32_MAX));
        // The hero's body carries the troop's totals, so its power bar shows the whole troop
        // rather than one soldier.
        CharacterBodyMovement& hero = bodyMovements[base];
        hero.power = troop.power;
        hero.maxPower = troop.maxPower;
        // The hero falls with the last soldier. A valid troop without soldiers sums to 0 and
        // therefore counts as dead too.
        if (troop.power <= 0) {
            troop.status = BodyStatus::Death;
            hero.animName = AnimNameArray::Death;
            hero.animStartTime = curTime;
            hero.status = BodyStatus::Death;
        }
    }
    if (!(troop.status & BodyStatus::Fighting)) return;
    const std::int32_t e = troop.targetTroopIndex;
    if (e < 0 || e >= troopCount) return;
    const Troop& enemy = troops[e];
    // A missing, disabled or dead enemy ends the hand-out here, and the bodies keep the targets
    // they had.
    if (!enemy.valid || (enemy.status & BodyStatus::Death)) return;
    std::int32_t list[32];
    std::int32_t n = 0;
    const std::int32_t ebase = e * maxsoldierCountInTroop;
    // Collects up to 32 living enemies, from type 4 down to type 1, so with larger armies the
    // higher types fill the list first.
    for (std::int32_t type = 4; type >= 1 && n < 32; --type) {
        for (std::int32_t k = 0; k < count(enemy, type) && n < 32; ++k) {
            const std::int32_t bi = ebase + type * maxsoldierCountInRow + k;
            if (!(bodyMovements[bi].status & BodyStatus::Death)) list[n++] = bi;
        }
    }
    // Nobody left to aim at; this also protects the modulo below.
    if (n == 0) return;
    std::int32_t next = 0;
    for (std::int32_t type = 1; type < 5; ++type) {
        for (std::int32_t k = 0; k < count(troop, type); ++k) {
            CharacterBodyMovement& b = bodyMovements[base + type * maxsoldierCountInRow + k];
            if (b.status & BodyStatus::Death) continue;
            // Targets are dealt in turn: five fighters facing three enemies get entries 0, 1, 2,
            // 0, 1. Dead fighters use up no turn.
            b.targetBodyIndex = list[next];
            next = (next + 1) % n;
        }
    }
    // Heroes are paired directly, because the enemy hero is the first body of its block.
    bodyMovements[base].targetBodyIndex = ebase;
}

// ---------------------------------------------------------------------------------------------
// Process tables and construction.

// The troop pass writes its own troop and reads the enemy's; the arena's ten slots stay within one
// batch of 16, so that pass never runs two troops at once.
static_assert(TroopManager::kArenaTroops <= 16, "arena troop pass must stay one batch");

// Builds a complete set before swapping it in. A second call frees the previous tables, so it must
// not happen while a manager still points into them.
void TroopManager::Initialization() {
    auto tables = std::make_unique<Tables>();
    tables->worldBodies.assign(kWorldTroops, CharacterBodyMovement{});
    tables->worldTroops.assign(kWorldTroops, Troop{});
    tables->arenaBodies.assign(kArenaTroops * kArenaTroopSize, CharacterBodyMovement{});
    tables->arenaTroops.assign(kArenaTroops, Troop{});
    tables->pos2Grid = kPos2Grid;
    tables->pos1Grid = kPos1Grid;
    Storage() = std::move(tables);
}

// Frees the tables that managers point into, so managers have to be gone by then.
void TroopManager::OnFinished() { Storage().reset(); }
bool TroopManager::Initialized() { return Storage() != nullptr; }

// Has to run before the boot reaches these hooks. The lambdas capture nothing, so they need no
// manager to exist.
void TroopManager::InstallBootHooks() {
    auto& hooks = app::GameBoot::Hooks();
    hooks.crowdTablesInit = [] { Initialization(); };
    hooks.crowdTablesFinish = [] { OnFinished(); };
}

// Resets the shared tables of the chosen module, which wipes the state an earlier manager of the
// same kind left there.
TroopManager::TroopManager(std::shared_ptr<engine::Camera> mainCamera, std::shared_ptr<engine::Material> powerSliderMat,
                           ModuleType moduleType, float player_move_speed, float npc_move_speed,
                           std::int32_t arena_level, std::int32_t arena_stage)
    : moduleType_(moduleType),
      arenaLevel_(arena_level),
      arenaStage_(arena_stage),
      sceneStart_(engine::Time::time()),
      mainCamera_(std::move(mainCamera)),
      powerSliderMat_(std::move(powerSliderMat)) {
    if (!Initialized()) {
        // The boot makes the tables at start; a manager made without them gets its own set.
        engine::Debug::LogWarning("TroopManager: crowd tables were not initialised; initialising now");
        Initialization();
    }
    Tables& tables = *Storage();
    if (moduleType_ == ModuleType::Arena) {
        maxSoldierCountInRow_ = kArenaRow;
        maxSoldierCountInTroop_ = kArenaTroopSize;
        maxTroopCount_ = kArenaTroops;
        bodies_ = tables.arenaBodies.data();
        troops_ = tables.arenaTroops.data();
        pos2Grid_ = tables.pos2Grid.data();
        pos1Grid_ = tables.pos1Grid.data();
    } else {
        // Anything that is not the arena is treated as the world map, so later comparisons see one
        // of two values.
        moduleType_ = ModuleType::WorldMap;
        maxSoldierCountInRow_ = 1;
        maxSoldierCountInTroop_ = 1;
        maxTroopCount_ = kWorldTroops;
        bodies_ = tables.worldBodies.data();
        troops_ = tables.worldTroops.data();
    }
    // Body b belongs to troop b / maxSoldierCountInTroop_; on the world map, with one body per
    // troop, both indexes coincide.
    capacity_ = maxSoldierCountInTroop_ * maxTroopCount_;
    troopIdStack_.reserve(static_cast<std::size_t>(maxTroopCount_) * 2);
    // Pushed in descending order so that slot 0 is on top and gets handed out first. The ids are
    // bytes, which limits a table to 256 slots.
    for (std::int32_t i = maxTroopCount_ - 1; i >= 0; --i) troopIdStack_.push_back(static_cast<std::uint8_t>(i));
    slotInUse_.assign(static_cast<std::size_t>(maxTroopCount_), 0);
    // The instance arrays hold one draw's worth, so Draw has to flush whenever kInstancesPerDraw
    // is reached.
    matrixes_.assign(kInstancesPerDraw, engine::Matrix4x4{});
    instancedAnims_.assign(kInstancesPerDraw, Vector4{});
    maskColors_.assign(kInstancesPerDraw, Vector4{});
    startPos_.assign(static_cast<std::size_t>(capacity_), Vector3{});
    strikes_.assign(static_cast<std::size_t>(capacity_), PendingStrike{});
    reached_.assign(static_cast<std::size_t>(capacity_), 0);
    leaderPos_.assign(static_cast<std::size_t>(maxTroopCount_), Vector3{});
    leaderDir_.assign(static_cast<std::size_t>(maxTroopCount_), Vector3{});
    // The tables outlive managers, so leftovers of a previous one are zeroed before the fields
    // that need other values are set.
    std::memset(static_cast<void*>(bodies_), 0, sizeof(CharacterBodyMovement) * static_cast<std::size_t>(capacity_));
    for (std::int32_t i = 0; i < capacity_; ++i) {
        // Equal power and maxPower mean an untouched body shows no bar, since Draw looks for
        // maxPower above power.
        bodies_[i].power = 1;
        bodies_[i].maxPower = 1;
        // A zero would name body 0 as the target; -1 fails the range check in the move pass.
        bodies_[i].targetBodyIndex = -1;
    }
    std::memset(static_cast<void*>(troops_), 0, sizeof(Troop) * static_cast<std::size_t>(maxTroopCount_));
    troopsEnd_ = 0;
    for (std::int32_t i = 0; i < maxTroopCount_; ++i) {
        // These three are factors of the strike damage, so leaving them at zero would cancel it.
        troops_[i].roundNumber = 1;
        troops_[i].increasedInjury = 1.0f;
        troops_[i].arenaAttack = 1.0f;
        // Speed belongs to the slot, not to the troop: slot 0 gets the player's value and the
        // others the npc value. AddTroop does not change it.
        troops_[i].speed = (i == 0 ? player_move_speed : npc_move_speed) * 8.0f;
    }
    // Reserves two slots, 0 and 1, for loose soldiers. They stay invalid, hence undrawn, until
    // InitRandomSoldier gives them a batch.
    for (int i = 0; i < 2; ++i) randomSoldierTroopIndexes_.push_back(AddTroop({0, 0, 0}, {0, 0, 1}, 0));
    powerSliderMesh_ = Quad("powerSlider", {Vector3{-0.8f, -0.1f, 0}, {0.8f, -0.1f, 0}, {0.8f, 0.1f, 0.1f},
                                            {-0.8f, 0.1f, 0.1f}});
    soldierShadowMesh_ = Quad("soldierShadow", {Vector3{-0.5f, 0.02f, -0.5f}, {0.5f, 0.02f, -0.5f},
                                                {0.5f, 0.02f, 0.5f}, {-0.5f, 0.02f, 0.5f}});
    if (moduleType_ == ModuleType::Arena) {
        singleSoldierStatusMesh_ = Quad("singleSoldierStatus", {Vector3{-1.5f, -1.5f, 0.2f}, {1.5f, -1.5f, 0.2f},
                                                                {1.5f, 1.5f, 0.7f}, {-1.5f, 1.5f, 0.7f}});
    }
}

// Running passes write to this object's scratch vectors, so they must end before those are
// destroyed.
TroopManager::~TroopManager() { handle_.Complete(); }

// Counts seconds from the manager's construction unless a clock was supplied; animation starts,
// damage times and strike times share this scale.
float TroopManager::Now() const { return clock_ ? clock_() : engine::Time::time() - sceneStart_; }

// Ends the manager's work: doReturn_ turns scheduling and drawing into no-ops, and the emptied
// stack makes AddTroop return -1.
void TroopManager::OnDestroy() {
    doReturn_ = true;
    handle_.Complete();
    handle_ = {};
    troopIdStack_.clear();
}

// ---------------------------------------------------------------------------------------------
// Guards.

bool TroopManager::CheckSlot(std::int32_t troopIndex, const char* op) const {
    // The range is tested first because the slotInUse_ lookup depends on it. A slot handed back by
    // RemoveTroop fails until AddTroop issues it again.
    if (troopIndex < 0 || troopIndex >= maxTroopCount_ || !slotInUse_[static_cast<std::size_t>(troopIndex)]) {
        Refuse(op, "troop slot", troopIndex);
        return false;
    }
    return true;
}

bool TroopManager::CheckType(std::int32_t soldierType, const char* op) const {
    if (soldierType < 0 || soldierType >= SoldierType::SoldierTypeCount) {
        Refuse(op, "soldier type", soldierType);
        return false;
    }
    return true;
}

bool TroopManager::CheckBody(std::int32_t bodyIndex, const char* op) const {
    if (bodyIndex < 0 || bodyIndex >= capacity_) {
        Refuse(op, "body index", bodyIndex);
        return false;
    }
    return true;
}

std::int32_t TroopManager::RowCount(const Troop& t, std::int32_t type) const {
    // On the world map a troop owns one body, its hero's: the other rows' addresses would name
    // the next troops' bodies (and beyond the table at the last slots), so they have none.
    if (moduleType_ == ModuleType::WorldMap && type != SoldierType::Hero) return 0;
    // Loops over a row rely on this range; a count above the row length would reach the next
    // type's bodies.
    return std::clamp<std::int32_t>(t.soldierCounts[type], 0, maxSoldierCountInRow_);
}

CharacterBodyMovement* TroopManager::Body(std::int32_t index) {
    return index >= 0 && index < capacity_ ? &bodies_[index] : nullptr;
}

// Checks the range but not whether the slot is taken, unlike the methods that go through
// CheckSlot.
Troop* TroopManager::TroopAt(std::int32_t troopIndex) {
    if (troopIndex < 0 || troopIndex >= maxTroopCount_) return nullptr;
    // The caller may write the slot: the passes reach it from now on.
    troopsEnd_ = std::max(troopsEnd_, troopIndex + 1);
    return &troops_[troopIndex];
}

// ---------------------------------------------------------------------------------------------
// Troop slots and values.

std::int32_t TroopManager::AddTroop(const Vector3& pos, const Vector3& dir, float) {
    // No free slot is reported as -1, without a warning.
    if (troopIdStack_.empty()) return -1;
    const std::int32_t slot = troopIdStack_.back();
    troopIdStack_.pop_back();
    slotInUse_[static_cast<std::size_t>(slot)] = 1;
    // World steps and drawing loop up to troopsEnd_, so it must cover the new slot.
    troopsEnd_ = std::max(troopsEnd_, slot + 1);
    Troop& t = troops_[slot];
    t.pos = pos;
    t.dir = dir;
    t.status = BodyStatus::Idle;
    // -1 marks a troop that leads itself; a zero would make it follow slot 0.
    t.followTroopIndex = -1;
    for (int i = 0; i < 5; ++i) {
        // -1 marks a row without a batch, because ModifySoldier takes 0 and above as already
        // assigned.
        t.soldierBatchIndexes[i] = -1;
        t.soldierCounts[i] = 0;
    }
    return slot;
}

// Releases the batch references held by the troop's rows and returns the slot, which the next
// AddTroop hands out first.
void TroopManager::RemoveTroop(std::int32_t troopIndex) {
    if (!CheckSlot(troopIndex, "RemoveTroop")) return;
    Troop& t = troops_[troopIndex];
    t.valid = 0;
    for (int type = 0; type < 5; ++type) {
        if (t.soldierBatchIndexes[type] < 1) continue;
        for (auto it = bodyBatchMap_.begin(); it != bodyBatchMap_.end(); ++it) {
            if (it->second.batchIndex != t.soldierBatchIndexes[type]) continue;
            // The batch and its materials go with the last row that used them. Erasing invalidates
            // the iterator, so the loop has to stop here.
            if (--it->second.refCount <= 0) bodyBatchMap_.erase(it);
            break;
        }
    }
    slotInUse_[static_cast<std::size_t>(troopIndex)] = 0;
    troopIdStack_.push_back(static_cast<std::uint8_t>(troopIndex));
}

// A disabled troop is skipped by the passes and by Draw but keeps its slot, soldiers and batches,
// so it can be enabled again as it was.
void TroopManager::SetTroopEnable(std::int32_t troopIndex, bool enable) {
    if (CheckSlot(troopIndex, "SetTroopEnable")) troops_[troopIndex].valid = enable ? 1 : 0;
}

// Asking about a slot that is not taken also logs a warning, so this is no silent probe.
bool TroopManager::IsValid(std::int32_t troopIndex) const {
    return CheckSlot(troopIndex, "IsValid") && troops_[troopIndex].valid != 0;
}

std::int32_t TroopManager::GetTroopStatus(std::int32_t troopIndex) const {
    return CheckSlot(troopIndex, "GetTroopStatus") ? troops_[troopIndex].status : 0;
}

void TroopManager::ModifyTroopColor(std::int32_t troopIndex, std::int32_t campColorIndex) {
    if (CheckSlot(troopIndex, "ModifyTroopColor")) {
        // Keeps the low eight bits: 257 is stored as 1.
        troops_[troopIndex].campColorIndex = static_cast<std::uint8_t>(campColorIndex & 0xFF);
    }
}

void TroopManager::MoidifyTroopProperty(std::int32_t troopIndex, float _increasedInjury, float _arenaAttack) {
    if (!CheckSlot(troopIndex, "MoidifyTroopProperty")) return;
    troops_[troopIndex].increasedInjury = _increasedInjury;
    troops_[troopIndex].arenaAttack = _arenaAttack;
}

void TroopManager::ResetRoundNumber(std::int32_t troopIndex, std::int32_t _round) {
    if (!CheckSlot(troopIndex, "ResetRoundNumber")) return;
    Troop& t = troops_[troopIndex];
    // Values from 10000 up ask for the next round instead of a given one: from round 3, an
    // argument of 5 sets 5, while 10000 gives 4.
    t.roundNumber = _round >= 10000 ? AddSaturated(t.roundNumber, 1) : _round;
}

// Returns sums stored by the arena's troop pass, so damage queued since the last step is not yet
// in them.
std::pair<std::int32_t, std::int32_t> TroopManager::GetTroopPower(std::int32_t troopIndex) const {
    if (!CheckSlot(troopIndex, "GetTroopPower")) return {0, 0};
    return {troops_[troopIndex].power, troops_[troopIndex].maxPower};
}

std::int32_t TroopManager::GetSoldierCount(std::int32_t troopIndex) const {
    if (!CheckSlot(troopIndex, "GetSoldierCount")) return 0;
    // Starts at 1 for the hero, then adds the row counts, fallen soldiers included: rows of 3 and
    // 2 give 6.
    std::int32_t n = 1;
    for (int type = 1; type < 5; ++type) {
        n += std::clamp<std::int32_t>(troops_[troopIndex].soldierCounts[type], 0, maxSoldierCountInRow_);
    }
    return n;
}

bool TroopManager::GetTroopHeroPos(std::int32_t troopIndex, Vector3& pos, Vector3& dir) const {
    if (!CheckSlot(troopIndex, "GetTroopHeroPos")) return false;
    // The hero is the first body of its troop's block, so no row lookup is needed. On failure both
    // outputs keep their values.
    const CharacterBodyMovement& hero = bodies_[troopIndex * maxSoldierCountInTroop_];
    pos = hero.pos;
    dir = hero.dir;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Soldier rows.

void TroopManager::ModifySoldier(std::int32_t troopIndex, std::int32_t soldierType, const std::string& assetName,
                                 const std::shared_ptr<engine::Material>& _mat,
                                 const std::shared_ptr<engine::Texture>& _mainTex,
                                 const std::shared_ptr<engine::Texture>& _maskTex, std::int32_t _subMeshCount,
                                 std::span<const std::shared_ptr<engine::Mesh>> _animMeshs,
                                 std::span<const std::shared_ptr<engine::Texture>> _animTexes,
                                 std::span<const AnimationClipInfo> _acis, std::int32_t) {
    if (!CheckSlot(troopIndex, "ModifySoldier") || !CheckType(soldierType, "ModifySoldier")) return;
    Troop& t = troops_[troopIndex];
    auto found = bodyBatchMap_.find(assetName);
    // A new batch needs one mesh and one animation texture per sub-mesh and a full clip table.
    if (t.soldierBatchIndexes[soldierType] < 0 && found == bodyBatchMap_.end() &&
        (_subMeshCount < 1 || _subMeshCount > 256 || static_cast<std::size_t>(_subMeshCount) > _animMeshs.size() ||
         static_cast<std::size_t>(_subMeshCount) > _animTexes.size() ||
         _acis.size() < AnimNameArray::AnimationCount || !_mat ||
         batchIndexLimit_ >= std::numeric_limits<std::int16_t>::max())) {
        Refuse("ModifySoldier", "batch with sub-mesh count", _subMeshCount);
        return;
    }
    // Enables the troop even if its row already has a batch.
    t.valid = 1;
    // A row keeps its first batch: a later call with another asset name does not replace the
    // model.
    if (t.soldierBatchIndexes[soldierType] >= 0) return;
    // Batches are shared by asset name, so the materials and textures passed for a known name are
    // ignored and one more reference is counted.
    if (found != bodyBatchMap_.end()) {
        t.soldierBatchIndexes[soldierType] = static_cast<std::int16_t>(found->second.batchIndex);
        found->second.refCount = AddSaturated(found->second.refCount, 1);
        return;
    }
    CharacterBodyBatch batch;
    batch.refCount = 1;
    batch.subMeshCount = _subMeshCount;
    batch.batchIndex = batchIndexLimit_;
    // Longer inputs are cut to the sizes the drawing uses; the check above made sure they are not
    // shorter.
    batch.animMeshes.assign(_animMeshs.begin(), _animMeshs.begin() + _subMeshCount);
    batch.acis.assign(_acis.begin(), _acis.begin() + AnimNameArray::AnimationCount);
    for (std::int32_t i = 0; i < _subMeshCount; ++i) {
        // Each sub-mesh needs its own copy of the material because its animation texture differs.
        // The caller's material stays unchanged.
        auto mat = std::make_shared<engine::Material>(*_mat);
        mat->SetTexture("_MainTex", _mainTex);
        mat->SetTexture("_AnimMap", _animTexes[static_cast<std::size_t>(i)]);
        mat->SetTexture("_CampMask", _maskTex);
        batch.mats.push_back(std::move(mat));
    }
    bodyBatchMap_.emplace(assetName, std::move(batch));
    // The row stores the index in 16 bits, which is why new batches are refused once the limit
    // reaches that type's maximum.
    t.soldierBatchIndexes[soldierType] = static_cast<std::int16_t>(batchIndexLimit_);
    ++batchIndexLimit_;
}

void TroopManager::ModifyTroopSoldierCount(std::int32_t troopIndex, std::int32_t soldierType, std::int16_t count) {
    if (!CheckSlot(troopIndex, "ModifyTroopSoldierCount") || !CheckType(soldierType, "ModifyTroopSoldierCount")) {
        return;
    }
    if (count < 0) {
        Refuse("ModifyTroopSoldierCount", "count", count);
        return;
    }
    // Counts above the row length are cut without a warning. Raising a count exposes bodies as
    // they are; their values come from ModifyTroopAllPower.
    troops_[troopIndex].soldierCounts[soldierType] =
        static_cast<std::int16_t>(std::min<std::int32_t>(count, maxSoldierCountInRow_));
}

void TroopManager::ModifyTroopAllPower(std::int32_t troopIndex, std::int32_t soldierType,
                                       std::span<const std::int32_t> powers, std::span<const std::int32_t> maxPowers,
                                       std::span<const float> atks) {
    if (!CheckSlot(troopIndex, "ModifyTroopAllPower") || !CheckType(soldierType, "ModifyTroopAllPower")) return;
    // Covers the current row count, so the count has to be set first; with a count of 0 nothing is
    // written.
    const std::int32_t c = RowCount(troops_[troopIndex], soldierType);
    const auto need = static_cast<std::size_t>(c);
    // All three arrays are checked before the first write, so a refused call changes no soldier.
    if (powers.size() < need || maxPowers.size() < need || atks.size() < need) {
        Refuse("ModifyTroopAllPower", "arrays shorter than row count", c);
        return;
    }
    for (std::int32_t k = 0; k < c; ++k) {
        CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, soldierType, k)];
        b.power = powers[static_cast<std::size_t>(k)];
        b.maxPower = maxPowers[static_cast<std::size_t>(k)];
        b.atk = atks[static_cast<std::size_t>(k)];
    }
}

// Raises power and maxPower by the fraction `up`: with 0.5, a soldier at 50 of 100 goes to 75 of
// 150. The hero is left out because the troop pass overwrites its values with the sums.
void TroopManager::HpUp(std::int32_t troopIndex, float up) {
    if (!CheckSlot(troopIndex, "HpUp")) return;
    for (int type = 1; type < 5; ++type) {
        for (std::int32_t k = 0; k < RowCount(troops_[troopIndex], type); ++k) {
            CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, type, k)];
            // Keeps fallen soldiers at 0, and their maxPower as it was.
            if (b.power <= 0) continue;
            b.power = AddSaturated(b.power, ToInt32Saturated(static_cast<double>(b.power) * up));
            b.maxPower = AddSaturated(b.maxPower, ToInt32Saturated(static_cast<double>(b.maxPower) * up));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Movement and animation.

void TroopManager::MoveTroop(std::int32_t troopIndex, const Vector3& _pos, const Vector3& _dir) {
    if (!CheckSlot(troopIndex, "MoveTroop")) return;
    // Sets the goal only; idle and moving bodies walk there over the next steps.
    troops_[troopIndex].pos = _pos;
    troops_[troopIndex].dir = _dir;
}

void TroopManager::DirTroop(std::int32_t troopIndex, const Vector3& _dir) {
    if (CheckSlot(troopIndex, "DirTroop")) troops_[troopIndex].dir = _dir;
}

void TroopManager::ModifyTroopPosition(std::int32_t troopIndex, const Vector3& pos) {
    if (!CheckSlot(troopIndex, "ModifyTroopPosition")) return;
    Troop& t = troops_[troopIndex];
    // Also moves the bodies themselves, so unlike MoveTroop nothing is left to walk. Setting
    // targetPos as well drops the former attack point.
    t.targetPos = pos;
    t.pos = pos;
    for (int type = 0; type < 5; ++type) {
        for (std::int32_t k = 0; k < RowCount(t, type); ++k) bodies_[BodyIndex(troopIndex, type, k)].pos = pos;
    }
}

void TroopManager::PlayAnimation(std::int32_t troopIndex, std::uint8_t animName, std::int32_t status) {
    if (!CheckSlot(troopIndex, "PlayAnimation")) return;
    Troop& t = troops_[troopIndex];
    if (!t.valid) return;
    if (animName >= AnimNameArray::AnimationCount) {
        Refuse("PlayAnimation", "clip", animName);
        return;
    }
    // The troop's status changes too, and the arena pass reads it to decide whether the troop
    // fights and gets targets.
    t.status = static_cast<std::uint8_t>(status & 0xFF);
    const float now = Now();
    for (int type = 0; type < 5; ++type) {
        for (std::int32_t k = 0; k < RowCount(t, type); ++k) {
            CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, type, k)];
            // Fallen soldiers keep their death clip and start time, so an order cannot bring them
            // back.
            if (b.status & BodyStatus::Death) continue;
            b.animStartTime = now;
            b.animName = animName;
            // A negative status changes the clip and leaves the body's status alone.
            if (status >= 0) b.status = static_cast<std::uint8_t>(status & 0xFF);
        }
    }
}

// Sends one troop toward another and leaves the target troop's orders unchanged; a mutual fight
// takes a second call with the arguments swapped.
void TroopManager::DoAttack(std::int32_t troopIndex, std::int32_t targetTroopIndex) {
    if (!CheckSlot(troopIndex, "DoAttack") || !CheckSlot(targetTroopIndex, "DoAttack")) return;
    Troop& t = troops_[troopIndex];
    const Troop& e = troops_[targetTroopIndex];
    const Vector3 d = e.pos - t.pos;
    const float r = Length(d);
    if (r > 0) {
        // Aims at the midpoint. From z = 0 toward z = 20 it is 10, and the world pass stops the
        // attacker at 7; a counter-attack would stop at 13.
        t.targetPos = (t.pos + e.pos) * 0.5f;
        t.targetDir = d / r;
    } else {
        // Both troops on one spot give no direction to normalise, so the attacker keeps its
        // facing.
        t.targetDir = t.dir;
    }
    const float now = Now();
    for (int type = 0; type < 5; ++type) {
        for (std::int32_t k = 0; k < RowCount(t, type); ++k) {
            CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, type, k)];
            if (b.status & BodyStatus::Death) continue;
            b.status = BodyStatus::CloseTarget;
            b.animName = AnimNameArray::Run;
            b.animStartTime = now;
        }
    }
    // Set after the bodies were told to run; in the arena this status makes the troop pass deal
    // out individual targets from targetTroopIndex.
    t.status = BodyStatus::Fighting;
    t.targetTroopIndex = targetTroopIndex;
}

void TroopManager::SetTroopFollow(std::int32_t troopIndex, std::int32_t _followTroopIndex) {
    if (moduleType_ != ModuleType::WorldMap) {
        Refuse("SetTroopFollow", "arena troop", troopIndex);
        return;
    }
    if (!CheckSlot(troopIndex, "SetTroopFollow") || !CheckSlot(_followTroopIndex, "SetTroopFollow")) return;
    if (troopIndex == _followTroopIndex) {
        Refuse("SetTroopFollow", "troop following itself", troopIndex);
        return;
    }
    // The position in the leader's list is the follower's place in the formation, and repeating
    // the call keeps that place. A troop changing leaders should go through CancelTroopFollow
    // first, since this call does not touch the former leader's list.
    auto& list = troopFollowList_[_followTroopIndex];
    auto it = std::find(list.begin(), list.end(), troopIndex);
    if (it == list.end()) it = list.insert(list.end(), troopIndex);
    troops_[troopIndex].followTroopIndex = _followTroopIndex;
    troops_[troopIndex].indexInFollowTroop = static_cast<std::int32_t>(it - list.begin());
}

void TroopManager::CancelTroopFollow(std::int32_t troopIndex) {
    if (moduleType_ != ModuleType::WorldMap) {
        Refuse("CancelTroopFollow", "arena troop", troopIndex);
        return;
    }
    if (!CheckSlot(troopIndex, "CancelTroopFollow")) return;
    Troop& t = troops_[troopIndex];
    auto found = troopFollowList_.find(t.followTroopIndex);
    if (t.followTroopIndex >= 0 && found != troopFollowList_.end()) {
        auto& list = found->second;
        list.erase(std::remove(list.begin(), list.end(), troopIndex), list.end());
        // Closes the gap left behind: with followers 4, 7 and 9, cancelling 7 moves 9 from place 2
        // to place 1.
        for (std::size_t i = 0; i < list.size(); ++i) troops_[list[i]].indexInFollowTroop = static_cast<std::int32_t>(i);
        // Must come last, because erasing the map entry destroys the list that `list` refers to.
        if (list.empty()) troopFollowList_.erase(found);
    }
    t.followTroopIndex = -1;
    t.indexInFollowTroop = 0;
}

// ---------------------------------------------------------------------------------------------
// Damage.

bool TroopManager::DoDamage(std::int32_t troopIndex, std::int32_t targetTroopIndex, SkillType skillType) {
    // Spreads one skill hit over the target's living soldiers. The damage is just queued here;
    // ArenaBodyDamageJob subtracts it in the next arena step.
    if (!CheckSlot(troopIndex, "DoDamage") || !CheckSlot(targetTroopIndex, "DoDamage")) return false;
    float s = 0;
    for (int type = 1; type < 5; ++type) {
        for (std::int32_t k = 0; k < RowCount(troops_[troopIndex], type); ++k) {
            const CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, type, k)];
            if (b.power <= 0) continue;
            // A living soldier adds at least 1, so s stays 0 only when none is alive. With atk
            // 0.25 and maxPower 100 it adds 25, however hurt it is.
            s += static_cast<float>(std::max(1, ToInt32Saturated(static_cast<double>(b.atk * static_cast<float>(b.maxPower)))));
        }
    }
    if (s == 0) return false;
    // In this one stage the skill has a fixed total of 2000, or 100 each for 20 living targets.
    // The zero test above comes first, so an attacker without living soldiers still deals nothing.
    if (skillType == SkillType::Lightning1 && arenaLevel_ == 1 && arenaStage_ == 1) s = 2000;
    std::int32_t n = 0;
    const Troop& e = troops_[targetTroopIndex];
    for (int type = 1; type < 5; ++type) {
        for (std::int32_t k = 0; k < RowCount(e, type); ++k) n += bodies_[BodyIndex(targetTroopIndex, type, k)].power > 0;
    }
    // Nobody to hit, and n is the divisor below.
    if (n == 0) return false;
    // Rounded up, so a small total still hurts: 75 over 10 soldiers is 8 each.
    const std::int32_t each = ToInt32Saturated(std::ceil(static_cast<double>(s) / n));
    for (int type = 1; type < 5; ++type) {
        for (std::int32_t k = 0; k < RowCount(e, type); ++k) {
            CharacterBodyMovement& b = bodies_[BodyIndex(targetTroopIndex, type, k)];
            // Adds to what is already queued, so several skills between two steps accumulate.
            if (b.power > 0) b.damage = AddSaturated(b.damage, each);
        }
    }
    return true;
}

// Here troopIndex is the troop that suffers. The result is false on success as well, so it says
// nothing about whether damage was queued.
bool TroopManager::DoDamageByPoison(std::int32_t troopIndex, std::int32_t min) {
    if (!CheckSlot(troopIndex, "DoDamageByPoison")) return false;
    for (int type = 1; type < 5; ++type) {
        for (std::int32_t k = 0; k < RowCount(troops_[troopIndex], type); ++k) {
            CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, type, k)];
            if (b.power <= 0) continue;
            // Takes 5% of the current power but at least `min`: with min = 4, power 200 queues 10,
            // while power 50 queues 4 instead of 2.
            b.damage = AddSaturated(b.damage, std::max(ToInt32Saturated(static_cast<double>(b.power) * 0.05), min));
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The frame.

void TroopManager::Update() { UpdateAt(engine::Time::deltaTime(), Now()); }

// Takes the step length and the time as arguments, so a caller can drive frames without the
// engine's clock. Drawing waits for the passes because it reads the tables they write.
void TroopManager::UpdateAt(float deltaTime, float now) {
    if (doReturn_) return;
    ScheduleSimulation(deltaTime, now);
    CompleteSimulation();
    Draw(now);
}

namespace {

// Runs a per-index pass on the job runner or in a loop here.
template <class Job>
engine::JobHandle RunPass(bool jobs, const Job& job, std::int32_t length, std::int32_t batch,
                          engine::JobHandle dependsOn = {}) {
    // In loop mode the dependency can be ignored: earlier passes have already finished when their
    // RunPass returned.
    if (jobs) return engine::ScheduleParallelFor(job, length, batch, std::move(dependsOn));
    for (std::int32_t i = 0; i < length; ++i) job.Execute(i);
    return {};
}

// Strikes land in ascending striker order: add, then raise to 10.
struct StrikeJob {
    CharacterBodyMovement* bodies = nullptr;
    const PendingStrike* strikes = nullptr;
    std::int32_t capacity = 0;
    void Execute(std::int32_t) const {
        // One Execute call walks the whole table, since two strikers may hit the same body and
        // parallel additions would collide.
        for (std::int32_t b = 0; b < capacity; ++b) {
            const PendingStrike& s = strikes[b];
            if (s.target < 0) continue;
            std::int32_t& d = bodies[s.target].damage;
            d = AddSaturated(d, s.damage);
            // The floor applies to the running total after each hit: strikes of 3 and 4 give 10,
            // then 14.
            if (d < 10) d = 10;
        }
    }
};

}  // namespace

// Runs one world-map step. The copies below are made on the calling thread, so a previous step
// must be complete before this is called.
engine::JobHandle ScheduleWorldStep(bool jobs, const StepTables& t, float deltaTime) {
    // Above `end` every slot still holds the zeros it was set up with, as its copies do.
    for (std::int32_t i = 0; i < t.end; ++i) {
        t.leaderPos[i] = t.troops[i].pos;
        t.leaderDir[i] = t.troops[i].dir;
    }
    // The job limits follow indexes by troopCount, while the pass itself runs just up to `end`.
    WorldMapTroopJob job{t.troops, t.bodies, t.leaderPos, t.leaderDir, t.troopCount, deltaTime};
    return RunPass(jobs, job, t.end, 16);
}

// Chains the four arena passes: move, strike, damage, troop. Each depends on the one before,
// because strikes come from moving, damage from strikes, and the troop sums from what the damage
// left.
engine::JobHandle ScheduleArenaStep(bool jobs, const StepTables& t, float deltaTime, float now) {
    constexpr std::int32_t perTroop = TroopManager::kArenaTroopSize, row = TroopManager::kArenaRow;
    const std::int32_t capacity = t.troopCount * perTroop;
    // Bodies aim at these copies, so a target that moves in the same pass does not affect its
    // pursuers until the next step.
    for (std::int32_t b = 0; b < capacity; ++b) t.startPos[b] = t.bodies[b].pos;
    ArenaBodyMoveJob move{t.bodies, t.troops, t.startPos, t.strikes, t.reached, kPos2Grid.data(), kPos1Grid.data(),
                          capacity, perTroop, row, deltaTime, now};
    engine::JobHandle moved = RunPass(jobs, move, capacity, 32);
    // Length 1 keeps the strike pass on a single worker.
    engine::JobHandle struck = RunPass(jobs, StrikeJob{t.bodies, t.strikes, capacity}, 1, 1, moved);
    ArenaBodyDamageJob damage{t.bodies, t.reached, now};
    engine::JobHandle damaged = RunPass(jobs, damage, capacity, 32, struck);
    ArenaTroopJob troopJob{t.bodies, t.troops, t.troopCount, perTroop, row, now};
    // The batch of 16 holds the whole arena table. A smaller batch could let two troops run at
    // once and read each other half-written.
    return RunPass(jobs, troopJob, t.troopCount, 16, damaged);
}

// Starts a step and may return before it ends. Until CompleteSimulation has run, the passes may be
// using bodies and troops, so the other methods must not touch them.
void TroopManager::ScheduleSimulation(float deltaTime, float now) {
    if (doReturn_) return;
    // A step still running would be writing the tables that are copied and handed out below.
    handle_.Complete();
    if (troopIdStack_.size() >= static_cast<std::size_t>(maxTroopCount_)) return;  // no slot taken
    const bool jobs = passMode_ == PassMode::Jobs;
    // The jobs receive these raw pointers, so the vectors behind them must keep their storage
    // until the handle completes.
    StepTables tables{bodies_, troops_, maxTroopCount_, troopsEnd_, startPos_.data(), strikes_.data(), reached_.data(),
                      leaderPos_.data(), leaderDir_.data()};
    handle_ = moduleType_ == ModuleType::WorldMap ? ScheduleWorldStep(jobs, tables, deltaTime)
                                                  : ScheduleArenaStep(jobs, tables, deltaTime, now);
}

void TroopManager::CompleteSimulation() {
    handle_.Complete();
    handle_ = {};
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void TroopManager::FlushBodies(const CharacterBodyBatch& batch, int n) {
    // The arrays are sized for a full draw, so the spans are cut to the n filled entries; the rest
    // may hold data of an earlier flush.
    propertyBlock_.SetVectorArray("_AnimPlay", std::span<const Vector4>(instancedAnims_.data(), static_cast<std::size_t>(n)));
    propertyBlock_.SetVectorArray("_BattleMask", std::span<const Vector4>(maskColors_.data(), static_cast<std::size_t>(n)));
    // The sub-meshes share the same instance data, so it is uploaded once before the loop.
    for (std::int32_t m = 0; m < batch.subMeshCount; ++m) {
        engine::Graphics::DrawMeshInstanced(batch.animMeshes[static_cast<std::size_t>(m)], 0,
                                            batch.mats[static_cast<std::size_t>(m)], matrixes_, n, &propertyBlock_,
                                            engine::ShadowCastingMode::Off, false);
    }
}

void TroopManager::Draw(float now) {
    (void)now;
    if (doReturn_) return;
    const bool arena = moduleType_ == ModuleType::Arena;
    // Goes through the troops once per batch, since an instanced draw needs one mesh and material
    // for its instances.
    for (const auto& [name, batch] : bodyBatchMap_) {
        int n = 0;
        for (std::int32_t t = 0; t < troopsEnd_; ++t) {
            const Troop& troop = troops_[t];
            if (!troop.valid) continue;
            // A world troop is drawn once, with the batch of its hero row.
            for (int type = 0; type < (arena ? 5 : 1); ++type) {
                if (troop.soldierBatchIndexes[type] != batch.batchIndex) continue;
                // A world troop counts as one without looking at its hero count, whereas an arena
                // row, the hero's included, shows nothing until its count is set.
                const std::int32_t count = arena ? RowCount(troop, type) : 1;
                for (std::int32_t k = 0; k < count; ++k) {
                    const CharacterBodyMovement& b = bodies_[arena ? BodyIndex(t, type, k) : t];
                    if (b.status == BodyStatus::NoUsed) continue;
                    // The clip index is held to the last record, so an unexpected animName cannot
                    // read past the table. ModifySoldier guarantees that the table is not empty.
                    const AnimationClipInfo& clip =
                        batch.acis[std::min<std::size_t>(b.animName, batch.acis.size() - 1)];
                    // Death travels inside the frame count: a clip of 30 frames is sent as 30 for
                    // the living and 1030 for the dead.
                    const float dead = (b.status & BodyStatus::Death) ? 1000.0f : 0.0f;
                    instancedAnims_[static_cast<std::size_t>(n)] =
                        Vector4{b.animStartTime, static_cast<float>(clip.startFrame), clip.animLen,
                                static_cast<float>(clip.animFrameCount) + dead};
                    maskColors_[static_cast<std::size_t>(n)] =
                        Vector4{static_cast<float>(troop.campColorIndex), b.damageTime, 0, 0};
                    // Heroes and world troops are drawn 1.3 times as large.
                    const float scale = (!arena || type == SoldierType::Hero) ? 1.3f : 1.0f;
                    matrixes_[static_cast<std::size_t>(n)] =
                        Place(b.pos, engine::Quaternion::LookRotation(b.dir, {0, 1, 0}), scale);
                    // Flushed as soon as the arrays are full; the next write would be past their
                    // end.
                    if (++n == kInstancesPerDraw) {
                        FlushBodies(batch, n);
                        n = 0;
                    }
                }
            }
        }
        // Sends the rest and leaves the arrays free for the next batch.
        if (n > 0) FlushBodies(batch, n);
    }
    // What follows concerns the arena alone; the status quad drawn below is built just for that
    // mode.
    if (!arena) return;

    // Power bars.
    int n = 0;
    // Captures n by reference and resets it, so the loop can simply continue filling from 0.
    auto flushBars = [&] {
        propertyBlock_.SetVectorArray("_AnimPlay", std::span<const Vector4>(instancedAnims_.data(), static_cast<std::size_t>(n)));
        engine::Graphics::DrawMeshInstanced(powerSliderMesh_, 0, powerSliderMat_, matrixes_, n, &propertyBlock_,
                                            engine::ShadowCastingMode::Off, false);
        n = 0;
    };
    const engine::Quaternion none = engine::Quaternion::identity();
    for (std::int32_t t = 0; t < troopsEnd_; ++t) {
        const Troop& troop = troops_[t];
        if (!troop.valid) continue;
        for (int type = 0; type < 5; ++type) {
            for (std::int32_t k = 0; k < RowCount(troop, type); ++k) {
                const CharacterBodyMovement& b = bodies_[BodyIndex(t, type, k)];
                // Bars appear for hurt bodies with a status from 1 to 31; a soldier at full power
                // has none.
                if (b.status < 1 || b.status > 31 || b.maxPower <= b.power) continue;
                matrixes_[static_cast<std::size_t>(n)] = Place(b.hpSliderPos, none, 1.0f);
                // x and y carry the power and its maximum, while z and w keep earlier contents.
                instancedAnims_[static_cast<std::size_t>(n)].x = static_cast<float>(b.power);
                instancedAnims_[static_cast<std::size_t>(n)].y = static_cast<float>(b.maxPower);
                if (++n == kInstancesPerDraw) flushBars();
            }
        }
    }
    if (n > 0) flushBars();

    // Tombstones.
    n = 0;
    for (const Vector3& p : tombstoneList_) {
        // Tombstones need nothing per instance except the matrix, hence the null property block.
        matrixes_[static_cast<std::size_t>(n)] = Place(p, none, 1.0f);
        if (++n == kInstancesPerDraw) {
            engine::Graphics::DrawMeshInstanced(tombstoneMesh_, 0, tombstoneMat_, matrixes_, n, nullptr,
                                                engine::ShadowCastingMode::Off, false);
            n = 0;
        }
    }
    if (n > 0) {
        engine::Graphics::DrawMeshInstanced(tombstoneMesh_, 0, tombstoneMat_, matrixes_, n, nullptr,
                                            engine::ShadowCastingMode::Off, false);
    }

    // Loose-soldier markers (at most 160, one draw).
    const engine::Quaternion tilt = engine::Quaternion::Euler(55.0f, 0.0f, 0.0f);
    n = 0;
    for (const auto& [index, single] : soldiers_) {
        // Stops instead of flushing, so entries beyond one draw would be left out. CreateASoldier
        // can fill 2 slots of 5 rows of 16, which is the 160 named above.
        if (n == kInstancesPerDraw) break;
        const CharacterBodyMovement& b = bodies_[index];
        matrixes_[static_cast<std::size_t>(n)] = Place(b.pos + Vector3{0, 3, 0}, tilt, 1.0f);
        // The status goes out with 0.1 added, so the values 0, 1 and 2 are sent as 0.1, 1.1 and
        // 2.1.
        instancedAnims_[static_cast<std::size_t>(n)].x = static_cast<float>(single.status) + 0.1f;
        instancedAnims_[static_cast<std::size_t>(n)].y = single.touchTime;
        ++n;
    }
    if (n > 0) {
        propertyBlock_.SetVectorArray("_AnimPlay", std::span<const Vector4>(instancedAnims_.data(), static_cast<std::size_t>(n)));
        engine::Graphics::DrawMeshInstanced(singleSoldierStatusMesh_, 0, singleSoldierStatusMat_, matrixes_, n,
                                            &propertyBlock_, engine::ShadowCastingMode::Off, false);
    }

    // Star markers.
    n = 0;
    // Stars reuse the mesh and material of the loose-soldier markers, with the colour set before
    // the draw.
    auto flushStars = [&] {
        propertyBlock_.SetVectorArray("_AnimPlay", std::span<const Vector4>(instancedAnims_.data(), static_cast<std::size_t>(n)));
        if (singleSoldierStatusMat_) singleSoldierStatusMat_->SetColor({1.0f, 0.92156863f, 0.015686275f, 1.0f});
        engine::Graphics::DrawMeshInstanced(singleSoldierStatusMesh_, 0, singleSoldierStatusMat_, matrixes_, n,
                                            &propertyBlock_, engine::ShadowCastingMode::Off, false);
        n = 0;
    };
    for (std::int32_t index : starSoldierIndexes_) {
        if (index < 0 || index >= capacity_) continue;
        // The list holds indexes, so the position is read anew for each draw and the star moves
        // with its soldier.
        const CharacterBodyMovement& b = bodies_[index];
        matrixes_[static_cast<std::size_t>(n)] = Place(b.pos + Vector3{0, 4, 0}, tilt, 1.0f);
        // Star level 1 is sent as 4.1, which keeps stars above the 0.1 to 2.1 used by the
        // loose-soldier markers in the same field.
        instancedAnims_[static_cast<std::size_t>(n)].x = static_cast<float>(b.starLevel) + 3.1f;
        if (++n == kInstancesPerDraw) flushStars();
    }
    if (n > 0) flushStars();
}

void TroopManager::InitTombstone(const std::shared_ptr<engine::GameObject>& tombstone) {
    if (!tombstone) {
        Refuse("InitTombstone", "missing object", 0);
        return;
    }
    auto filter = tombstone->GetComponent<engine::MeshFilter>();
    auto renderer = tombstone->GetComponent<engine::MeshRenderer>();
    // A missing filter or renderer passes null on for its part, and the other part is still taken.
    InitTombstone(filter ? filter->sharedMesh() : nullptr, renderer ? renderer->sharedMaterial() : nullptr);
}

void TroopManager::InitTombstone(std::shared_ptr<engine::Mesh> mesh, const std::shared_ptr<engine::Material>& material) {
    tombstoneMesh_ = std::move(mesh);
    // Stores its own copy, so later changes to the caller's material do not reach the tombstones.
    tombstoneMat_ = material ? std::make_shared<engine::Material>(*material) : nullptr;
}

void TroopManager::ModifySoldier(std::int32_t troopIndex, std::int32_t soldierType, const CrowdModel& model,
                                 const std::shared_ptr<engine::Material>& _mat,
                                 const std::shared_ptr<engine::Texture>& _mainTex,
                                 const std::shared_ptr<engine::Texture>& _maskTex, std::int32_t status) {
    ModifySoldier(troopIndex, soldierType, model.name, _mat, _mainTex, _maskTex, model.subMeshCount, model.meshes,
                  model.textures, model.acis, status);
}

// ---------------------------------------------------------------------------------------------
// Loose and fallen soldiers.

void TroopManager::InitRandomSoldier(std::int32_t soldierType, const CrowdModel& model,
                                     const std::shared_ptr<engine::Material>& mat,
                                     const std::shared_ptr<engine::Texture>& mainTex,
                                     const std::shared_ptr<engine::Texture>& maskTex) {
    InitRandomSoldier(soldierType, model.name, mat, mainTex, maskTex, model.subMeshCount, model.meshes, model.textures,
                      model.acis);
}

void TroopManager::InitRandomSoldier(std::int32_t soldierType, const std::string& assetName,
                                     const std::shared_ptr<engine::Material>& mat,
                                     const std::shared_ptr<engine::Texture>& mainTex,
                                     const std::shared_ptr<engine::Texture>& maskTex, std::int32_t submeshCount,
                                     std::span<const std::shared_ptr<engine::Mesh>> animMeshs,
                                     std::span<const std::shared_ptr<engine::Texture>> animTexes,
                                     std::span<const AnimationClipInfo> acis) {
    // Gives both reserved slots the same model. The second one finds the batch by name and shares
    // it.
    for (std::int32_t slot : randomSoldierTroopIndexes_) {
        ModifySoldier(slot, soldierType, assetName, mat, mainTex, maskTex, submeshCount, animMeshs, animTexes, acis, 0);
        // Opens 16 places, or the row length if that is smaller. Places that are still NoUsed are
        // skipped by Draw until CreateASoldier fills them.
        ModifyTroopSoldierCount(slot, soldierType, 16);
    }
}

// Claims the first unused body in the reserved slots. Its body index is the id that TouchSoldier,
// ReceiveSoldier and DestroySoldier take, and -1 means that no place is free or the type was
// refused.
std::int32_t TroopManager::CreateASoldier(std::int32_t soldierType, const Vector3& pos, std::int32_t starLevel) {
    if (!CheckType(soldierType, "CreateASoldier")) return -1;
    for (std::int32_t slot : randomSoldierTroopIndexes_) {
        // A reserved slot can be -1, as AddTroop reports a full table that way.
        if (slot < 0 || slot >= maxTroopCount_) continue;
        const std::int32_t count = std::min(maxSoldierCountInRow_, 16);
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t index = BodyIndex(slot, soldierType, k);
            CharacterBodyMovement& b = bodies_[index];
            if (b.status != BodyStatus::NoUsed) continue;
            // A random angle in degrees, turned into radians, gives a level facing of length 1.
            const float a = engine::Random::Range(0.0f, 360.0f) * 0.017453292f;
            b.pos = pos;
            b.dir = {std::cos(a), 0, std::sin(a)};
            b.animName = AnimNameArray::Idle;
            b.status = BodyStatus::Stand;
            // Clamped before narrowing to a byte, where 256 would otherwise become 0.
            b.starLevel = static_cast<std::uint8_t>(std::clamp(starLevel, 0, 255));
            b.animStartTime = 0;
            // This entry makes Draw show a marker above the soldier; it starts with status 1 and
            // no touch time.
            soldiers_[index] = SingleSoldier{1, 0};
            return index;
        }
    }
    return -1;
}

// Turns a touch count into the marker's status: 1 gives status 0 together with the time, 0 gives
// status 1, and other counts give status 2. Ids without a loose soldier are ignored.
void TroopManager::TouchSoldier(std::int32_t soldierId, float time, std::int32_t count) {
    auto found = soldiers_.find(soldierId);
    if (found == soldiers_.end()) return;
    if (count == 1) {
        found->second = SingleSoldier{0, time};
    } else if (count == 0) {
        found->second = SingleSoldier{1, 0};
    } else {
        found->second = SingleSoldier{2, 0};
    }
}

// Turns a body into a fresh member of the troop at full power. The caller sets position and
// facing, and in a fighting arena troop the next troop pass assigns a target.
void TroopManager::FillReceived(CharacterBodyMovement& body, const Troop& troop, std::int32_t max_power, float atk,
                                std::int32_t starLevel) {
    // Taking the troop's status is also what revives a fallen body whose place is reused.
    body.status = troop.status;
    body.starLevel = static_cast<std::uint8_t>(std::clamp(starLevel, 0, 255));
    body.damage = 0;
    body.atk = atk;
    body.power = max_power;
    body.maxPower = max_power;
    body.animStartTime = 0;
    // For other troop statuses the body keeps the clip it had.
    if (troop.status == BodyStatus::Fighting) {
        body.animName = AnimNameArray::Attack;
    } else if (troop.status == BodyStatus::Moving) {
        body.animName = AnimNameArray::Run;
    }
}

// Moves a loose soldier into a troop by trying a fallen soldier's place first, then a new place at
// the end of the row, and finally adding its power to a living soldier.
void TroopManager::ReceiveSoldier(std::int32_t soldierID, std::int32_t troopIndex, std::int32_t soldierType,
                                  std::int32_t max_power, float atk) {
    if (!CheckBody(soldierID, "ReceiveSoldier") || !CheckSlot(troopIndex, "ReceiveSoldier") ||
        !CheckType(soldierType, "ReceiveSoldier")) {
        return;
    }
    Troop& t = troops_[troopIndex];
    const std::int32_t c = RowCount(t, soldierType);
    CharacterBodyMovement* filled = nullptr;
    for (std::int32_t k = 0; k < c && !filled; ++k) {
        CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, soldierType, k)];
        if (b.status & BodyStatus::Death) filled = &b;
    }
    // c is the first place beyond the row, so it is free to use while the row is not full; the
    // count then grows to cover it.
    if (!filled && c < maxSoldierCountInRow_) {
        filled = &bodies_[BodyIndex(troopIndex, soldierType, c)];
        t.soldierCounts[soldierType] = static_cast<std::int16_t>(c + 1);
    }
    if (filled) {
        // Position, facing and star level come from the loose body, so the soldier joins from
        // where it stands and the formation pass can walk it into place.
        const CharacterBodyMovement& loose = bodies_[soldierID];
        filled->pos = loose.pos;
        filled->dir = loose.dir;
        FillReceived(*filled, t, max_power, atk, loose.starLevel);
    } else {
        // With a full row the first living soldier absorbs the newcomer: 80 of 100 plus 50 becomes
        // 130 of 150. No body is added.
        for (std::int32_t k = 0; k < c; ++k) {
            CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, soldierType, k)];
            if (b.power < 1) continue;
            b.power = AddSaturated(b.power, max_power);
            b.maxPower = AddSaturated(b.maxPower, max_power);
            break;
        }
    }
    // Comes last, because the loose body is still read above.
    DestroySoldier(soldierID);
}

// Adds soldiers won from an enemy near bornPos and returns how many bodies were filled. Fallen
// places are used first, then at most one new place per call: with 2 fallen, room in the row and a
// request for 5, the result is 3.
std::int32_t TroopManager::ReceiveSoldierFromEnemy(std::int32_t troopIndex, std::int32_t soldierType,
                                                   const Vector3& bornPos, std::int32_t receiveCount,
                                                   std::int32_t max_power, float atk, std::int32_t startLevel) {
    if (!CheckSlot(troopIndex, "ReceiveSoldierFromEnemy") || !CheckType(soldierType, "ReceiveSoldierFromEnemy")) {
        return 0;
    }
    if (receiveCount < 1) return 0;
    Troop& t = troops_[troopIndex];
    // Angle and distance are drawn for each soldier, which scatters the group within 5 of bornPos.
    auto fill = [&](CharacterBodyMovement& b) {
        const float a = engine::Random::Range(0.0f, 6.2831855f);
        const float d = engine::Random::Range(0.0f, 5.0f);
        std::tie(b.pos, b.dir) = ReceivedPlace(bornPos, a, d, t.dir);
        FillReceived(b, t, max_power, atk, startLevel);
    };
    const std::int32_t c = RowCount(t, soldierType);
    std::int32_t received = 0;
    for (std::int32_t k = 0; k < c && received < receiveCount; ++k) {
        CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, soldierType, k)];
        if (!(b.status & BodyStatus::Death)) continue;
        fill(b);
        ++received;
    }
    if (received < receiveCount && c < maxSoldierCountInRow_) {
        fill(bodies_[BodyIndex(troopIndex, soldierType, c)]);
        t.soldierCounts[soldierType] = static_cast<std::int16_t>(c + 1);
        ++received;
    } else if (received < receiveCount) {
        // The row is full, so the strength of one soldier goes to the first living one. This is
        // not counted in the result.
        for (std::int32_t k = 0; k < c; ++k) {
            CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, soldierType, k)];
            if (b.power < 1) continue;
            b.power = AddSaturated(b.power, max_power);
            b.maxPower = AddSaturated(b.maxPower, max_power);
            break;
        }
    }
    return received;
}

// Frees the body for CreateASoldier and removes its marker. Erasing an id that has no marker does
// nothing, so it also accepts bodies that were not loose.
void TroopManager::DestroySoldier(std::int32_t soldierID) {
    if (!CheckBody(soldierID, "DestroySoldier")) return;
    bodies_[soldierID].status = BodyStatus::NoUsed;
    soldiers_.erase(soldierID);
}

// Rebuilds the list that Draw uses for star markers. It is a snapshot, so it has to run again
// after soldiers are received, fall or change places.
void TroopManager::UpdateStarSoldiers() {
    starSoldierIndexes_.clear();
    for (std::int32_t b = 0; b < capacity_; ++b) {
        const CharacterBodyMovement& body = bodies_[b];
        if (body.status != BodyStatus::NoUsed && !(body.status & BodyStatus::Death) && body.starLevel != 0) {
            starSoldierIndexes_.push_back(b);
        }
    }
}

// Clears away long-dead soldiers and closes the gaps in each row. It moves whole bodies between
// indexes, so it must not overlap a running step.
void TroopManager::UpdateTroopDeadBody(std::int32_t troopIndex) {
    if (!CheckSlot(troopIndex, "UpdateTroopDeadBody")) return;
    if (moduleType_ != ModuleType::Arena) {
        Refuse("UpdateTroopDeadBody", "world troop", troopIndex);
        return;
    }
    Troop& t = troops_[troopIndex];
    const float now = Now();
    for (int type = 1; type < 5; ++type) {
        const std::int32_t count = RowCount(t, type);
        for (std::int32_t k = 0; k < count; ++k) {
            CharacterBodyMovement& b = bodies_[BodyIndex(troopIndex, type, k)];
            // A body lies for 1.5 seconds after its death, then leaves a tombstone at its position
            // and its place becomes free.
            if ((b.status & BodyStatus::Death) && now - b.animStartTime > 1.5f) {
                tombstoneList_.push_back(b.pos);
                b.status = BodyStatus::NoUsed;
            }
        }
        if (count >= 2) {
            // Fills gaps from the back: in a row of 5 where place 1 came free, the body at place 4
            // moves there. `back` only goes down, so the search stays linear over the row.
            std::int32_t back = count - 1;
            for (std::int32_t j = 0; j < count; ++j) {
                CharacterBodyMovement& slot = bodies_[BodyIndex(troopIndex, type, j)];
                if (slot.status != BodyStatus::NoUsed) continue;
                while (back > j) {
                    CharacterBodyMovement& cand = bodies_[BodyIndex(troopIndex, type, back)];
                    if (cand.status >= 1 && cand.status <= 63) {
                        // Swapping carries power, target and clip along and leaves the unused body
                        // at the back. Indexes held elsewhere still name the old place; fighting
                        // troops get new targets in the next troop pass.
                        std::swap(slot, cand);
                        break;
                    }
                    --back;
                }
            }
        }
        // The count shrinks to just past the last used place: 4 in the example above, and 0 for an
        // empty row.
        std::int32_t last = -1;
        for (std::int32_t k = 0; k < count; ++k) {
            if (bodies_[BodyIndex(troopIndex, type, k)].status != BodyStatus::NoUsed) last = k;
        }
        t.soldierCounts[type] = static_cast<std::int16_t>(last + 1);
    }
}

}  // namespace crowd
