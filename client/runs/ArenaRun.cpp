/*
 * Plays one arena duel by script, from the loaded world map through the lobby, the fight and the
 * result back to the map, and prints what happens to out_. AfterFrame runs the step of the current
 * phase once a frame, and a step that cannot go on yet returns and is asked again on the next
 * frame. Install has to come first: its message hook is what moves the run to Leaving, when the
 * leave request goes out. Button taps may take several frames and share taps_, so flags remember
 * the one under way, while the stick is held separately as touch 0 and steered every frame of the
 * fight.
 */
#include "client/runs/ArenaRun.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "app/ui/ScreenTapGuard.h"
#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/scene/MapManager.h"
#include "app/state/MessageSender.h"
#include "app/ui/UIManager.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/GameArenaPage.h"
#include "arena/screens/UIArenaMain.h"
#include "arena/screens/UIDuel.h"
#include "arena/screens/UIDuelSettlement.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/arena/ArenaInstance.h"
#include "crowd/TroopManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "world/hud/OpenScreen.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace client {
namespace {

using Code = msg::MsgCode;
using TroopPtr = std::shared_ptr<world::PlayerTroopData>;

// Waits are counted in frames at this rate, so 10 * kFramesPerSecond is 600 frames, ten seconds of
// game time.
constexpr int kFramesPerSecond = 60;

// A module whose mapStatus lacks bit 2 counts as no map: status 1 gives null, status 3 gives the
// module.
std::shared_ptr<world::WorldMapModule> LoadedWorldMap() {
    auto module = world::WorldMapModule::Current();
    return module && (module->mapStatus & 2) != 0 ? module : nullptr;
}

// Null when there is no arena module or it is of another class. Leaving takes that null as the
// sign that the duel has been torn down.
std::shared_ptr<arena::battle::ArenaModule> Arena() {
    return std::dynamic_pointer_cast<arena::battle::ArenaModule>(app::MapManager::Instance().ArenaModule());
}

// Null when the screen is not open, its object is no longer alive or it carries no component of
// class C, so callers need one check.
template <class C>
std::shared_ptr<C> OpenScreen(const char* name) {
    auto go = app::UIManager::Instance().FindOpen(name);
    return engine::Alive(go) ? go->GetComponent<C>() : nullptr;
}

// A death can be reported without a killer; the null troop then reads as "the zone".
std::string TroopName(const TroopPtr& troop) {
    return troop ? "troop " + std::to_string(troop->id) + " (" + troop->Name() + ")" : std::string("the zone");
}

std::string TextOf(const std::shared_ptr<engine::Text>& text) { return engine::Alive(text) ? text->text() : std::string(); }

// How long a tap waits for its button to come to rest and be reachable (the lobby's pop in).
constexpr long long kReachFrames = 5 * kFramesPerSecond;

// The zone is measured from its centre in three dimensions, as the duel measures it.
float FromCentre(const engine::Vector3& p) {
    using M = arena::battle::ArenaModule;
    // Height counts too: a troop 3 off in x and 4 off in y is 5 from the centre, though only 3
    // away on the ground.
    const float dx = p.x - M::kCentreX, dy = p.y - M::kCentreY, dz = p.z - M::kCentreZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Adds to the set without clearing it, so several nodes can be gathered into one. CountDraws
// matches these ids against the owner of each renderer draw.
void RendererIds(const std::shared_ptr<engine::Transform>& node, std::unordered_set<std::int64_t>& ids) {
    if (!engine::Alive(node) || !node->gameObject()) return;
    for (const auto& r : node->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) ids.insert(r->GetInstanceID());
}

// Texts shown as missing keys, printed once each.
std::set<std::string>& MissingTexts() {
    // Static, so a text already reported stays reported for the rest of the process, whichever
    // screen shows it next.
    static std::set<std::string> seen;
    return seen;
}

// How far past or short of the zone's edge the stick turns. The turn back is keyed to where the
// troop stands, not to how long the stick was held: the duel's start points are shuffled by the
// clock of the frame its answer arrives in, and some of them lie outside the zone, where every
// second held costs the troop poison it may not survive.
constexpr float kOutside = 3.0f, kBackInside = 10.0f, kEdge = 6.0f;

}  // namespace

// The handler captures this, so the run must stay at its address while taps can still miss. The
// count it keeps is what turns the program's exit code to 1.
ArenaRun::ArenaRun(std::FILE* out) : out_(out) {
    taps_.SetMissHandler([this](const std::string& screen, const std::string& button, const std::string& topmost) {
        ++tapMisses_;
        std::fprintf(out_, "arena: tap missed %s on %s (topmost: %s)\n", button.c_str(), screen.c_str(), topmost.c_str());
    });
}

// Callers take false as a tap still under way and call again on the next frame. Those follow-up
// calls may pass null for the control, since the screen may have changed meanwhile.
bool ArenaRun::Tap(const char* screen, const char* button, const std::shared_ptr<engine::Selectable>& control) {
    return taps_.Press(screen, button, control, kReachFrames);
}

void ArenaRun::Install() {
    // A player pauses after a screen came or went under the finger before tapping again.
    Tapper::SetPause([](const engine::Vector2& at) { return !app::ScreenTapGuard::Settled(at); });
    // The hook does the sending itself: after looking at a message it hands it to SendPB at the
    // end. Reading has to come before that, because the move gives the message away.
    app::MessageSender::SetHook([this](std::int32_t code, std::shared_ptr<const google::protobuf::Message> message,
                                       app::NetworkType type) {
        if (code == Code::Msg_City_EnterArenaReq) std::fprintf(out_, "arena: enter request\n");
        if (code == Code::Msg_City_FinishArenaReq) {
            if (auto req = std::dynamic_pointer_cast<const msg::city::FinishArenaReq>(message)) {
                std::fprintf(out_, "arena: rank %d\n", req->rank());
            }
        }
        // The phase changes only from a phase of the duel; a leave request seen in WaitMap, Lobby
        // or Back is printed and sent on without moving the run.
        if (code == Code::Msg_City_LeaveArenaReq) {
            std::fprintf(out_, "arena: leave request\n");
            // Also a set-up that cannot continue leaves at once.
            if (phase_ == Phase::Starting || phase_ == Phase::Duel || phase_ == Phase::Result) phase_ = Phase::Leaving;
        }
        app::NetworkManager::Instance().SendPB(code, std::move(message), type);
    });
}

// The frame is counted before the step runs, and one step runs per call, so a phase set here is
// first acted on in the next frame. Back does nothing more.
void ArenaRun::AfterFrame() {
    ++frame_;
    switch (phase_) {
        case Phase::WaitMap: WaitMap(); break;
        case Phase::Lobby: Lobby(); break;
        case Phase::Starting:
        case Phase::Duel: Duel(); break;
        case Phase::Result: Result(); break;
        case Phase::Leaving: Leaving(); break;
        case Phase::Back: break;
    }
}

// The lobby is opened on the first frame that has both the loaded map and UIMain; until then the
// phase's start moves along with the frame.
void ArenaRun::WaitMap() {
    if (!LoadedWorldMap() || !app::UIManager::Instance().FindOpen("UIMain")) {
        phaseFrame_ = frame_;
        return;
    }
    const auto& store = features::ArenaInstance::Instance();
    std::fprintf(out_, "arena: opening the lobby at level %d stage %d\n", store.ArenaLevel(), store.ArenaStage());
    world::hud::OpenScreen(arena::screens::UIArenaMain::kName);
    phase_ = Phase::Lobby;
    phaseFrame_ = frame_;
}

void ArenaRun::Lobby() {
    CheckTexts();
    auto lobby = arena::screens::UIArenaMain::inst();
    auto page = lobby ? lobby->GetGameArenaPage() : nullptr;
    // A missing page matters only while no tap is under way, as the start tap itself may close the
    // lobby. Entered at frame 100, the phase gives up at frame 701 and goes straight to Back,
    // without a duel.
    if (!taps_.busy() && (!page || !page->mStartBtn)) {
        if (frame_ - phaseFrame_ > 10 * kFramesPerSecond) {
            std::fprintf(out_, "arena: the lobby did not open\n");
            phase_ = Phase::Back;
            backFrame_ = frame_;
        }
        return;
    }
    // The clock restarts once when the page is first there, so a page that goes away later gets a
    // full ten seconds again.
    if (!opened_) {
        opened_ = true;
        phaseFrame_ = frame_;
    }
    // The lobby's buttons pop in: the tap waits for the start button to come to rest.
    if (!Tap(arena::screens::UIArenaMain::kName, "mStartBtn", page ? page->mStartBtn : nullptr)) return;
    std::fprintf(out_, "arena: start pressed\n");
    phase_ = Phase::Starting;
    phaseFrame_ = frame_;
}

void ArenaRun::FireballThrown(const std::shared_ptr<arena::battle::ArenaModule>& module) {
    // The throw starts the fireball's short cooldown on the player's troop.
    if (!module) return;
    // Key 0 is the player's own troop. A cooldown still at zero means the tap threw nothing, and
    // then nothing is counted or printed.
    const auto own = module->troops.find(0);
    if (own == module->troops.end() || !own->second || own->second->SkillCDTime_Fire1 <= 0.0f) return;
    ++fireballs_;
    std::fprintf(out_, "arena: fireball thrown\n");
}

void ArenaRun::Duel() {
    auto duel = OpenScreen<arena::screens::UIDuel>(arena::screens::UIDuel::kName);
    auto module = Arena();
    if (phase_ == Phase::Starting) {
        // The duel needs both its screen and its module. This wait has no time limit of its own; a
        // leave request ends it through the message hook.
        if (!duel || !module) return;
        std::fprintf(out_, "arena: duel of %zu troops\n", module->troops.size());
        // Subscribed after the screen's own, which its close removes with every other.
        core::EventManager::Instance().Subscribe(
            core::ArenaTroopDead_UI, core::MyEventAction<TroopPtr, TroopPtr>::FromClosure(
                                         [this](const TroopPtr& killer, const TroopPtr& dead) {
                                             std::fprintf(out_, "arena: %s died, killed by %s\n", TroopName(dead).c_str(),
                                                          TroopName(killer).c_str());
                                         },
                                         this));
        // Leaving Starting in the same call keeps the death subscription to one.
        phase_ = Phase::Duel;
        return;
    }
    if (module && !fightSeen_ && module->gameState == arena::battle::GameState::Fight) {
        fightSeen_ = true;
        std::fprintf(out_, "arena: fight started\n");
    }
    // Texts, draws and steering come before the tap handling, whose early returns would otherwise
    // skip them in each frame a tap is under way.
    CheckTexts();
    CountDraws();
    Steer();
    // A lightning tap under way ends first.
    if (skillTapping_) {
        if (!Tap(arena::screens::UIDuel::kName, "mSkillBtn", nullptr)) return;
        skillTapping_ = false;
        // The skill no longer being usable is the sign that the lightning was cast; a tap without
        // effect prints nothing.
        if (duel && !duel->IsSkillCanUse) std::fprintf(out_, "arena: lightning at %s\n", TroopName(skillTarget_).c_str());
        skillTarget_.reset();
    }
    // One fireball at the troop's first target, as a player tries the other skill.
    if (fireTapping_) {
        if (!Tap(arena::screens::UIDuel::kName, "mFireBtn", nullptr)) return;
        fireTapping_ = false;
        FireballThrown(module);
    }
    // An unfinished duel tap has returned above, so Result starts with taps_ free for the close
    // button. The stick is let go first, or touch 0 would stay down over the result screen.
    if (OpenScreen<arena::screens::UIDuelSettlement>(arena::screens::UIDuelSettlement::kName)) {
        if (stickDown_) Release("released, the duel is over");
        if (!drawsPrinted_) {
            drawsPrinted_ = true;
            std::fprintf(out_,
                         "arena: frames drawing power bars %lld, tombstones %lld, zone rings %lld, selection ring %lld, "
                         "soldier markers %lld\n",
                         barFrames_, tombFrames_, zoneFrames_, ringFrames_, markerFrames_);
        }
        std::fprintf(out_, "arena: result shown\n");
        phase_ = Phase::Result;
        phaseFrame_ = frame_;
        return;
    }
    if (!fireTried_ && duel && module && module->TargetTroop && module->gameState == arena::battle::GameState::Fight &&
        duel->mFireBtn) {
        // Marked as tried before the tap, so the fireball gets one attempt whatever comes of it.
        // The return below keeps the lightning from asking taps_ for a second tap in the same
        // frame.
        fireTried_ = true;
        fireTapping_ = true;
        if (Tap(arena::screens::UIDuel::kName, "mFireBtn", duel->mFireBtn)) {
            fireTapping_ = false;
            FireballThrown(module);
        }
        return;
    }
    // The lightning whenever it is ready and the troop has a target; the screen measures the reach.
    if (duel && module && duel->IsSkillCanUse && module->TargetTroop && module->gameState == arena::battle::GameState::Fight &&
        duel->mSkillBtn) {
        // The target is kept from the moment of the tap, because the troop may have turned to
        // another by the time a tap over several frames ends.
        skillTarget_ = module->TargetTroop;
        skillTapping_ = true;
        if (Tap(arena::screens::UIDuel::kName, "mSkillBtn", duel->mSkillBtn)) {
            skillTapping_ = false;
            if (!duel->IsSkillCanUse) std::fprintf(out_, "arena: lightning at %s\n", TroopName(skillTarget_).c_str());
            skillTarget_.reset();
        }
    }
}

// Presses the close button once and then only sees that tap through. The phase ends in the message
// hook, when the leave request is sent.
void ArenaRun::Result() {
    CheckTexts();
    auto result = OpenScreen<arena::screens::UIDuelSettlement>(arena::screens::UIDuelSettlement::kName);
    if (closing_) {
        if (Tap(arena::screens::UIDuelSettlement::kName, "mCloseBtn", nullptr)) closing_ = false;
        return;
    }
    if (!result) return;
    // The close button once the countdown runs: the rewards of the answer are on the screen by then.
    if (closePressed_ || result->auto_time <= 0.0f || !result->mCloseBtn) return;
    closePressed_ = true;
    std::fprintf(out_, "arena: rewards %s and %s\n", TextOf(result->mNum1).c_str(), TextOf(result->mNum2).c_str());
    closing_ = !Tap(arena::screens::UIDuelSettlement::kName, "mCloseBtn", result->mCloseBtn);
}

void ArenaRun::Leaving() {
    // The arena going away is not enough: the world map must also have its loaded bit again.
    if (Arena() || !LoadedWorldMap()) return;
    auto own = world::WorldObjects::Own();
    if (own) {
        std::fprintf(out_, "arena: back on the world map, troop %lld at (%.0f, %.0f)\n", static_cast<long long>(own->id),
                     own->pos.x, own->pos.z);
    } else {
        std::fprintf(out_, "arena: back on the world map\n");
    }
    // The program counts from this frame and, without --frames, ends the run 60 frames later.
    phase_ = Phase::Back;
    backFrame_ = frame_;
}

// Points the stick from (x, z) toward (toX, toZ), with world x and z becoming screen x and y.
// Going from (10, 10) to (10, 30) gives (0, 20), normalized to (0, 1). Without a joystick on
// screen, or with both points the same, it does nothing, so a caller that must know looks at
// stickDown_.
void ArenaRun::Press(const char* what, float x, float z, float toX, float toZ, bool quiet) {
    auto module = Arena();
    const auto& joystick = module ? module->JoystickScript : nullptr;
    if (!engine::Alive(joystick)) return;
    auto background = joystick->gameObject()->transform()->Find("JoystickBackground");
    auto rect = background ? background->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const auto screen = rect ? engine::UIHitTest::ScreenRect(*rect) : std::nullopt;
    engine::Vector2 dir(toX - x, toZ - z);
    if (!screen || dir.magnitude() < 1e-4f) return;
    dir = dir.normalized();
    const engine::Vector2 centre(screen->x + screen->width / 2, screen->y + screen->height / 2);
    auto stick = Tapper::Input();
    // The finger goes down once, at the stick's centre; later calls only move it, so a change of
    // direction needs no release. It ends twice the joystick's radius out, however far the target
    // is.
    if (!stickDown_) stick->TouchDown(0, centre);
    stick->TouchMove(0, centre + dir * (joystick->radius() * 2.0f));
    stickDown_ = true;
    stickFrame_ = frame_;
    if (!quiet) std::fprintf(out_, "arena: stick %s from (%.0f, %.0f), zone radius %.0f\n", what, x, z, module->ZoneRange_NowSize);
}

// Does nothing when the stick is already up, so each printed line stands for a real release.
void ArenaRun::Release(const char* what) {
    if (!stickDown_) return;
    Tapper::Input()->TouchUp(0);
    stickDown_ = false;
    std::fprintf(out_, "arena: stick %s\n", what);
}

void ArenaRun::Hunt() {
    auto module = Arena();
    const auto crowd = std::dynamic_pointer_cast<::crowd::TroopManager>(app::GameBoot::troopManager);
    if (!module || !crowd) return;
    const auto own = module->troops.find(0);
    // The checks run from the object down to the crowd's entry: a troop can still be in the map of
    // troops when its body is dead or its index no longer valid. The index is tested for 0 or more
    // before the crowd is asked.
    const auto alive = [&](const TroopPtr& t) {
        const auto* m = t && t->gameObject && t->gameObject->IsAlive() ? t->ControlCharacterMovement.get() : nullptr;
        return m && m->cTroop && !(m->cTroop->status & ::crowd::BodyStatus::Death) && m->cTroop->troopIndex >= 0 &&
               crowd->IsValid(m->cTroop->troopIndex);
    };
    if (own == module->troops.end() || !alive(own->second)) {
        if (stickDown_) Release("released, the troop is gone");
        return;
    }
    const auto p = own->second->gameObject->transform()->position();
    TroopPtr prey;
    float best = 0.0f;
    for (const auto& [id, t] : module->troops) {
        if (id == 0 || !alive(t)) continue;
        const auto q = t->gameObject->transform()->position();
        // Measured on the ground, without height. The first living rival is taken whatever its
        // distance, so best means nothing until prey is set.
        const float d = std::hypot(q.x - p.x, q.z - p.z);
        if (!prey || d < best) prey = t, best = d;
    }
    // Close enough for the lightning's reach with room to spare: the troop fights on its own.
    constexpr float kBeside = 5.0f;
    if (!prey || best <= kBeside) {
        if (stickDown_) Release((prey ? "released beside " + TroopName(prey) : std::string("released, no rival left")).c_str());
        return;
    }
    // The stick follows the rival as it moves, turned twice a second.
    if (stickDown_ && prey->id == prey_ && frame_ - stickFrame_ < kFramesPerSecond / 2) return;
    const auto q = prey->gameObject->transform()->position();
    // Only a new press or a new rival prints a line; turning after the same one is quiet. Pressed
    // at frame 120, the stick is next turned at frame 150.
    const bool fresh = !stickDown_ || prey->id != prey_;
    prey_ = prey->id;
    Press(("toward " + TroopName(prey)).c_str(), p.x, p.z, q.x, q.z, !fresh);
}

// True means the goal owns the steering for this frame, even when nothing could be done, so that
// Hunt and the zone stages leave the stick alone. The goal is asked for anew on each call.
bool ArenaRun::Seek() {
    const auto goal = goal_ ? goal_() : std::nullopt;
    if (!goal) {
        // Only a stick that Seek itself pressed is released here; one held by Hunt or the zone
        // stages stays down.
        if (seeking_ && stickDown_) Release("released, no goal left");
        seeking_ = false;
        return false;
    }
    auto module = Arena();
    if (!module) return true;
    const auto own = module->troops.find(0);
    if (own == module->troops.end() || !own->second || !own->second->gameObject || !own->second->gameObject->IsAlive()) return true;
    const auto p = own->second->gameObject->transform()->position();
    // Half a unit counts as arrived. The check is repeated each frame, so a goal that moves away
    // gets the stick pressed again.
    if (std::hypot(goal->first - p.x, goal->second - p.z) < 0.5f) {
        if (stickDown_) Release("released on the goal");
        return true;
    }
    if (seeking_ && stickDown_ && frame_ - stickFrame_ < kFramesPerSecond / 2) return true;
    const bool fresh = !seeking_ || !stickDown_;
    seeking_ = true;
    Press("toward the goal", p.x, p.z, goal->first, goal->second, !fresh);
    return true;
}

void ArenaRun::Steer() {
    auto module = Arena();
    if (!module || module->gameState != arena::battle::GameState::Fight) return;
    // A goal goes before hunting, and hunting before the walk out of the zone and back.
    if (Seek()) return;
    if (hunting_) {
        Hunt();
        return;
    }
    const auto own = module->troops.find(0);
    const auto* movement = own != module->troops.end() && own->second ? own->second->ControlCharacterMovement.get() : nullptr;
    if (!movement || !movement->cTroop || (movement->cTroop->status & ::crowd::BodyStatus::Death) ||
        !own->second->gameObject || !own->second->gameObject->IsAlive()) {
        if (stickDown_) Release("released, the troop is gone");
        return;
    }
    const auto p = own->second->gameObject->transform()->position();
    const float d = FromCentre(p);
    // Read afresh each frame, since the edge the stages compare against can move during the fight.
    const float r = module->ZoneRange_NowSize;
    using M = arena::battle::ArenaModule;
    switch (stickStage_) {
        // The aim is the centre mirrored through the troop: with the centre at 10 and the troop at
        // 30 it is 50, straight outward. The stage advances only if the stick really went down,
        // otherwise the press is tried again next frame.
        case 0:
            // Out first, so that the way back in is steered from inside the poison.
            Press("out of the zone", p.x, p.z, 2 * p.x - M::kCentreX, 2 * p.z - M::kCentreZ);
            if (stickDown_) stickStage_ = 1;
            break;
        // With a radius of 50 the turn back waits until the troop is more than 53 from the centre.
        case 1:
            // A frame after the press at the least, so that the stick was seen pushing out.
            if (d > r + kOutside && frame_ > stickFrame_) {
                Press("toward the centre, outside the zone", p.x, p.z, M::kCentreX, M::kCentreZ);
                stickStage_ = 2;
            }
            break;
        // The stick is held past the edge and well inside: at radius 50 it is let go below 40.
        case 2:
            if (d < r - kBackInside) {
                Release("released inside the zone");
                stickStage_ = 3;
            }
            break;
        // From here on the stick only keeps the troop inside. At radius 50 it is pressed beyond 44
        // and released below 40; the gap keeps it from flickering at one distance.
        default:
            if (!stickDown_ && d > r - kEdge) Press("toward the centre", p.x, p.z, M::kCentreX, M::kCentreZ);
            else if (stickDown_ && d < r - kBackInside) Release("released inside the zone");
            break;
    }
}

void ArenaRun::CountDraws() {
    auto module = Arena();
    const auto crowd = std::dynamic_pointer_cast<::crowd::TroopManager>(app::GameBoot::troopManager);
    if (!module || !crowd) return;
    std::unordered_set<std::int64_t> zone, ring;
    // The ids are gathered again each frame, as the nodes' renderers may change during the duel.
    for (const auto& node : {module->ZoneRange_Tran1, module->ZoneRange_Tran2, module->ZoneRange_Fire}) RendererIds(node, zone);
    if (engine::Alive(module->selCycle)) RendererIds(module->selCycle->transform(), ring);
    bool bars = false, tombs = false, zones = false, rings = false, markers = false;
    for (const auto& d : engine::RenderLog::Instance().lastFrame().draws) {
        if (d.source == engine::DrawSource::Instanced) {
            // Instanced draws are told apart by their mesh. The null check matters: a draw without
            // a mesh would otherwise match a crowd mesh that is null as well.
            bars = bars || (d.mesh && d.mesh == crowd->powerSliderMesh());
            tombs = tombs || (d.mesh && d.mesh == crowd->tombstoneMesh());
            markers = markers || (d.mesh && d.mesh == crowd->singleSoldierStatusMesh());
        } else if (d.source == engine::DrawSource::Renderer) {
            zones = zones || zone.contains(d.ownerId);
            rings = rings || ring.contains(d.ownerId);
        }
    }
    // Each flag adds 0 or 1, so these count frames, not draws: five power bar draws in one frame
    // add one.
    barFrames_ += bars;
    tombFrames_ += tombs;
    zoneFrames_ += zones;
    ringFrames_ += rings;
    markerFrames_ += markers;
}

void ArenaRun::CheckTexts() {
    // Twice a second is often enough to see every text a screen shows for longer than a blink.
    if (frame_ % 30 != 0) return;
    auto& screens = app::UIManager::Instance();
    for (const auto& root : {screens.HUDRoot(), screens.HUD3DRoot()}) {
        if (!engine::Alive(root)) continue;
        for (const auto& text : root->GetComponentsInChildren<engine::Text>(false)) {
            const auto& shown = text->text();
            // The insert runs only for texts holding the marker, and its result is false for one
            // already seen, which keeps each to one line.
            if (shown.find("ErrorKey:") == std::string::npos || !MissingTexts().insert(shown).second) continue;
            std::fprintf(out_, "arena: missing text %s on %s\n", shown.c_str(), text->gameObject()->GetName().c_str());
        }
    }
}

}  // namespace client
