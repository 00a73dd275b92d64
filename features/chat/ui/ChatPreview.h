#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "features/chat/ChatManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace features::chat {

// One preview line: the channel tag and "name: line", the name in the client's own colour markup.
// The sender's name and line are neutralised and put in by one pass, so neither can restyle the HUD
// nor take the other's place.
class ChatShrunkItemNode : public app::UIComponent {
public:
    void OnStart() override;
    // The data is a slot number of the chat store.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    // The line's text for a sender and a line.
    static std::string LineText(const std::string& senderName, const std::string& message);

    std::shared_ptr<engine::Text> mChatTypeText;
    std::shared_ptr<engine::Image> mChatTypeBG;
    std::shared_ptr<engine::Text> mChatText;
};

// The preview's two lines: at most two line objects, the top one reused for each new line of any
// channel. A show draws the two newest entries of the store's HUD list. Main thread only.
class ChatShrunkScrollView : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnNewMessage(std::int64_t channel, std::int16_t cacheIndex);

    std::vector<std::shared_ptr<engine::GameObject>> nodeList;
    std::shared_ptr<engine::RectTransform> content;
    std::shared_ptr<engine::ScrollRect> scroll;
    std::shared_ptr<engine::GameObject> nodeTemplate;

protected:
    void OnDestroy() override;
};

// The HUD's chat preview (UIMain's mChatShrunk): its lines are filled at each show of the HUD and
// follow new lines meanwhile; a tap opens the chat screen on the world channel.
class ChatShrunk : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mBGBtn();

    std::shared_ptr<engine::Button> mBGBtn;
    std::shared_ptr<ChatShrunkScrollView> mChatShrunkScrollView;

protected:
    void OnDestroy() override { OnHide(); }
    virtual bool FillsOnShow() const { return true; }
    virtual const char* ListPath() const { return "mBGBtn/mChatShrunkScrollView"; }
};

// The preview as a screen of its own, opened by name only: it shows only lines that arrive while it
// exists.
class UIChatShrunk : public ChatShrunk {
public:
    static constexpr const char* kName = "UIChatShrunk";

protected:
    bool FillsOnShow() const override { return false; }
    const char* ListPath() const override { return "mChatShrunkScrollView"; }
};

}  // namespace features::chat
