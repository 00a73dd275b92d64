/*
 * Plays one arena duel as a state machine: AfterFrame calls the handler of the current phase once
 * a frame, and the handlers look for open screens and press their buttons. The step to Leaving is
 * made only by the send hook that Install sets, when a leave request passes through it, so without
 * Install the run would stay in the duel or its result. Waits compare frame_ with phaseFrame_, the
 * start of the current wait, and so count frames and not clock time.
 */
#include "client/ArenaRun.h"

#include <memory>
#include <string>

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
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "world/hud/OpenScreen.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace client {
namespace {

using Code = msg::MsgCode;
using TroopPtr = std::shared_ptr<world::PlayerTroopData>;

constexpr int kFramesPerSecond = 60;

// Null both without a current module and while bit 2 of mapStatus is clear, so callers test one
// pointer: a status of 3 passes, 1 does not.
std::shared_ptr<world::WorldMapModule> LoadedWorldMap() {
    auto module = world::WorldMapModule::Current();
    return module && (module->mapStatus & 2) != 0 ? module : nullptr;
}

std::shared_ptr<arena::battle::ArenaModule> Arena() {
    return std::dynamic_pointer_cast<arena::battle::ArenaModule>(app::MapManager::Instance().ArenaModule());
}

// Null when no open screen has the name, its object is no longer alive or it lacks the component;
// looked up anew each frame, so no handler keeps a closed screen.
template <class C>
std::shared_ptr<C> OpenScreen(const char* name) {
    auto go = app::UIManager::Instance().FindOpen(name);
    return engine::Alive(go) ? go->GetComponent<C>() : nullptr;
}

// A death can come without a killing troop; the null killer is then printed as the zone.
std::string TroopName(const TroopPtr& troop) {
    return troop ? "troop " + std::to_string(troop->id) + " (" + troop->Name() + ")" : std::string("the zone");
}

std::string TextOf(const std::shared_ptr<engine::Text>& text) { return engine::Alive(text) ? text->text() : std::string(); }

}  // namespace

void ArenaRun::Install() {
    // The hook stands in for the sending itself and holds this object, which must outlive it.
    app::MessageSender::SetHook([this](std::int32_t code, std::shared_ptr<const google::protobuf::Message> message,
                                       app::NetworkType type) {
        if (code == Code::Msg_City_EnterArenaReq) std::fprintf(out_, "arena: enter request\n");
        if (code == Code::Msg_City_FinishArenaReq) {
            if (auto req = std::dynamic_pointer_cast<const msg::city::FinishArenaReq>(message)) {
                std::fprintf(out_, "arena: rank %d\n", req->rank());
            }
        }
        if (code == Code::Msg_City_LeaveArenaReq) {
            std::fprintf(out_, "arena: leave request\n");
            // Also a set-up that cannot continue leaves at once.
            if (phase_ == Phase::Starting || phase_ == Phase::Duel || phase_ == Phase::Result) phase_ = Phase::Leaving;
        }
        // Forwarded last, since the message is moved away here; without this call nothing would
        // reach the server.
        app::NetworkManager::Instance().SendPB(code, std::move(message), type);
    });
}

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

void ArenaRun::WaitMap() {
    if (!LoadedWorldMap()) {
        // Moved along while the map is missing, so the second counts from the load: last missing
        // at frame 200, the lobby opens at 260. A map that unloads meanwhile starts the wait
        // again.
        phaseFrame_ = frame_;
        return;
    }
    // A second on the loaded map before the lobby opens, as a player would take.
    if (frame_ - phaseFrame_ < kFramesPerSecond) return;
    const auto& store = features::ArenaInstance::Instance();
    std::fprintf(out_, "arena: opening the lobby at level %d stage %d\n", store.ArenaLevel(), store.ArenaStage());
    world::hud::OpenScreen(arena::screens::UIArenaMain::kName);
    phase_ = Phase::Lobby;
    phaseFrame_ = frame_;
}

