/*
 * Chooses what one duel troop does next and holds the steps that carry it out. TroopDecision reads
 * the status bits of the troop's crowd troop and follows one branch, idle, moving or fighting,
 * which runs, chases, strikes or flees through the smaller methods. Troop 0 is the player's and
 * ids from 1 up are robots; refreshID must hold the id of the troop being decided, since both the
 * choice of rules and the enemy search depend on it. Random draws go through AIHooks, so a script
 * can replace them.
 */
#include "arena/battle/ArenaAI.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/audio/AudioInstance.h"
#include "app/boot/GameBoot.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModule.h"
#include "crowd/TroopManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/Numeric.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapDistances.h"

namespace arena::battle {
namespace {

using engine::Vector3;
using world::PlayerTroopData;
namespace BS = crowd::BodyStatus;
namespace Anim = crowd::AnimNameArray;

// Uses the live scene object first and falls back to the stored pos once that object is missing or
// destroyed, so distances can still be measured.
Vector3 PositionOf(const PlayerTroopData& troop) {
    if (troop.gameObject && troop.gameObject->IsAlive()) return troop.gameObject->transform()->position();
    return troop.pos;
}

float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A troop without a crowd troop reports 0, so it matches no status branch and does not count as
// dead.
std::int32_t Status(const PlayerTroopData& troop) {
    const auto& m = troop.ControlCharacterMovement;
    return (m && m->cTroop) ? m->cTroop->status : 0;
}
bool Dead(const PlayerTroopData& troop) { return (Status(troop) & BS::Death) != 0; }

// Seconds since the crowd troop's animStartTime. Without a crowd troop the stamp counts as 0,
// which gives the whole engine time.
float StampAge(const PlayerTroopData& troop) {
    const auto& m = troop.ControlCharacterMovement;
    return engine::Time::time() - ((m && m->cTroop) ? m->cTroop->animStartTime : 0.0f);
}

void Play(PlayerTroopData& troop, std::uint8_t anim, std::int32_t state) {
    if (troop.ControlCharacterMovement) troop.ControlCharacterMovement->PlayTroopAnimation(anim, state);
}

engine::NavMeshAgent* Agent(PlayerTroopData& troop) {
    return troop.ControlCharacterMovement ? troop.ControlCharacterMovement->navMeshAgent.get() : nullptr;
}

// moveToPosAI is stored even when there is no agent, because TroopDecision measures arrival and
// the drift of a followed target against it.
void SetDestination(PlayerTroopData& troop, const Vector3& p) {
    troop.moveToPosAI = p;
    if (auto* agent = Agent(troop)) agent->SetDestination(p);
}

void ResetRound(PlayerTroopData& troop, std::int32_t round) {
    const auto index = IndexOf(troop);
    if (auto* crowdManager = Crowd(); crowdManager && index >= 0) crowdManager->ResetRoundNumber(index, round);
}

std::int32_t DrawRange(std::int32_t min, std::int32_t max) {
    auto& hooks = AIHooks();
    return hooks.range ? hooks.range(min, max) : engine::Random::Range(min, max);
}
float DrawValue() {
    auto& hooks = AIHooks();
    return hooks.value ? hooks.value() : engine::Random::value();
}

}  // namespace

ArenaAIHooks& AIHooks() { return platform::DroppedOnReset<ArenaAIHooks>::Instance("arena.battle.AIHooks"); }

// The searcher is left out by refreshID, not by comparing with `troop`, so call this only while
// refreshID is that troop's id. The range is inclusive: with findDistance 12, enemies at 12 and 15
// give the one at 12. Null means nobody living is in range.
std::shared_ptr<PlayerTroopData> ArenaModule::DoFind(const PlayerTroopData& troop, float findDistance) {
    const Vector3 p = PositionOf(troop);
    std::shared_ptr<PlayerTroopData> found;
    float best = 99999.0f;
    for (const auto& [id, other] : troops) {
        if (id == refreshID || !other || Dead(*other)) continue;
        const float d = Distance(p, PositionOf(*other));
        if (d <= findDistance && d < best) {
            best = d;
            found = other;
        }
    }
    return found;
}

void ArenaModule::DoRun(PlayerTroopData& troop, const Vector3& pos) {
    Play(troop, Anim::Run, BS::Moving);
    SetDestination(troop, pos);
}

// Making the troop's own position its destination leaves the agent nothing to travel. Following is
// cleared so that a later moving decision does not resume the chase.
void ArenaModule::StopRun(PlayerTroopData& troop) {
    SetDestination(troop, PositionOf(troop));
    Play(troop, Anim::Idle, BS::Idle);
    ModifyTroopArenaStatus(troop, ArenaStatus::Following, false);
}

// With isRunAway false this is the same run without the RunAway bit, so the robot may pick a new
// target at its next decision instead of ignoring enemies for the first three seconds.
void ArenaModule::DoRunAway(PlayerTroopData& troop, bool isRunAway) {
    Play(troop, Anim::Run, BS::Moving);
    const auto& movement = troop.ControlCharacterMovement;
    if (isRunAway) {
        if (movement && movement->cTroop) movement->cTroop->status |= BS::RunAway;
        ResetRound(troop, 1);
    }
    troop.attackTarget.reset();
    if (!runawayPoses.empty()) {
        const auto size = static_cast<std::int32_t>(runawayPoses.size());
        const auto pick = DrawRange(0, size);
        // The draw may come from a hook, so it is clamped to a valid index: with 4 places, a pick
        // of 4 becomes 3.
        SetDestination(troop, runawayPoses[static_cast<std::size_t>(std::clamp(pick, 0, size - 1))].pos);
        return;
    }
    // With nowhere left to flee, the robot turns on the player.
    auto found = troops.find(0);
    if (found == troops.end() || !found->second || found->second.get() == &troop || Dead(*found->second)) return;
    troop.attackTarget = found->second;
    DoRun(troop, PositionOf(*found->second));
    // The robot is now attacking. With RunAway left on, the moving branch would return before it
    // handles the target.
    if (movement && movement->cTroop) movement->cTroop->status &= ~BS::RunAway;
}

// TargetTroop is set before the marker is checked, so the choice holds even when there is no
// marker to show. If the crowd gives no hero position, the marker stays where it was.
void ArenaModule::SetSelectTarget(const std::shared_ptr<PlayerTroopData>& troop) {
    TargetTroop = troop;
    if (!selCycle || !selCycle->IsAlive()) return;
    if (troop) {
        selCycle->SetActive(true);
        Vector3 pos, dir;
        const auto index = IndexOf(*troop);
        if (auto* crowdManager = Crowd(); crowdManager && index >= 0 && crowdManager->GetTroopHeroPos(index, pos, dir))
            selCycle->transform()->SetPosition(pos);
        if (selCycleMat) selCycleMat->SetColor("_Color", troop->color);
    } else {
        selCycle->SetActive(false);
        selCycle->transform()->SetPosition(Vector3(0, 0, 0));
    }
}

// `status` is read once, so a state set by one branch is acted on at the next call. R is the
// fighting reach, twice the collect distance: a distance of 5 gives R 10, and the player's wider
// search of 4R covers 40.
void ArenaModule::TroopDecision(PlayerTroopData& t) {
    const auto& movement = t.ControlCharacterMovement;
    if (!movement || !movement->cTroop) return;
    // The contains test keeps operator[] from adding an empty troop under an unknown id.
    auto self = troops.contains(refreshID) ? troops[refreshID] : nullptr;
    const bool robot = refreshID >= 1;
    const float R = 2.0f * world::MapDistances::Current().player_collect_distance;
    const Vector3 P = PositionOf(t);
    // The flags bind only while noviceTeaching is set; otherwise every action is allowed.
    const auto allowed = [&](std::int32_t flag) { return !noviceTeaching || (t.areanStatus & flag) != 0; };
    const auto status = movement->cTroop->status;

    if (status & BS::Idle) {
        if (allowed(ArenaStatus::AllowAttack)) {
            // A living enemy within R replaces the current target, the nearest one winning. If
            // none is in reach, a target kept from before is still pursued below.
            float best = 9999.0f;
            for (const auto& [id, other] : troops) {
                if (!other || other.get() == &t || Dead(*other)) continue;
                const float d = Distance(P, PositionOf(*other));
                if (d <= R && d < best) {
                    best = d;
                    t.attackTarget = other;
                }
            }
        }
        if (auto a = t.attackTarget.lock()) {
            ResetRound(t, 1);
            if (robot) {
                DoRun(t, PositionOf(*a));
            } else {
                SetSelectTarget(a);
                MoveTroopToDest(t, *a);
            }
            return;
        }
        if (!robot) {
            if (auto x = DoFind(t, 4.0f * R)) {
                SetSelectTarget(x);
                t.attackTarget = x;
                // The moving branch stops the player's agent when it strikes, so it has to be
                // released before the next run.
                if (auto* agent = Agent(t)) agent->SetIsStopped(false);
                MoveTroopToDest(t, *x);
            }
            return;
        }
        // A robot stands idle for more than a second before it chooses, which spaces out its
        // decisions.
        if (StampAge(t) <= 1.0f) return;
        std::shared_ptr<PlayerTroopData> e;
        if (allowed(ArenaStatus::AllowAttack)) {
            e = DoFind(t, enemy_search_range);
            // With a ratio of 0.8, a robot of power 90 attacks an enemy of 100, since 90 >= 80,
            // and one of power 70 does not. An enemy refused here stays in `e` and is weighed
            // again after the search for loose soldiers.
            if (e && static_cast<float>(t.nowPower) >= robot_launch_battle_hp_ratio_01 * static_cast<float>(e->nowPower)) {
                t.attackTarget = e;
                DoRun(t, PositionOf(*e));
                return;
            }
        }
        if (allowed(ArenaStatus::SoldierPickable)) {
            float best = 99999.0f;
            std::optional<Vector3> goal;
            const auto consider = [&](const Vector3& s) {
                const float d = Distance(P, s);
                if (d <= soldier_search_range && d < best) {
                    best = d;
                    goal = s;
                }
            };
            if (AIHooks().looseSoldiers) {
                for (const auto& s : AIHooks().looseSoldiers()) consider(s);
            } else {
                for (const auto& [id, soldier] : singleSoldiers) consider(soldier.pos);
            }
            if (goal) {
                DoRun(t, *goal);
                return;
            }
        }
        // Reached when no loose soldier is in range. The refused enemy is now measured with the
        // second ratio, and the robot attacks or flees from it; with no enemy found it just runs
        // to a drawn place.
        if (e) {
            if (static_cast<float>(t.nowPower) >= robot_launch_battle_hp_ratio_02 * static_cast<float>(e->nowPower)) {
                ResetRound(t, 1);
                t.attackTarget = e;
                DoRun(t, PositionOf(*e));
            } else {
                DoRunAway(t, true);
            }
        } else {
            DoRunAway(t, false);
        }
        return;
    }

    if (status & BS::Moving) {
        if (robot) {
            // Flight lasts three seconds from the animation stamp. After that the bit is cleared
            // and the robot may hunt again.
            const bool runningAway = (status & BS::RunAway) && StampAge(t) < 3.0f;
            if (!runningAway) movement->cTroop->status &= ~BS::RunAway;
            auto* agent = Agent(t);
            // Arrival is tested before the return for fleeing robots, so a robot that reaches its
            // refuge early still stops there.
            if (t.attackTarget.expired() && Distance(t.moveToPosAI, P) < 2.0f) StopRun(t);
            else if (agent && agent->remainingDistance() < 1.0f) StopRun(t);
            if (runningAway) return;
        } else if (t.areanStatus & ArenaStatus::Following) {
            // A followed target gets a new path only after moving more than 10 from the last
            // destination. From (100, 0, 100), a move to (108, 0, 106) is exactly 10 and keeps the
            // path.
            if (!TargetTroop) {
                StopRun(t);
            } else if (Dead(*TargetTroop)) {
                StopRun(t);
                SetSelectTarget(nullptr);
            } else if (Distance(PositionOf(*TargetTroop), t.moveToPosAI) > 10.0f) {
                MoveTroopToDest(t, *TargetTroop);
            }
        } else if (!TargetTroop) {
            TargetTroop = DoFind(t, 4.0f * R);
            if (TargetTroop) SetSelectTarget(TargetTroop);
        }
        if (StampAge(t) > 3.0f) ResetRound(t, 1);
        if (auto a = t.attackTarget.lock()) {
            // Stays true when the target is dead or in reach, and turns false for a chase, which
            // needs the agent running. Only the player's agent is stopped by it.
            bool stopAgent = true;
            if (Dead(*a)) {
                ResetRound(t, 1);
                t.attackTarget.reset();
                DoRun(t, P);
            } else if (Distance(PositionOf(*a), P) <= R) {
                if (allowed(ArenaStatus::AllowAttack)) {
                    // The troop halts where it stands, and the target learns who strikes it before
                    // the attack begins.
                    SetDestination(t, P);
                    a->DamageSourceTroop = self;
                    movement->DoAttack(IndexOf(*a));
                }
            } else {
                stopAgent = false;
                if (robot) {
                    auto o = DoFind(t, 2.0f * R);
                    // The nearest enemy within 2R replaces the target only if it has less power.
                    // `a` changes too, so the destination set below is the new target's.
                    if (o && o != a && o->nowPower < a->nowPower) {
                        t.attackTarget = o;
                        a = o;
                    }
                }
                SetDestination(t, PositionOf(*a));
            }
            if (!robot && stopAgent)
                if (auto* agent = Agent(t)) agent->SetIsStopped(true);
        } else if (robot) {
            auto e = DoFind(t, 2.0f * R);
            if (e && static_cast<float>(t.nowPower) >= robot_launch_battle_hp_ratio_02 * static_cast<float>(e->nowPower)) {
                t.attackTarget = e;
                DoRun(t, PositionOf(*e));
            }
        }
        return;
    }

    if (status & BS::Fighting) {
        auto a = t.attackTarget.lock();
        if (a && Dead(*a)) {
            Play(t, Anim::Idle, BS::Idle);
            t.attackTarget.reset();
            if (!robot) SetSelectTarget(nullptr);
            a.reset();
        }
        // When the target leaves the reach, a robot gives it up and goes idle, while the player's
        // troop runs after it.
        if (a && Distance(PositionOf(*a), P) > R) {
            if (robot) {
                Play(t, Anim::Idle, BS::Idle);
                t.attackTarget.reset();
                a.reset();
            } else {
                SetDestination(t, P);
                MoveTroopToDest(t, *a);
                if (auto* agent = Agent(t)) agent->SetIsStopped(false);
            }
        }
        if (!a) return;
        // The stamp is the fight's start; the counter keeps one beat per whole second.
        const auto second = platform::Numeric::TruncateToInt32(std::floor(StampAge(t)));
        // At 2.7 seconds with tmp 1 the beat runs and tmp becomes 2; at 2.9 the second is still 2
        // and nothing more happens. Sound, skill and flight are thus tried once per second, not at
        // every call.
        if (second <= movement->cTroop->tmp) return;
        movement->cTroop->tmp = second;
        if (const auto& list = troopSoldiers[refreshID]; !list.empty()) {
            const auto size = static_cast<std::int32_t>(list.size());
            const auto pick = std::clamp(DrawRange(0, size), 0, size - 1);
            app::AudioInstance::Instance().PlaySoldierAttack(list[static_cast<std::size_t>(pick)].SoldierType, P.x, P.y, P.z);
        }
        ResetRound(t, 999999);
        RefreshWidget(*a, false);
        if (!robot) return;
        if (DrawRange(0, 100) <= 10) {
            if (AIHooks().useSkill) AIHooks().useSkill(t, *a);
            else AI_UseSkill(t, *a);
        }
        // With a ratio of 0.5, power 40 against 100 qualifies, since 40 <= 50. DrawValue is called
        // only after this test passes, which matters to scripted draws.
        if (static_cast<float>(t.nowPower) <= robot_flee_hp_ratio * static_cast<float>(a->nowPower) &&
            robot_flee_change > DrawValue())
            DoRunAway(t, true);
    }
}

}  // namespace arena::battle
