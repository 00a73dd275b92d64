// The world objects: power changes, captives, visibility and its retries, chest and city effects,
// and how each kind leaves the map.
#include <limits>

#include "app/resources/SceneObjectPoolManager.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIClassRegistry.h"
#include "platform/runtime/Exceptions.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/world/objects/ObjectsFixture.h"
#include "world/objects/CityLifeView.h"
#include "world/objects/MapWidget.h"
#include "world/objects/WorldCaptive.h"
#include "world/objects/WorldMapSeams.h"

namespace objectstest {
namespace {

// Puts cities, troops, monsters and pick-ups on a test map and checks what each does when its
// power, captives, visibility, effects or name change, and how it is taken off again. Two
// recording subclasses take the place of the city plate and the map widget, so a test can read
// back what an object passed on. The usual path is to create an object through the fixture, call
// it, step frames or seconds, then look at its fields, its scene children or the registry. Models,
// widgets, effects and retries come with stepped time, so checks on them need the step first.
class RecordingPlate : public world::CityLifeView {
public:
    // One entry per call, in call order. The list is not cleared between cases, so the tests judge
    // the newest entry with back().
    std::vector<std::int64_t> losses;
    void DataChange(world::CityData&, std::int64_t loss) override { losses.push_back(loss); }
};

// The overrides do not forward to MapWidget, so its own drawing stays out of the results. Because
// SetUp registers this class under the template's component type, the widget that arrives through
// loading is one of these too and can be cast back to read its records.
class RecordingWidget : public world::MapWidget {
public:
    // Raised by ShowData alone, so a redraw can be told apart from a power update, which lands in
    // powers.
    int shows = 0;
    std::vector<std::int64_t> powers;
    std::vector<std::int64_t> boundTo;
    void ShowForObject(std::int64_t id) override { boundTo.push_back(id); }
    void ShowData() override { ++shows; }
    void PropertyChange(std::int64_t power, std::int32_t, bool) override { powers.push_back(power); }
};

class WorldObjectsTest : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        // Bare templates with nothing but a name are enough here: the tests ask whether an
        // instance exists, what it is called and where it hangs, not how it looks.
        for (const char* name : {"MaidenKingVera", "fx_chest_idle_orange", "fx_chest_idle_purple", "CityFireParticle",
                                 "CityShield", "hero_huixue", "openEffect"}) {
            AddTemplate(name, std::string(R"({"name": ")") + name + R"("})");
        }
        // This template also needs a component entry. Its type string must match the name
        // registered on the next line, or the built object would not carry the recording widget.
        AddTemplate("UIMapWidgets", R"({"name": "UIMapWidgets", "components": [{"type": "UIMapWidgets"}]})");
        app::RegisterUIClassAndComponent<RecordingWidget>("UIMapWidgets");
        UsePack();
    }
    // The row message keeps its own id unset, unlike the soldier's below; the id is given as the
    // entry's key. An item whose cfgid is 101 finds the row added with 101.
    void AddItem(std::int32_t id, std::int32_t color, const std::string& icon) {
        ExcelToProtobuf::Item row;
        row.set_color(color);
        row.set_icon(icon);
        AddRow("Table_Item", tables_test::Entry(id, row));
    }
    void AddSoldier(std::int32_t id, std::int32_t color, const std::string& icon) {
        ExcelToProtobuf::Soldier row;
        row.set_id(id);
        row.set_color(color);
        row.set_icon(icon);
        AddRow("Table_Soldier", tables_test::Entry(id, row));
    }
    // Timers are looked at once in ten frames: a little more than the delay reaches them.
    void After(float seconds) { StepSeconds(seconds + 0.2f); }
    // Lists direct children only, in sibling order, so a test can compare the whole list at once.
    // Instances made from a template carry the suffix (Clone), and expected names must include it.
    static std::vector<std::string> ChildNames(const std::shared_ptr<engine::Transform>& t) {
        std::vector<std::string> names;
        for (int i = 0; i < t->childCount(); ++i) names.push_back(t->GetChild(i)->gameObject()->GetName());
        return names;
    }
};

// The plate gets the larger of the damage and the fall in power, while durability falls by the
// damage alone. From 1000 to 700 with damage 100, the plate is told 300 but durability goes from
// 5000 to 4900.
TEST_F(WorldObjectsTest, PropertyChangeShowsTheLargerOfDamageAndPowerLoss) {
    struct Case {
        std::int64_t before, after, damage, shown;
    };
    // In the last row the fall is 2^64 - 1. It is larger than the damage of 0, so it is the value
    // picked, and narrowing it then gives the int64 minimum. If it were narrowed before the
    // comparison, the damage of 0 would win and 0 would be shown.
    const Case cases[] = {
        {1000, 800, 500, 500},   // damage above the power drop
        {1000, 700, 100, 300},   // the power drop above the damage
        {1000, 1200, 0, 0},      // a rise shows nothing
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), 0,
         std::numeric_limits<std::int64_t>::min()},  // beyond int64: the checked conversion's result
    };
    auto city = City(3, Vector3(50, 10, 50));
    auto plate = std::make_shared<RecordingPlate>();
    city->uiCityLife = plate;
    for (const auto& c : cases) {
        // Power and durability are set back for each row, so no row depends on the one before it.
        city->nowPower = c.before;
        city->nowDurable = 5000;
        city->PropertyChange(c.after, 4, false, c.damage);
        EXPECT_EQ(city->nowPower, c.after);
        EXPECT_EQ(city->troopCount, 4);
        EXPECT_EQ(city->nowDurable, 5000 - c.damage);
        ASSERT_FALSE(plate->losses.empty());
        EXPECT_EQ(plate->losses.back(), c.shown) << c.before << " -> " << c.after;
    }
    // The last row did no damage, so durability is still 5000 here and 25 leaves 4975. This path
    // reports the loss to the plate without touching power.
    city->CityLifeChange(25);
    EXPECT_EQ(city->nowDurable, 5000 - 25);
    EXPECT_EQ(plate->losses.back(), 25);

    // Durability from the server never wraps.
    city->nowDurable = std::numeric_limits<std::int64_t>::min() + 1;
    // The minimum plus 1, less 5, lies below int64, so the result stops at the minimum. A wrap
    // would turn it into a huge positive durability.
    city->CityLifeChange(5);
    EXPECT_EQ(city->nowDurable, std::numeric_limits<std::int64_t>::min());
    city->nowDurable = 1;
    // Taking away a negative damage adds it: 1 + 2^63 is above the largest int64, 2^63 - 1, so
    // this side stops at the maximum.
    city->PropertyChange(0, 0, false, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(city->nowDurable, std::numeric_limits<std::int64_t>::max());

    // Other kinds pass the power to their widget and ignore city damage.
    auto troop = Troop(8, Vector3());
    auto widget = std::make_shared<RecordingWidget>();
    troop->uiMapWidget = widget;
    troop->PropertyChange(40, 2, false, 999);
    troop->CityLifeChange(10);
    EXPECT_EQ(widget->powers, (std::vector<std::int64_t>{40}));
}

