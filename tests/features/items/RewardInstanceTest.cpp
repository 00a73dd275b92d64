/*
 * Checks the two outputs of the reward service: gain batches made from battle notices, and a
 * pop-up that lists rewards. Batches are caught by the base fixture's subscription, pop-ups by a
 * hook that records the screen and its entries. Notices have an effect only after the service is
 * initialised, and the tests call Step after asking for a pop-up, before they read what was
 * recorded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "features/items/RewardInstance.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/public_structs.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Npc_task.pb.h"
#include "tests/features/items/ItemsFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::RewardInstance;

class RewardInstanceTest : public itemstest::ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        AddScreen(RewardInstance::kScreen);
        RegisterScreens({RewardInstance::kScreen});
        SetRows({{RewardInstance::kScreen, 1, false}});
        UsePack();
        // Both vectors grow by one element per call, so the same index in screens and lists
        // belongs to the same pop-up.
        service().hooks().showOnScreen = [this](const std::shared_ptr<engine::GameObject>& screen,
                                                const RewardInstance::RewardList& list) {
            screens.push_back(screen);
            lists.push_back(Entries(list));
        };
    }

    static RewardInstance& service() { return RewardInstance::Instance(); }

    // "cfgId x count" of each entry (every entry the service builds is an ItemInfo without a uid).
    static std::vector<std::string> Entries(const RewardInstance::RewardList& list) {
        std::vector<std::string> out;
        for (const auto& m : list) {
            auto item = std::dynamic_pointer_cast<msg::structs::ItemInfo>(m);
            // An entry of another message type, or one with a uid or equipment data, becomes "?"
            // and fails the comparison even if its id and count are right.
            if (!item || item->uid() != 0 || item->has_equipinfo()) {
                out.push_back("?");
                continue;
            }
            out.push_back(std::to_string(item->cfgid()) + "x" + std::to_string(item->count()));
        }
        return out;
    }

    // Coin and a dropped piece are part of each notice, yet no case expects a row for them: the
    // batch is built from the two experiences alone.
    void Notice(std::int64_t heroExp, std::int64_t soldierExp) {
        msg::battle::CommonRewardTipsNtf ntf;
        ntf.set_heroexp(heroExp);
        ntf.set_soldierexp(soldierExp);
        ntf.set_coin(30);
        ntf.add_dropequips()->set_cfgid(400);
        server->Inject(msg::MsgCode::Msg_Battle_CommonRewardTipsNtf, ntf);
    }

    std::vector<std::shared_ptr<engine::GameObject>> screens;
    std::vector<std::vector<std::string>> lists;
};

// Only an amount above 0 gets a row, the hero's before the soldier's, so -3 and 9 give the soldier
// row alone. When neither is positive, no batch is published, not an empty one.
TEST_F(RewardInstanceTest, BattleNoticesBecomeFightBatchesOfThePositiveExperiences) {
    AddItem({.id = RewardInstance::kHeroExpItem, .color = 4, .name = "Hero experience"});
    AddItem({.id = RewardInstance::kSoldierExpItem, .color = 2, .name = "Soldier experience"});
    service().Init();
    service().Init();  // still one subscription

    const struct {
        std::int64_t hero;
        std::int64_t soldier;
        std::vector<std::string> rows;  // none: no batch
    } cases[] = {
        {0, 0, {}},
        {120, 0, {"Hero experience x120 @icon_8 q4"}},
        {5, 7, {"Hero experience x5 @icon_8 q4", "Soldier experience x7 @icon_9 q2"}},
        {-3, 9, {"Soldier experience x9 @icon_9 q2"}},
        {std::numeric_limits<std::int64_t>::min(), -1, {}},
    };
    for (const auto& c : cases) {
        tips.clear();
        Notice(c.hero, c.soldier);
        if (c.rows.empty()) {
            EXPECT_TRUE(tips.empty()) << c.hero << "/" << c.soldier;
            continue;
        }
        // Two batches here would mean that the second Init had subscribed again.
        ASSERT_EQ(tips.size(), 1u) << c.hero << "/" << c.soldier;
        EXPECT_EQ(tips[0]->resFormType, features::GetResFormType::Fight);
        EXPECT_EQ(Rows(*tips[0]), c.rows);  // plain names, no colour tag
    }
}

// The soldier half of the first notice is valid but is lost together with the hero half, whose
// item row is missing. With a hero amount of 0 that row is not needed, and the batch goes out.
TEST_F(RewardInstanceTest, AMissingExperienceRowDropsTheWholeBatch) {
    AddItem({.id = RewardInstance::kSoldierExpItem, .name = "Soldier experience"});
    service().Init();
    Notice(10, 10);
    EXPECT_TRUE(tips.empty());
    Notice(0, 10);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->rewards.size(), 1u);
}

// Counts of equal ids are added up: 101 with 5 and 3 becomes 101x8 in its first place, and 7 with
// -2 and 4 becomes 7x2. Unlike in the battle batches, an amount of 0 is kept, as 103x0 shows.
TEST_F(RewardInstanceTest, RewardColumnsMergeEqualItemsInOrderOfFirstAppearance) {
    google::protobuf::RepeatedPtrField<ExcelToProtobuf::JSON_Chapter_task_Reward> chapter;
    for (auto [id, count] : {std::pair{101, 5}, std::pair{102, 1}, std::pair{101, 3}, std::pair{103, 0}}) {
        auto* r = chapter.Add();
        r->set_id(id);
        r->set_count(count);
    }
    google::protobuf::RepeatedPtrField<ExcelToProtobuf::JSON_Npc_task_Reward> npc;
    for (auto [id, count] : {std::pair{7, -2}, std::pair{7, 4}}) {
        auto* r = npc.Add();
        r->set_id(id);
        r->set_count(count);
    }

    service().ShowReward(chapter);
    // The first pop-up is open before the other requests arrive. Those three come without a step
    // between them, and each still reaches the hook, in order.
    Step(2);
    service().ShowReward(npc);
    service().ShowReward(RewardInstance::RewardMap{{205, 2}, {9, 1}});
    service().ShowReward(google::protobuf::RepeatedPtrField<ExcelToProtobuf::JSON_Npc_task_Reward>());
    Step(2);

    EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{
                         {"101x8", "102x1", "103x0"},
                         {"7x2"},
                         {"205x2", "9x1"},  // the map's insertion order
                         {},                // an empty column still opens the pop-up
                     }));
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_EQ(screens[0], ui().FindOpen(RewardInstance::kScreen));
    for (const auto& s : screens) EXPECT_EQ(s, screens[0]);  // an open pop-up is raised, not made again
}

TEST_F(RewardInstanceTest, TheInstalledHooksOpenThePopUpAndInitialiseWithTheOtherStores) {
    AddItem({.id = RewardInstance::kHeroExpItem, .name = "Hero experience"});
    RewardInstance::InstallHooks();
    // This hook takes a std::map, which sorts by key, so item 2 comes before item 3 although it is
    // written second. The RewardMap overload kept 205 before 9.
    ui::UIKitHooks::Current().showReward(std::map<std::int32_t, std::int32_t>{{3, 1}, {2, 6}});
    Step(2);
    EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{{"2x6", "3x1"}}));

    Notice(1, 0);
    EXPECT_TRUE(tips.empty());  // not subscribed before the stores are initialised
    // Installing the hooks does not subscribe the service. Initialising the game instance does,
    // and the same notice then gives a batch.
    app::GameInstance::Instance().Init();
    Notice(1, 0);
    EXPECT_EQ(tips.size(), 1u);
}

// Up to five cells stay in the first row. From six on they are halved and the first row takes the
// odd one: 7 gives 4 and 3, 11 gives 6 and 5.
TEST_F(RewardInstanceTest, ThePopUpRowsSplitOnlyAboveFiveCells) {
    const std::pair<std::int32_t, std::pair<std::int32_t, std::int32_t>> cases[] = {
        {0, {0, 0}}, {1, {1, 0}}, {5, {5, 0}}, {6, {3, 3}}, {7, {4, 3}}, {11, {6, 5}},
    };
    for (const auto& [n, rows] : cases) EXPECT_EQ(RewardInstance::HandleLine(n), rows) << n;
}

}  // namespace
