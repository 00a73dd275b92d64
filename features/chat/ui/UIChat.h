#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace features::chat {

class ChatChannelScrollView;
class ChatScrollView;

// The full chat screen: the channel tabs, the lines of the channel on show, and an input with a
// send button. It slides in from the mirror of its laid-out place and slides out before it closes.
// Openers call OnShow and then publish Chat_Channel_Changed with 0, so it opens on the world
// channel. A sent line is not added locally: it shows when the server pushes it back. Main thread
// only; OnHide (also run by the destroy) drops its listeners and subscribers.
class UIChat : public app::UIComponent {
public:
    static constexpr const char* kName = "UIChat";

    UIChat() = default;
    UIChat(const UIChat&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnChannelChanged(std::int64_t channel);
    void OnButtonClick_mSendBtn();
    void OnButtonClick_mEmojiBtn() {}
    void OnButtonClick_mListBtn() {}
    void OnButtonClick_mReturnBtn();

    // Opens the screen as every opener does: OnShow with 0, then the world channel.
    static void OpenOnWorld();

    std::shared_ptr<engine::RectTransform> mRoot;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::InputField> mInputField;
    std::shared_ptr<engine::Button> mSendBtn;
    std::shared_ptr<engine::Button> mEmojiBtn;
    std::shared_ptr<engine::Button> mListBtn;
    std::shared_ptr<engine::Button> mReturnBtn;
    std::shared_ptr<ChatScrollView> mChatScrollView;
    std::shared_ptr<ChatChannelScrollView> mChatChannelScrollView;
    float root_pos_x = 0.0f;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::chat