// A widget is loaded, not made on the spot: the field stays null until frames have run. Two
// requests made in that gap must still end in one widget and one ShowForObject call, which the
// single entry in boundTo shows.
TEST_F(WorldObjectsTest, TheWidgetIsAskedForOnceItIsWantedAndBoundWhenItArrives) {
    auto monster = Monster(3, Vector3(5, 10, 5));
    auto camera = engine::GameObject::Create("camera");
    world::WorldMapSeams::Current().mainCamera = [camera] { return camera->transform(); };
    monster->PropertyChange(90, 1, true, 0);
    monster->PropertyChange(80, 1, true, 0);  // before it has arrived: asked again, opened once
    EXPECT_EQ(monster->uiMapWidget, nullptr);
    Step(2);
    auto widget = std::dynamic_pointer_cast<RecordingWidget>(monster->uiMapWidget);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->boundTo, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(widget->gameObject()->transform()->parent(), monster->tran());
    // The flag is false this time, yet a widget that is already there still gets the power. The
    // list holds 70 alone, so the 90 and 80 sent before it arrived were not replayed to it.
    monster->PropertyChange(70, 1, false, 0);
    EXPECT_EQ(widget->powers, (std::vector<std::int64_t>{70}));

    // A record gone before its widget arrives is never reached.
    auto gone = Monster(4, Vector3(6, 10, 6));
    gone->PropertyChange(90, 1, true, 0);
    // The registry entry and the test's own handle are both dropped while the load is pending, so
    // neither keeps the record alive. No expectation follows the step: the arrival just has to run
    // through without reaching for the record.
    app::GameInstance::Instance().allWorldObjDics.erase(4);
    gone.reset();  // its scene object stays, so the widget does arrive
    Step(2);
}

