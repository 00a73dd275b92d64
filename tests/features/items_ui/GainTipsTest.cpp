#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/items/CommonRewardData.h"
#include "features/items/HUDRewardTips.h"
#include "features/items/ui/GetResTip.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"

namespace {

using features::GetResFormType;
using features::itemsui::GetResTip;

std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(ITEMS_SOURCE_DIR) + "/assets/templates/ui/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tips stand in a scene of their own, as the HUD will hold them; one frame is 1/60 s.
class GainTipsTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        AddText("ui_hud_txt_reward_01", "Rewards");
        SetRows({{"GetResTip", 0, false}});
        AddTemplate("GetResTip", Shipped("GetResTip"));
        UsePack();
        app::UIManager::Instance().ShowUIAsync("GetResTip", [](const std::shared_ptr<engine::GameObject>&) {});
        Step(2);
        tips = app::UIManager::Instance().FindOpen("GetResTip")->GetComponent<GetResTip>();
        ASSERT_NE(tips, nullptr);
    }
    void Publish(GetResFormType source, int count, const std::string& prefix) {
        auto batch = std::make_shared<features::HUDRewardTips>();
        batch->resFormType = source;
        for (int i = 0; i < count; ++i) {
            auto r = std::make_shared<features::CommonRewardData>();
            r->Name = prefix + std::to_string(i);
            r->Count = 1000 + i;
            r->Quality = 1;
            batch->rewards.push_back(r);
        }
        core::EventManager::Instance().Publish<std::shared_ptr<features::HUDRewardTips>>(core::HUDRewardTips, batch);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& t : tips->ListTip) {
            out.push_back(ui::UIFind::Get<engine::Text>(t->transform(), "mGetResTipTitle")->text() + "@" + t->GetName());
        }
        return out;
    }
    std::shared_ptr<GetResTip> tips;
};

TEST_F(GainTipsTest, EightRewardsShowFiveEnteringInTurnAndTheRestFollowAsTheTopLeaves) {
    Publish(GetResFormType::MapReward, 8, "a");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a0@1", "a1@2", "a2@3", "a3@4", "a4@5"}));
    EXPECT_EQ(tips->ListWait.size(), 3u);
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(tips->ListTip[0]->transform(), "mGetResTipTitle/mGetResTipNumber")->text(), "1000");
    // Slot 0 enters at 0.05 s, slot 1 at 0.2 s.
    Step(6);
    EXPECT_GT(tips->ListTip[0]->transform()->localScale().x, 0.0f);
    EXPECT_EQ(tips->ListTip[1]->transform()->localScale().x, 0.0f);
    // The top leaves 3 s after its entrance; the first waiting reward takes the bottom slot.
    Step(60 * 3 + 12);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a1@1", "a2@2", "a3@3", "a4@4", "a5@5"}));
    EXPECT_EQ(tips->ListWait.size(), 2u);
}

TEST_F(GainTipsTest, AnotherSourceReplacesTheColumnAndTheSameSourceJoinsIt) {
    Publish(GetResFormType::MapReward, 3, "a");
    Publish(GetResFormType::MapReward, 4, "b");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a0@1", "a1@2", "a2@3", "b0@4", "b1@5"}));
    EXPECT_EQ(tips->ListWait.size(), 2u);
    const auto old = tips->ListTip;
    Publish(GetResFormType::Fight, 2, "c");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"c0@1", "c1@2"}));
    EXPECT_TRUE(tips->ListWait.empty());
    for (const auto& t : old) EXPECT_FALSE(t->IsAlive());
    EXPECT_EQ(tips->NowGetResFormType, GetResFormType::Fight);
}

TEST_F(GainTipsTest, ATipDestroyedMidAnimationMovesNothing) {
    Publish(GetResFormType::MapReward, 3, "a");
    Step(30);
    engine::EngineObject::Destroy(tips->ListTip[0]);  // before its leave at 3.05 s
    Step(60 * 4);
    std::vector<std::string> names;
    for (const auto& t : tips->ListTip) names.push_back(t->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3"}));  // its pending leave never ran
    EXPECT_FLOAT_EQ(tips->ListTip[1]->transform()->localPosition().y, -60.0f);
}

// A flood of gains leaves a short wait list: gains of a kind that waits add to it, and past the
// bound the oldest go, so what comes next is recent.
TEST_F(GainTipsTest, TheWaitListStaysShortAndRecent) {
    const struct {
        const char* what;
        int batches;      // of 1,000 gains each
        bool sameKind;    // every gain the same item, else each its own
        std::vector<std::string> waitingFront;  // name and count of the first waiting
        std::size_t waiting;
    } cases[] = {
        {"20,000 gains of their own kinds", 20, false, {"r19980", "1000"}, GetResTip::kMaxWaiting},
        {"20,000 gains of one kind", 20, true, {"same", std::to_string(1000LL * 20000 - 5000)}, 1},
    };
    for (const auto& c : cases) {
        Publish(GetResFormType::Fight, 0, "x");  // a new source: an empty column
        for (int b = 0; b < c.batches; ++b) {
            auto batch = std::make_shared<features::HUDRewardTips>();
            batch->resFormType = GetResFormType::MapReward;
            for (int i = 0; i < 1000; ++i) {
                auto r = std::make_shared<features::CommonRewardData>();
                r->Name = c.sameKind ? "same" : "r" + std::to_string(b * 1000 + i);
                r->Count = 1000;
                r->Quality = 1;
                batch->rewards.push_back(r);
            }
            core::EventManager::Instance().Publish<std::shared_ptr<features::HUDRewardTips>>(core::HUDRewardTips, batch);
        }
        ASSERT_EQ(tips->ListWait.size(), c.waiting) << c.what;
        EXPECT_EQ(tips->ListTip.size(), 5u) << c.what;
        EXPECT_EQ((std::vector<std::string>{tips->ListWait.front()->Name, std::to_string(tips->ListWait.front()->Count)}),
                  c.waitingFront)
            << c.what;
        EXPECT_EQ(tips->ListWait.back()->Name, c.sameKind ? "same" : "r19999") << c.what;
    }
}

}  // namespace
