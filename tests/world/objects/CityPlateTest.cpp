// The world map's city record as the name plate reads it: the plate sets itself on the city, the
// city's durability losses reach the plate, and a hidden or destroyed plate is let go.
#include <memory>
#include <string>

#include "app/ui/UIManager.h"
#include "core/BoxedValue.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "tables/city/City.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/support/BuiltPack.h"
#include "tests/world/objects/ObjectsFixture.h"
#include "ui/UIFind.h"
#include "world/ui/UICityLife.h"

namespace objectstest {
namespace {

// Puts the shipped plate template and the table rows it draws on in place, then drives a city and
// its plate through showing, damage, closing and destruction. Show opens the plate under the
// city's id and hands it the city, after which CityLifeChange on the record is what moves the
// plate's slider and text. The link must be gone once the plate is closed, while the city goes on
// counting its own durability.
class CityPlateTest : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        const auto json = testsupport::ReadBuiltPackFile("ui/UICityLife.json");
        ASSERT_TRUE(json) << "the shipped plate";
        AddTemplate("UICityLife", *json);
        UsePack();
        ExcelToProtobuf::City row;
        row.set_id(5);
        row.set_name("city_a");
        AddRow("Table_City", tables_test::Entry(5, row));
        AddText("city_a", "Aden");
        AddKingdom(7, "k_seven");
        AddText("k_seven", "Seven");
        int id = 1;
        for (auto key : {"player_01", "player_02", "player_03"}) {
            ExcelToProtobuf::Local_color colour;
            colour.set_id(id);
            colour.set_key(key);
            colour.set_color("00FF00");
            // The id is stored in the colour before id++ advances it, so table key and row id
            // agree: 1, 2 and 3 for the three player keys.
            AddRow("Table_Local_color", tables_test::Entry(id++, colour));
        }
        // The first hook answers 7, the number of the kingdom row added above and of the KingdomId
        // the test gives its city.
        world::UICityLife::InstallHooks({[] { return std::int64_t{7}; }, [] { return 0; }});
    }
    std::shared_ptr<world::UICityLife> Show(const std::shared_ptr<world::CityData>& c) {
        if (!camera) camera = engine::GameObject::Create("Main Camera")->transform();
        auto go = ui().Show3DUI("UICityLife", Vector3(10, 0, 10), c->id, camera, 4);
        auto plate = go->GetComponent<world::UICityLife>();
        // Show3DUI receives just the id, so the record itself travels in this box, cast to the
        // platform's base object first.
        plate->OnShow(core::BoxedValue::FromObject(std::static_pointer_cast<platform::Object>(c)));
        return plate;
    }
    std::shared_ptr<engine::Transform> camera;
};

TEST_F(CityPlateTest, TheCityFeedsItsPlateUntilThePlateGoes) {
    auto city = City(5, Vector3(10, 10, 10));
    city->KingdomId = 7;
    city->maxDurable = 100;
    city->nowDurable = 80;
    auto plate = Show(city);
    EXPECT_EQ(city->CityLife(), plate);
    ASSERT_TRUE(city->uiCityLife) << "the city's changes have a way to the plate";
    ASSERT_TRUE(engine::Alive(plate->Ga_CityLife));
    Step(60);

    city->CityLifeChange(30);
    Step(90);
    EXPECT_EQ(city->nowDurable, 50);
    auto hp = ui::UIFind::Get<engine::Text>(plate->Ga_CityLife->transform(), "SliderHP/HP");
    ASSERT_TRUE(hp);
    EXPECT_EQ(hp->text(), "50/100") << "the plate read the city's own durability";
    EXPECT_FLOAT_EQ(ui::UIFind::Get<engine::Slider>(plate->Ga_CityLife->transform(), "SliderHP")->value(), 0.5f);

    ui().Close3DUI("UICityLife", city->id);
    EXPECT_FALSE(city->CityLife());
    EXPECT_FALSE(city->uiCityLife);
    city->CityLifeChange(10);  // nothing to show it on
    EXPECT_EQ(city->nowDurable, 40);

    // A destroyed plate still linked is simply gone for the city.
    plate = Show(city);
    city->SetCityLife(plate);
    engine::EngineObject::Destroy(plate->gameObject());
    // Without this the test's own pointer would keep the destroyed component in memory past the
    // next frame.
    plate.reset();
    Step();
    city->CityLifeChange(10);
    EXPECT_EQ(city->nowDurable, 30);
}

}  // namespace
}  // namespace objectstest
