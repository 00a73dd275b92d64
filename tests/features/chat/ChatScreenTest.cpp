#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/chat/ChatManager.h"
#include "features/chat/ui/ChatUiRegistration.h"
#include "features/chat/ui/ChatViews.h"
#include "features/chat/ui/UIChat.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/chat.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitRegistration.h"

namespace {

using features::ChatManager;
using features::chat::ChatChannelScrollView;
using features::chat::ChatItem;
using features::chat::ChatTabNode;
using features::chat::UIChat;
using Code = msg::MsgCode;

// Every node's place and size below a root, to compare two ways of laying a tree out.
void Geometry(const std::shared_ptr<engine::Transform>& t, std::vector<float>& out) {
    const auto p = t->localPosition();
    out.insert(out.end(), {p.x, p.y, p.z});
    if (auto rect = t->gameObject()->GetComponent<engine::RectTransform>()) {
        out.insert(out.end(), {rect->sizeDelta().x, rect->sizeDelta().y});
    }
    for (int i = 0; i < t->childCount(); ++i) Geometry(t->GetChild(i), out);
}

std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(CHAT_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ChatScreenTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::chat::ChatUiRegistration::RegisterAll();
        ChatManager::Instance();
        app::GameInstance::Instance().mPID = 77;
        AddText("ui_chat_channel_01", "World");
        AddText("ui_chat_channel_02", "Kingdom");
        SetRows({{"UIChat", 1, false}});
        const std::string json = Shipped("UIChat");
        ASSERT_FALSE(json.empty());
        AddTemplate("UIChat", json);
        UsePack();
    }
    void Line(std::int64_t channel, std::int64_t sender, const std::string& text, const std::string& name = "P") {
        msg::chat::ChatNtf ntf;
        auto* info = ntf.mutable_chatinfo();
        info->set_channel(channel);
        info->set_senderrid(sender);
        info->set_sendername(name);
        info->set_msg(text);
        server->Inject(Code::Msg_Chat_ChatNtf, ntf);
    }
    void OpenChat() {
        UIChat::OpenOnWorld();
        Step(2);
        go = app::UIManager::Instance().FindOpen(UIChat::kName);
        ASSERT_NE(go, nullptr);
        chat = go->GetComponent<UIChat>();
        ASSERT_NE(chat, nullptr);
    }
    // The shown lines, top to bottom: (right side, text).
    std::vector<std::pair<bool, std::string>> Lines() const {
        std::vector<std::pair<bool, std::string>> out;
        for (const auto& node : chat->mChatScrollView->nodeList) {
            auto item = node->GetComponent<ChatItem>();
            const bool right = item->mChatItemRight->gameObject()->activeSelf();
            out.emplace_back(right, (right ? static_cast<features::chat::ChatBubble&>(*item->mChatItemRight)
                                           : static_cast<features::chat::ChatBubble&>(*item->mChatItemLeft))
                                        .mLeftText->text());
        }
        return out;
    }
    std::vector<std::shared_ptr<ChatTabNode>> Tabs() const {
        std::vector<std::shared_ptr<ChatTabNode>> out;
        for (const auto& rect : chat->mChatChannelScrollView->nodeList) {
            if (auto tab = rect ? rect->gameObject()->GetComponent<ChatTabNode>() : nullptr) out.push_back(tab);
        }
        return out;
    }
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s, 0.05f); }

    std::shared_ptr<engine::GameObject> go;
    std::shared_ptr<UIChat> chat;
};

TEST_F(ChatScreenTest, OpensOnTheWorldChannelWithOwnLinesOnTheRightAndSwitchesToTheKingdom) {
    Line(0, 5, "hello");
    Line(0, 77, "mine");
    Line(1, 6, "kingdom line");
    Line(0, 5, "<b>{1}</b>", "<color=red>x</color>");
    OpenChat();
    EXPECT_EQ(chat->mTitle->text(), "World");
    EXPECT_EQ(ChatChannelScrollView::currChannelSelect(), 0);
    EXPECT_EQ(Lines(), (std::vector<std::pair<bool, std::string>>{{false, "hello"}, {true, "mine"}, {false, "<b>{1}</b>"}}));
    // Names and lines are data: shown literally, with rich text off.
    auto last = chat->mChatScrollView->nodeList.back()->GetComponent<ChatItem>()->mChatItemLeft;
    EXPECT_EQ(last->mLeftName->text(), "<color=red>x</color>");
    EXPECT_FALSE(last->mLeftName->supportRichText());
    EXPECT_FALSE(last->mLeftText->supportRichText());
    auto tabs = Tabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->mChatChannelText->text(), "World");
    EXPECT_EQ(tabs[1]->mChatChannelText->text(), "Kingdom");
    EXPECT_TRUE(tabs[0]->mSelect->activeSelf());
    EXPECT_FALSE(tabs[1]->mSelect->activeSelf());
    EXPECT_FALSE(tabs[0]->mRedDot->activeSelf());
    // A kingdom line while world is shown adds nothing; the kingdom tab lists it.
    Line(1, 6, "second kingdom line");
    EXPECT_EQ(Lines().size(), 3u);
    tabs[1]->mChatChannelBtn->Click();
    EXPECT_EQ(chat->mTitle->text(), "Kingdom");
    EXPECT_EQ(Lines(), (std::vector<std::pair<bool, std::string>>{{false, "kingdom line"}, {false, "second kingdom line"}}));
    tabs = Tabs();
    EXPECT_TRUE(tabs[1]->mSelect->activeSelf());
    EXPECT_FALSE(tabs[0]->mSelect->activeSelf());
}

