// The city name plate, on the shipped template: bars, damage numbers, the delayed owner switch,
// the colours by relation and the revive label, and a pooled plate reused for another city.
#include <memory>
#include <string>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "core/BoxedValue.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/RectTransform.h"
#include "tables/city/City.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "ui/UIFind.h"
#include "world/ui/UICityLife.h"

namespace {

using world::UICityLife;

// A city record as the world map keeps it.
class City : public app::WorldCity, public world::CityPlateData {
public:
    // Plain fields behind the plate's interface, so a test can change the record and then tell the
    // plate with DataChange.
    std::int64_t kingdom = 0, now = 0, max = 0;
    // Weak, so the city does not keep its plate alive: once the plate is gone, CityLife returns
    // null.
    std::weak_ptr<UICityLife> plate;
    std::int64_t PlateKingdomId() const override { return kingdom; }
    std::int64_t PlateNowDurable() const override { return now; }
    std::int64_t PlateMaxDurable() const override { return max; }
    std::shared_ptr<UICityLife> CityLife() const override { return plate.lock(); }
    void SetCityLife(const std::shared_ptr<UICityLife>& p) override { plate = p; }
};

class UICityLifeTest : public testsupport::AppFixture {
protected:
    // Builds the tables the plate reads: two city names, two kingdoms and three relation colours,
    // around the real template. Table rows hold text keys, so the name shown takes two lookups:
    // city row 1 gives "city_a", which gives "Aden".
    void SetUp() override {
        AppFixture::SetUp();
        const auto json = testsupport::ReadBuiltPackFile("ui/UICityLife.json");
        ASSERT_TRUE(json) << "the shipped plate";
        AddTemplate("UICityLife", *json);
        UsePack();
        for (auto [id, key] : {std::pair{1, "city_a"}, {2, "city_b"}}) {
            ExcelToProtobuf::City row;
            row.set_id(id);
            row.set_name(key);
            AddRow("Table_City", tables_test::Entry(id, row));
        }
        AddText("city_a", "Aden");
        AddText("city_b", "Bree");
        AddKingdom(7, "k_seven");
        AddKingdom(8, "k_eight");
        AddText("k_seven", "Seven");
        AddText("k_eight", "Eight");
        AddText("ui_city_bar_txt_01", "Intact");
        AddText("ui_city_bar_txt_02", "Damaged");
        int id = 1;
        for (auto [key, color] : {std::pair{"player_01", "00FF00"}, {"player_02", "FF0000"}, {"player_03", "0000FF"}}) {
            ExcelToProtobuf::Local_color row;
            row.set_id(id);
            row.set_key(key);
            row.set_color(color);
            AddRow("Table_Local_color", tables_test::Entry(id++, row));
        }
        // The hooks read the fixture's fields at the time of the call, so a test sets player or
        // revive before Show and the plate sees the new values.
        UICityLife::InstallHooks({[this] { return player; }, [this] { return revive; }});
    }

