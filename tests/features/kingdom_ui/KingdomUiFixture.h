/*
 * Puts the app into a state where the kingdom screens can open and be read. SetUp fills the
 * tables, loads the screen templates from the source tree and readies the kingdom store; server
 * answers are then injected as messages. A test normally calls Kingdom() for the store's data and
 * then Open() or OpenScreen(), which step frames so the asynchronous opening can finish. The path
 * helpers look below screenGo, so a screen must have been opened before they are used.
 */
#pragma once

// The kingdom screens' fixture: the shipped templates, kingdom 7 with its texts, city rows and the
// store's kingdom record from a KingdomInfoAck.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/ui/UIManager.h"
#include "core/GameEventID.h"
#include "features/city/CityInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomMemberComScrollView.h"
#include "features/kingdom/ui/KingdomMemberNode.h"
#include "features/kingdom/ui/KingdomMemberScrollView.h"
#include "features/kingdom/ui/KingdomTerritoryComScrollView.h"
#include "features/kingdom/ui/KingdomTerritoryNode.h"
#include "features/kingdom/ui/KingdomTerritoryScrollView.h"
#include "features/kingdom/ui/KingdomUiRegistration.h"
#include "features/kingdom/ui/UICountryMain.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/kingdom.pb.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_type.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"

namespace kingdomtest {

using features::KingdomInstance;
using features::kingdom::UICountryMain;
using Page = UICountryMain::KingdomPage;
using Code = msg::MsgCode;
namespace kd = msg::kingdom;

// Table ids and the ack's kingdom id are 32-bit, so this value is cast down in places and must
// stay within that range.
constexpr std::int64_t kKingdom = 7;

// A file that cannot be opened gives an empty string, not an error, so callers have to check;
// SetUp does this for its own templates.
inline std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(KINGDOM_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The avatar follows from the id: 100 gives "avatar_100". Online, robot and influence keep their
// protobuf defaults, so a test that depends on them sets them on the result.
inline kd::KingdomMemberInfo Member(std::int64_t id, std::int32_t level, const std::string& name, std::int64_t power = 0) {
    kd::KingdomMemberInfo m;
    m.set_id(id);
    m.set_level(level);
    m.set_name(name);
    m.set_power(power);
    m.set_avatar("avatar_" + std::to_string(id));
    return m;
}

class KingdomUiFixture : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::kingdom::KingdomUiRegistration::RegisterAll();
        AddKingdom(kKingdom, "kingdom_7");
        AddText("kingdom_7", "Northmark");
        AddText("tips_function_lock", "Locked");
        AddText("ui_country_txt_01", "Power");
        AddText("ui_country_title", "Kingdom");
        AddText("key_name", "Localised Name");
        // These rows cover types 1 to 5; a city added with another type has no type row from here.
        for (int t = 1; t <= 5; ++t) {
            ExcelToProtobuf::City_type row;
            row.set_id(t);
            row.set_name("city_type_" + std::to_string(t));
            row.set_icon("icon_type_" + std::to_string(t));
            AddRow("Table_City_type", tables_test::Entry(t, row));
        }
        SetRows({{UICountryMain::kName, 0, false}, {"UIPolicy", 1, false}, {"UICountryJoin", 1, false},
                 {"UIBirthSelection", 0, false}, {"UICountry", 0, false}, {"UIReward", 1, false}});
        for (const char* name : {UICountryMain::kName, "UIPolicy", "UICountryJoin", "UIBirthSelection", "UICountry"}) {
            const std::string json = Shipped(name);
            ASSERT_FALSE(json.empty()) << name;
            AddTemplate(name, json);
        }
        // UIReward takes no shipped template, which is why it is missing from the loop above.
        AddScreen("UIReward");
        RegisterScreens({"UIReward"});
        UsePack();
        store().Init();
        // The same id goes into the ack built by Kingdom(), so the injected record is that of the
        // player's own kingdom.
        store().PlayerKingdomId = kKingdom;
    }
    static KingdomInstance& store() { return KingdomInstance::Instance(); }
    static features::CityInstance& cities() { return features::CityInstance::Instance(); }

    void AddCity(std::int32_t id, std::int32_t type, float x = 0, float z = 0) {
        ExcelToProtobuf::City row;
        row.set_id(id);
        row.set_type(type);
        row.set_x(x);
        row.set_z(z);
        row.set_name("city_" + std::to_string(id));
        AddRow("Table_City", tables_test::Entry(id, row));
    }
    // Writes the owner straight into the map, with no message involved; a second call for the same
    // city replaces the owner.
    void Own(std::int32_t city, std::int64_t kingdom = kKingdom) { cities().DicCityOwner[city] = kingdom; }

    // Injects the ack without stepping a frame, so a test that needs frame work to follow must
    // step itself. The total power is a fixed number and is not the sum of the members' powers.
    void Kingdom(const std::vector<kd::KingdomMemberInfo>& members, std::int64_t influence = 0,
                 const std::string& king = "King") {
        kd::KingdomInfoAck ack;
        auto* info = ack.mutable_kingdominfo();
        info->set_id(static_cast<std::int32_t>(kKingdom));
        info->set_kingname(king);
        info->set_kingavatar("king_avatar");
        info->set_influence(influence);
        info->set_totalpower(123456);
        for (const auto& m : members) *info->add_members() = m;
        server->Inject(Code::Msg_Kingdom_KingdomInfoAck, ack);
    }

    void Open() {
        OpenScreen(UICountryMain::kName);
        // The assertion in OpenScreen returns only from OpenScreen, so execution comes back here
        // even when it failed; hence the null check.
        screen = screenGo ? screenGo->GetComponent<UICountryMain>() : nullptr;
        ASSERT_NE(screen, nullptr);
    }
    // Opens a screen by name and shows it with `data` once it exists.
    void OpenScreen(const std::string& name, const core::BoxedValue& data = app::UIComponent::NoData()) {
        // The callback may run after `data`, often a default temporary, is gone. It therefore
        // captures a copy of its own.
        core::BoxedValue copy;
        copy.CopyFrom(data);
        ui().ShowUIAsync(name, [this, copy](const std::shared_ptr<engine::GameObject>& go) {
            screenGo = go;
            // Looked up by the base type, so the same code shows whichever screen was named.
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(copy);
        });
        Step(2);
        ASSERT_NE(screenGo, nullptr) << name;
    }
    template <class T>
    std::shared_ptr<T> At(const std::string& path) const {
        return ui::UIFind::Get<T>(screenGo->transform(), path);
    }
    std::string TextAt(const std::string& path) const {
        auto t = At<engine::Text>(path);
        return t ? t->text() : "<none>";
    }
    std::shared_ptr<engine::GameObject> ObjectAt(const std::string& path) const {
        return ui::UIFind::Object(ui::UIFind::Node(screenGo->transform(), path));
    }
    // Reads the object's own flag, not its parents'. A wrong path also gives false, so a false
    // result does not prove that the object exists.
    bool ActiveAt(const std::string& path) const {
        auto go = ObjectAt(path);
        return go && go->activeSelf();
    }
    void Click(const std::string& path) {
        auto b = At<engine::Button>(path);
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    // Advances by time, for countdowns, whereas Step() takes a number of steps.
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s); }

    std::shared_ptr<engine::GameObject> screenGo;
    std::shared_ptr<UICountryMain> screen;
};

}  // namespace kingdomtest
