/*
 * Gives map tests a loaded world without a real server. SetUp installs the map code, replaces its
 * outward hooks with recorders, and then supplies the templates, scenes and table rows the map
 * looks up. EnterMap steps frames until the module is in, and LoadMap goes on to deliver the own
 * troop, which loading waits for. The static builders produce sprite notices, and Sprite injects
 * them as if the server had sent them.
 */
#pragma once

// The world map on the bus-level server: the map's handlers and module installed, a "TheWorld"
// scene with its roots, the templates the module makes objects from and the rows it reads. A test
// travels to the map with EnterMap() and puts objects on it with Sprite().

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/scene/MapManager.h"
#include "platform/engine/AudioSource.h"
#include "app/state/GameInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/city.pb.h"
#include "protocol/email.pb.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/map/Monster.pb.h"
#include "tables/map/Target_priority.pb.h"
#include "tables/system/Audio.pb.h"
#include "tests/support/AppFixture.h"
#include "world/map/WorldMapHooks.h"
#include "world/map/WorldMapInstall.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/WorldObjects.h"

namespace maptest {

using Code = msg::MsgCode;

// The troop's id on the map and the player's id are separate numbers. Troop() ties them together
// by giving the own troop kPlayer as its pid.
constexpr std::int64_t kOwnTroop = 20001;
constexpr std::int64_t kPlayer = 10002;

// Being inline, the scene text can be included by several test files without a second definition.
inline const char* kWorldScene = R"({"roots": [
  {"name": "CameraManager", "children": [
    {"name": "Main Camera", "position": [0, 30, -20], "components": [{"type": "Camera"}]}]},
  {"name": "MovableObject"},
  {"name": "Environment", "children": [{"name": "Terrain"}]}
]})";

