/*
 * Brings the app to an entered world map before each test and supplies builders for the objects on
 * it. A builder fills in a record, gives it a scene object where the kind needs one, and registers
 * it with WorldObjects, where the code under test looks it up. Frames advance only through Step
 * and StepSeconds, so timing is exact. The event recorders subscribe on first use and collect
 * until the test ends.
 */
#pragma once

// The world map entered (a switcher holding a world map module, an open map session), the HUD's
// reach values, the target priorities, and helpers that put troops, monsters, pick-ups and cities
// on the map.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "crowd/TroopManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/ui/Material.h"
#include "protocol/public_enums.pb.h"
#include "tests/support/AppFixture.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace objectstest {

using engine::Vector3;
using world::CharacterMovement;
using world::WorldObjects;

class ObjectsFixture : public testsupport::AppFixture {
protected:
    // The order matters: the scene must be known before travelling to it, the travel needs frames
    // to complete, and the session is opened once the map is confirmed as current. If the
    // assertion fails, gtest skips the test body.
    void SetUp() override {
        testsupport::AppFixture::SetUp();
        // A scene without roots, so the objects a test finds on the map are not mixed with scenery
        // from a scene file.
        UseScenes({{"TheWorld", R"({"roots": []})"}});
        app::MapManager::Instance().TravelToScene("TheWorld", false);
        engine::FrameLoop::Instance().StepSeconds(0.5f);
        ASSERT_TRUE(app::MapManager::Instance().IsInWorldMap());
        WorldObjects::OpenSession();
        // Reach: [0] 3 + 1 = 4, [1] 3 + 4 = 7, [2] 3 + 4 + 2 = 9; search 20.
        world::MapDistances::Current().Set(3.0f, 20.0f, 1.0f, 4.0f);
        // A new map for each test, because a test may erase rows from it. Keys are object types,
        // values their priorities.
        app::GameBoot::targetPriorityDic = std::make_shared<std::unordered_map<std::int32_t, std::int32_t>>(
            std::unordered_map<std::int32_t, std::int32_t>{{1, 10}, {2, 20}, {3, 30}, {4, 40}});
        // The weight of distance against priority: at 100 per unit, the 20 points between a troop
        // (10) and a monster (30) are worth 0.2 units.
        app::GameBoot::player_collect_target_param = 100.0f;
    }
    void TearDown() override {
        // Releases the manager first, while the static crowd data it was built on still exists;
        // OnFinished runs after that, and only if Crowd() had initialised it.
        app::GameBoot::troopManager.reset();
        if (crowdTables) ::crowd::TroopManager::OnFinished();
        engine::DeviceClock::UseSystemClock();
        testsupport::AppFixture::TearDown();
    }

    // A frame lasts a sixtieth of a second, so 60 steps equal StepSeconds(1.0f).
    static void Step(int frames = 1) { engine::FrameLoop::Instance().StepFrames(frames); }
    static void StepSeconds(float seconds) { engine::FrameLoop::Instance().StepSeconds(seconds); }

    // A scene object at `at` carrying a movement (and, when `model`, a child animator).
    static std::shared_ptr<CharacterMovement> MovingObject(const std::string& name, const Vector3& at,
                                                           bool model = false) {
        auto go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        if (model) {
            auto child = engine::GameObject::Create("model");
            // False keeps the child's local pose, so the model sits exactly on its parent wherever
            // that was placed.
            child->transform()->SetParent(go->transform(), false);
            auto animator = child->AddComponent<engine::Animator>();
            for (const char* state : {"idle", "move", "fight", "dead"}) animator->AddState(state);
        }
        // Added last, when position and animator child are already in place for the movement to
        // find.
        return go->AddComponent<CharacterMovement>();
    }

    // Another player's troop, shown, with a movement of type PlayerTroop.
    std::shared_ptr<world::PlayerTroopData> Troop(std::int64_t id, const Vector3& at, bool model = false) {
        auto troop = std::make_shared<world::PlayerTroopData>();
        troop->id = id;
        troop->type = msg::enums::playerTroop;
        troop->pos = at;
        // Above zero, since a troop without power counts as dead and neither moves nor reports.
        troop->nowPower = 100;
        troop->isShowing = true;
        auto movement = MovingObject("troop" + std::to_string(id), at, model);
        // This id is what PathEnds records when a walk of this movement ends.
        movement->ObjID = id;
        movement->cType = world::CharacterType::PlayerTroop;
        troop->gameObject = movement->gameObject();
        troop->ControlCharacterMovement = movement;
        WorldObjects::Add(troop);
        return troop;
    }

