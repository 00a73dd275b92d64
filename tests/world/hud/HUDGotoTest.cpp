/*
 * Presses the goto panel's fold, revive-city and capital buttons on the shipped HUD and judges
 * them by position, alpha, tips and the transfer requests recorded by the test server. The rows
 * are added before the HUD is opened and shown. The revive city and the player's kingdom live in
 * singletons that the tests write just before a click, so a press has to use the value of that
 * moment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "features/city/CityInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/world/hud/HudFixture.h"
#include "world/hud/HUDGoto.h"

namespace {

using engine::Vector3;
using world::hud::HUDGoto;

class HUDGotoTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        AddText("ui_teleport_btn_01", "Revive city");
        AddText("tips_player_not_join_any_kingdom", "Join a kingdom first");
        // Capitals (type 5) in table order 9, 4 of kingdom 3; 6 is kingdom 3's but no capital.
        for (auto [id, kingdom, type] : {std::tuple{6, 3, 2}, {9, 3, 5}, {4, 3, 5}, {7, 2, 5}}) {
            // Each wrong lookup would give another id: ignoring the type gives 6, which comes
            // first, taking the lowest capital id gives 4, and ignoring the kingdom could reach 7.
            // The right answer for kingdom 3 is 9.
            ExcelToProtobuf::City row;
            row.set_id(id);
            row.set_kingdom(kingdom);
            row.set_type(type);
            AddRow("Table_City", tables_test::Entry(id, row));
        }
        ExcelToProtobuf::Guide_button_path fold;  // the fold button is open from level 0
        fold.set_id(2013);
        fold.set_unlock_type(2);
        AddRow("Table_Guide_button_path", tables_test::Entry(2013, fold));
        UseHud();
        ShowHud();
        panel = Part<HUDGoto>(hud->gameObject(), "Root/mOuterCity/HUDGoto");
        ASSERT_NE(panel, nullptr);
    }
    // Collects the requests of the whole test, not those since the last call, so later
    // expectations include the earlier presses.
    std::vector<std::int32_t> Transfers() const {
        std::vector<std::int32_t> ids;
        for (const auto& r : server->SentOf<msg::map::TransferToCityReq>(msg::MsgCode::Msg_Map_TransferToCityReq)) {
            ids.push_back(r->citycfgid());
        }
        return ids;
    }
    // Needs a CanvasGroup on the button's own object, as the result of the lookup is used
    // directly.
    static float Alpha(const std::shared_ptr<engine::Button>& b) {
        return b->gameObject()->GetComponent<engine::CanvasGroup>()->alpha();
    }
    std::shared_ptr<HUDGoto> panel;
};

TEST_F(HUDGotoTest, TheTwoButtonsStartFoldedAndTheFoldButtonBringsThemOutAndBack) {
    auto birth = panel->mGotoBirth;
    EXPECT_EQ(Part<engine::Text>(hud->gameObject(), "Root/mOuterCity/HUDGoto/mGotoBirth/Title")->text(), "Revive city");
    EXPECT_EQ(birth->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(birth->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(Alpha(birth), 0.0f);
    birth->Click();  // folded buttons take no clicks
    EXPECT_TRUE(Transfers().empty());

    panel->mGotoBtn->Click();
    EXPECT_TRUE(panel->showBtn);
    // The buttons move and fade over time; the end values are compared once 0.4 s have run.
    Seconds(0.4f);
    EXPECT_EQ(birth->transform()->localPosition(), panel->mGotoBirth_Pos);
    // Backs up the comparison above: if the stored position were the origin, a button that never
    // moved would pass it.
    EXPECT_NE(panel->mGotoBirth_Pos, Vector3(0, 0, 0));
    EXPECT_EQ(panel->mGotoMainCity->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(Alpha(panel->mGotoMainCity), 1.0f);
    features::CityInstance::Instance().ReviveCityID = 1203;
    birth->Click();
    EXPECT_EQ(Transfers(), std::vector<std::int32_t>{1203});
    EXPECT_TRUE(panel->showBtn);  // stays out after a press

    panel->mGotoBtn->Click();
    Seconds(0.4f);
    EXPECT_EQ(birth->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(Alpha(birth), 0.0f);
    // A second HUD show does not fold or rebind twice.
    hud->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(panel->mGotoBtn->onClick.GetListenerCount(), 1);
}

TEST_F(HUDGotoTest, TheCapitalButtonNeedsAKingdomAndTakesItsFirstCapitalInTableOrder) {
    // Unfolds the panel without the fold button. No time is stepped before the first click, so the
    // capital button has to take presses from the moment it is unfolded.
    panel->ShowBtn(true);
    auto& kingdom = features::KingdomInstance::Instance().PlayerKingdomId;
    kingdom = 0;
    panel->mGotoMainCity->Click();
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"Join a kingdom first"});
    kingdom = 3;
    panel->mGotoMainCity->Click();
    EXPECT_EQ(Transfers(), std::vector<std::int32_t>{9});
    kingdom = 8;  // no capital row: nothing goes out
    panel->mGotoMainCity->Click();
    // The one request is still that of kingdom 3.
    EXPECT_EQ(Transfers().size(), 1u);
}

}  // namespace
