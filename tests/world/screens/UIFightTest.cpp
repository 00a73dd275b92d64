// The attack confirmation on the shipped template: attack sends one empty request and closes,
// "none" leaves it open, close closes; a second opening does not double the listeners; its captions
// read the player's language.
#include <memory>

#include "app/ui/UIManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "platform/engine/ComponentRegistry.h"
#include "ui/UIFind.h"
#include "ui/UILocalText.h"
#include "world/screens/UIFight.h"

namespace {

using world::UIFight;

class UIFightTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The template's fixed captions, as the client registers them.
        engine::ComponentRegistry::Instance().Register<ui::UILocalText>("UILocalText");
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

// The shipped template's captions come from the shipped language tables, in each language the
// player may choose, and a screen opened after the change reads the new one.
TEST_F(UIFightTest, CaptionsReadThePlayersLanguage) {
    for (const char* table : {"Table_Localzh", "Table_Localen", "Table_Localfr", "Table_Localde"}) {
        const auto bytes = testsupport::ReadBuiltPackFile(std::string("tables/") + table + ".bytes");
        ASSERT_TRUE(bytes) << table;
        AddRow(table, *bytes);
    }
    struct Case {
        std::int32_t language;
        const char* none;
        const char* me;
        const char* enemy;
        const char* back;
    };
    for (const Case& c : {Case{2, "Sans cible", "Moi", "Ennemi", "Retour"}, Case{3, "Kein Ziel", "Ich", "Feind", "Zurück"},
                          Case{0, "无目标", "我", "敌人", "返回"}, Case{1, "No target", "Me", "Enemy", "Back"}}) {
        app::TableManager::LanguageChange(c.language);
        auto screen = Open();
        ASSERT_TRUE(screen);
        const auto root = screen->transform();
        // A caption reads its key when its object is shown: the hidden ones are shown first.
        const auto read = [&root](const char* path) {
            const auto text = ui::UIFind::Get<engine::Text>(root, path);
            if (!text) return std::string("(none)");
            for (auto t = text->transform()->parent(); t && t != root; t = t->parent()) t->gameObject()->SetActive(true);
            return text->text();
        };
        EXPECT_EQ(read("Root/mRightBtn/mType1/mNoneBtn/mNoneText"), c.none) << c.language;
        EXPECT_EQ(read("Root/mTop/Right/mItem2/mMeImg/mMeText"), c.me) << c.language;
        EXPECT_EQ(read("Root/mTop/Left/mItem3/mOtherImg/mOtherText"), c.enemy) << c.language;
        EXPECT_EQ(read("Root/mRightBtn/mType2/mCloseBtn/mCloseText"), c.back) << c.language;
        screen->mCloseBtn->Click();
        Step(1);
        ASSERT_FALSE(ui().FindOpen(UIFight::kName));
    }
}

}  // namespace
