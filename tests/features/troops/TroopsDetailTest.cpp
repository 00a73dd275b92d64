/*
 * Opens the soldier detail screen from its template file and checks the list, the panel for the
 * selected type, the requests sent and the handling of an answer. SetUp feeds the troop data in as
 * a server message, Open shows the screen for one kind, and taps then change the selection kept in
 * TroopInstance. The tests compare the screen's labels with that data, and its requests with what
 * the test server recorded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/SoldierItem.h"
#include "features/troops/TroopsDetailScrollView.h"
#include "features/troops/TroopsRegistration.h"
#include "features/troops/UITroopsDetail.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::troops::SoldierItem;
using features::troops::UITroopsDetail;
using Code = msg::MsgCode;

// Infantry rows 3 (level 2), 7 and 9 (level 5); the troop holds 12 of 9 (2 injured, 1 to
// upgrade), 5 of 7 and 8 of 3, no cavalry.
class TroopsDetailTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        features::troops::TroopsRegistration::RegisterAll();
        for (auto [id, level] : {std::tuple{3, 2}, {7, 5}, {9, 5}}) {
            ExcelToProtobuf::Soldier row;
            row.set_id(id);
            row.set_type(1);
            row.set_level(level);
            // Cost and name derive from the id, so a value taken from the wrong row shows up at
            // once: type 9 costs 900 and is called S9.
            row.set_upgrade_gold(100 * id);
            row.set_name("soldier_" + std::to_string(id));
            AddRow("Table_Soldier", tables_test::Entry(id, row));
            AddText("soldier_" + std::to_string(id), "S" + std::to_string(id));
        }
        AddText("ui_troop_soldier_info_01", "Count ");
        AddText("ui_troop_soldier_info_02", "Hurt ");
        AddText("tips_upgrade_soldier", "{0}: {1} to {2}");
        SetRows({{UITroopsDetail::kName, 0, false}});
        std::ifstream in(std::string(TROOPS_SOURCE_DIR) + "/assets/templates/screens/UITroopsDetail.json");
        std::stringstream s;
        s << in.rdbuf();
        AddTemplate(UITroopsDetail::kName, s.str());
        UsePack();
        // Init comes before the message, so the details land in a store already set up.
        TroopInstance::Instance().Init();
        msg::troop::TroopDetailInfoNtf ntf;
        ntf.set_troopid(1);
        for (auto [id, count, injured, upgrades] : {std::tuple{3, 8, 0, 0}, {7, 5, 0, 0}, {9, 12, 2, 1}}) {
            auto* soldier = ntf.add_soldiers();
            soldier->set_soldiercfgid(id);
            soldier->set_count(count);
            soldier->set_injuredcount(injured);
            soldier->set_upgradecount(upgrades);
            // The power is given for the type as a whole, not for one soldier: type 9 must show
            // 90, whatever its count of 12.
            soldier->set_totalpower(10 * id);
        }
        server->Inject(Code::Msg_Troop_TroopDetailInfoNtf, ntf);
    }
    void Open(std::int32_t kind) {
        app::UIManager::Instance().ShowUIAsync(UITroopsDetail::kName, [this, kind](const std::shared_ptr<engine::GameObject>& go) {
            screen = go->GetComponent<UITroopsDetail>();
            // The kind is passed boxed as std::int32_t, and from inside the callback, where the
            // screen object is known to exist.
            screen->OnShow(core::BoxedValue::From<std::int32_t>(kind));
        });
        Step(2);
        ASSERT_NE(screen, nullptr);
    }
    std::vector<std::int32_t> Listed() const {
        std::vector<std::int32_t> out;
        for (const auto& s : screen->mTroopsDetailScrollView->dataList) out.push_back(s->soldiercfgid());
        return out;
    }
    // The index follows the list order, so with infantry shown Cell(0) is type 9 and Cell(1) type
    // 7.
    std::shared_ptr<SoldierItem> Cell(std::size_t i) const {
        return screen->mTroopsDetailScrollView->nodeList[i]->gameObject()->GetComponent<SoldierItem>();
    }
    std::shared_ptr<UITroopsDetail> screen;
};

TEST_F(TroopsDetailTest, AKindListsItsTypesBestFirstAndTheSelectionDrivesThePanel) {
    Open(1);
    EXPECT_TRUE(TroopInstance::Instance().openToopsDetails);
    EXPECT_TRUE(screen->highlights[0]->activeSelf());
    EXPECT_FALSE(screen->highlights[3]->activeSelf());
    // The types were injected as 3, 7, 9, so this order is not the order of arrival: level 5 comes
    // before level 2, and at equal level the higher id comes first.
    EXPECT_EQ(Listed(), (std::vector<std::int32_t>{9, 7, 3}));
    EXPECT_TRUE(Cell(0)->mSelected->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(1)->mSelected->gameObject()->activeSelf());
    // The coloured hurt part appears for type 9 with its 2 injured; type 7 has none, and its text
    // just keeps a trailing space.
    EXPECT_EQ(Cell(0)->mSolldierNum->text(), "Count 12 (<color=#FCB559>Hurt 2</color>)");
    EXPECT_EQ(Cell(1)->mSolldierNum->text(), "Count 5 ");
    EXPECT_TRUE(screen->mTroopsDetailRight->activeSelf());
    EXPECT_TRUE(screen->mCostRoot->activeSelf());
    EXPECT_EQ(screen->mUpgradeNum->text(), "900");
    EXPECT_EQ(screen->mNumber[0]->text(), "12");
    EXPECT_EQ(screen->mTotalPower->text(), "90");

    // Another type: the cost goes with its upgrade count and the upgrade sends nothing.
    EXPECT_TRUE(Cell(1)->mSoldierButton->Click());
    EXPECT_FALSE(screen->mCostRoot->activeSelf());
    EXPECT_EQ(screen->mButtonUpgrade->gameObject()->GetComponent<engine::Image>()->sprite(), "UI_Common_Btn_Grey");
    // Type 7 has nothing to upgrade. The grey button still accepts the click, so the empty request
    // list below shows that the handler itself holds the request back.
    EXPECT_TRUE(screen->mButtonUpgrade->Click());
    EXPECT_TRUE(server->SentOf<msg::troop::SoldierLevelUpNewReq>(Code::Msg_Troop_SoldierLevelUpNewReq).empty());
    EXPECT_TRUE(screen->mButtonFire->Click());
    const auto fire = server->SentOf<msg::troop::TroopDeleteSoldierNewReq>(Code::Msg_Troop_TroopDeleteSoldierNewReq);
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_EQ(fire[0]->soldiercfgid(), 7);

    // New troop data keeps the selected type.
    core::EventManager::Instance().Publish(core::TroopDetailInfoNtfNew);
    EXPECT_EQ(TroopInstance::Instance().curSelectSoldierInfo->soldiercfgid(), 7);
    // A kind without soldiers: the notice, no panel.
    EXPECT_TRUE(screen->mTabCavalry->Click());
    EXPECT_TRUE(screen->mNoSoldierPage->activeSelf());
    EXPECT_FALSE(screen->mTroopsDetailRight->activeSelf());
    EXPECT_TRUE(screen->mTroopsDetailScrollView->nodeList.empty());
    // Back on infantry the first type is selected again.
    EXPECT_TRUE(screen->mTabInfantry->Click());
    EXPECT_EQ(TroopInstance::Instance().curSelectSoldierInfo->soldiercfgid(), 9);
}

TEST_F(TroopsDetailTest, AnAnswerAfterReopeningShowsOneTipAndReturnClosesBeforeAnnouncing) {
    Open(1);
    screen->mReturnBtn->Click();
    Step(2);
    // Dropping the old pointer makes the null check in Open speak for the second opening. A
    // subscription left over from the first would add a second tip below.
    screen.reset();
    Open(1);
    EXPECT_TRUE(screen->mButtonUpgrade->Click());
    EXPECT_EQ(server->SentOf<msg::troop::SoldierLevelUpNewReq>(Code::Msg_Troop_SoldierLevelUpNewReq).size(), 1u);
    msg::troop::SoldierLevelUpNewAck ack;
    // The answer names types 3 and 7 while 9 is selected, so the names in the tip must come from
    // the answer and not from the selection.
    ack.set_soldiercfgid(3);
    ack.set_nextsoldiercfgid(7);
    server->Inject(Code::Msg_Troop_SoldierLevelUpNewAck, ack);
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"1: S3 to S7"}));
    // Starts as true so that the test fails if the event never comes; it turns false when the
    // screen is already gone at the moment of publishing.
    bool openWhenAnnounced = true;
    core::EventManager::Instance().Subscribe(core::CloseTroopDetails, core::MyEventAction<>::FromClosure([&] {
        openWhenAnnounced = app::UIManager::Instance().FindOpen(UITroopsDetail::kName) != nullptr;
    }, this));
    EXPECT_TRUE(screen->mReturnBtn->Click());
    EXPECT_FALSE(openWhenAnnounced);
    EXPECT_FALSE(TroopInstance::Instance().openToopsDetails);
}

}  // namespace
