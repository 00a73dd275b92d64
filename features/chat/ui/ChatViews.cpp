/*
 * Draws the chat lines and the channel tabs from the slots and lists of ChatManager. A channel
 * number given to the message list becomes a list of slot numbers; each slot goes boxed to a line
 * node, which picks its left or right bubble, and the bubble reads the record. A tab tap only
 * publishes the channel change, while the chosen channel sits in one shared record that the tabs
 * and the message list both compare with. The message list subscribes to new lines in OnStart and
 * must unsubscribe in OnDestroy.
 */
#include "features/chat/ui/ChatViews.h"

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "ui/UIFind.h"

namespace features::chat {
namespace {

// The state behind ChatChannelScrollView's static accessors. Tabs hold a position in channels, not
// a channel number, so the vector's order must stay as it was when the tabs were made.
struct ClassWide {
    std::int64_t currChannelSelect = 0;
    std::vector<std::int64_t> channels;
};

ClassWide& Shared() { return platform::DroppedOnReset<ClassWide>::Instance("features.chat.ChatChannelScrollView"); }

// Gives -1 for data that is no integer or lies outside 0 to messageCacheLength - 1. The range is
// tested on the 64-bit value because a cast to 16 bits alone would turn 65539 into 3.
std::int16_t SlotOf(const core::BoxedValue& data) {
    if (!data.IsInteger()) return -1;
    const std::int64_t v = data.Get<std::int64_t>();
    return v >= 0 && v < ChatManager::messageCacheLength ? static_cast<std::int16_t>(v) : -1;
}

}  // namespace

void ChatBubble::OnStart() {
    auto root = transform();
    mLeftName = ui::UIFind::Get<engine::Text>(root, "mLeftName");
    mLeftText = ui::UIFind::Get<engine::Text>(root, "mLeftText");
    mImg = ui::UIFind::Get<engine::Image>(root, "mImg");
}

void ChatBubble::OnShow(const core::BoxedValue& data) {
    const auto* record = ChatManager::Instance().Slot(SlotOf(data));
    if (record == nullptr) return;
    if (mLeftName) mLeftName->SetText(record->senderName);
    if (mLeftText) mLeftText->SetText(record->message);
    // The avatar's name is only looked up as a sprite of the asset bundles.
    if (mImg) mImg->SetSprite(record->senderAvatar);
}

void ChatItem::OnStart() {
    auto root = transform();
    mChatItemLeft = ui::UIFind::Get<ChatItemLeft>(root, "mChatItemLeft");
    mChatItemRight = ui::UIFind::Get<ChatItemRight>(root, "mChatItemRight");
}

void ChatItem::OnShow(const core::BoxedValue& data) {
    // The sides are looked up here if OnStart has not run or did not find them; if one is still
    // missing, the line stays undrawn.
    if (!mChatItemLeft || !mChatItemRight) OnStart();
    const auto* record = ChatManager::Instance().Slot(SlotOf(data));
    if (record == nullptr || !mChatItemLeft || !mChatItemRight) return;
    const bool own = record->senderId == app::GameInstance::Instance().mPID;
    mChatItemRight->gameObject()->SetActive(own);
    mChatItemLeft->gameObject()->SetActive(!own);
    ChatBubble& bubble = own ? static_cast<ChatBubble&>(*mChatItemRight) : static_cast<ChatBubble&>(*mChatItemLeft);
    // The bubble's OnShow skips every field that is null, so its fields are bound first; otherwise
    // a fresh bubble would keep the template's text.
    bubble.OnStart();
    bubble.OnShow(data);
    // Runs after the text is set and the sides are switched, since both can change the size that
    // the layout works out.
    if (auto rect = gameObject()->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void ChatNode::OnStart() { mChatText = ui::UIFind::Get<engine::Text>(transform(), "mChatText"); }

void ChatScrollView::OnStart() {
    content = ui::UIFind::Get<engine::RectTransform>(transform(), "Viewport/Content");
    if (content && content->transform()->childCount() > 0) {
        nodeTemplate = content->transform()->GetChild(0)->gameObject();
        // The first child serves as the template and leaves the content, so it is neither laid out
        // nor shown among the lines.
        nodeTemplate->transform()->SetParent(nullptr, true);
    }
    if (content) content->SetSizeDelta(engine::Vector2(content->sizeDelta().x, 100.0f));
    auto self = std::static_pointer_cast<ChatScrollView>(shared_from_this());
    core::EventManager::Instance().Subscribe(
        core::Chat_NewMessage, core::MyEventAction<std::int64_t, std::int16_t>::Bind<&ChatScrollView::ReceiveMsg>(self));
}

void ChatScrollView::OnDestroy() {
    // Binds the same method and object as OnStart did, which is how the subscription to remove is
    // named.
    auto self = std::static_pointer_cast<ChatScrollView>(shared_from_this());
    core::EventManager::Instance().Unsubscribe(
        core::Chat_NewMessage, core::MyEventAction<std::int64_t, std::int16_t>::Bind<&ChatScrollView::ReceiveMsg>(self));
    // Detached from the content in OnStart, the template does not go down with this object's
    // children and has to be destroyed by itself.
    if (nodeTemplate) engine::EngineObject::Destroy(nodeTemplate);
}

// The height of one line as the template has it, or 0 without a template. The content height is
// this times the line count, so it relies on nodes of one size.
float ChatScrollView::NodeHeight() const {
    auto rect = nodeTemplate ? nodeTemplate->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->sizeDelta().y : 0.0f;
}

void ChatScrollView::Draw(engine::GameObject& node, std::int16_t slot) {
    if (auto item = node.GetComponent<ChatItem>()) {
        // Binding again on each draw lets one path serve new copies and reused nodes alike.
        item->OnStart();
        item->OnShow(core::BoxedValue::From<std::int32_t>(slot));
    }
}

std::shared_ptr<engine::GameObject> ChatScrollView::AddNode(std::int16_t slot) {
    if (!engine::Alive(nodeTemplate) || !content) return nullptr;
    auto copy = engine::GameObject::Instantiate(nodeTemplate, content->transform(), true);
    copy->SetActive(true);
    Draw(*copy, slot);
    nodeList.push_back(copy);
    return copy;
}

// Rebuilds the whole list for one channel; data that is no integer means channel 0. From here on
// shownOnce_ lets ReceiveMsg work.
void ChatScrollView::OnShow(const core::BoxedValue& data) {
    channel_ = data.IsInteger() ? data.Get<std::int64_t>() : 0;
    shownOnce_ = true;
    dataList = ChatManager::Instance().ChannelList(channel_);
    // The old nodes go before the early returns below, so an empty channel does not keep the
    // previous channel's lines on screen.
    for (const auto& node : nodeList) engine::EngineObject::Destroy(node);
    nodeList.clear();
    if (!engine::Alive(nodeTemplate) || !content) return;
    if (!dataList || dataList->empty()) {
        nodeTemplate->SetActive(false);
        return;
    }
    nodeTemplate->SetActive(true);
    for (std::int16_t slot : *dataList) AddNode(slot);
    // For example, 20 lines of height 50 make the content 1000 high; the width stays.
    content->SetSizeDelta(engine::Vector2(content->sizeDelta().x, NodeHeight() * static_cast<float>(dataList->size())));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    nodeTemplate->SetActive(false);
}

// Brings the nodes in step with the store after a new line. Say 50 nodes are shown and the store
// still holds 50 lines: keep is 49, the top node is taken off, redrawn with the newest slot and
// put last, and the content keeps its size. With 10 nodes and 11 lines held, keep is 10, nothing
// leaves and one node is added.
void ChatScrollView::ReceiveMsg(std::int64_t channel, std::int16_t) {
    if (!shownOnce_ || !content) return;
    const bool ours = channel == ChatChannelScrollView::currChannelSelect() && channel == channel_;
    // Looked up each time: a channel first met after the show, or forgotten and met again, has a
    // new list.
    dataList = ChatManager::Instance().ChannelList(channel_);
    const std::size_t held = dataList ? dataList->size() : 0;
    // A line of another channel matters only when the store has dropped lines of this one, which
    // shows as more nodes than lines held.
    if (!ours && nodeList.size() <= held) return;
    // The store gives up the oldest lines, so the nodes of the lines still held are the last ones;
    // the nodes beyond them leave at the top, and one of them shows the newest line.
    const std::size_t keep = ours && held > 0 ? held - 1 : held;
    // A line's node takes the place of the node that stood at its position before: with nodes of
    // one size that is where the layout puts it, and it costs no layout of the whole list.
    const bool recycles = nodeList.size() > keep;
    // Positions are noted before any node leaves, as they are handed out again by index further
    // down.
    places_.clear();
    if (recycles) {
        for (const auto& node : nodeList) places_.push_back(engine::Alive(node) ? node->transform()->localPosition() : engine::Vector3());
    }
    std::shared_ptr<engine::GameObject> spare;
    // Oldest nodes leave from the front. The first live one is saved for the newest line if that
    // line is ours; the others are destroyed.
    while (nodeList.size() > keep) {
        auto node = std::move(nodeList.front());
        nodeList.pop_front();
        if (ours && !spare && engine::Alive(node)) {
            spare = std::move(node);
        } else {
            engine::EngineObject::Destroy(node);
        }
    }
    if (ours && held > 0) {
        if (spare) {
            // Sibling order has to match nodeList, or the next layout pass would put the reused
            // node back at the top.
            spare->transform()->SetAsLastSibling();
            Draw(*spare, dataList->back());
            nodeList.push_back(std::move(spare));
        } else if (!AddNode(dataList->back())) {
            return;
        }
    }
    if (recycles) {
        // Node i takes the place that stood at index i: after one node left the top, the node from
        // place 1 moves to place 0, and the reused one gets the last place.
        for (std::size_t i = 0; i < nodeList.size() && i < places_.size(); ++i) {
            if (engine::Alive(nodeList[i])) nodeList[i]->transform()->SetLocalPosition(places_[i]);
        }
        // Equal counts mean that the content's height is still right. If more nodes left than
        // came, for instance 12 down to 10, the size is set again below.
        if (nodeList.size() == places_.size()) return;  // the content keeps its size
    }
    content->SetSizeDelta(engine::Vector2(content->sizeDelta().x, NodeHeight() * static_cast<float>(nodeList.size())));
    // A line added below the others moves none of them: the column places the new node alone, so
    // a growing list costs the same per line at 10 nodes as at 1,000.
    if (!recycles && ours) {
        auto column = content->gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
        // Without a layout group, or when it declines, the content's own layout is rebuilt
        // instead.
        if (column && column->PlaceAppended()) return;
    }
    // The nodes kept are drawn and the new one laid itself out when drawn: only the content's own
    // layout moves.
    engine::LayoutRebuilder::RebuildOwnLayout(content);
}

std::int64_t& ChatChannelScrollView::currChannelSelect() { return Shared().currChannelSelect; }
std::vector<std::int64_t>& ChatChannelScrollView::dataList() { return Shared().channels; }

// Takes a snapshot of the store's channels; one that appears later has no tab until this runs
// again.
void ChatChannelScrollView::OnStart() {
    RecyclingScrollView::OnStart();
    auto& shared = Shared();
    shared.channels.clear();
    for (const auto& [channel, list] : ChatManager::Instance().messageDic()) shared.channels.push_back(channel);
    shared.currChannelSelect = 0;
}

std::int32_t ChatChannelScrollView::ItemCount() const {
    const auto n = Shared().channels.size();
    return n > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(n);
}

void ChatTabNode::OnStart() {
    auto root = transform();
    mChatChannelBtn = ui::UIFind::Get<engine::Button>(root, "mChatChannelBtn");
    mChatChannelText = ui::UIFind::Get<engine::Text>(root, "mChatChannelText");
    mSelect = ui::UIFind::Object(ui::UIFind::Node(root, "mSelect"));
    mRedDot = ui::UIFind::Object(ui::UIFind::Node(root, "mRedDot"));
    mPlayer = ui::UIFind::Object(ui::UIFind::Node(root, "mPlayer"));
}

void ChatTabNode::OnShow(const core::BoxedValue& data) {
    if (mChatChannelBtn) {
        std::weak_ptr<ChatTabNode> self = std::static_pointer_cast<ChatTabNode>(shared_from_this());
        // Removing first keeps a reused tab from publishing twice per tap. The listener holds the
        // tab weakly, so the button does not keep it alive.
        mChatChannelBtn->onClick.RemoveAllListeners();
        mChatChannelBtn->onClick.AddListener([self] {
            if (auto s = self.lock()) s->OnButtonClick_mChatChannelBtn();
        }, GetLifeToken());
    }
    const std::int64_t index = data.IsInteger() ? data.Get<std::int64_t>() : -1;
    const auto& channels = Shared().channels;
    // A position outside the list leaves the tab's channel, label and marks as they were.
    if (index < 0 || static_cast<std::size_t>(index) >= channels.size()) return;
    channel = channels[static_cast<std::size_t>(index)];
    // Just channels 0 and 1 have a fixed label; for others the text and mPlayer stay untouched.
    if (channel == 0 || channel == 1) {
        if (mPlayer) mPlayer->SetActive(false);
        if (mChatChannelText) {
            mChatChannelText->SetText(app::TableManager::Instance().GetLocalString(channel == 0 ? "ui_chat_channel_01" : "ui_chat_channel_02"));
        }
    }
    if (mSelect) mSelect->SetActive(channel == Shared().currChannelSelect);
    if (mRedDot) mRedDot->SetActive(false);
}

void ChatTabNode::OnHide() {
    if (mChatChannelBtn) mChatChannelBtn->onClick.RemoveAllListeners();
}

void ChatTabNode::OnButtonClick_mChatChannelBtn() {
    // The tab changes no state itself: UIChat::OnChannelChanged stores the channel and redraws
    // tabs and lines.
    core::EventManager::Instance().Publish<std::int64_t>(core::Chat_Channel_Changed, channel);
}

}  // namespace features::chat
