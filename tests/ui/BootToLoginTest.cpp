#include <gtest/gtest.h>

#include <string>

#include "app/state/GameInstance.h"
#include "app/state/TipRootHook.h"
#include "app/ui/UIManager.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/app/boot/BootFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"
#include "ui/UIMessagePop.h"
#include "ui/UITipRoot.h"

namespace {

// The client booted on the built pack with the UI kit's real tip root and message box.
class BootToLoginTest : public boottest::BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::KingdomInstance::InstallHooks();
    }
};

TEST_F(BootToLoginTest, AToastABroadcastAndAMessageBoxShowThroughTheTipRootFrameByFrame) {
    Boot();
    StepSeconds(0.6f);
    auto tip = ui::UITipRoot::instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->gameObject(), app::UIManager::Instance().FindOpen("UITipRoot"));

    // A toast of the core: hidden for its first 0.15 s (9 frames), then rising 250 units a second.
    app::GameInstance::Instance().ShowTipNoLocal("Welcome back");
    auto toastRoot = tip->mTipRoot->transform();
    auto toast = toastRoot->GetChild(toastRoot->childCount() - 1)->gameObject();
    EXPECT_EQ(toast->GetComponentInChildren<engine::Text>(true)->text(), "Welcome back");
    int hiddenFrames = 0;
    float lastY = -1.0f;
    for (int f = 0; f < 60; ++f) {
        Step();
        if (!toast->activeSelf()) {
            ++hiddenFrames;
            continue;
        }
        const float y = toast->transform()->localPosition().y;
        EXPECT_GT(y, lastY);
        lastY = y;
    }
    EXPECT_EQ(hiddenFrames, 8);  // shown again in the ninth frame, when 0.15 s have passed
    EXPECT_NEAR(lastY, 250.0f, 1.0f);
    StepSeconds(1.1f);
    EXPECT_FALSE(toast->activeSelf());

    // A broadcast of the server with its colour tags: enters in 0.1 s, then scrolls left.
    app::TipRootHook::Current().ShowBroadcast("<color=#00FF00>Ann</color> took the city");
    ASSERT_EQ(tip->list_show.size(), 1u);
    auto text = tip->list_show[0];
    EXPECT_EQ(text->GetComponent<engine::Text>()->text(), "<color=#00FF00>Ann</color> took the city");
    for (int f = 0; f < 6; ++f) Step();
    EXPECT_EQ(text->transform()->localScale().x, 1.0f);
    const float x0 = text->transform()->localPosition().x;
    for (int f = 0; f < 60; ++f) Step();
    EXPECT_NEAR(x0 - text->transform()->localPosition().x, 100.0f, 2.0f);

    // A message box above the login screen, with the tip layer kept on top.
    bool confirmed = false;
    std::shared_ptr<engine::GameObject> box;
    app::UIManager::Instance().ShowUIAsync("UIMessagePop", [&](const std::shared_ptr<engine::GameObject>& go) {
        box = go;
        go->GetComponent<ui::UIMessagePop>()->Show_AutoFighting("Auto battle", "Spend 20?", "Start",
                                                                 [&] { confirmed = true; });
    });
    Step();
    ASSERT_NE(box, nullptr);
    auto hud = box->transform()->parent();
    EXPECT_EQ(hud->GetChild(hud->childCount() - 1), tip->transform());
    auto root = ui::UIFind::Get<engine::CanvasGroup>(box->transform(), "Root");
    float alpha = root->alpha();
    for (int f = 0; f < 40; ++f) {
        Step();
        EXPECT_GE(root->alpha(), alpha);
        alpha = root->alpha();
    }
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(box->transform(), "Root/Title/mTitle")->text(), "Auto battle");
    ui::UIFind::Get<engine::Button>(box->transform(), "Root/mConfimBtn")->Click();
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UIMessagePop"), nullptr);
    Step();
    EXPECT_TRUE(engine::Alive(tip->gameObject()));
}

}  // namespace
