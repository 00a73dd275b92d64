#include "client/runs/MapRun.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "app/ui/ScreenTapGuard.h"
#include "app/network/NetworkManager.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/login/UIReconnect.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/map.pb.h"
#include "tables/system/Const.pb.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapModule.h"
#include "world/screens/UIHudMap.h"
#include "world/objects/MapDistances.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"
#include "world/terrain/WorldTerrain.h"

namespace client {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;

constexpr float kStickSeconds = 4.0f;
constexpr int kFramesPerSecond = 60;

const char* KindName(msg::enums::SpriteType type) {
    switch (type) {
        case msg::enums::playerTroop: return "troop";
        case msg::enums::pickup: return "pick-up";
        case msg::enums::monster: return "monster";
        case msg::enums::citySprite: return "city";
        default: return "nothing";
    }
}

// How long a tap waits for its control to come to rest and be reachable.
constexpr long long kReachFrames = 10 * kFramesPerSecond;
// Drags of the full map that may bring the capital's point into view.
constexpr int kMapDrags = 4;

}  // namespace

MapRun::MapRun(std::FILE* out) : out_(out) {
    taps_.SetMissHandler([this](const std::string& screen, const std::string& button, const std::string& topmost) {
        ++tapMisses_;
        std::fprintf(out_, "map: tap missed %s on %s (topmost: %s)\n", button.c_str(), screen.c_str(), topmost.c_str());
    });
}

bool MapRun::Tap(const char* screen, const std::string& button, const std::shared_ptr<engine::Selectable>& control) {
    return taps_.Press(screen, button, control, kReachFrames);
}

bool MapRun::JoystickHintMet() {
    // The HUD shows the hint to a player who has not moved the stick yet, and notes it when moved.
    auto& game = app::GameInstance::Instance();
    const bool seen = engine::PlayerPrefs::GetInt("JoystickTip" + std::to_string(game.mPID)) == 1;
    return seen || app::UIManager::Instance().FindOpen("UIGuide") != nullptr;
}

bool MapRun::StickHeld() {
    auto hud = app::UIManager::Instance().HUDRoot();
    auto joystick = hud ? hud->GetComponentInChildren<engine::Joystick>(true) : nullptr;
    return joystick && joystick->held();
}

bool MapRun::PushStickToward(const engine::Vector3& to) {
    // The stick's background on screen, and the direction from the own troop to the point.
    std::shared_ptr<engine::Joystick> joystick;
    if (auto hud = app::UIManager::Instance().HUDRoot()) joystick = hud->GetComponentInChildren<engine::Joystick>(true);
    auto own = world::WorldObjects::Own();
    if (!joystick || !own || !engine::Alive(own->gameObject)) return false;
    auto background = joystick->gameObject()->transform()->Find("JoystickBackground");
    auto rect = background ? background->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const auto screen = rect ? engine::UIHitTest::ScreenRect(*rect) : std::nullopt;
    if (!screen) return false;
    const engine::Vector3 from = own->gameObject->transform()->position();
    engine::Vector2 dir(to.x - from.x, to.z - from.z);
    if (dir.magnitude() < 1e-4f) return false;
    dir = dir.normalized();
    const engine::Vector2 centre(screen->x + screen->width / 2, screen->y + screen->height / 2);
    auto input = Tapper::Input();
    input->TouchDown(0, centre);
    input->TouchMove(0, centre + dir * (joystick->radius() * 2.0f));
    return true;
}

void MapRun::ReleaseStick() { Tapper::Input()->TouchUp(0); }

