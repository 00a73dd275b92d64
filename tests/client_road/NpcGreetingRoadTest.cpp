// Talking to an NPC troop on the shipped client: the troop is walked up to with the stick, the
// HUD's talk button opens the dialogue, and the greeting's arguments come from the game state the
// client's own composition wires to the dialogue texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "client/runs/MapRun.h"
#include "features/tasks/ui/UIGuide_Dialogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/client_road/RealmRoadFixture.h"
#include "ui/UIFind.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/WorldObjects.h"

namespace {

constexpr std::int64_t kNpc = -3;

class NpcGreetingRoadTest : public roadtest::RealmRoadFixture {
protected:
    static bool MapLoaded() {
        auto module = world::WorldMapModule::Current();
        return module && app::MapManager::Instance().CurrMapModule() == module && (module->mapStatus & 2) != 0;
    }
    static std::shared_ptr<app::WorldObject> Npc() {
        auto& objects = app::GameInstance::Instance().allWorldObjDics;
        auto it = objects.find(kNpc);
        return it == objects.end() || !it->second || !engine::Alive(it->second->gameObject) ? nullptr : it->second;
    }
    static std::shared_ptr<features::tasks::UIGuide_Dialogue> Dialogue() {
        auto go = app::UIManager::Instance().FindOpen(features::tasks::UIGuide_Dialogue::kName);
        return engine::Alive(go) ? go->GetComponent<features::tasks::UIGuide_Dialogue>() : nullptr;
    }
};

TEST_F(NpcGreetingRoadTest, TheNpcGreetsTheOwnTroopByName) {
    // An NPC troop of no kingdom beside the own troop ("Local player"), offering a task: it greets
    // a stranger by the troop's name.
    StartRealm("road", {
                           "on 5004 sprite -3 playerTroop 1004 1010 clanName: \"npc_name_3\" power: 800 moveSpeed: 3",
                           "on 5004 send 5008 spriteId: -3 taskId: 21",
                       });
    Boot();
    ASSERT_TRUE(RunUntil([] { return MapLoaded() && Npc() && world::hud::OuterCity::Instance(); }))
        << "the map or the NPC troop never came";

    auto hud = world::hud::OuterCity::Instance();
    bool pushed = false;
    ASSERT_TRUE(RunUntil([&] {
        const auto& target = app::GameInstance::Instance().curHitObjData;
        if (hud->NowRightBtnType() == world::hud::RightBtnType::Talk && target && target->id == kNpc) return true;
        if (!pushed) pushed = client::MapRun::PushStickToward(Npc()->gameObject->transform()->position());
        return false;
    }, 30.0)) << "the HUD never offered to talk to the NPC";
    client::MapRun::ReleaseStick();

    ASSERT_TRUE(hud->mFightBtn);
    hud->mFightBtn->Click();
    ASSERT_TRUE(RunUntil([] { return Dialogue() && Dialogue()->IsShowDescFinish; })) << "no greeting";
    auto dialogue = Dialogue();
    ASSERT_NE(dialogue->NowDialog, nullptr);
    EXPECT_EQ(dialogue->NowDialog->desc(), "dialog_npc_greet");
    auto text = ui::UIFind::Get<engine::Text>(dialogue->gameObject()->transform(), "Root/mTalk/mText");
    ASSERT_TRUE(text);
    const std::string greeting =
        app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("dialog_npc_greet"), {"Local player"});
    EXPECT_EQ(text->text(), greeting);
    EXPECT_NE(text->text().find("Greetings, Local player."), std::string::npos) << text->text();
}

}  // namespace