TEST_F(WorldObjectsTest, TheHealEffectGoesAfterOneAndAHalfSeconds) {
    auto own = Own(1, Vector3(5, 10, 5));
    own->PlayReturnBloodParticle();
    ASSERT_EQ(ChildNames(own->tran()), (std::vector<std::string>{"hero_huixue(Clone)"}));
    // The two steps fall on either side of one and a half seconds: 1.3 s is before it, and 1.3 +
    // 0.5 = 1.8 s leaves room for timers that are not looked at in every frame.
    StepSeconds(1.3f);
    EXPECT_EQ(own->tran()->childCount(), 1);
    StepSeconds(0.5f);
    EXPECT_EQ(own->tran()->childCount(), 0);
}

// RefreshCaptive changes the id list at once but makes models half a second later, so for a while
// there can be more ids than models. A release removes the last model, whichever captive left, so
// the remaining ones keep their place in line and Index still counts from 1 without a gap.
TEST_F(WorldObjectsTest, CaptivesFollowTheListAndDropTheNewestModel) {
    auto own = Own(1, Vector3(30, 10, 40));
    own->RefreshCaptive({5, 7});
    After(0.5f);
    ASSERT_EQ(own->ListCaptiveGa.size(), 2u);
    const auto first = own->ListCaptiveGa[0];
    const auto second = own->ListCaptiveGa[1];
    EXPECT_FLOAT_EQ(first->transform()->position().x, 30.0f);
    EXPECT_EQ(second->GetComponent<world::WorldCaptive>()->Index, 2);
    // Every lookup of the target goes through lock(), as it is a weak pointer: a captive does not
    // keep the troop it follows alive.
    EXPECT_EQ(second->GetComponent<world::WorldCaptive>()->Target.lock(), own->tran());

    // Captive 5 leaves and 8 joins. One model goes now, the second although 5 was first in the
    // list, and the model for 8 waits for the delay, so two ids have one model until then.
    own->RefreshCaptive({7, 8});
    EXPECT_EQ(own->ListCaptive, (std::vector<std::int64_t>{7, 8}));
    ASSERT_EQ(own->ListCaptiveGa.size(), 1u);
    EXPECT_EQ(own->ListCaptiveGa[0], first);
    EXPECT_FALSE(second->IsAlive());
    After(0.5f);
    ASSERT_EQ(own->ListCaptiveGa.size(), 2u);
    EXPECT_EQ(own->ListCaptiveGa[1]->GetComponent<world::WorldCaptive>()->Index, 2);

    // A captive released during the half second gets no model.
    own->RefreshCaptive({7, 8, 9});
    // Two models stand and the one for 9 is still waiting. Releasing 9 takes one of the two, and
    // when the delay ends 9 is no longer listed, so 2 - 1 = 1 remains for the two ids 7 and 8.
    own->RefreshCaptive({7, 8});
    After(0.5f);
    EXPECT_EQ(own->ListCaptiveGa.size(), 1u);  // 9's removal took the newest; no model came for 9

    // Only the own troop keeps captives.
    auto other = Troop(2, Vector3());
    other->RefreshCaptive({4});
    After(0.5f);
    EXPECT_TRUE(other->ListCaptive.empty());
    EXPECT_TRUE(other->ListCaptiveGa.empty());
}

// An id of 0 means being in no city or no legion. With city 4 and legion 9 both set, the state is
// InCity, and the troop is shown only when both ids are 0.
TEST_F(WorldObjectsTest, VisibilityPrefersTheCityToTheLegion) {
    struct Case {
        std::int64_t city, legion;
        std::int32_t state;
        bool shown;
    };
    const Case cases[] = {
        {0, 0, world::CharacterState::Normal, true},
        {0, 9, world::CharacterState::Inlegion, false},
        {4, 0, world::CharacterState::InCity, false},
        {4, 9, world::CharacterState::InCity, false},
    };
    // One troop goes through all rows and keeps both ids between them, so the state is read after
    // both calls have replaced the values of the row before.
    auto troop = Troop(2, Vector3());
    for (const auto& c : cases) {
        troop->ControlCharacterMovement->charState = world::CharacterState::Fighting;  // assigned, not combined
        troop->LegionChanged(c.legion);
        troop->InCityChange(c.city);
        EXPECT_EQ(troop->ControlCharacterMovement->charState, c.state) << c.city << "/" << c.legion;
        EXPECT_EQ(troop->isShowing, c.shown);
    }
}

