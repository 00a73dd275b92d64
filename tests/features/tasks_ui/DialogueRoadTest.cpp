/*
 * Plays one NPC conversation from boot to accepted task, with the program's stores and screens
 * talking to the fake game server. The fixture installs the map, the store hooks and the screens
 * on top of the road fixture, and the test then advances by waiting on conditions with RunUntil
 * and pressing the screen's own buttons. Each step relies on the state the step before it left:
 * the map must bring the troop and its offer before the dialogue opens, and the reveal must end
 * before the tap. The outcome is read back from the task store and the tips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/TasksUiRegistration.h"
#include "features/tasks/ui/UIGuide_Dialogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/features/login/RoadFixture.h"
#include "world/map/WorldMapInstall.h"

namespace {

using features::TaskInstance;
using features::tasks::UIGuide_Dialogue;

constexpr std::int64_t kNpc = -3;

// The "npc" scenario on the built pack: the map brings NPC troop -3 with its task offer, and
// talking to it runs the dialogue to its end against the fake game server.
class DialogueRoadTest : public roadtest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        world::InstallWorldMap();
        features::TaskInstance::InstallHooks();
        features::GuideInstance::InstallHooks();
        features::RewardInstance::InstallHooks();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::tasks::TasksUiRegistration::RegisterAll();
    }
    // Gives null both while no dialogue is open and once its object is destroyed, so the same
    // lookup can be polled for the opening and for the closing.
    static std::shared_ptr<UIGuide_Dialogue> Dialogue() {
        auto go = app::UIManager::Instance().FindOpen(UIGuide_Dialogue::kName);
        return engine::Alive(go) ? go->GetComponent<UIGuide_Dialogue>() : nullptr;
    }
    // The cast gives null for an object that is not a troop, so the wait below ends only on a
    // troop stored under this id.
    static std::shared_ptr<app::WorldTroop> NpcTroop() {
        auto& objects = app::GameInstance::Instance().allWorldObjDics;
        auto it = objects.find(kNpc);
        return it == objects.end() ? nullptr : std::dynamic_pointer_cast<app::WorldTroop>(it->second);
    }
};

TEST_F(DialogueRoadTest, TalkingToTheNpcTroopRunsItsDialogueToTheEnd) {
    StartRealm({"--scenario", "npc"});
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    auto& tasks = TaskInstance::Instance();
    ASSERT_TRUE(RunUntil([&] { return NpcTroop() != nullptr && tasks.DicNpcTask.count(kNpc) > 0; })) << Steps();
    // Kingdom 0 is what makes the dialogue open with group 2002, checked below.
    ASSERT_EQ(features::KingdomInstance::Instance().PlayerKingdomId, 0);

    features::GuideInstance::Instance().ShowGuide_Dialogue(NpcTroop());
    ASSERT_TRUE(RunUntil([] { return Dialogue() != nullptr; }));
    auto dialogue = Dialogue();
    // Held past the close, so that the destroyed object can still be asked whether it is alive.
    auto root = dialogue->gameObject();
    EXPECT_EQ(dialogue->TaskID, 21);
    ASSERT_NE(dialogue->NowDialog, nullptr);
    EXPECT_EQ(dialogue->NowDialog->group(), 2002);  // the player has no kingdom
    const auto text = [&](const std::string& path) {
        return root->transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text();
    };
    EXPECT_EQ(text("Root/mNameBG/mName"), "Old Merchant");

    const auto tap = [&] { root->transform()->Find("Root/mButton")->gameObject()->GetComponent<engine::Button>()->Click(); };
    ASSERT_TRUE(RunUntil([&] { return dialogue->IsShowDescFinish; }));
    tap();
    EXPECT_EQ(dialogue->NowDialog->order(), 2);
    // The offer line ends the group with the accept choice, shown when its reveal ends.
    ASSERT_TRUE(RunUntil([&] { return !dialogue->ListChoise.empty(); }));
    // The copy's child is named after the choice id, here 11.
    auto choice = dialogue->ListChoise[0]->transform()->Find("11");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(text("Root/mChoose/mChooseList/" + dialogue->ListChoise[0]->GetName() + "/11/mBtnText"), "I will do it.");
    choice->gameObject()->GetComponent<engine::Button>()->Click();

    // The server accepts the task: the store publishes the event and the dialogue closes itself.
    ASSERT_TRUE(RunUntil([] { return Dialogue() == nullptr; })) << Steps();
    // Checked first because the last tip is read below, and back() on an empty list is undefined.
    ASSERT_FALSE(tips->Tips().empty());
    EXPECT_FALSE(engine::Alive(root));
    const auto& list = tasks.PlayerDelegationTaskListInfo();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->runningtasks_size(), 1);
    EXPECT_EQ(list->runningtasks(0).receivenpctroopid(), kNpc);
    EXPECT_EQ(list->runningtasks(0).npctaskid(), 21);
    EXPECT_EQ(tips->Tips().back(), app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_dialogue_task_accepted"), {"Supplies for the road"}));
}

}  // namespace