void ArenaRun::Lobby() {
    auto lobby = arena::screens::UIArenaMain::inst();
    auto page = lobby ? lobby->GetGameArenaPage() : nullptr;
    if (!page || !page->mStartBtn) {
        // Counted from the opening call: opened at frame 260, the run gives up at 861. It then
        // goes straight to Back, so framesSinceBack counts as after a finished duel.
        if (frame_ - phaseFrame_ > 10 * kFramesPerSecond) {
            std::fprintf(out_, "arena: the lobby did not open\n");
            phase_ = Phase::Back;
            backFrame_ = frame_;
        }
        return;
    }
    // The first frame with the button present restarts the wait, once: ready at 300, pressed at
    // 360.
    if (!opened_) {
        opened_ = true;
        phaseFrame_ = frame_;
    }
    // The lobby's buttons pop in: the press comes a second after it opened.
    if (frame_ - phaseFrame_ < kFramesPerSecond) return;
    std::fprintf(out_, "arena: start pressed\n");
    page->mStartBtn->Click();
    phase_ = Phase::Starting;
    phaseFrame_ = frame_;
}

void ArenaRun::Duel() {
    auto duel = OpenScreen<arena::screens::UIDuel>(arena::screens::UIDuel::kName);
    auto module = Arena();
    if (phase_ == Phase::Starting) {
        // Both the screen and the module are needed before the duel counts as started. No frame
        // limit applies; a leave request sent meanwhile moves the phase on through the hook.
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
        phase_ = Phase::Duel;
        return;
    }
    // The state stays at Fight over many frames; fightSeen_ keeps the line to one.
    if (module && !fightSeen_ && module->gameState == arena::battle::GameState::Fight) {
        fightSeen_ = true;
        std::fprintf(out_, "arena: fight started\n");
    }
    // Looked for before the skill, so that no press follows once the result is up.
    if (OpenScreen<arena::screens::UIDuelSettlement>(arena::screens::UIDuelSettlement::kName)) {
        std::fprintf(out_, "arena: result shown\n");
        phase_ = Phase::Result;
        phaseFrame_ = frame_;
        return;
    }
    // The lightning whenever it is ready and the troop has a target; the screen measures the reach.
    if (duel && module && duel->IsSkillCanUse && module->TargetTroop && module->gameState == arena::battle::GameState::Fight &&
        duel->mSkillBtn) {
        // Held from before the click, so the line names the troop aimed at even if the click
        // changes the module's target.
        const auto target = module->TargetTroop;
        duel->mSkillBtn->Click();
        // A click the screen turned down leaves the skill usable: nothing is printed and the next
        // frame tries again.
        if (!duel->IsSkillCanUse) std::fprintf(out_, "arena: lightning at %s\n", TroopName(target).c_str());
    }
}

void ArenaRun::Result() {
    auto result = OpenScreen<arena::screens::UIDuelSettlement>(arena::screens::UIDuelSettlement::kName);
    if (!result) return;
    // The close button once the countdown runs: the rewards of the answer are on the screen by then.
    if (closePressed_ || result->auto_time <= 0.0f || !result->mCloseBtn) return;
    // Set before the click so the button is pressed once; the phase stays Result until the hook
    // sees the leave request. The reward texts are read first, while the screen is still open.
    closePressed_ = true;
    std::fprintf(out_, "arena: rewards %s and %s\n", TextOf(result->mNum1).c_str(), TextOf(result->mNum2).c_str());
    result->mCloseBtn->Click();
}

void ArenaRun::Leaving() {
    // Waits for both halves of the change of map: the arena module gone and the world map loaded.
    if (Arena() || !LoadedWorldMap()) return;
    auto own = world::WorldObjects::Own();
    if (own) {
        std::fprintf(out_, "arena: back on the world map, troop %lld at (%.0f, %.0f)\n", static_cast<long long>(own->id),
                     own->pos.x, own->pos.z);
    } else {
        std::fprintf(out_, "arena: back on the world map\n");
    }
    phase_ = Phase::Back;
    // Starts the count of framesSinceBack, which is 0 in this frame and grows by one with each
    // AfterFrame.
    backFrame_ = frame_;
}

}  // namespace client