void MapRun::Install() {
    // A player pauses after a screen came or went under the finger before tapping again.
    Tapper::SetPause([](const engine::Vector2& at) { return !app::ScreenTapGuard::Settled(at); });
    auto& bus = core::EventManager::Instance();
    // Subscribed after the global state's handlers, so each sees the map after the notice.
    auto seen = std::make_shared<std::set<std::int64_t>>();
    bus.Subscribe(Code::Msg_Map_SpriteNtf, MessageAction::FromClosure(
                                              [this, seen](const MessagePtr& m) {
                                                  auto ntf = std::dynamic_pointer_cast<msg::map::SpriteNtf>(m);
                                                  if (!ntf || seen->count(ntf->id())) return;
                                                  auto object = world::WorldObjects::Get(ntf->id());
                                                  if (!object) return;
                                                  seen->insert(ntf->id());
                                                  std::fprintf(out_, "map: made %s %lld\n", KindName(object->type),
                                                               static_cast<long long>(object->id));
                                              },
                                              this));
    bus.Subscribe(Code::Msg_Battle_TroopDamageNtf,
                  MessageAction::FromClosure(
                      [this](const MessagePtr& m) {
                          auto ntf = std::dynamic_pointer_cast<msg::battle::TroopDamageNtf>(m);
                          if (!ntf) return;
                          std::fprintf(out_, "map: hit %lld -> %lld damage %lld power %lld\n",
                                       static_cast<long long>(ntf->attacker()), static_cast<long long>(ntf->defender()),
                                       static_cast<long long>(ntf->damage()), static_cast<long long>(ntf->trooppower()));
                          if (ntf->trooppower() <= 0) {
                              std::fprintf(out_, "map: defeated %lld\n", static_cast<long long>(ntf->defender()));
                          }
                      },
                      this));
    bus.Subscribe(Code::Msg_Battle_BattleResultNtf,
                  MessageAction::FromClosure(
                      [this](const MessagePtr& m) {
                          auto ntf = std::dynamic_pointer_cast<msg::battle::BattleResultNtf>(m);
                          if (!ntf) return;
                          std::fprintf(out_, "map: battle %s\n", ntf->iswin() ? "won" : "lost");
                          PrintStreamed();
                          resultFrame_ = frame_;
                      },
                      this));
    bus.Subscribe(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup,
                  core::MyEventAction<msg::enums::SpriteType, std::int64_t, std::int32_t>::FromClosure(
                      [this](msg::enums::SpriteType type, std::int64_t id, std::int32_t action) {
                          std::fprintf(out_, "map: context target %s %lld action %d\n", KindName(type),
                                       static_cast<long long>(id), action);
                      },
                      this));
    app::MessageSender::SetHook([this](std::int32_t code, std::shared_ptr<const google::protobuf::Message> message,
                                       app::NetworkType type) {
        if (code == Code::Msg_Battle_PlayerTroopAttackReq) {
            if (auto attack = std::dynamic_pointer_cast<const msg::battle::PlayerTroopAttackReq>(message)) {
                std::fprintf(out_, "map: attack %lld\n", static_cast<long long>(attack->targetid()));
                attacked_ = true;
            }
        }
        if (code == Code::Msg_Map_MoveByDirReq) {
            if (auto report = std::dynamic_pointer_cast<const msg::map::MoveByDirReq>(message)) {
                std::fprintf(out_, "map: move report x %.2f z %.2f dir %.3f%s\n", report->x(), report->z(),
                             report->dir(), report->stop() ? " stop" : "");
            }
        }
        app::NetworkManager::Instance().SendPB(code, std::move(message), type);
    });
}

void MapRun::PrintStreamed() {
    // What the last drawn frame held around the troop: the scenery's batches, the instanced draws
    // (crowds, plants) and the terrain tiles kept.
    const auto& frame = engine::RenderLog::Instance().lastFrame();
    std::size_t batches = 0, sceneryInstances = 0, instanced = 0;
    for (const auto* d : frame.DrawsOf(engine::DrawSource::Batch)) {
        ++batches;
        sceneryInstances += d->matrices.size();
    }
    instanced = frame.DrawsOf(engine::DrawSource::Instanced).size();
    std::fprintf(out_, "map: streamed %zu scenery instances in %zu batch draws, %zu instanced draws, %zu terrain tiles\n",
                 sceneryInstances, batches, instanced, world::WorldTerrain::WorldTerrains().size());
}

