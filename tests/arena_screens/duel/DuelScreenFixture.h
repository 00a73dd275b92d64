#pragma once

// The arena duel of the battle tests with the shipped in-battle screen over it, a recording result
// screen, the texts, colours and sounds the screen uses, and helpers that step the clock.

#include <fstream>
#include <sstream>
#include <string>

#include "arena/screens/ArenaTroopTips.h"
#include "arena/screens/DuelUiRegistration.h"
#include "app/util/ColorInstance.h"
#include "arena/screens/UIDuel.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"
#include "tables/combat/Arena_soldier_color.pb.h"
#include "tables/system/Audio.pb.h"
#include "tests/arena_battle/DuelFixture.h"
#include "world/screens/UIMapWidgets.h"

namespace duelscreen {

using arena::screens::UIDuel;
using TroopPtr = std::shared_ptr<world::PlayerTroopData>;

inline std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(DUEL_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sound ids the screen plays; each has a row (without a clip, so a play stays under way).
constexpr std::int32_t kSounds[] = {2001001, 2001004, 2001005, 2001011, 2001012};

class DuelScreenFixture : public arenatest::DuelFixture {
protected:
    void SetUp() override {
        DuelFixture::SetUp();
        arena::screens::DuelUiRegistration::RegisterAll();
        arena::screens::DuelUiRegistration::InstallHooks();
        RegisterScreens({"UIDuelSettlement"});
        const std::string json = Shipped("UIDuel");
        ASSERT_FALSE(json.empty());
        AddTemplate("UIDuel", json);
        AddScreen("UIDuelSettlement");
        UsePack();
        AddText("ui_arena_kill_txt_01", "First blood");
        AddText("ui_arena_txt_08", " kills");
        AddText("ui_arena_txt_09", "The zone shrinks");
        AddText("ui_arena_txt_11", "The zone");
        AddText("ui_skill_txt_01", "Lightning");
        for (std::int32_t k = 1; k <= 9; ++k) {
            ExcelToProtobuf::Arena_soldier_color row;
            row.set_id(k);
            row.set_color("#" + std::string(1, static_cast<char>('0' + k)) + "00000");
            row.set_text_color("#0000" + std::string(1, static_cast<char>('0' + k)) + "0");
            AddRow("Table_Arena_soldier_color", tables_test::Entry(k, row));
        }
        for (auto id : kSounds) {
            ExcelToProtobuf::Audio row;
            row.set_id(id);
            row.set_asset("no_clip");
            AddRow("Table_Audio", tables_test::Entry(id, row));
        }
    }

    // Travels to the arena and steps until the in-battle screen has opened; `opened` is the game
    // time of that frame (the screen's OnShow runs in it).
    void Open() {
        AddRow("Table_Arena", tables_test::Entry(arenaRow.id(), arenaRow));
        app::MapManager::Instance().TravelToScene("Arena", false);
        for (int i = 0; i < 600 && !screen; ++i) {
            Step();
            if (auto go = ui().FindOpen("UIDuel")) screen = go->GetComponent<UIDuel>();
        }
        ASSERT_TRUE(screen);
        opened = engine::Time::time();
        module = Module();
        ASSERT_TRUE(module);
    }
    // Opens the screen and stops its opening sequence before the fight: the feed, ranking and
    // skill run on their own while no troop fights.
    void OpenHeld() {
        Open();
        if (!screen) return;
        engine::TweenEngine::Instance().Kill(*screen->mRule0);
    }
    static void StepUntil(float gameTime) {
        while (engine::Time::time() < gameTime) Step();
    }
    static void StepFor(float seconds) { StepUntil(engine::Time::time() + seconds); }

    static void Dead(const TroopPtr& killer, const TroopPtr& dead) {
        core::EventManager::Instance().Publish<TroopPtr, TroopPtr>(core::ArenaTroopDead_UI, killer, dead);
    }
    static TroopPtr Troop(std::int64_t id, const std::string& name = "") {
        auto t = std::make_shared<world::PlayerTroopData>();
        t->id = id;
        t->SetName(name.empty() ? "troop " + std::to_string(id) : name);
        t->Avatar = "avatar_" + std::to_string(id);
        return t;
    }
    // A troop widget of that power, standing at `at` in the world.
    std::shared_ptr<world::UIMapWidgets> Widget(world::PlayerTroopData& troop, std::int64_t power,
                                               const engine::Vector3& at = engine::Vector3()) {
        auto go = engine::GameObject::Create("widget_" + std::to_string(troop.id));
        go->transform()->SetPosition(at);
        auto w = go->AddComponent<world::UIMapWidgets>();
        w->nowHP = power;
        troop.uiMapWidget = w;
        widgets.push_back(go);
        return w;
    }
    std::shared_ptr<uitest::RecordingScreen> Settlement() const { return Screen(ui().FindOpen("UIDuelSettlement")); }

    std::shared_ptr<UIDuel> screen;
    std::shared_ptr<arena::battle::ArenaModule> module;
    float opened = 0.0f;
    std::vector<std::shared_ptr<engine::GameObject>> widgets;
};

}  // namespace duelscreen