TEST_F(WorldObjectsTest, VisibilityRetriesEverySecondUntilTheMovementExistsAndStopsWhenTheRecordOrMapIsGone) {
    auto troop = Troop(2, Vector3());
    // The local handle keeps the movement alive while the field is empty, so the same one can be
    // put back and checked later.
    auto movement = troop->ControlCharacterMovement;
    troop->ControlCharacterMovement = nullptr;
    troop->LegionChanged(9);
    After(2.0f);
    EXPECT_TRUE(troop->isShowing);
    // Nothing is called on the troop after this: the pending retry itself must find the movement
    // and apply legion 9. The timer count of 0 below shows that it then stopped.
    troop->ControlCharacterMovement = movement;
    After(1.0f);
    EXPECT_FALSE(troop->isShowing);
    EXPECT_EQ(movement->charState, world::CharacterState::Inlegion);
    EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), 0u);

    // Left the registry: the retries end.
    troop->ControlCharacterMovement = nullptr;
    // With the movement missing again, this call starts a new round of retries, which the erase
    // below has to end.
    troop->InCityChange(0);
    app::GameInstance::Instance().allWorldObjDics.erase(2);
    troop.reset();  // and no one holds it any more
    After(1.0f);
    EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), 0u);

    // The map was left: they end too, even for a record still registered.
    auto another = Troop(3, Vector3());
    another->ControlCharacterMovement = nullptr;
    another->InCityChange(5);
    WorldObjects::CloseSession();
    After(1.0f);
    EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), 0u);
    // A new session must not wake the retries of the closed one. This record still has no
    // movement, so a revived retry would keep a timer alive and show in the count.
    WorldObjects::OpenSession();
    After(1.0f);
    EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), 0u);
}

// Each pick-up is built and registered before it has a scene object, so its effect cannot be
// attached in the constructor and has to be retried until there is something to hang it on.
TEST_F(WorldObjectsTest, ChestEffectByQualityWaitsForTheSceneObject) {
    AddItem(101, 5, "ico_orange");
    AddItem(102, 3, "ico_plain");
    AddItem(103, 1, "ico_equip");
    AddSoldier(201, 4, "ico_soldier");
    struct Case {
        std::int32_t itemId;
        std::int32_t equipQuality;  // 0: a plain item
        std::int32_t soldierId;
        std::int32_t quality;
        const char* icon;
        const char* effect;  // none: ""
    };
    // Quality is the item's colour, the piece's own quality where it has one, or the soldier's
    // colour. Item 103 has colour 1, but its piece has quality 6, and 6 wins. Quality 5 goes with
    // the orange effect, 4 and 6 with the purple one, and 3 with none.
    const Case cases[] = {
        {101, 0, 0, 5, "ico_orange", "fx_chest_idle_orange(Clone)"},
        {102, 0, 0, 3, "ico_plain", ""},
        {103, 6, 0, 6, "ico_equip", "fx_chest_idle_purple(Clone)"},
        {0, 0, 201, 4, "ico_soldier", "fx_chest_idle_purple(Clone)"},
    };
    std::int64_t id = 10;
    for (const auto& c : cases) {
        std::shared_ptr<msg::structs::ItemInfo> item;
        if (c.itemId != 0) {
            item = std::make_shared<msg::structs::ItemInfo>();
            item->set_cfgid(c.itemId);
            // Calling mutable_equipinfo() is enough to make the submessage present, so it must not
            // be touched for a plain item.
            if (c.equipQuality != 0) item->mutable_equipinfo()->set_quality(c.equipQuality);
        }
        auto pickup = std::make_shared<world::PickUpItem>(item, c.soldierId, 7);
        EXPECT_EQ(pickup->Quality, c.quality);
        EXPECT_EQ(pickup->Icon, c.icon);
        EXPECT_EQ(pickup->NeedEnergy, 7);
        pickup->id = ++id;
        pickup->type = msg::enums::pickup;
        WorldObjects::Add(pickup);
        // The handler gives it its scene object after construction; the effect follows.
        pickup->gameObject = engine::GameObject::Create("chest");
        After(0.25f);
        const auto children = ChildNames(pickup->tran());
        if (*c.effect == '\0') {
            EXPECT_TRUE(children.empty()) << c.quality;
            EXPECT_EQ(pickup->effectTran, nullptr);
        } else {
            ASSERT_EQ(children.size(), 1u) << c.quality;
            // The child is called effect whatever the quality, so one Find serves the orange and
            // the purple kind alike.
            EXPECT_EQ(pickup->effectTran->GetName(), "effect");
            EXPECT_EQ(pickup->tran()->Find("effect")->gameObject(), pickup->effectTran);
            pickup->AdditionalEffect(4);  // a second call keeps the one effect
            EXPECT_EQ(pickup->tran()->childCount(), 1);
        }
    }
}