    // The player's own troop.
    std::shared_ptr<world::PlayerTroopData> Own(std::int64_t id, const Vector3& at, bool model = false) {
        auto troop = Troop(id, at, model);
        // Troop() has set the type for another player's troop; it is changed here before any frame
        // runs, so the movement starts as the player's own.
        troop->ControlCharacterMovement->cType = world::CharacterType::MyTroop;
        WorldObjects::SetOwn(troop);
        return troop;
    }

    // Carries a scene object but no movement; a test that needs a moving monster makes one with
    // MovingObject.
    std::shared_ptr<world::MonsterData> Monster(std::int64_t id, const Vector3& at, std::int32_t monsterType = 3) {
        auto monster = std::make_shared<world::MonsterData>();
        monster->id = id;
        monster->type = msg::enums::monster;
        monster->pos = at;
        monster->monsterType = monsterType;
        monster->gameObject = engine::GameObject::Create("monster" + std::to_string(id));
        monster->gameObject->transform()->SetPosition(at);
        WorldObjects::Add(monster);
        return monster;
    }

    // Has no scene object: a city's place is its record's pos, so a test moves it by changing
    // that. The id doubles as the configuration id and must therefore fit 32 bits and match the
    // city table row a test adds.
    std::shared_ptr<world::CityData> City(std::int64_t id, const Vector3& at, std::int32_t cityType = 2) {
        auto city = std::make_shared<world::CityData>();
        city->id = id;
        city->type = msg::enums::citySprite;
        city->cityCfgId = static_cast<std::int32_t>(id);
        city->cityType = cityType;
        city->pos = at;
        WorldObjects::Add(city);
        return city;
    }

    // A crowd manager of the world map, installed as the boot object's.
    ::crowd::TroopManager& Crowd() {
        // The static set-up runs once per test, however often Crowd() is called. Each call
        // installs a new manager in place of the last, so a reference from an earlier call must
        // not be used afterwards.
        if (!crowdTables) ::crowd::TroopManager::Initialization();
        crowdTables = true;
        auto crowd = std::make_shared<::crowd::TroopManager>(
            nullptr, std::make_shared<engine::Material>(nullptr), ::crowd::ModuleType::WorldMap, 1.0f, 1.0f, 1, 1);
        app::GameBoot::troopManager = crowd;
        return *crowd;
    }

    // Every publication of 31017 as "type/id/action".
    std::vector<std::string>& Targets() {
        // The flag prevents a second subscription, which would record each event twice. The
        // returned reference is to the live list, so it goes on growing after the call.
        if (!listeningTargets) {
            listeningTargets = true;
            core::EventManager::Instance().Subscribe(
                core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup,
                core::MyEventAction<msg::enums::SpriteType, std::int64_t, std::int32_t>::FromClosure(
                    [this](msg::enums::SpriteType t, std::int64_t id, std::int32_t action) {
                        targets.push_back(std::to_string(static_cast<int>(t)) + "/" + std::to_string(id) + "/" +
                                          std::to_string(action));
                    },
                    this));
        }
        return targets;
    }

    // Every publication of 31132 (the object ids).
    std::vector<std::int64_t>& PathEnds() {
        // Subscribed with the list's address and not with this, which a test may itself use for a
        // listener on the same event.
        if (!listeningPaths) {
            listeningPaths = true;
            core::EventManager::Instance().Subscribe(
                core::PathfindingBeOver,
                core::MyEventAction<std::int64_t>::FromClosure([this](std::int64_t id) { pathEnds.push_back(id); },
                                                              &pathEnds));
        }
        return pathEnds;
    }

    bool crowdTables = false;
    bool listeningTargets = false;
    bool listeningPaths = false;
    std::vector<std::string> targets;
    std::vector<std::int64_t> pathEnds;
};

}  // namespace objectstest
