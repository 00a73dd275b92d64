/*
 * Each screen test runs against templates read from the source tree and rows it adds itself. SetUp
 * registers the screen parts and selects city 3001; a derived fixture then adds its table rows and
 * calls Ship, after which Open can show a shipped screen. Because screens arrive through a
 * callback, Open advances frames before returning one. Reward displays are diverted into the
 * rewards list, where tests count them.
 */
#pragma once

// A fixture for the city service screens: the shipped templates, the registered screen parts, a
// city whose refresh factor and soldiers the test sets, and helpers that open a screen by name.

#include <fstream>
#include <sstream>
#include <string>

#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/ui/UIManager.h"
#include "features/cityservices/ui/CityServicesUiRegistration.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"

namespace citytest {

// A file that can't be opened gives an empty string instead of an error, which is why Ship checks
// the result for emptiness.
inline std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(CITYSVC_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CityScreenFixture : public testsupport::AppFixture {
protected:
    static constexpr std::int32_t kCity = 3001;

    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::cityservices::CityServicesUiRegistration::RegisterAll();
        features::ItemInstance::InstallHooks();
        app::GameInstance::Instance().SetCurShowCityCfgID(kCity);
        AddReward();
    }

    // Opens the shipped screens named, with the reward pop-up as a recording stand-in.
    void Ship(std::initializer_list<const char*> names) {
        std::vector<uitest::ScreenRow> rows{{"UIReward", 1, false}};
        for (const char* n : names) {
            // A name containing "Pop" gets 1 like the reward row, and so does the recruit pop-up,
            // whose name lacks that word; other screens get 0.
            rows.push_back({n, std::string(n).find("Pop") != std::string::npos || std::string(n) == "UIRecruit_GetSoldier" ? 1 : 0, false});
            const std::string json = Shipped(n);
            // A fatal assertion leaves only Ship, before SetRows and UsePack have run; the calling
            // SetUp goes on.
            ASSERT_FALSE(json.empty()) << n;
            AddTemplate(n, json);
        }
        SetRows(rows);
        UsePack();
    }

    // Returns null if the screen doesn't arrive within the given frames or lacks the component T.
    // OnShow runs inside the callback, so a returned screen has already been shown once.
    template <class T>
    std::shared_ptr<T> Open(const std::string& name, int frames = 2) {
        std::shared_ptr<T> found;
        app::UIManager::Instance().ShowUIAsync(name, [&found](const std::shared_ptr<engine::GameObject>& go) {
            found = go ? go->GetComponent<T>() : nullptr;
            if (found) found->OnShow(app::UIComponent::NoData());
        });
        Step(frames);
        return found;
    }

    void AddSoldier(std::int32_t id, std::int32_t level, std::int32_t cost, std::int32_t color = 2) {
        ExcelToProtobuf::Soldier row;
        row.set_id(id);
        row.set_level(level);
        row.set_cost(cost);
        row.set_color(color);
        // The text and card keys come from the id: soldier 21 is named by "soldier_name_21".
        row.set_name("soldier_name_" + std::to_string(id));
        row.set_card("card_" + std::to_string(id));
        AddRow("Table_Soldier", tables_test::Entry(id, row));
    }
    // The row id is the player's level, and the other two numbers are the highest soldier and
    // equipment levels it reaches.
    void AddPlayerLevel(std::int32_t level, std::int32_t soldierLevel, std::int32_t equipLevel) {
        ExcelToProtobuf::Player_level row;
        row.set_id(level);
        row.set_soldier_level(soldierLevel);
        row.set_equip_level(equipLevel);
        AddRow("Table_Player_level", tables_test::Entry(level, row));
    }
    // The factor sits on the city type, so two rows are needed: city 3001 points to type 4, which
    // holds soldierParam.
    void AddCity(float soldierParam) {
        ExcelToProtobuf::City city;
        city.set_id(kCity);
        city.set_type(4);
        AddRow("Table_City", tables_test::Entry(kCity, city));
        ExcelToProtobuf::City_type type;
        type.set_id(4);
        type.set_soldier_param(soldierParam);
        AddRow("Table_City_type", tables_test::Entry(4, type));
    }
    void AddReward() {
        AddScreen("UIReward");
        RegisterScreens({"UIReward"});
        features::RewardInstance::Instance().hooks().showOnScreen =
            [this](const std::shared_ptr<engine::GameObject>&, const features::RewardInstance::RewardList& list) {
                rewards.push_back(list);
            };
    }
    static std::shared_ptr<engine::Text> TextAt(const std::shared_ptr<engine::GameObject>& go, const std::string& path) {
        return go ? ui::UIFind::Get<engine::Text>(go->transform(), path) : nullptr;
    }
    // Reads the object's own flag, not its parents'; a null object counts as hidden.
    static bool Shown(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeSelf(); }

    // One entry per display call, so its size tells how often rewards were shown.
    std::vector<features::RewardInstance::RewardList> rewards;
};

}  // namespace citytest
