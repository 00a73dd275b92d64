/*
 * Exercises the OuterCity panel's action button: which action a touched object selects, and what
 * pressing it sends or refuses. SetUp shows the HUD and fills the world with the own troop, two
 * monsters, another troop and two cities. Touch publishes the approach event, from which the panel
 * picks its button type, label and current target; a click, a stick release or the space key then
 * acts on that target. Results are read from the requests sent, the tips shown and the panel's
 * state. Kingdom, level and clock are global, so a test sets the ones it depends on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/GotoInstance.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DateTime.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/ui/UIManager.h"
#include "tables/system/Const.pb.h"
#include "tests/world/hud/HudFixture.h"
#include "world/hud/OuterCity.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace {

using engine::Vector3;
using msg::enums::SpriteType;
using world::CharacterMovement;
using world::WorldObjects;
using world::hud::OuterCity;
using world::hud::RightBtnType;

// Ids of world objects. The city ids are also used as Table_City ids, so they have to fit in 32
// bits.
constexpr std::int64_t kOwn = 1, kMonster = 20, kWalker = 21, kTroop = 30, kCity = 40, kCapital = 41;

class OuterCityTest : public hudtest::HudFixture {
protected:
    // The HUD is shown before the world is filled, so the panel starts with nothing touched. The
    // objects must be in WorldObjects before a test calls Touch, which passes just a type and an
    // id.
    void SetUp() override {
        HudFixture::SetUp();
        AddText("ui_hud_act_btn_03", "Attack");
        AddText("ui_hud_act_btn_01", "Enter");
        AddText("ui_hud_act_btn_05", "Siege");
        AddText("tips_city_capital_in_protect", "Capital");
        AddText("tips_city_in_protect", "Protected");
        // The rows differ in type alone, and they share their ids with the world objects so that
        // cityCfgId leads to them.
        for (auto [id, type] : {std::pair{kCity, 2}, {kCapital, 5}}) {
            ExcelToProtobuf::City row;
            row.set_id(static_cast<std::int32_t>(id));
            row.set_type(type);
            AddRow("Table_City", tables_test::Entry(static_cast<std::int32_t>(id), row));
        }
        ExcelToProtobuf::Const protect;
        protect.set_id(77);
        protect.set_key("player_protect_level");
        // A fraction that tells truncation from rounding: truncated, level 10 is enough; rounded
        // to 11, the level 10 cases further down would fail.
        protect.set_float_value(10.9f);
        AddRow("Table_Const", tables_test::Entry(77, protect));
        AddText("tips_battle_forbid_01", "Level {0} first");
        // Each text equals its key, so an expected tip can be written as the key itself.
        for (const char* key : {"tips_battle_forbid_02", "tips_battle_forbid_03", "tips_battle_forbid_04",
                                "tips_battle_forbid_05"}) {
            AddText(key, key);
        }
        // A bare stand-in for the dialogue screen, which the talk action opens.
        AddTemplate("UIGuide_Dialogue", R"({"name": "UIGuide_Dialogue", "components": [{"type": "RectTransform"}]})");
        UseHud();
        WorldObjects::OpenSession();
        ShowHud();
        panel = OuterCity::Instance();
        ASSERT_NE(panel, nullptr);
        // Stays where it was created, at the origin, so the distance to another object can be read
        // straight from that object's position.
        auto go = engine::GameObject::Create("own");
        move = go->AddComponent<CharacterMovement>();
        move->cType = world::CharacterType::MyTroop;
        own = std::make_shared<world::PlayerTroopData>();
        own->id = kOwn;
        own->type = msg::enums::playerTroop;
        // Power must be above zero for an attack to be sent, so the default lets attacks through.
        own->nowPower = 100;
        own->gameObject = go;
        own->ControlCharacterMovement = move;
        WorldObjects::Add(own);
        WorldObjects::SetOwn(own);
        // Kind 3 is the monster that stands still and kind 2 the one that walks; releasing the
        // stick attacks just the walking kind.
        for (auto [id, kind] : {std::pair{kMonster, 3}, {kWalker, 2}}) {
            auto m = std::make_shared<world::MonsterData>();
            m->id = id;
            m->type = msg::enums::monster;
            m->monsterType = kind;
            m->gameObject = engine::GameObject::Create("monster");
            m->gameObject->transform()->SetPosition(Vector3(3, 0, 0));
            WorldObjects::Add(m);
        }
        // Level and kingdom are left unset here; the test of the attack rules fills them in case
        // by case.
        auto troop = std::make_shared<world::PlayerTroopData>();
        troop->id = kTroop;
        troop->type = msg::enums::playerTroop;
        WorldObjects::Add(troop);
        // kCity belongs to kingdom 7 and kCapital to none. Whether a city is entered or besieged
        // depends on how this compares with the player's kingdom.
        for (auto [id, kingdom] : {std::pair{kCity, 7}, {kCapital, 0}}) {
            auto c = std::make_shared<world::CityData>();
            c->id = id;
            c->type = msg::enums::citySprite;
            c->cityCfgId = static_cast<std::int32_t>(id);
            c->KingdomId = kingdom;
            WorldObjects::Add(c);
        }
    }
    // One test freezes the device clock, which is global, so the system clock is put back after
    // every test.
    void TearDown() override {
        engine::DeviceClock::UseSystemClock();
        HudFixture::TearDown();
    }
    static void Touch(SpriteType type, std::int64_t id, std::int32_t action = 0) {
        // The template arguments are the event's payload types and match those of the callback
        // subscribed in the hiding test; an enum constant or an int passed plainly could be
        // deduced as something else.
        core::EventManager::Instance().Publish<SpriteType, std::int64_t, std::int32_t>(
            core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup, type, id, action);
    }
    // Target ids in sending order since the test began. Comparing the whole list therefore also
    // proves that earlier steps sent nothing.
    std::vector<std::int64_t> Attacks() const {
        std::vector<std::int64_t> ids;
        for (const auto& r :
             server->SentOf<msg::battle::PlayerTroopAttackReq>(msg::MsgCode::Msg_Battle_PlayerTroopAttackReq)) {
            ids.push_back(r->targetid());
        }
        return ids;
    }
    std::shared_ptr<OuterCity> panel;
    // The same component that own->ControlCharacterMovement holds, so setting a state flag here
    // changes what the panel sees of the own troop.
    std::shared_ptr<CharacterMovement> move;
    std::shared_ptr<world::PlayerTroopData> own;
};

TEST_F(OuterCityTest, TouchesChooseTheButtonAndItsLabel) {
    features::KingdomInstance::Instance().PlayerKingdomId = 7;
    struct Case {
        SpriteType type;
        std::int64_t id;
        std::int32_t action;
        RightBtnType want;
        const char* label;
    };
    const Case cases[] = {
        {msg::enums::monster, kMonster, 0, RightBtnType::Fight_Monster, "Attack"},
        {msg::enums::monster, kWalker, 1, RightBtnType::Fight_Monster, "Attack"},  // acting on it keeps the button
        {msg::enums::citySprite, kCity, 0, RightBtnType::Interact, "Enter"},       // own kingdom's city
        {msg::enums::citySprite, kCapital, 0, RightBtnType::Fight_City, "Siege"},  // a city of no kingdom
        {msg::enums::noSprite, 0, 0, RightBtnType::None, ""},
        {msg::enums::noSprite, 0, 0, RightBtnType::None, ""},  // twice is harmless
    };
    // The cases share one panel and run in order, so the first noSprite row has a siege button to
    // clear and the second finds it already cleared.
    for (const auto& c : cases) {
        Touch(c.type, c.id, c.action);
        EXPECT_EQ(panel->NowRightBtnType(), c.want) << c.id;
        EXPECT_EQ(panel->mFightText->text(), c.label) << c.id;
    }
    EXPECT_EQ(app::GameInstance::Instance().curHitObjData, nullptr);
    // Without a kingdom the kingdomless city is entered, and the icon follows the type.
    features::KingdomInstance::Instance().PlayerKingdomId = 0;
    // This city was a siege target while the player was in kingdom 7. Now both kingdom ids are 0,
    // they match, and the city can be entered.
    Touch(msg::enums::citySprite, kCapital);
    EXPECT_EQ(panel->NowRightBtnType(), RightBtnType::Interact);
    EXPECT_EQ(panel->mFightBtnIcon->sprite(), "UI_HUD_Rocker_EnterCity");
}

TEST_F(OuterCityTest, WhileTheGotoServiceHasATargetOtherObjectsAreIgnored) {
    // A target id other than 0 narrows the panel to that one object; even the event for no object
    // is ignored.
    features::GotoInstance::Instance().TargetSpriteId = kMonster;
    Touch(msg::enums::monster, kWalker);
    Touch(msg::enums::noSprite, 0);
    EXPECT_EQ(panel->NowRightBtnType(), RightBtnType::None);
    Touch(msg::enums::monster, kMonster);
    EXPECT_EQ(panel->curHitID, kMonster);
    // The service outlives the test, and a target left here would make the panel ignore touches in
    // later ones.
    features::GotoInstance::Instance().TargetSpriteId = 0;
}

TEST_F(OuterCityTest, HidingRemovesOnlyThePanelsTouchCallbackAndShowingBringsItBack) {
    int others = 0;
    core::EventManager::Instance().Subscribe(
        core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup,
        core::MyEventAction<SpriteType, std::int64_t, std::int32_t>::FromClosure(
            [&others](SpriteType, std::int64_t, std::int32_t) { ++others; }, &others));
    panel->OnHide();
    Touch(msg::enums::monster, kMonster);
    EXPECT_EQ(panel->NowRightBtnType(), RightBtnType::None);
    // The other subscriber still hears the event, so the hide did not clear the whole event.
    EXPECT_EQ(others, 1);
    hud->OnShow(app::UIComponent::NoData());
    hud->OnShow(app::UIComponent::NoData());  // shown twice, heard once
    Touch(msg::enums::monster, kMonster);
    EXPECT_EQ(panel->NowRightBtnType(), RightBtnType::Fight_Monster);
    // Two touches were published in all, and this subscriber heard both, whatever the panel did
    // with its own subscription.
    EXPECT_EQ(others, 2);
}

TEST_F(OuterCityTest, TheFightButtonWalksFirstThenAttacksWithPower) {
    // With no target yet, the press must simply do nothing.
    panel->OnButtonClick_mFightBtn();  // nothing touched
    Touch(msg::enums::monster, kMonster);
    panel->mFightBtn->Click();  // not yet beside it: the troop walks there
    EXPECT_TRUE(Attacks().empty());
    // Sets by hand the flag that says the troop is up against something. It is or-ed in so that
    // the other state bits survive.
    move->charState |= world::CharacterState::Colliding;
    // Beside the monster but without power: the click is refused, which separates this rule from
    // the one about distance.
    own->nowPower = 0;
    panel->mFightBtn->Click();
    EXPECT_TRUE(Attacks().empty());
    own->nowPower = 100;
    panel->mFightBtn->Click();
    EXPECT_EQ(Attacks(), std::vector<std::int64_t>{kMonster});
}

TEST_F(OuterCityTest, ProtectedCitiesAndCapitalsAreNotAttacked) {
    // Neither 7 nor 0, so both cities are foreign and a touch offers the siege.
    features::KingdomInstance::Instance().PlayerKingdomId = 9;
    engine::DeviceClock::SetUtcNow(platform::DateTime::UnixEpoch().AddSeconds(1000));
    auto city = WorldObjects::Find<world::CityData>(kCity);
    // The end time is in milliseconds and the clock stands at 1000 s. 1'000'999 / 1000 is 1000,
    // which is not later than now; 1'001'000 gives 1001 and still protects.
    city->protectEndTime = 1'000'999;  // still 1000 s in whole seconds: protection has ended
    move->charState |= world::CharacterState::Colliding;
    // No protection time is set for the capital, so its refusal does not come from the clock.
    Touch(msg::enums::citySprite, kCapital);
    panel->mFightBtn->Click();
    Touch(msg::enums::citySprite, kCity);
    panel->mFightBtn->Click();
    city->protectEndTime = 1'001'000;
    panel->mFightBtn->Click();
    // Three clicks: the capital refused, the city attacked, then the same city refused once its
    // protection reaches into the next second.
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Capital", "Protected"}));
    EXPECT_EQ(Attacks(), std::vector<std::int64_t>{kCity});
}

TEST_F(OuterCityTest, ReleasingTheStickBesideAWalkingMonsterOrPressingSpaceAttacks) {
    Touch(msg::enums::monster, kMonster);
    // This monster is 3 away, within reach, so it is its kind that prevents the attack.
    core::EventManager::Instance().Publish(core::Joystick_Move_Stop);  // a fixed monster: no attack
    EXPECT_TRUE(Attacks().empty());
    Touch(msg::enums::monster, kWalker);
    auto walker = WorldObjects::Find<world::MonsterData>(kWalker);
    walker->gameObject->transform()->SetPosition(Vector3(0, 0, 5.1f));  // out of reach
    core::EventManager::Instance().Publish(core::Joystick_Move_Stop);
    EXPECT_TRUE(Attacks().empty());
    // The reach is 5 and includes the limit: 5.1 is too far, 5.0 attacks. Colliding is not set in
    // this test, so the release goes by distance and not by that flag.
    walker->gameObject->transform()->SetPosition(Vector3(0, 0, 5.0f));
    core::EventManager::Instance().Publish(core::Joystick_Move_Stop);
    EXPECT_EQ(Attacks(), std::vector<std::int64_t>{kWalker});

    // The space key presses the button once: here it talks to the touched troop.
    Touch(msg::enums::playerTroop, kTroop);
    EXPECT_EQ(panel->NowRightBtnType(), RightBtnType::Talk);
    auto keys = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetSource(keys);
    keys->PressKey(engine::KeyCode::Space);
    // Several frames pass after the one key press, yet a single request is expected: the press
    // counts once, not once a frame.
    Frames(3);
    // The input source is global, so the scripted one is removed before the test goes on.
    engine::Input::SetSource(nullptr);
    Frames(1);
    const auto talks = server->SentOf<msg::map::StartNpcDialogReq>(msg::MsgCode::Msg_Map_StartNpcDialogReq);
    ASSERT_EQ(talks.size(), 1u);
    EXPECT_EQ(talks[0]->npcspriteid(), kTroop);
    // No answer comes: the dialogue opens for the troop at once.
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIGuide_Dialogue"), nullptr);
}

// The rules run in a fixed order: own level, own kingdom, their level, their kingdom, and last
// that the two kingdoms differ. The first one broken gives the tip, and the numbers in the tip
// keys do not follow that order.
TEST_F(OuterCityTest, AnotherPlayersTroopIsAttackedOnlyPastEveryRuleOfTheFirstFailingTip) {
    auto troop = WorldObjects::Find<world::PlayerTroopData>(kTroop);
    move->charState |= world::CharacterState::Colliding;
    struct Case {
        std::int32_t myLevel;
        std::int64_t myKingdom;
        std::int32_t theirLevel;
        std::int32_t theirKingdom;
        const char* tip;  // null: attacked
    };
    // Each row mends the fault the row before it was refused for. The first breaks all five rules
    // and still gives just the level tip, which proves the order. The row that attacks must stay
    // last, since the rows before it expect an empty list of attacks.
    const Case cases[] = {
        {9, 0, 0, 0, "Level 10 first"},  // the protect level is truncated to 10
        {10, 0, 0, 0, "tips_battle_forbid_03"},
        {10, 7, 9, 0, "tips_battle_forbid_02"},
        {10, 7, 10, 0, "tips_battle_forbid_04"},
        {10, 7, 10, 7, "tips_battle_forbid_05"},
        {10, 7, 10, 8, nullptr},
    };
    for (const auto& c : cases) {
        app::PlayerInfoInstance::Instance().FamilyLevel = c.myLevel;
        features::KingdomInstance::Instance().PlayerKingdomId = c.myKingdom;
        troop->level = c.theirLevel;
        troop->kingdom_id = c.theirKingdom;
        // Target and button type are set directly because touching a player's troop, as the space
        // key test shows, offers Talk and not a fight.
        app::GameInstance::Instance().curHitObjData = troop;
        panel->SetNowRightBtnType(RightBtnType::Fight_Troop);
        // Cleared for each case, so the comparison sees the tip of this press alone.
        tipRoot->shown.clear();
        panel->OnButtonClick_mFightBtn();
        if (c.tip) {
            EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{c.tip});
            EXPECT_TRUE(Attacks().empty()) << c.tip;
        } else {
            EXPECT_TRUE(tipRoot->Tips().empty());
            EXPECT_EQ(Attacks(), std::vector<std::int64_t>{kTroop});
        }
    }
}

TEST_F(OuterCityTest, EnteringLeavingAndTalkingSendTheirRequestsAndACityVisitClearsTheButton) {
    // Comes before any touch, so the request can't depend on a target.
    panel->SetNowRightBtnType(RightBtnType::Leave);
    panel->OnButtonClick_mFightBtn();  // leaving needs no target
    EXPECT_EQ(server->SentOf<msg::city::LeaveCityReq>(msg::MsgCode::Msg_City_LeaveCityReq).size(), 1u);
    // Kingdom 7 owns kCity, so the touch offers to enter it and not to besiege it.
    features::KingdomInstance::Instance().PlayerKingdomId = 7;
    Touch(msg::enums::citySprite, kCity);
    panel->OnButtonClick_mFightBtn();
    const auto enters = server->SentOf<msg::city::EnterCityReq>(msg::MsgCode::Msg_City_EnterCityReq);
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(enters[0]->cityid(), kCity);
    // Published by hand to play the arrival in the city: the panel must note that it is inside and
    // drop the button of the city it came from.
    core::EventManager::Instance().Publish(core::HUD_EnterCity);
    EXPECT_TRUE(panel->InCity);
    EXPECT_EQ(panel->NowRightBtnType(), RightBtnType::None);
    EXPECT_TRUE(Attacks().empty());
}

TEST_F(OuterCityTest, AClosedHudHearsNothingMore) {
    // Gives the panel a walking monster 3 away, so if it still listened after the close, the stick
    // release below would send an attack.
    Touch(msg::enums::monster, kWalker);
    app::UIManager::Instance().CloseUI("UIMain");
    Frames(1);
    // The fixture still holds its pointer here, so the silence that follows comes from closing the
    // HUD and not from the panel object being freed.
    EXPECT_EQ(OuterCity::Instance(), nullptr);
    Touch(msg::enums::monster, kMonster);
    core::EventManager::Instance().Publish(core::Joystick_Move_Stop);
    core::EventManager::Instance().Publish(core::HUD_EnterCity);
    EXPECT_TRUE(Attacks().empty());
}

}  // namespace
