#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/chat/ChatManager.h"
#include "features/chat/ui/ChatPreview.h"
#include "features/chat/ui/ChatUiRegistration.h"
#include "features/chat/ui/ChatViews.h"
#include "features/chat/ui/UIChat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/chat.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitRegistration.h"
#include "ui/UIMain.h"

namespace {

using features::ChatManager;
using features::chat::ChatShrunk;
using features::chat::ChatShrunkItemNode;
using features::chat::UIChat;
using Code = msg::MsgCode;

std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(CHAT_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ChatShrunkLineTest, NameAndLineGoInOnceAndCarryNoMarkup) {
    EXPECT_EQ(ChatShrunkItemNode::LineText("Ann", "hi"), "<color=#CAA869>Ann:</color>hi");
    // "{1}" in a name stays in the name; "{0}" in a line stays in the line.
    EXPECT_EQ(ChatShrunkItemNode::LineText("a{1}b", "x{0}"), "<color=#CAA869>a{1}b:</color>x{0}");
    EXPECT_EQ(ChatShrunkItemNode::LineText("<b>n</b>", "</color><size=99>big"),
              "<color=#CAA869><\xE2\x80\x8B" "b>n<\xE2\x80\x8B/b>:</color><\xE2\x80\x8B/color><\xE2\x80\x8Bsize=99>big");
}

class ChatPreviewTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::chat::ChatUiRegistration::RegisterAll();
        ChatManager::Instance();
        AddText("ui_chat_channel_01", "World");
        AddText("ui_chat_channel_02", "Kingdom");
        SetRows({{"UIMain", 0, true}, {"UIChat", 0, false}, {"UIChatShrunk", 1, false}});
        for (const char* name : {"UIMain", "UIChat", "UIChatShrunk"}) {
            const std::string json = Shipped(name);
            ASSERT_FALSE(json.empty()) << name;
            AddTemplate(name, json);
        }
        UsePack();
    }
    void Line(std::int64_t channel, const std::string& text, const std::string& name = "P") {
        msg::chat::ChatNtf ntf;
        auto* info = ntf.mutable_chatinfo();
        info->set_channel(channel);
        info->set_senderrid(5);
        info->set_sendername(name);
        info->set_msg(text);
        server->Inject(Code::Msg_Chat_ChatNtf, ntf);
    }
    void List(std::initializer_list<const char*> texts) {
        msg::chat::ChatListNtf ntf;
        for (const char* t : texts) {
            auto* info = ntf.add_chatinfos();
            info->set_sendername("L");
            info->set_msg(t);
        }
        server->Inject(Code::Msg_Chat_ChatListNtf, ntf);
    }
    std::shared_ptr<engine::GameObject> Open(const std::string& name) {
        std::shared_ptr<engine::GameObject> got;
        app::UIManager::Instance().ShowUIAsync(name, [&got](const std::shared_ptr<engine::GameObject>& go) {
            got = go;
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        return got;
    }
    void OpenHud() {
        hudGo = Open("UIMain");
        ASSERT_NE(hudGo, nullptr);
        auto hud = hudGo->GetComponent<ui::UIMain>();
        ASSERT_NE(hud, nullptr);
        preview = std::dynamic_pointer_cast<ChatShrunk>(hud->mChatShrunk);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->mChatShrunkScrollView, nullptr);
    }
    // The shown lines, top first.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        auto content = preview->mChatShrunkScrollView->content->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            auto line = content->GetChild(i)->gameObject()->GetComponent<ChatShrunkItemNode>();
            out.push_back(line->mChatTypeText->text() + "|" + line->mChatText->text());
        }
        return out;
    }
    static std::string W(const std::string& name, const std::string& text) {
        return "World|<color=#CAA869>" + name + ":</color>" + text;
    }

    std::shared_ptr<engine::GameObject> hudGo;
    std::shared_ptr<ChatShrunk> preview;
};

TEST_F(ChatPreviewTest, LinesAreMadeOnDemandAndTheTopOneIsReusedForTheNewest) {
    OpenHud();
    EXPECT_TRUE(Shown().empty());
    Line(0, "a");
    EXPECT_EQ(Shown(), (std::vector<std::string>{W("P", "a")}));
    Line(1, "b");
    EXPECT_EQ(Shown(), (std::vector<std::string>{W("P", "a"), "Kingdom|<color=#CAA869>P:</color>b"}));
    auto top = preview->mChatShrunkScrollView->nodeList.front();
    Line(0, "c");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Kingdom|<color=#CAA869>P:</color>b", W("P", "c")}));
    EXPECT_EQ(preview->mChatShrunkScrollView->nodeList.back(), top);
    EXPECT_EQ(preview->mChatShrunkScrollView->nodeList.size(), 2u);
}

TEST_F(ChatPreviewTest, AShowDrawsTheTwoNewestHudEntriesAndAListNoticeWaitsForTheNextShow) {
    for (const char* t : {"1", "2", "3", "4", "5"}) Line(0, t);
    OpenHud();
    EXPECT_EQ(Shown(), (std::vector<std::string>{W("P", "4"), W("P", "5")}));
    List({"x", "y", "z"});
    EXPECT_EQ(Shown(), (std::vector<std::string>{W("P", "4"), W("P", "5")}));
    hudGo->GetComponent<ui::UIMain>()->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(Shown(), (std::vector<std::string>{W("L", "y"), W("L", "z")}));
}

TEST_F(ChatPreviewTest, OneEntryGivesOneLineAndAShownAgainNeverAThird) {
    Line(0, "only");
    OpenHud();
    EXPECT_EQ(Shown().size(), 1u);
    Line(0, "two");
    hudGo->GetComponent<ui::UIMain>()->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(Shown(), (std::vector<std::string>{W("P", "only"), W("P", "two")}));
}

TEST_F(ChatPreviewTest, ATapOpensTheChatOnTheWorldChannelWhateverTheLines) {
    Line(1, "k1");
    Line(1, "k2");
    OpenHud();
    preview->mBGBtn->Click();
    Step(2);
    auto chatGo = app::UIManager::Instance().FindOpen(UIChat::kName);
    ASSERT_NE(chatGo, nullptr);
    auto chat = chatGo->GetComponent<UIChat>();
    EXPECT_EQ(features::chat::ChatChannelScrollView::currChannelSelect(), 0);
    EXPECT_EQ(chat->mTitle->text(), "World");
    EXPECT_TRUE(chat->mChatScrollView->nodeList.empty());
}

TEST_F(ChatPreviewTest, TheScreenFormShowsOnlyLinesArrivingWhileItExists) {
    Line(0, "before");
    auto go = Open("UIChatShrunk");
    ASSERT_NE(go, nullptr);
    auto screen = go->GetComponent<features::chat::UIChatShrunk>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->mChatShrunkScrollView, nullptr);
    EXPECT_TRUE(screen->mChatShrunkScrollView->nodeList.empty());
    Line(0, "after");
    EXPECT_EQ(screen->mChatShrunkScrollView->nodeList.size(), 1u);
    app::UIManager::Instance().CloseUI("UIChatShrunk");
    Step(1);
    Line(0, "closed");  // the destroyed list no longer follows
}

}  // namespace
