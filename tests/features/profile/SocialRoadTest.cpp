/*
 * Plays one session against a local realm: boot to the world map, then mail, chat and a level
 * reward, driven mostly by clicks on the screens' own buttons. After an action that needs a reply
 * or a screen change, RunUntil waits for the visible result, so the next step never starts from a
 * half-finished state. The parts run in a fixed order on shared stores and build on the data of
 * the "social" scenario.
 */
#include <gtest/gtest.h>

#include "app/state/PlayerInfoInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/chat/ChatManager.h"
#include "features/chat/ui/ChatPreview.h"
#include "features/chat/ui/ChatUiRegistration.h"
#include "features/chat/ui/ChatViews.h"
#include "features/chat/ui/UIChat.h"
#include "features/mail/MailManager.h"
#include "features/mail/ui/MailUiRegistration.h"
#include "features/mail/ui/UIMail.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/profile/ProfileRegistration.h"
#include "features/profile/UIClanInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/email.pb.h"
#include "tests/features/login/RoadFixture.h"
#include "ui/UIMain.h"

namespace {

using features::MailManager;

class SocialRoadTest : public roadtest::RoadFixture {
protected:
    void SetUp() override {
        // Screens are registered and hooks installed before the test starts the realm, so what it
        // pushes during sign-in already finds its stores listening.
        RoadFixture::SetUp();
        features::mail::MailUiRegistration::RegisterAll();
        features::chat::ChatUiRegistration::RegisterAll();
        features::profile::ProfileRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        MailManager::InstallHooks();
        features::ChatManager::InstallHooks();
    }
    // Gives null both when the screen is not open and when it lacks a T, so it can be polled as a
    // wait condition before being dereferenced.
    template <class T>
    static std::shared_ptr<T> Screen(const std::string& name) {
        auto go = app::UIManager::Instance().FindOpen(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Returns without waiting for the screen; callers follow it with RunUntil.
    static void OpenByName(const std::string& name) {
        app::UIManager::Instance().ShowUIAsync(name, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
    }
};

TEST_F(SocialRoadTest, MailIsReadClaimedAndDeletedAChatLineIsEchoedAndALevelRewardClaimed) {
    StartRealm({"--scenario", "social"});
    Boot();
    // Reaching the map does not prove that the mails have arrived, so the wait also asks for mail
    // 5.
    ASSERT_TRUE(RunUntil([] { return OnWorldMap() && MailManager::Instance().GetMailById(5) != nullptr; })) << Steps();

    // The player menu's mail button closes it and opens the mailbox on the newest unread mail.
    OpenByName(features::profile::UIClanInfo::kName);
    ASSERT_TRUE(RunUntil([] { return Screen<features::profile::UIClanInfo>("UIClanInfo") != nullptr; }));
    Screen<features::profile::UIClanInfo>("UIClanInfo")->mMailBtn->Click();
    ASSERT_TRUE(RunUntil([] { return Screen<features::mail::UIMail>("UIMail") != nullptr && !Open("UIClanInfo"); }));
    auto mail = Screen<features::mail::UIMail>("UIMail");
    // No mail is clicked here: opening the mailbox is enough to select mail 1 and have it marked
    // as read.
    ASSERT_TRUE(RunUntil([] { return MailManager::Instance().GetMailById(1)->read(); }));
    EXPECT_EQ(MailManager::Instance().lastMailId, 1);
    // Claim, then delete what is finished.
    ASSERT_TRUE(mail->mReceiveRewardBtn->interactable());
    mail->mReceiveRewardBtn->Click();
    // The attachment counts as claimed once the store says so, and the button must then refuse a
    // second claim.
    ASSERT_TRUE(RunUntil([] { return MailManager::Instance().GetMailById(1)->attachget(); }));
    EXPECT_FALSE(mail->mReceiveRewardBtn->interactable());
    mail->mDeleteBtn->Click();
    // One click removes mail 1 and also mail 2, after which no mail is selected and lastMailId is
    // -1.
    ASSERT_TRUE(RunUntil([] { return MailManager::Instance().GetMailById(1) == nullptr; }));
    EXPECT_EQ(MailManager::Instance().GetMailById(2), nullptr);
    EXPECT_EQ(MailManager::Instance().lastMailId, -1);
    mail->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open("UIMail"); }));