TEST_F(WorldObjectsTest, ChestEffectRetryEndsWithTheMapAndMissingRowsRefuseThePickUp) {
    AddItem(101, 5, "ico");
    AddSoldier(201, 4, "ico");
    auto item = std::make_shared<msg::structs::ItemInfo>();
    item->set_cfgid(101);
    // Colour 5 is a quality that has an effect, so this pick-up does wait. It never gets a scene
    // object here, which leaves the closed session as what ends its retry.
    auto pickup = std::make_shared<world::PickUpItem>(item, 0, 0);
    pickup->id = 4;
    pickup->type = msg::enums::pickup;
    WorldObjects::Add(pickup);
    WorldObjects::CloseSession();
    After(0.25f);
    EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), 0u);

    // Two kinds of refusal: an id without a table row, 999 for items or 777 for soldiers, throws
    // KeyNotFoundException, while neither item nor soldier throws ArgumentException.
    auto missing = std::make_shared<msg::structs::ItemInfo>();
    missing->set_cfgid(999);
    EXPECT_THROW(world::PickUpItem(missing, 0, 0), platform::KeyNotFoundException);
    EXPECT_THROW(world::PickUpItem(nullptr, 777, 0), platform::KeyNotFoundException);
    EXPECT_THROW(world::PickUpItem(nullptr, 0, 0), platform::ArgumentException);
}

TEST_F(WorldObjectsTest, CityFireAndShieldFollowTheClock) {
    engine::DeviceClock::SetUtcNow(platform::DateTime(2026, 5, 1, 12, 0, 0, platform::DateTimeKind::Utc));
    // End times are in milliseconds on the same scale as this value, so each case can be written
    // as an offset from now.
    const std::int64_t nowMs = app::TimeInstance::DateTimeToLong(engine::DeviceClock::UtcNow());
    auto root = engine::GameObject::Create("Environment");
    // Fire and shield hang under this root and not under the city, so they need the city's
    // position copied to them, as the z of 60 shows.
    world::WorldMapSeams::Current().environmentRoot = [root] { return root->transform(); };
    auto city = City(3, Vector3(50, 10, 60));

    city->burnEndTime = nowMs - 1000;
    city->protectEndTime = nowMs + 10000;
    city->ModifyAvatarInfo();
    EXPECT_EQ(city->cityFireTran, nullptr);
    ASSERT_NE(city->cityProtectTran, nullptr);
    EXPECT_EQ(city->cityProtectTran->transform()->parent(), root->transform());
    EXPECT_FLOAT_EQ(city->cityProtectTran->transform()->position().z, 60.0f);

    city->burnEndTime = nowMs + 5000;
    city->ModifyAvatarInfo();
    const auto fire = city->cityFireTran;
    const auto shield = city->cityProtectTran;
    ASSERT_NE(fire, nullptr);
    city->ModifyAvatarInfo();
    EXPECT_EQ(city->cityFireTran, fire);  // still burning: the same fire
    EXPECT_EQ(root->transform()->childCount(), 2);

    // Six seconds pass the fire's end at 5 s but not the shield's at 10 s, so the next refresh
    // must remove one and keep the other.
    engine::DeviceClock::Advance(platform::TimeSpan::FromSeconds(6));
    city->ModifyAvatarInfo();
    EXPECT_EQ(city->cityFireTran, nullptr);
    EXPECT_FALSE(fire->IsAlive());
    EXPECT_EQ(city->cityProtectTran, shield);

    // As the shield is not a child of the city's object, it would stay behind unless the city
    // removes it itself.
    city->DestroyObject();
    EXPECT_FALSE(shield->IsAlive());
}

