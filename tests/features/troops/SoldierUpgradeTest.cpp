/*
 * Tests the dialog that chooses how many soldiers to upgrade and sends the request. Two counts are
 * kept apart: the record handed to OnShow feeds the label mUpgradeText, while the record in the
 * TroopInstance store gives the starting count and the upper limit. Open builds both, so a test
 * can make them differ and see which one is used where.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/ui/UIManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/SoldierRecord.h"
#include "features/troops/TroopsRegistration.h"
#include "features/troops/UITroopsSoldierUpgrade.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::troops::UITroopsSoldierUpgrade;
using Code = msg::MsgCode;

class SoldierUpgradeTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        features::troops::TroopsRegistration::RegisterAll();
        SetRows({{UITroopsSoldierUpgrade::kName, 1, false}});
        std::ifstream in(std::string(TROOPS_SOURCE_DIR) + "/assets/templates/screens/UITroopsSoldierUpgrade.json");
        std::stringstream s;
        s << in.rdbuf();
        AddTemplate(UITroopsSoldierUpgrade::kName, s.str());
        UsePack();
    }
    // The store holds `held` ready to upgrade; the dialog is handed a record saying `handed`.
    void Open(std::int32_t held, std::int32_t handed) {
        auto store = std::make_shared<msg::structs::SoldierInfo>();
        store->set_soldiercfgid(5);
        store->set_upgradecount(held);
        // Stored under the same id, 5, as the record carries, and in place before the dialog is
        // shown. Any earlier entry for that id is replaced.
        TroopInstance::Instance().DicTroopSoldier.insert_or_assign(5, store);
        // A copy, so that changing the handed count leaves the stored record as it is.
        auto given = std::make_shared<msg::structs::SoldierInfo>(*store);
        given->set_upgradecount(handed);
        app::UIManager::Instance().ShowUIAsync(UITroopsSoldierUpgrade::kName, [this, given](const std::shared_ptr<engine::GameObject>& go) {
            dialog = go->GetComponent<UITroopsSoldierUpgrade>();
            core::BoxedValue data;
            data.SetObject(std::make_shared<features::troops::SoldierRecord>(given));
            dialog->OnShow(data);
        });
        Step(2);
        ASSERT_NE(dialog, nullptr);
    }
    std::string Count() const { return dialog->mInputText->text(); }
    std::shared_ptr<UITroopsSoldierUpgrade> dialog;
};

TEST_F(SoldierUpgradeTest, TheCountRunsFromOneToTheStoresUpgradeCountAndIsSentForTheOwnTroop) {
    // 4 in the store and 9 in the handed record: the label reads 9, but the count starts at 4.
    Open(4, 9);
    EXPECT_EQ(dialog->mUpgradeText->text(), "9");  // the handed record's count
    EXPECT_EQ(Count(), "4");
    struct Press {
        std::shared_ptr<engine::Button> button;
        const char* after;
    };
    // The presses build on one another from 4: plus is held at 4, reduce gives 3, min gives 1,
    // reduce is held at 1, plus gives 2 and max gives 4.
    for (const auto& [button, after] : {Press{dialog->mPlusBtn, "4"}, Press{dialog->mReduceBtn, "3"}, Press{dialog->mMinBtn, "1"},
                                        Press{dialog->mReduceBtn, "1"}, Press{dialog->mPlusBtn, "2"}, Press{dialog->mMaxBtn, "4"}}) {
        EXPECT_TRUE(button->Click());
        EXPECT_EQ(Count(), after);
    }
    // The click itself is taken, so the empty request list is what shows that nothing was sent.
    EXPECT_TRUE(dialog->mUpgradeBtn->Click());  // no own troop on the map: nothing goes
    EXPECT_TRUE(server->SentOf<msg::troop::SoldierLevelUpReq>(Code::Msg_Troop_SoldierLevelUpReq).empty());
    auto troop = std::make_shared<app::WorldTroop>();
    troop->id = 20001;
    // The request takes its troop id from this object, so it has to be set before the second
    // click.
    app::GameInstance::Instance().SetOwnPlayerTroopData(troop);
    EXPECT_TRUE(dialog->mUpgradeBtn->Click());
    const auto sent = server->SentOf<msg::troop::SoldierLevelUpReq>(Code::Msg_Troop_SoldierLevelUpReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->troopid(), 20001);
    EXPECT_EQ(sent[0]->cfgid(), 5);
    // The last press was max, so the count sent is 4, the store's number and not the 9 on the
    // label.
    EXPECT_EQ(sent[0]->count(), 4);
    EXPECT_TRUE(dialog->mCancelBtn->Click());
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UITroopsSoldierUpgrade::kName), nullptr);
}

TEST_F(SoldierUpgradeTest, NothingReadyStartsAtZeroAndTheLowerButtonsGiveOne) {
    // With nothing held the count starts at 0, below the usual lower end of 1. Plus is held at the
    // upper limit of 0, while reduce applies the lower limit and so moves the count from 0 up to
    // 1.
    Open(0, 0);
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(dialog->mPlusBtn->Click());
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(dialog->mReduceBtn->Click());
    EXPECT_EQ(Count(), "1");
}

}  // namespace