    // Makes a record and files it under its id in the game state. cfg picks the row in Table_City
    // and so the name; a power above 0 means the city is defended.
    std::shared_ptr<City> MakeCity(std::int64_t id, std::int32_t cfg, std::int64_t kingdom, std::int64_t now,
                                   std::int64_t max, std::int64_t power = 0) {
        auto c = std::make_shared<City>();
        c->id = id;
        c->cityCfgId = cfg;
        c->kingdom = kingdom;
        c->now = now;
        c->max = max;
        c->nowPower = power;
        app::GameInstance::Instance().allWorldObjDics[id] = c;
        return c;
    }
    // Does the two steps of showing a plate: the UI manager supplies the object, new or pooled,
    // and OnShow then binds it to the city. The camera is made on first use and shared by later
    // calls in the same test.
    std::shared_ptr<UICityLife> Show(const std::shared_ptr<City>& c) {
        if (!camera) camera = engine::GameObject::Create("Main Camera")->transform();
        auto go = ui().Show3DUI("UICityLife", engine::Vector3(10, 0, 10), c->id, camera, 4);
        auto plate = go->GetComponent<UICityLife>();
        // Cast to the common Object base before boxing, since City has two bases and the box holds
        // an Object pointer.
        plate->OnShow(core::BoxedValue::FromObject(std::static_pointer_cast<platform::Object>(c)));
        return plate;
    }
    static std::string TextAt(const std::shared_ptr<engine::GameObject>& bar, const std::string& path) {
        auto t = ui::UIFind::Get<engine::Text>(bar->transform(), path);
        return t ? t->text() : "<none>";
    }
    static float SliderAt(const std::shared_ptr<engine::GameObject>& bar, const std::string& path) {
        return ui::UIFind::Get<engine::Slider>(bar->transform(), path)->value();
    }
    static std::string Colored(const std::string& text, const char* key) {
        return app::ColorInstance::Instance().NameAddColor(text, app::ColorInstance::Instance().GetColor(key));
    }
    // Counts the siblings of mHurtFly whose name starts with the given text. A prefix is enough
    // because a copy's name may carry a suffix. The template itself is among them, so 1 means no
    // number is in flight.
    static int Copies(const UICityLife& p, const char* name) {
        int n = 0;
        const auto parent = p.mHurtFly->parent();
        for (int i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->gameObject()->GetName().rfind(name, 0) == 0;
        return n;
    }

    // The player belongs to kingdom 7 unless a test says otherwise, and revive 0 matches no city
    // row.
    std::int64_t player = 7;
    std::int32_t revive = 0;
    std::shared_ptr<engine::Transform> camera;
};

// Power decides first: a defended city shows the troop bar, an undefended one the city bar, and
// one with neither defenders nor durability shows none. An empty hp in the table marks a bar whose
// contents are not filled in.
TEST_F(UICityLifeTest, BarCasesOfTheShow) {
    struct Case {
        const char* what;
        std::int64_t now, max, power;
        bool cityBar, troopBar;
        float value;
        const char* hp;
        const char* des;
    };
    // For 150 of 100 the slider stops at 1.0 while the text keeps the true 150/100. "Intact" needs
    // now equal to max, so the over full city still reads "Damaged". With max 0 there is no ratio
    // to compute, and the bar is skipped.
    const Case cases[] = {
        {"destroyed, no defenders: no bar", 0, 100, 0, false, false, 0, "", ""},
        {"over full: clamped", 150, 100, 0, true, false, 1.0f, "150/100", "Damaged"},
        {"full", 100, 100, 0, true, false, 1.0f, "100/100", "Intact"},
        {"half", 50, 100, 0, true, false, 0.5f, "50/100", "Damaged"},
        {"defended: the troop bar keeps the template's look", 50, 100, 900, false, true, 0, "", ""},
        {"no durability at all: the bar is left alone", 10, 0, 0, true, false, 0, "", ""},
    };
    std::int64_t id = 100;
    for (const auto& c : cases) {
        // A new id per case, so no case finds the city or the plate of the one before.
        auto city = MakeCity(++id, 1, 7, c.now, c.max, c.power);
        auto p = Show(city);
        EXPECT_EQ(engine::Alive(p->Ga_CityLife), c.cityBar) << c.what;
        EXPECT_EQ(engine::Alive(p->Ga_TroopLife), c.troopBar) << c.what;
        if (c.cityBar && *c.hp) {
            EXPECT_FLOAT_EQ(SliderAt(p->Ga_CityLife, "SliderHP"), c.value) << c.what;
            // Both sliders stand at the final value as soon as the plate is shown; the movement
            // between them belongs to DataChange.
            EXPECT_FLOAT_EQ(SliderAt(p->Ga_CityLife, "SliderHP/SliderHPSub"), c.value) << c.what;
            EXPECT_EQ(TextAt(p->Ga_CityLife, "SliderHP/HP"), c.hp) << c.what;
            EXPECT_EQ(TextAt(p->Ga_CityLife, "SliderSP/Des"), c.des) << c.what;
            EXPECT_EQ(ui::UIFind::Get<engine::RectTransform>(p->Ga_CityLife->transform(), "SliderSP")->sizeDelta().y, 0.0f);
        } else if (c.cityBar) {
            EXPECT_EQ(TextAt(p->Ga_CityLife, "SliderHP/HP"), "") << "left as the template has it: " << c.what;
        }
        EXPECT_EQ(p->mName1->text(), "Aden") << c.what;
        // The owner is kingdom 7, the player's own, hence the player_01 colour.
        EXPECT_EQ(p->mKingdom->text(), Colored("Seven", "player_01")) << c.what;
        EXPECT_EQ(city->CityLife(), p) << "the city holds its plate";
        ui().Close3DUI("UICityLife", city->id);
        EXPECT_FALSE(city->CityLife()) << "closing lets go of the city: " << c.what;
    }
}

// DataChange takes the damage as a separate number and reads the new durability from the record,
// so the record is changed before each call. The frame loop runs at 60 steps a second, which turns
// Step counts into tween times.
TEST_F(UICityLifeTest, DamageNumbersFlyAndTheBarFollows) {
    auto city = MakeCity(5, 1, 7, 80, 100);
    auto p = Show(city);
    // One second for anything the show itself started to settle before the damage arrives.
    Step(60);
    city->now = 60;
    p->DataChange(city, 20);
    ASSERT_EQ(Copies(*p, "mHurtFly"), 2) << "the template and one number";
    const auto parent = p->mHurtFly->parent();
    std::shared_ptr<engine::GameObject> fly;
    // Picks out the copy by skipping the template, which shares the name prefix and the parent.
    for (int i = 0; i < parent->childCount(); ++i) {
        auto child = parent->GetChild(i);
        if (child != p->mHurtFly && child->gameObject()->GetName().rfind("mHurtFly", 0) == 0) fly = child->gameObject();
    }
    ASSERT_TRUE(fly);
    EXPECT_EQ(TextAt(fly, "mHurtFlyText"), "20");
    p->DataChange(city, 0);
    p->DataChange(city, -5);
    EXPECT_EQ(Copies(*p, "mHurtFly"), 2) << "no number for 0 or less";
    Step(90);  // 1.5 s: the bar has moved, the number has flown off and gone
    // 60 / 100 = 0.6; both sliders end there once their tweens are over.
    EXPECT_FLOAT_EQ(SliderAt(p->Ga_CityLife, "SliderHP"), 0.6f);
    EXPECT_FLOAT_EQ(SliderAt(p->Ga_CityLife, "SliderHP/SliderHPSub"), 0.6f);
    EXPECT_EQ(TextAt(p->Ga_CityLife, "SliderHP/HP"), "60/100");
    EXPECT_EQ(Copies(*p, "mHurtFly"), 1);

    // Defenders fall: the troop bar gives way to the city bar once.
    auto defended = MakeCity(6, 2, 7, 100, 100, 500);
    auto q = Show(defended);
    ASSERT_TRUE(engine::Alive(q->Ga_TroopLife));
    // With power down to 0 the plate must change bars. The city bar appears at once, while the
    // troop bar fades and is destroyed some frames later, so both exist for a moment.
    defended->nowPower = 0;
    defended->now = 90;
    q->DataChange(defended, 500);
    ASSERT_TRUE(engine::Alive(q->Ga_CityLife));
    Step(60);
    EXPECT_FALSE(engine::Alive(q->Ga_TroopLife)) << "faded out and destroyed";
    EXPECT_FLOAT_EQ(SliderAt(q->Ga_CityLife, "SliderHP"), 0.9f);

    // maxDurable 0: numbers fly but the bar is untouched.
    city->max = 0;
    city->now = 10;
    // The text staying at 60/100 although now is 10 shows that the update was skipped, not
    // computed from a zero maximum.
    p->DataChange(city, 3);
    Step(30);
    EXPECT_EQ(TextAt(p->Ga_CityLife, "SliderHP/HP"), "60/100");
}

// The wait of 3.5 s is 210 steps. 200 steps fall just short of it, and 260 are past both the wait
// and the grow tween, at whose end the text is swapped.
TEST_F(UICityLifeTest, AnOwnerChangeSwitchesTheLabelAfterThreeAndAHalfSeconds) {
    auto city = MakeCity(5, 1, 7, 80, 100);
    auto p = Show(city);
    // Two changes under the same owner followed by five seconds of frames: damage alone must never
    // start the switch.
    p->DataChange(city, 1);
    p->DataChange(city, 1);
    Step(300);
    EXPECT_EQ(p->mKingdom->text(), Colored("Seven", "player_01")) << "same owner: no switch";
    city->kingdom = 8;
    p->DataChange(city, 1);
    Step(200);  // 3.33 s: the old name still shows
    EXPECT_EQ(p->mKingdom->text(), Colored("Seven", "player_01"));
    Step(60);  // the grow tween has ended: the new owner, another kingdom's colour
    EXPECT_EQ(p->mKingdom->text(), Colored("Eight", "player_02"));
    // The relation colour covers the city name as well, so both labels change together.
    EXPECT_EQ(p->mName2->text(), Colored("Aden", "player_02"));
    Step(60);
    EXPECT_NEAR(p->mKingdom->transform()->localScale().x, 1.0f, 1e-4f) << "shrunk back";
}

// The relation is settled in order: no player kingdom gives white, then the own city, then the
// revive city, then any other kingdom. Second and third can both hold, and the own city wins.
TEST_F(UICityLifeTest, ColoursByRelationAndTheReviveLabel) {
    struct Case {
        const char* what;
        std::int64_t player;
        std::int32_t revive;
        std::int64_t owner;
        std::string kingdom, name;
    };
    // Cities here use row 1, so revive 1 marks them as the revive city and revive 2 does not. The
    // revive case replaces the kingdom name with a fixed label and leaves the city name without
    // colour tags.
    const Case cases[] = {
        {"no kingdom: white", 0, 0, 8, Colored("Eight", "white"), Colored("Aden", "white")},
        {"own city", 7, 0, 7, Colored("Seven", "player_01"), Colored("Aden", "player_01")},
        {"own city that is the revive city", 7, 1, 7, Colored("Seven", "player_01"), Colored("Aden", "player_01")},
        {"another kingdom's revive city", 7, 1, 8, app::TableManager::Instance().GetLocalString(UICityLife::kReviveLabel), "Aden"},
        {"another kingdom", 7, 2, 8, Colored("Eight", "player_02"), Colored("Aden", "player_02")},
    };
    std::int64_t id = 200;
    for (const auto& c : cases) {
        player = c.player;
        revive = c.revive;
        auto city = MakeCity(++id, 1, c.owner, 50, 100);
        auto p = Show(city);
        EXPECT_EQ(p->mKingdom->text(), c.kingdom) << c.what;
        EXPECT_EQ(p->mName2->text(), c.name) << c.what;
        ui().Close3DUI("UICityLife", city->id);
    }
    // The revive label takes the revive colour.
    player = 7;
    revive = 1;
    auto p = Show(MakeCity(300, 1, 8, 50, 100));
    // Here the colour sits on the text component, not in tags inside the string as for the other
    // relations.
    EXPECT_EQ(p->mKingdom->color(), app::ColorInstance::Instance().GetColor("player_03"));
}

// Closing puts the plate into a pool, and the next Show gets the same object. All that tied it to
// the first city must be undone by then, or damage to city 1 would appear on city 2.
TEST_F(UICityLifeTest, APooledPlateServesTheNextCityOnly) {
    auto a = MakeCity(1, 1, 7, 50, 100);
    auto pa = Show(a);
    ui().Close3DUI("UICityLife", a->id);
    auto b = MakeCity(2, 2, 8, 100, 100);
    auto pb = Show(b);
    EXPECT_EQ(pa, pb) << "the pooled plate";
    EXPECT_FALSE(a->CityLife());
    EXPECT_EQ(b->CityLife(), pb);
    // The name comes from row 2 and the bar from the new record, so nothing of "Aden" or 50/100 is
    // left over.
    EXPECT_EQ(pb->mName1->text(), "Bree");
    EXPECT_EQ(TextAt(pb->Ga_CityLife, "SliderHP/HP"), "100/100");
    // Destroying the plate's object runs OnHide: the city and the widget list let go of it.
    auto go = pb->gameObject();
    EXPECT_EQ(std::count(app::GameInstance::Instance().List_Widgets.begin(),
                         app::GameInstance::Instance().List_Widgets.end(), go), 1);
    // The clean-up happens inside Destroy itself: both checks below hold without a frame step. The
    // local pointer keeps the object around so it can still be looked up in the list.
    engine::EngineObject::Destroy(go);
    EXPECT_FALSE(b->CityLife());
    EXPECT_EQ(std::count(app::GameInstance::Instance().List_Widgets.begin(),
                         app::GameInstance::Instance().List_Widgets.end(), go), 0);
    // A tween still running on the destroyed plate would touch dead components in these frames.
    Step(30);  // its tweens stop with it
}

}  // namespace
