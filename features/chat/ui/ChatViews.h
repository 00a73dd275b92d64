#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector3.h"
#include "features/chat/ChatManager.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace features::chat {

// One chat bubble: the sender's name, the line and the sender's avatar. Names and lines are data:
// their texts have rich text off in the template. Main thread only.
class ChatBubble : public app::UIComponent {
public:
    void OnStart() override;
    // The data is a slot number of the chat store.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::shared_ptr<engine::Text> mLeftName;
    std::shared_ptr<engine::Text> mLeftText;
    std::shared_ptr<engine::Image> mImg;
};

class ChatItemLeft : public ChatBubble {};
class ChatItemRight : public ChatBubble {};

// One line of the message list: the own player's lines on the right, everybody else's on the left.
class ChatItem : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::shared_ptr<ChatItemLeft> mChatItemLeft;
    std::shared_ptr<ChatItemRight> mChatItemRight;
};

// A node with one text that no list makes; it draws nothing.
class ChatNode : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
    std::shared_ptr<engine::Text> mChatText;
};

// The lines of the channel on show, oldest at the top, one node each. It follows the store's
// channel list: on Chat_NewMessage of the channel on show the newest line arrives at the bottom, and
// on any Chat_NewMessage the lines the store gave up leave at the top, their nodes reused for the
// newest, so the list never holds more nodes than the store holds lines. The scroll position is
// never moved. Main thread only.
class ChatScrollView : public app::UIComponent {
public:
    void OnStart() override;
    // The data is the channel number.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}
    void ReceiveMsg(std::int64_t channel, std::int16_t cacheIndex);

    std::shared_ptr<const ChatManager::SlotList> dataList;
    std::deque<std::shared_ptr<engine::GameObject>> nodeList;
    std::shared_ptr<engine::RectTransform> content;
    std::shared_ptr<engine::GameObject> nodeTemplate;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<engine::GameObject> AddNode(std::int16_t slot);
    static void Draw(engine::GameObject& node, std::int16_t slot);
    float NodeHeight() const;
    bool shownOnce_ = false;
    std::int64_t channel_ = 0;
    std::vector<engine::Vector3> places_;  // the node positions before a line moves them
};

// The channel tabs: one per channel of the store, in the store's order, taken when the list is
// made. It owns the channel on show (currChannelSelect), one value for the program, reset to 0 by
// every new tab list and dropped with the process state.
class ChatChannelScrollView : public ui::RecyclingScrollView {
public:
    static std::int64_t& currChannelSelect();

    void OnStart() override;
    // The channels of the tabs, class-wide like the channel on show.
    static std::vector<std::int64_t>& dataList();

protected:
    std::int32_t ItemCount() const override;
};

// One channel tab: label, selection mark and red dot (hidden); a tap shows its channel.
class ChatTabNode : public app::UIComponent {
public:
    void OnStart() override;
    // The data is the tab's position in the tab list.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mChatChannelBtn();

    std::int64_t channel = 0;
    std::shared_ptr<engine::Button> mChatChannelBtn;
    std::shared_ptr<engine::Text> mChatChannelText;
    std::shared_ptr<engine::GameObject> mSelect;
    std::shared_ptr<engine::GameObject> mRedDot;
    std::shared_ptr<engine::GameObject> mPlayer;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::chat
