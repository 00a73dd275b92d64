/*
 * Runs the full chat screen: finds its parts, slides the panel in and out, sends the typed line
 * and switches channels. Control passes through the Chat_Channel_Changed event, published by the
 * opener or by a tab; its handler stores the channel, then redraws the tabs, the title and the
 * message list. The screen must therefore have had OnShow, which subscribes, before a channel is
 * published.
 */
#include "features/chat/ui/UIChat.h"

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/chat/ChatManager.h"
#include "features/chat/ui/ChatViews.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/chat.pb.h"
#include "ui/UIFind.h"

namespace features::chat {

void UIChat::OpenOnWorld() {
    app::UIManager::Instance().ShowUIAsync(kName, [](const std::shared_ptr<engine::GameObject>& go) {
        auto chat = go ? go->GetComponent<UIChat>() : nullptr;
        if (!chat) return;
        // OnShow subscribes the handler that fills the lists, so the publish has to follow it.
        chat->OnShow(NoData());
        core::EventManager::Instance().Publish(core::Chat_Channel_Changed, 0);
    });
}

void UIChat::OnStart() {
    auto root = transform();
    mRoot = ui::UIFind::Get<engine::RectTransform>(root, "Root");
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    mInputField = ui::UIFind::Get<engine::InputField>(root, "Root/mInputField");
    mSendBtn = ui::UIFind::Get<engine::Button>(root, "Root/mSendBtn");
    mEmojiBtn = ui::UIFind::Get<engine::Button>(root, "Root/mEmojiBtn");
    mListBtn = ui::UIFind::Get<engine::Button>(root, "Root/mListBtn");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    mChatScrollView = ui::UIFind::Get<ChatScrollView>(root, "Root/mChatScrollView");
    mChatChannelScrollView = ui::UIFind::Get<ChatChannelScrollView>(root, "Root/mChatChannelScrollView");
    if (!mRoot) return;
    const engine::Vector2 at = mRoot->anchoredPosition();
    // Keeps the laid-out x as the slide's target, and as the base for the way out. With x at -300
    // the panel is put at 300 and moves back to -300 in 0.35 seconds after a short delay.
    root_pos_x = at.x;
    mRoot->SetAnchoredPosition(engine::Vector2(at.x - 2.0f * at.x, at.y));
    engine::TweenEngine::AnchorPos(mRoot, engine::Vector2(root_pos_x, at.y), 0.35f)->SetDelay(0.05f);
}

void UIChat::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<UIChat>(shared_from_this());
    std::weak_ptr<UIChat> weak = self;
    // Clears the button before adding, so a second OnShow does not make one tap run its handler
    // twice. The listener keeps a weak pointer and does nothing once the screen is gone.
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UIChat::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mSendBtn, &UIChat::OnButtonClick_mSendBtn);
    bind(mEmojiBtn, &UIChat::OnButtonClick_mEmojiBtn);
    bind(mListBtn, &UIChat::OnButtonClick_mListBtn);
    bind(mReturnBtn, &UIChat::OnButtonClick_mReturnBtn);
    core::EventManager::Instance().Subscribe(core::Chat_Channel_Changed,
                                             core::MyEventAction<std::int64_t>::Bind<&UIChat::OnChannelChanged>(self));
}

void UIChat::OnHide() {
    for (const auto& b : {mSendBtn, mEmojiBtn, mListBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    core::EventManager::Instance().RemoveAllSubscribe(core::Chat_Channel_Changed);
}

void UIChat::OnChannelChanged(std::int64_t channel) {
    // Stored before the redraws: the tabs compare with it to place their selection mark, and
    // ChatScrollView::ReceiveMsg to decide whether a new line is ours.
    ChatChannelScrollView::currChannelSelect() = channel;
    if (mChatChannelScrollView) mChatChannelScrollView->OnShow(NoData());
    // Channels other than 0 and 1 leave the title as it was.
    if (mTitle && (channel == 0 || channel == 1)) {
        mTitle->SetText(app::TableManager::Instance().GetLocalString(channel == 1 ? "ui_chat_channel_02" : "ui_chat_channel_01"));
    }
    if (mChatScrollView) mChatScrollView->OnShow(core::BoxedValue::From<std::int64_t>(channel));
}

void UIChat::OnButtonClick_mSendBtn() {
    auto req = std::make_shared<msg::chat::ChatReq>();
    // The line goes to the channel selected at the moment of the tap, with no copy kept in this
    // class.
    req->set_channel(ChatChannelScrollView::currChannelSelect());
    req->set_msgtype(msg::chat::normal);
    req->set_msg(mInputField ? mInputField->text() : std::string());
    app::MessageSender::Send(msg::MsgCode::Msg_Chat_ChatReq, req);
    if (mInputField) mInputField->SetText(std::string());
}

void UIChat::OnButtonClick_mReturnBtn() {
    // With no panel to slide there is no tween whose completion could close the screen, so it is
    // closed at once.
    if (!mRoot) {
        app::UIManager::Instance().CloseUI(kName);
        return;
    }
    // The slide-in may still be running when the player taps return; it is stopped so that two
    // tweens do not pull the panel to opposite sides.
    engine::TweenEngine::Instance().Kill(*mRoot);
    const engine::Vector2 at = mRoot->anchoredPosition();
    // The tween dies with the screen, so its completion never outlives it.
    engine::TweenEngine::AnchorPos(mRoot, engine::Vector2(root_pos_x - 2.0f * root_pos_x, at.y), 0.35f)->OnComplete([] {
        // Old messages are cleared once the panel has slid out, so the lines do not change during
        // the movement.
        ChatManager::Instance().ClearOldMessage();
        app::UIManager::Instance().CloseUI(kName);
    });
}

}  // namespace features::chat
