// The battle result screen on the shipped template: a win closes at once, a defeat reveals its
// first text letter by letter and closes itself from its own fade, the blur follows the
// background, and a defeat without a first text still closes.
#include <memory>
#include <string>

#include "app/ui/UIManager.h"
#include "core/BoxedValue.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "world/screens/UIMapSettlement.h"

namespace {

using world::UIMapSettlement;

// Plays the shipped settlement screen through a whole showing and checks it at chosen moments.
// SetUp registers the built template, and Open runs the asynchronous open and hands the battle
// result to OnShow. After that a test moves the clock with Seconds, whose steps add up from the
// opening, and reads the screen's members. The first defeat text has to be added before Open,
// because its length decides how many letters appear and when the screen closes.
class UIMapSettlementTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const auto json = testsupport::ReadBuiltPackFile("screens/UIMapSettlement.json");
        ASSERT_TRUE(json) << "the shipped screen";
        SetRows({{"UIMapSettlement", 1, false}});
        AddTemplate("UIMapSettlement", *json);
        UsePack();
        AddText("ui_battle_bar_txt_lose_02", "Regroup");
    }
    // Opens the screen as the battle result handler does.
    std::shared_ptr<UIMapSettlement> Open(bool win) {
        std::shared_ptr<UIMapSettlement> screen;
        // The callback writes to a local by reference, so it has to run inside the Step below,
        // before Open returns.
        ui().ShowUIAsync(UIMapSettlement::kName, [&screen, win](const std::shared_ptr<engine::GameObject>& go) {
            screen = go->GetComponent<UIMapSettlement>();
            screen->OnShow(core::BoxedValue::FromBool(win));
        });
        Step(1);
        return screen;
    }
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s); }
    static bool IsOpen() { return static_cast<bool>(ui().FindOpen(UIMapSettlement::kName)); }
    // Looks among the template's siblings, where a letter's node is named by its index from 0;
    // null means there is no such letter, which is how the tests check the count.
    static std::shared_ptr<engine::Text> Letter(const UIMapSettlement& s, int i) {
        auto node = s.mDefeatText1->transform()->parent()->Find(std::to_string(i));
        return node ? node->gameObject()->GetComponent<engine::Text>() : nullptr;
    }
};

TEST_F(UIMapSettlementTest, AWinClosesAtOnce) {
    auto screen = Open(true);
    ASSERT_TRUE(screen);
    Step(1);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(screen->material) << "nothing of the defeat ran";
}

TEST_F(UIMapSettlementTest, TenLettersRevealInTurnAndTheScreenClosesItselfAt745) {
    AddText("ui_battle_bar_txt_lose_01", "ABCDEFGHIJ");
    auto screen = Open(false);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->mDefeat->gameObject()->activeSelf());
    EXPECT_FALSE(screen->mWin->gameObject()->activeSelf());
    EXPECT_FALSE(screen->mDefeatText1->gameObject()->activeSelf()) << "the template stays hidden";
    EXPECT_EQ(screen->mDefeatText3->text(), "Regroup");
    EXPECT_EQ(screen->mDefeatText2->text(), "");
    ASSERT_TRUE(Letter(*screen, 9));
    EXPECT_FALSE(Letter(*screen, 10));
    // A letter object holds the full line with the other characters at alpha 00, so its own
    // character keeps its place in the line. The last letter still carries an empty pair of tags
    // behind it.
    EXPECT_EQ(Letter(*screen, 1)->text(),
              "<color=#FFFFFF00>A</color>B<color=#FFFFFF00>CDEFGHIJ</color>");
    EXPECT_EQ(Letter(*screen, 9)->text(), "<color=#FFFFFF00>ABCDEFGHI</color>J<color=#FFFFFF00></color>");
    EXPECT_FLOAT_EQ(Letter(*screen, 0)->transform()->localScale().y, 4.0f);
    EXPECT_NEAR(screen->material->GetFloat("_Size"), 0.0f, 0.05f) << "no blur at the start";

    Seconds(2.25f);  // the first letter (2.2 s) has begun, the second (2.4 s) not yet
    EXPECT_GT(Letter(*screen, 0)->color().a, 0.0f);
    EXPECT_EQ(Letter(*screen, 1)->color().a, 0.0f);
    Seconds(0.5f);  // 2.75 s: the background is opaque
    EXPECT_FLOAT_EQ(screen->material->GetFloat("_Size"), 4.0f);
    EXPECT_NEAR(screen->material->GetColor("_Color").r, 200.0f / 255.0f, 1e-4f);
    // Letter 9 begins at 2.2 + 9 x 0.2 = 4.0 s, so by now it is opaque and back at scale 1.
    Seconds(1.7f);  // 4.45 s
    EXPECT_FLOAT_EQ(Letter(*screen, 9)->color().a, 1.0f);
    EXPECT_FLOAT_EQ(Letter(*screen, 9)->transform()->localScale().y, 1.0f);
    Seconds(2.9f);  // 7.35 s
    EXPECT_TRUE(IsOpen());
    EXPECT_LT(screen->mBG_1->color().a, 0.2f) << "fading out";
    Seconds(0.2f);  // 7.55 s
    EXPECT_FALSE(IsOpen()) << "closed by its own fade";
    // The test's shared pointer still holds the component, so the engine is asked whether its
    // object lives.
    EXPECT_FALSE(engine::Alive(screen->gameObject()));
    // Runs on past the close without an expectation: a tween still touching the destroyed screen
    // would show up here.
    Seconds(1.0f);
}

TEST_F(UIMapSettlementTest, AnEmptyFirstTextStillClosesAt545) {
    AddText("ui_battle_bar_txt_lose_01", "");
    auto screen = Open(false);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(Letter(*screen, 0));
    // Without letters the ten steps of 0.2 s fall away: 7.45 - 2.0 = 5.45 s, bracketed by checks
    // at 5.35 and 5.55 s.
    Seconds(5.35f);
    EXPECT_TRUE(IsOpen());
    Seconds(0.2f);
    EXPECT_FALSE(IsOpen());
}

}  // namespace