TEST_F(WorldObjectsTest, EachKindLeavesTheMapItsOwnWay) {
    auto& crowd = Crowd();
    auto troop = Troop(2, Vector3(1, 10, 1));
    troop->ControlCharacterMovement->CreateCTroop({"a", "a", "a", "a", "a"});
    // The slot number is copied while the troop still has its crowd entry; after the removal it is
    // the means to ask the crowd whether the slot was given back.
    const std::int32_t slot = troop->ControlCharacterMovement->cTroop->troopIndex;
    auto monster = Monster(3, Vector3(2, 10, 2));
    // The asset name is the key the pool files the object under; the lookup at the end uses the
    // same name and must return this very object.
    monster->assetName = "Monster_A";
    auto city = City(4, Vector3());
    const auto troopObject = troop->gameObject;
    const auto monsterObject = monster->gameObject;

    WorldObjects::DestroyAll();
    EXPECT_TRUE(app::GameInstance::Instance().allWorldObjDics.empty());
    EXPECT_FALSE(troopObject->IsAlive());
    EXPECT_FALSE(crowd.IsValid(slot));
    // A monster goes back to its pool for the next one.
    EXPECT_TRUE(monsterObject->IsAlive());
    EXPECT_FALSE(monsterObject->activeSelf());
    EXPECT_EQ(app::SceneObjectPoolManager::Instance().GetSceneObject("Monster_A"), monsterObject);
    EXPECT_EQ(city->cityFireTran, nullptr);
}

TEST_F(WorldObjectsTest, RemovalsByNoticeAndByTheDestroyQueue) {
    auto& crowd = Crowd();
    auto troop = Troop(2, Vector3(1, 10, 1));
    troop->ControlCharacterMovement->CreateCTroop({"a", "a", "a", "a", "a"});
    const std::int32_t slot = troop->ControlCharacterMovement->cTroop->troopIndex;
    auto monster = Monster(3, Vector3(2, 10, 2));
    monster->assetName = "Monster_A";
    const auto monsterObject = monster->gameObject;
    auto& game = app::GameInstance::Instance();
    // Id 3 is on the map and 99 is not. Both are collision candidates, and the destroy queue has
    // to clear both.
    game.collideCheckList.insert(3);
    game.collideCheckList.insert(99);

    // The result tells whether the id was on the map: true the first time, false when the same id
    // is sent again below.
    EXPECT_TRUE(WorldObjects::RemoveNow(2));
    EXPECT_FALSE(crowd.IsValid(slot));
    EXPECT_FALSE(troop->gameObject->IsAlive());
    EXPECT_FALSE(WorldObjects::RemoveNow(2));

    WorldObjects::DestroyQueued(3);
    WorldObjects::DestroyQueued(99);  // not on the map: only leaves the candidates
    EXPECT_TRUE(game.allWorldObjDics.empty());
    EXPECT_TRUE(game.collideCheckList.empty());
    EXPECT_EQ(app::SceneObjectPoolManager::Instance().GetSceneObject("Monster_A"), monsterObject);
}

TEST_F(WorldObjectsTest, NamesAreLocalisedAndAChangeRedrawsTheWidget) {
    AddText("troop_name_1", "Iron Band");
    auto troop = Troop(2, Vector3());
    auto widget = std::make_shared<RecordingWidget>();
    troop->uiMapWidget = widget;
    // SetName takes a text key or plain text: a key with a text row gives that text, and a name
    // without one, such as Plain, stays as it is.
    troop->SetName("troop_name_1");
    EXPECT_EQ(troop->Name(), "Iron Band");
    EXPECT_EQ(widget->shows, 0);  // the first name is no change
    troop->SetName("Plain");
    EXPECT_EQ(troop->Name(), "Plain");
    EXPECT_EQ(widget->shows, 1);
    troop->SetName("Plain");
    EXPECT_EQ(widget->shows, 1);
    // An explicit refresh redraws even though the name is unchanged, unlike the repeated SetName
    // above.
    troop->ShowRefresh();
    EXPECT_EQ(widget->shows, 2);
}

}  // namespace
}  // namespace objectstest
