// The world events panel on the shipped template: every element binds, each button keeps one
// listener over two openings, the add buttons change nothing and the return button closes.
#include <memory>

#include "app/ui/UIManager.h"
#include "platform/engine/ui/Button.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "world/screens/UIWorldEvents.h"

namespace {

using world::UIWorldEvents;

// Opens the shipped world events panel once, shows it a second time on the same instance and then
// clicks its buttons. ShowUIAsync delivers the screen within one Step, and the callback calls
// OnShow itself.
class UIWorldEventsTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const auto json = testsupport::ReadBuiltPackFile("screens/UIWorldEvents.json");
        ASSERT_TRUE(json) << "the shipped screen";
        SetRows({{"UIWorldEvents", 0, false}});
        AddTemplate("UIWorldEvents", *json);
        UsePack();
    }
};

TEST_F(UIWorldEventsTest, BindsEveryElementAndOnlyTheReturnButtonActs) {
    std::shared_ptr<UIWorldEvents> screen;
    ui().ShowUIAsync(UIWorldEvents::kName, [&screen](const std::shared_ptr<engine::GameObject>& go) {
        screen = go->GetComponent<UIWorldEvents>();
        screen->OnShow(app::UIComponent::NoData());
    });
    Step(1);
    ASSERT_TRUE(screen);
    // The total guards the whole binding: an element renamed or dropped in the template changes
    // the number. The nested lookups below add that single elements landed in their own slots.
    EXPECT_EQ(screen->boundCount, 248);
    ASSERT_TRUE(screen->cards[3].rewards[2].mStar[5]);
    ASSERT_TRUE(screen->mCoin.mAddBtn);
    // A second showing without a new open: if OnShow added its listeners without removing the old
    // ones, the counts below would be 2.
    screen->OnShow(app::UIComponent::NoData());
    for (const auto& b : {screen->mReturnBtn, screen->mPhysical.mAddBtn, screen->mDiamond.mAddBtn,
                          screen->mCoin.mAddBtn, screen->mRecruit.mAddBtn}) {
        EXPECT_EQ(b->onClick.GetListenerCount(), 1);
    }
    screen->mCoin.mAddBtn->Click();
    // The frame gives a close, if one had been started, time to happen before the panel is looked
    // up.
    Step(1);
    EXPECT_TRUE(ui().FindOpen(UIWorldEvents::kName));
    screen->mReturnBtn->Click();
    Step(1);
    EXPECT_FALSE(ui().FindOpen(UIWorldEvents::kName)) << "the return button leaves the screen";
}

}  // namespace