void MapRun::PrintOpened() {
    // The world-space screens by key (name and id): a widget above a troop or monster, a name
    // plate above a city. A key that closes and opens again is printed again.
    std::set<std::string> now;
    for (const auto& [key, entry] : app::UIManager::Instance().ui3DDics()) {
        if (!engine::Alive(entry.ui3d) || !entry.ui3d->activeSelf()) continue;
        now.insert(key);
        if (opened_.count(key)) continue;
        for (const std::string name : {"UIMapWidgets", "UICityLife"}) {
            if (key.rfind(name, 0) != 0) continue;
            std::int64_t id = 0;
            if (!platform::TextParser::TryParseInt64(key.substr(name.size()), id)) continue;
            if (name == "UICityLife") {
                std::fprintf(out_, "map: plate city %lld\n", static_cast<long long>(id));
                if (id == kCapital && doneFrame_ < 0 && teleportPressed_) doneFrame_ = frame_;
            } else {
                auto object = world::WorldObjects::Get(id);
                std::fprintf(out_, "map: widget %s %lld\n", object ? KindName(object->type) : "nothing",
                             static_cast<long long>(id));
            }
        }
    }
    opened_ = std::move(now);
}

void MapRun::FlyToCapital() {
    constexpr long long kGiveUp = 20 * kFramesPerSecond;
    if (frame_ - resultFrame_ > kGiveUp && !taps_.busy()) {
        std::fprintf(out_, "map: no name plate of the capital\n");
        doneFrame_ = frame_;
        return;
    }
    if (!mapPressed_) {
        auto hud = world::hud::OuterCity::Instance();
        if (!mapTapping_ && (!hud || !hud->mMiniMapBtn)) return;
        mapTapping_ = true;
        if (!Tap("UIMain", "mMiniMapBtn", hud ? hud->mMiniMapBtn : nullptr)) return;
        mapPressed_ = true;
        std::fprintf(out_, "map: mini map pressed\n");
        return;
    }
    auto open = app::UIManager::Instance().FindOpen(world::UIHudMap::kName);
    auto map = open ? open->GetComponent<world::UIHudMap>() : nullptr;
    if (!pointPressed_) {
        // The capital's point where the map draws it.
        std::shared_ptr<engine::Button> button;
        std::string name;
        if (map && !pointTapping_) {
            for (const auto& [city, point] : map->DicCityPoint) {
                if (city != kCapital || !engine::Alive(point)) continue;
                button = point->GetComponent<engine::Button>();
                name = point->GetName();
            }
            if (!button) return;
            pointName_ = name;
            // A point the map's view does not show (under the bands of controls at its edges, or
            // past them) is dragged into view first, as a player does, a few drags at most.
            if (frame_ < dragUntil_) return;
            if (drags_ < kMapDrags && map->mHudMapScrollRect && !taps_.busy()) {
                if (const int frames = Tapper::DragIntoView(*map->mHudMapScrollRect, *button); frames > 0) {
                    ++drags_;
                    // The drag, and the content's spring back where it went past its range.
                    dragUntil_ = frame_ + frames + kFramesPerSecond / 2;
                    std::fprintf(out_, "map: full map dragged toward city %d\n", kCapital);
                    return;
                }
            }
        }
        if (!map && !pointTapping_) return;
        pointTapping_ = true;
        if (!Tap(world::UIHudMap::kName, pointName_, button)) return;
        pointPressed_ = true;
        std::fprintf(out_, "map: city %d chosen on the full map\n", kCapital);
        return;
    }
    if (!teleportPressed_) {
        if (!teleportTapping_ && !(map && map->mTeleportBtn && map->mTeleportBtn->gameObject()->activeInHierarchy())) return;
        teleportTapping_ = true;
        if (!Tap(world::UIHudMap::kName, "mTeleportBtn", map ? map->mTeleportBtn : nullptr)) return;
        teleportPressed_ = true;
        std::fprintf(out_, "map: teleport to city %d\n", kCapital);
    }
}

bool MapRun::Away(const std::shared_ptr<world::WorldMapModule>& module) {
    if (!failure_.empty()) return true;
    if (doneFrame_ >= 0) return false;
    auto reconnect = app::UIManager::Instance().FindOpen(features::login::UIReconnect::kName);
    auto screen = reconnect ? reconnect->GetComponent<features::login::UIReconnect>() : nullptr;
    if (screen && screen->Stopped()) {
        // It waits for a press that no one gives.
        failure_ = "the reconnect stopped: the game server cannot be reached";
        std::fprintf(out_, "map: %s; the play ends\n", failure_.c_str());
        return true;
    }
    // Before the first push nothing is under way, and the start waits for the map anyway.
    if (pressFrame_ < 0) return false;
    const bool here = module && (module->mapStatus & 2) != 0 && !reconnect &&
                      app::NetworkManager::Instance().CheckNetworkState();
    if (here) {
        if (away_) Resume();
        away_ = false;
        return false;
    }
    if (!away_) Leave();
    away_ = true;
    return true;
}

