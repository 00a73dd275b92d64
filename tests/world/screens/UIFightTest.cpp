// The attack confirmation on the shipped template: attack sends one empty request and closes,
// "none" leaves it open, close closes; a second opening does not double the listeners.
#include <memory>

#include "app/ui/UIManager.h"
#include "platform/engine/ui/Button.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "world/screens/UIFight.h"

namespace {

using world::UIFight;

class UIFightTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const auto json = testsupport::ReadBuiltPackFile("screens/UIFight.json");
        ASSERT_TRUE(json) << "the shipped dialog";
        SetRows({{"UIFight", 1, false}});
        AddTemplate("UIFight", *json);
        UsePack();
    }
    std::shared_ptr<UIFight> Open() {
        std::shared_ptr<UIFight> screen;
        ui().ShowUIAsync(UIFight::kName, [&screen](const std::shared_ptr<engine::GameObject>& go) {
            screen = go->GetComponent<UIFight>();
            screen->OnShow(app::UIComponent::NoData());
        });
        Step(1);
        return screen;
    }
    std::size_t Attacks() const {
        return server->SentOf<msg::battle::PlayerTroopAttackReq>(msg::MsgCode::Msg_Battle_PlayerTroopAttackReq).size();
    }
};

TEST_F(UIFightTest, AttackSendsOneEmptyRequestAndCloses) {
    auto screen = Open();
    ASSERT_TRUE(screen);
    screen->OnShow(app::UIComponent::NoData());  // opened again while open
    screen->mAttackBtn->Click();
    Step(1);
    ASSERT_EQ(Attacks(), 1u);
    const auto sent = server->SentOf<msg::battle::PlayerTroopAttackReq>(msg::MsgCode::Msg_Battle_PlayerTroopAttackReq);
    EXPECT_EQ(sent[0]->ByteSizeLong(), 0u) << "no field set";
    EXPECT_FALSE(ui().FindOpen(UIFight::kName));
}

TEST_F(UIFightTest, NoneStaysOpenAndCloseCloses) {
    auto screen = Open();
    screen->mNoneBtn->transform()->parent()->gameObject()->SetActive(true);
    EXPECT_TRUE(screen->mNoneBtn->Click());
    Step(1);
    EXPECT_TRUE(ui().FindOpen(UIFight::kName));
    EXPECT_EQ(Attacks(), 0u);
    screen->mCloseBtn->Click();
    Step(1);
    EXPECT_FALSE(ui().FindOpen(UIFight::kName));
    auto again = Open();
    EXPECT_TRUE(again->mAttackBtn->gameObject()->activeSelf()) << "a fresh dialog";
}

}  // namespace