class MapFixture : public testsupport::AppFixture {
protected:
    // The order matters: the app fixture first, then the map's install and hooks, then the data.
    // Tests that need the map itself still have to call EnterMap or LoadMap.
    void SetUp() override {
        AppFixture::SetUp();
        world::InstallWorldMap();
        app::AudioManager::Instance().SetBGAudioSource(boot->AddComponent<engine::AudioSource>());
        world::WorldMapHooks hooks;
        // The hooks capture this fixture, so each test has to install its own set; one left from
        // an earlier test would write into a destroyed object.
        hooks.openPickUpItem = [this](std::int64_t id) { opened.push_back(id); };
        hooks.setAutoGoing = [this](bool on) { autoGoing.push_back(on); };
        hooks.scaleMap = [this](float) { ++scaled; };
        world::InstallWorldMapHooks(std::move(hooks));
        // Names the own troop before any such object exists. LoadMap later puts the troop with
        // this id on the map.
        app::GameInstance::Instance().hooks().mainTroopId = [] { return kOwnTroop; };
        app::GameInstance::Instance().mPID = kPlayer;

        for (const char* name : {"UIMain", "UILoading", "UIReconnect", "UIMapSettlement", "UIHeroMain"}) AddScreen(name);
        RegisterScreens({"UIMain", "UIReconnect", "UIMapSettlement", "UIHeroMain"});
        // Troops and wolves carry CharacterMovement, which route and speed checks reach through
        // ControlCharacterMovement. The camp template has no components, so it stands for a
        // monster that cannot walk.
        AddTemplate("AnimMapTroop",
                    R"({"name": "AnimMapTroop", "components": [{"type": "CharacterController"}, {"type": "CharacterMovement"}]})");
        AddTemplate("Monster_Wolf",
                    R"({"name": "Monster_Wolf", "components": [{"type": "CharacterController"}, {"type": "CharacterMovement"}]})");
        AddTemplate("Monster_Camp", R"({"name": "Monster_Camp"})");
        for (const char* name : {"Check_annulus01", "Check_annulus"}) {
            AddTemplate(name, std::string(R"({"name": ")") + name + R"(", "components": [{"type": "CampJudgment"}]})");
        }
        // The Animation component is what a pick-up's animation member is expected to find on its
        // body.
        for (const char* name : {"SH_Chest_1", "SH_Chest_2", "SH_Chest_3"}) {
            AddTemplate(name, std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Animation"}]})");
        }
        AddAsset("bgm_22", "audio", R"({"length": 1.0})");
        AddAsset("bgm_24", "audio", R"({"length": 1.0})");
        UsePack();
        UseScenes({{"TheWorld", kWorldScene}, {"LoginScene", R"({"roots": []})"}});

        AddText("troop", "Troop");
        // The value is a float while table rows have whole ids, so 22.5 has to be brought to a
        // whole number by its reader. The loop below gives rows to 22 and 24 but none to 23.
        AddMusic(22.5f);
        for (std::int32_t id : {22, 24}) {
            ExcelToProtobuf::Audio audio;
            audio.set_asset("bgm_" + std::to_string(id));
            AddRow("Table_Audio", tables_test::Entry(id, audio));
        }
        AddConst(31, "player_init_zoom", 1.0f);
        AddConst(34, "player_collect_target_param", 100.0f);
        AddMonster(1001, 2, "Monster_Wolf");
        AddMonster(1003, 1, "Monster_Camp");
        // A city placed on the map takes this x and z, not those of its sprite notice.
        AddCity(1001, 5, 420.0f, 1630.0f);
        AddItem(1);
        ExcelToProtobuf::Soldier soldier;
        soldier.set_color(1);
        AddRow("Table_Soldier", tables_test::Entry(7, soldier));
        ExcelToProtobuf::Target_priority priority;
        priority.set_priority(10);
        AddRow("Table_Target_priority", tables_test::Entry(3, priority));
    }

    // Const 22: the first Float_values entry names the background music's Table_Audio row.
    void AddMusic(float audioId) {
        ExcelToProtobuf::Const row;
        row.set_id(22);
        row.set_key("player_init_bgm");
        row.add_float_values(audioId);
        AddRow("Table_Const", tables_test::Entry(22, row));
    }
    void AddMonster(std::int32_t id, std::int32_t type, const std::string& asset) {
        ExcelToProtobuf::Monster row;
        row.set_type(type);
        row.set_asset(asset);
        AddRow("Table_Monster", tables_test::Entry(id, row));
    }
    void AddCity(std::int32_t id, std::int32_t type, float x, float z) {
        ExcelToProtobuf::City row;
        row.set_id(id);
        row.set_type(type);
        row.set_x(x);
        row.set_z(z);
        AddRow("Table_City", tables_test::Entry(id, row));
    }
    void AddItem(std::int32_t id) {
        ExcelToProtobuf::Item row;
        row.set_color(2);
        row.set_icon("UI_Item_1");
        AddRow("Table_Item", tables_test::Entry(id, row));
    }

    // The module is null until the map has been entered, which is why EnterMap tests it before
    // reading its status.
    static app::GameInstance& game() { return app::GameInstance::Instance(); }
    static std::shared_ptr<world::WorldMapModule> module() { return world::WorldMapModule::Current(); }

    // Travels to the map and lets the scene load and the module enter.
    void EnterMap() {
        app::MapManager::Instance().TravelToScene("TheWorld", false);
        // Up to the frame in which the module is entered (the load polls every 0.2 s).
        for (int i = 0; i < 120 && !(module() && (module()->mapStatus & 1)); ++i) Step();
        // Tells apart a loop that ended because the module came in from one that ran out of its
        // 120 frames. The lowest bit of mapStatus marks the entered state.
        ASSERT_TRUE(module());
        ASSERT_EQ(module()->mapStatus & 1, 1);
    }
    // EnterMap, then the loading steps up to the wait for the own troop, the troop, and the frame
    // that completes the loading.
    void LoadMap() {
        EnterMap();
        while (module()->loadStep < 3) Step();
        // Step 3 is the wait for the own troop. The notice ends it, and one more frame brings
        // loadStep to 4. The position (1024, 1024) is the point from which distance tests measure.
        Sprite(Troop(kOwnTroop, 1024, 1024));
        Step();
        ASSERT_EQ(module()->loadStep, 4);
    }

    // Another troop gets its id plus one as pid, so 30002 belongs to player 30003 and not to the
    // own player. A leader of 0 means no legion.
    static msg::map::SpriteNtf Troop(std::int64_t id, float x, float z, std::int64_t leader = 0, float speed = 6.0f) {
        msg::map::PlayerTroopInfo info;
        info.set_pid(id == kOwnTroop ? kPlayer : id + 1);
        info.set_clanname("troop");
        info.set_power(1000);
        info.set_movespeed(speed);
        info.set_legionleaderid(leader);
        return Ntf(id, msg::enums::playerTroop, x, z, info.SerializeAsString());
    }
    static msg::map::SpriteNtf Monster(std::int64_t id, float x, float z, std::int32_t cfgId = 1001) {
        msg::map::MonsterInfo info;
        info.set_cfgid(cfgId);
        info.set_power(300);
        info.set_movespeed(1);
        return Ntf(id, msg::enums::monster, x, z, info.SerializeAsString());
    }
    // The part that depends on the type travels as serialized bytes inside the common notice.
    // Taking those bytes as a plain string lets a test pair a type with bytes that do not parse.
    static msg::map::SpriteNtf Ntf(std::int64_t id, msg::enums::SpriteType type, float x, float z, std::string info) {
        msg::map::SpriteNtf ntf;
        ntf.set_id(id);
        ntf.set_type(type);
        ntf.set_posx(x);
        ntf.set_posz(z);
        ntf.set_typeinfo(std::move(info));
        return ntf;
    }
    void Sprite(const msg::map::SpriteNtf& ntf) { server->Inject(Code::Msg_Map_SpriteNtf, ntf); }

    // T must be the message type that belongs to the given code, as the sent messages are read
    // back as T.
    template <class T>
    std::size_t SentCount(std::int32_t code) const {
        return server->SentOf<T>(code).size();
    }

    // Records what the hooks were told, in call order with repeats kept. A started route of the
    // own troop adds true to autoGoing and a stop adds false; scaled counts calls and drops the
    // factor.
    std::vector<std::int64_t> opened;
    std::vector<bool> autoGoing;
    int scaled = 0;
};

}  // namespace maptest