TEST_F(ChatScreenTest, NewLinesGrowTheListAtTheBottomWithoutMovingTheScroll) {
    OpenChat();
    EXPECT_TRUE(Lines().empty());  // an empty channel shows no node
    auto content = chat->mChatScrollView->content;
    const float before = content->sizeDelta().y;
    const auto scrollAt = content->anchoredPosition();
    for (int i = 0; i < 5; ++i) Line(0, i == 2 ? 77 : 5, "line " + std::to_string(i));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].second, "line " + std::to_string(i));
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].first, i == 2);
    }
    EXPECT_GT(content->sizeDelta().y, before);
    EXPECT_EQ(content->anchoredPosition(), scrollAt);
    // A line laid out on arrival stands where a whole rebuild of the list would put it.
    std::vector<float> grown, rebuilt;
    Geometry(content->transform(), grown);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    Geometry(content->transform(), rebuilt);
    EXPECT_EQ(grown, rebuilt);
}

// The list shows what the store holds: a line that makes the store give up its oldest takes that
// line's node, on the channel on show or from another channel.
TEST_F(ChatScreenTest, AFullStoreGivesUpTheOldestLineAndTheListReusesItsNode) {
    msg::chat::ChatListNtf list;
    for (int i = 0; i < ChatManager::messageCacheLength; ++i) {
        auto* info = list.add_chatinfos();
        info->set_channel(0);
        info->set_senderrid(5);
        info->set_msg("old " + std::to_string(i));
    }
    server->Inject(Code::Msg_Chat_ChatListNtf, list);
    OpenChat();
    auto& nodes = chat->mChatScrollView->nodeList;
    ASSERT_EQ(nodes.size(), 1000u);
    const auto top = nodes.front();
    Line(0, 5, "newest");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.front().second, "old 1");
    EXPECT_EQ(lines.back().second, "newest");
    EXPECT_EQ(nodes.back(), top);
    auto content = chat->mChatScrollView->content->transform();
    EXPECT_EQ(content->childCount(), 1000);
    EXPECT_EQ(content->GetChild(content->childCount() - 1)->gameObject(), top);
    // Each node stands where a whole rebuild of the list would put it.
    auto laidOut = [&] {
        std::vector<float> kept, rebuilt;
        Geometry(content, kept);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(chat->mChatScrollView->content);
        Geometry(content, rebuilt);
        return kept == rebuilt;
    };
    EXPECT_TRUE(laidOut());
    // A kingdom line takes the oldest world line; the world list on show drops its top node.
    Line(1, 5, "kingdom");
    lines = Lines();
    ASSERT_EQ(lines.size(), 999u);
    EXPECT_EQ(lines.front().second, "old 2");
    EXPECT_EQ(content->childCount(), 999);
    EXPECT_TRUE(laidOut());
}

TEST_F(ChatScreenTest, SendSendsTheInputOnTheShownChannelAndClearsIt) {
    OpenChat();
    chat->mSendBtn->Click();  // an empty input is sent as it is
    Tabs()[1]->mChatChannelBtn->Click();
    chat->mInputField->SetText("hi all");
    chat->mSendBtn->Click();
    auto sent = server->SentOf<msg::chat::ChatReq>(Code::Msg_Chat_ChatReq);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->channel(), 0);
    EXPECT_EQ(sent[0]->msg(), "");
    EXPECT_EQ(sent[1]->channel(), 1);
    EXPECT_EQ(sent[1]->msg(), "hi all");
    EXPECT_EQ(sent[1]->msgtype(), msg::chat::normal);
    EXPECT_EQ(chat->mInputField->text(), "");
    EXPECT_TRUE(Lines().empty());  // nothing is added before the echo
    chat->mEmojiBtn->Click();
    chat->mListBtn->Click();
    EXPECT_EQ(server->SentOf<msg::chat::ChatReq>(Code::Msg_Chat_ChatReq).size(), 2u);
}

TEST_F(ChatScreenTest, SlidesInFromTheMirrorAndOutBeforeClosing) {
    OpenChat();
    const float x = chat->root_pos_x;
    ASSERT_NE(x, 0.0f);
    EXPECT_FLOAT_EQ(chat->mRoot->anchoredPosition().x, -x);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(chat->mRoot->anchoredPosition().x, x);
    chat->mReturnBtn->Click();
    Seconds(0.2f);
    EXPECT_NE(app::UIManager::Instance().FindOpen(UIChat::kName), nullptr);
    Seconds(0.3f);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIChat::kName), nullptr);
}

TEST_F(ChatScreenTest, ClosedWhileSlidingInAndLinesAfterTheCloseTouchNothing) {
    Line(0, 5, "a");
    OpenChat();
    chat.reset();
    go.reset();
    app::UIManager::Instance().CloseUI(UIChat::kName);  // the slide-in is still running
    Seconds(0.5f);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIChat::kName), nullptr);
    Line(0, 5, "b");
    core::EventManager::Instance().Publish(core::Chat_Channel_Changed, 1);
    Seconds(0.1f);
    // Reopening lists every line again.
    OpenChat();
    EXPECT_EQ(Lines().size(), 2u);
}

}  // namespace
