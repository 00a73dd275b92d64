/*
 * Shows the latest chat lines in a small panel that opens the full chat when clicked. ChatShrunk
 * owns the button and finds the scroll view, which listens for Chat_NewMessage and keeps at most
 * two line nodes. Only slot numbers travel between them: a node reads the sender, text and channel
 * from ChatManager when it is shown. OnStart has to run before OnShow in the node and the scroll
 * view, since it looks up the widgets that OnShow fills.
 */
#include "features/chat/ui/ChatPreview.h"

#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "app/util/Markup.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/chat/ui/UIChat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "ui/UIFind.h"

namespace features::chat {

std::string ChatShrunkItemNode::LineText(const std::string& senderName, const std::string& message) {
    app::CompositeFormat::Options plain;
    plain.plainPlaceholders = true;
    // Both player texts pass through Neutralise before they enter the template, so the template's
    // own colour tag is added afterwards and is left as it is. The colour covers the sender name
    // and colon, not the message.
    const std::string args[2] = {app::Markup::Neutralise(senderName), app::Markup::Neutralise(message)};
    return app::CompositeFormat::Format("<color=#CAA869>{0}:</color>{1}", args, plain);
}

void ChatShrunkItemNode::OnStart() {
    auto root = transform();
    mChatTypeText = ui::UIFind::Get<engine::Text>(root, "mChatTypeBG/mChatTypeText");
    mChatTypeBG = ui::UIFind::Get<engine::Image>(root, "mChatTypeBG");
    mChatText = ui::UIFind::Get<engine::Text>(root, "mChatText");
}

void ChatShrunkItemNode::OnShow(const core::BoxedValue& data) {
    const std::int64_t v = data.IsInteger() ? data.Get<std::int64_t>() : -1;
    // The range is checked on the 64-bit value before narrowing. Narrowed first, 65541 would turn
    // into slot 5 and show an unrelated line.
    const auto* record = v >= 0 && v < ChatManager::messageCacheLength ? ChatManager::Instance().Slot(static_cast<std::int16_t>(v)) : nullptr;
    // A missing record leaves the node with whatever it showed before.
    if (record == nullptr) return;
    if (mChatText) mChatText->SetText(LineText(record->senderName, record->message));
    if (mChatTypeBG) {
        mChatTypeBG->gameObject()->SetActive(false);
        mChatTypeBG->gameObject()->SetActive(true);
    }
    if (mChatTypeText) {
        // Only channel 0 gets the first label; every other channel shares the second.
        app::LocalLabels::Set(mChatTypeText, record->channel == 0 ? "ui_chat_channel_01" : "ui_chat_channel_02");
    }
}

void ChatShrunkScrollView::OnStart() {
    scroll = ui::UIFind::Get<engine::ScrollRect>(gameObject());
    content = ui::UIFind::Get<engine::RectTransform>(transform(), "Viewport/Content");
    if (content && content->transform()->childCount() > 0) {
        nodeTemplate = content->transform()->GetChild(0)->gameObject();
        // The template is taken out of the content so that it does not stand among the lines. No
        // parent owns it from then on, which is why OnDestroy destroys it explicitly.
        nodeTemplate->transform()->SetParent(nullptr, true);
    }
    if (auto layout = content ? content->gameObject()->GetComponent<engine::VerticalLayoutGroup>() : nullptr) layout->childAlignment = 0;
    nodeList.clear();
    auto self = std::static_pointer_cast<ChatShrunkScrollView>(shared_from_this());
    core::EventManager::Instance().Subscribe(
        core::Chat_NewMessage, core::MyEventAction<std::int64_t, std::int16_t>::Bind<&ChatShrunkScrollView::OnNewMessage>(self));
}

void ChatShrunkScrollView::OnShow(const core::BoxedValue&) {
    const auto& hud = ChatManager::Instance().messageInHUDList();
    const std::size_t n = hud.size();
    // The older of the two goes first so that the newest ends up last: with slots 5, 6, 7 in the
    // list, 6 is added and then 7. The channel argument is 0 because OnNewMessage ignores it.
    if (n >= 2) OnNewMessage(0, hud[n - 2]);
    if (n >= 1) OnNewMessage(0, hud[n - 1]);
}

void ChatShrunkScrollView::OnHide() {
    auto self = std::static_pointer_cast<ChatShrunkScrollView>(shared_from_this());
    core::EventManager::Instance().Unsubscribe(
        core::Chat_NewMessage, core::MyEventAction<std::int64_t, std::int16_t>::Bind<&ChatShrunkScrollView::OnNewMessage>(self));
}

void ChatShrunkScrollView::OnDestroy() {
    // Repeats the unsubscribe for a view that is destroyed without having been hidden.
    OnHide();
    if (scroll) scroll->onValueChanged.RemoveAllListeners();
    if (nodeTemplate) engine::EngineObject::Destroy(nodeTemplate);
}

void ChatShrunkScrollView::OnNewMessage(std::int64_t, std::int16_t cacheIndex) {
    if (!engine::Alive(nodeTemplate) || !content) return;
    const auto slot = core::BoxedValue::From<std::int16_t>(cacheIndex);
    if (nodeList.size() < 2) {
        auto copy = engine::GameObject::Instantiate(nodeTemplate, content->transform(), true);
        copy->SetActive(true);
        if (auto line = copy->GetComponent<ChatShrunkItemNode>()) {
            // Called by hand because OnShow on the next line needs the text and image pointers
            // that OnStart looks up.
            line->OnStart();
            line->OnShow(slot);
        }
        nodeList.push_back(copy);
    } else {
        auto top = nodeList.front();
        // The oldest node is reused instead of creating a third. Moving it last among the siblings
        // and to the back of nodeList keeps both orders equal: nodes A, B become B, A, with A
        // showing the new line.
        top->transform()->SetAsLastSibling();
        if (auto line = top->GetComponent<ChatShrunkItemNode>()) line->OnShow(slot);
        nodeList.erase(nodeList.begin());
        nodeList.push_back(top);
    }
    auto rect = nodeTemplate->GetComponent<engine::RectTransform>();
    const engine::Vector2 size = rect ? rect->sizeDelta() : engine::Vector2();
    // The content is as tall as its lines: a template 30 high gives 30 for one node and 60 for
    // two.
    content->SetSizeDelta(engine::Vector2(size.x, size.y * static_cast<float>(nodeList.size())));
    if (scroll) scroll->SetVerticalNormalizedPosition(0.0f);
}

void ChatShrunk::OnStart() {
    auto root = transform();
    mBGBtn = ui::UIFind::Get<engine::Button>(root, "mBGBtn");
    mChatShrunkScrollView = ui::UIFind::Get<ChatShrunkScrollView>(root, ListPath());
}

void ChatShrunk::OnShow(const core::BoxedValue&) {
    mChatShrunkScrollView = ui::UIFind::Get<ChatShrunkScrollView>(transform(), ListPath());
    if (mBGBtn) {
        // The listener holds a weak pointer, so the button does not keep its own panel alive
        // through the callback.
        std::weak_ptr<ChatShrunk> self = std::static_pointer_cast<ChatShrunk>(shared_from_this());
        // Clearing first keeps a single listener when OnShow runs twice without OnHide between;
        // otherwise one click would open the chat twice.
        mBGBtn->onClick.RemoveAllListeners();
        mBGBtn->onClick.AddListener([self] {
            if (auto s = self.lock()) s->OnButtonClick_mBGBtn();
        }, GetLifeToken());
    }
    // The scroll view is filled from here only when FillsOnShow says so; new lines still reach it
    // through its own subscription.
    if (FillsOnShow() && mChatShrunkScrollView) mChatShrunkScrollView->OnShow(NoData());
}

void ChatShrunk::OnHide() {
    if (mBGBtn) mBGBtn->onClick.RemoveAllListeners();
}

void ChatShrunk::OnButtonClick_mBGBtn() { UIChat::OpenOnWorld(); }

}  // namespace features::chat