    // The HUD preview holds the two pushed lines when the HUD shows; a tap opens the world channel.
    if (!ui::UIMain::Instance()) OpenByName("UIMain");
    ASSERT_TRUE(RunUntil([] { return ui::UIMain::Instance() != nullptr; }));
    auto hud = ui::UIMain::Instance();
    // When OpenByName was used above this is a second OnShow, and the preview must still list
    // exactly two lines, without duplicates.
    hud->OnShow(app::UIComponent::NoData());
    auto preview = std::dynamic_pointer_cast<features::chat::ChatShrunk>(hud->mChatShrunk);
    ASSERT_NE(preview, nullptr);
    // Reads the node list afresh on each call, so the same lambda serves before and after the
    // message is sent.
    auto lines = [preview] {
        std::vector<std::string> out;
        for (const auto& go : preview->mChatShrunkScrollView->nodeList) {
            out.push_back(go->GetComponent<features::chat::ChatShrunkItemNode>()->mChatText->text());
        }
        return out;
    };
    EXPECT_EQ(lines(), (std::vector<std::string>{"<color=#CAA869>Scout:</color>Welcome", "<color=#CAA869>Guard:</color>Hold the gate"}));
    preview->mBGBtn->Click();
    ASSERT_TRUE(RunUntil([] { return Screen<features::chat::UIChat>("UIChat") != nullptr; }));
    auto chat = Screen<features::chat::UIChat>("UIChat");
    EXPECT_EQ(features::chat::ChatChannelScrollView::currChannelSelect(), 0);
    chat->mInputField->SetText("hello realm");
    chat->mSendBtn->Click();
    // Two pushed lines plus the player's own make three, so the count proves that the sent line
    // came back.
    ASSERT_TRUE(RunUntil([chat] { return chat->mChatScrollView->nodeList.size() == 3; }));
    auto item = chat->mChatScrollView->nodeList.back()->GetComponent<features::chat::ChatItem>();
    // The player's own line uses the right-hand layout of the item.
    EXPECT_TRUE(item->mChatItemRight->gameObject()->activeSelf());
    EXPECT_EQ(item->mChatItemRight->mLeftText->text(), "hello realm");
    EXPECT_EQ(lines().back(), "<color=#CAA869>Local player:</color>hello realm");
    chat->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open("UIChat"); }));

    // A level reward: level 2 is the next to claim for a level-3 player who claimed level 1.
    OpenByName(features::profile::UIClanInfo::kName);
    // The mail button closed this screen earlier, so a new instance has to be fetched.
    ASSERT_TRUE(RunUntil([] { return Screen<features::profile::UIClanInfo>("UIClanInfo") != nullptr; }));
    auto info = Screen<features::profile::UIClanInfo>("UIClanInfo");
    auto& player = app::PlayerInfoInstance::Instance();
    EXPECT_EQ(player.FamilyLevel, 3);
    RunFor(0.5);
    // Publishes the level choice directly instead of tapping a level node. The store must take 2
    // as the level shown, and only then is the confirm button checked.
    core::EventManager::Instance().Publish(core::PlayerFamilyLevelClick, 2);
    ASSERT_TRUE(RunUntil([&player] { return player.FamilyLevelShow == 2; }));
    ASSERT_TRUE(info->mConfimBtn->gameObject()->activeSelf());
    info->mConfimBtn->Click();
    // The claimed level moves from 1 to 2 once the claim has gone through.
    ASSERT_TRUE(RunUntil([&player] { return player.FamilyLevelRewardGeted == 2; }));
}

}  // namespace