void MapRun::Leave() {
    std::fprintf(out_, "map: the world is gone; the play waits for it\n");
    if (!released_) ReleaseStick();
    // A tap that lands on the reconnect screen, or on a control the world takes with it, says
    // nothing about the map's controls.
    taps_.Cancel();
}

void MapRun::Resume() {
    if (resultFrame_ < 0) {
        // The fight went with the world: the walk starts again toward the nearest monster.
        std::fprintf(out_, "map: the world is back; the walk to the monster starts again\n");
        pressFrame_ = -1;
        releaseFrame_ = -1;
        released_ = spaced_ = attacked_ = false;
        return;
    }
    std::fprintf(out_, "map: the world is back; the flight to the capital starts again\n");
    resultFrame_ = frame_;
    mapPressed_ = app::UIManager::Instance().FindOpen(world::UIHudMap::kName) != nullptr;
    mapTapping_ = pointTapping_ = teleportTapping_ = false;
    pointPressed_ = teleportPressed_ = false;
    pointName_.clear();
    drags_ = 0;
    dragUntil_ = 0;
}

void MapRun::AfterFrame() {
    ++frame_;
    auto module = world::WorldMapModule::Current();
    if (Away(module) || !module) {
        if (module) PrintOpened();
        return;
    }
    PrintOpened();
    auto& distances = world::MapDistances::Current();
    if (distances.player_collect_distance == 0.0f) {
        distances.FillFromConst(app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Const>());
    }
    if ((module->mapStatus & 2) == 0) return;
    if (resultFrame_ >= 0) {
        // A defeat's screen covers the HUD until it closes itself; a player waits for it.
        if (app::UIManager::Instance().FindOpen("UIMapSettlement")) {
            resultFrame_ = frame_;
            return;
        }
        if (doneFrame_ < 0) FlyToCapital();
        return;
    }
    if (released_) {
        // Beside the monster the space key presses the HUD's fight button, unless the release
        // already did: once the stick has let go, the release's attack would have been sent.
        if (!spaced_ && !attacked_ && !StickHeld()) {
            spaced_ = true;
            Tapper::Input()->PressKey(engine::KeyCode::Space);
            std::fprintf(out_, "map: space key\n");
        }
        return;
    }
    if (pressFrame_ < 0) {
        // The direction from the own troop to the nearest monster in sight (its widget shown, and
        // the troop's own).
        auto own = world::WorldObjects::Own();
        if (!own || !own->gameObject || !opened_.count("UIMapWidgets" + std::to_string(own->id))) return;
        // The stick steers once the map has taken the troop, and after the joystick's hint when a
        // new player gets one.
        if (!module->CurrentControlCharacterMovement() || !JoystickHintMet()) return;
        const engine::Vector3 from = own->gameObject->transform()->position();
        float best = 1e30f;
        engine::Vector3 to = from;
        for (const auto& [id, object] : app::GameInstance::Instance().allWorldObjDics) {
            if (!std::dynamic_pointer_cast<world::MonsterData>(object) || !object->gameObject ||
                !opened_.count("UIMapWidgets" + std::to_string(object->id)))
                continue;
            const engine::Vector3 at = object->gameObject->transform()->position();
            const float d = engine::Vector3::Distance(at, from);
            if (d < best) {
                best = d;
                to = at;
            }
        }
        if (!PushStickToward(to)) return;
        pressFrame_ = frame_;
        std::fprintf(out_, "map: stick toward (%.1f, %.1f) for %.0f s\n", to.x, to.z, kStickSeconds);
    }
    if (pressFrame_ >= 0 && frame_ - pressFrame_ >= static_cast<long long>(kStickSeconds * kFramesPerSecond)) {
        ReleaseStick();
        released_ = true;
        releaseFrame_ = frame_;
        std::fprintf(out_, "map: stick released\n");
    }
}

}  // namespace client
