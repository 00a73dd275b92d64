/*
 * Files incoming chat lines in a fixed pool of records and tells listeners which slot a new line
 * took. Both notice handlers go through Store, which takes a slot from the free stack, makes room
 * first when there is none, fills the record and appends the slot to its channel's list. A slot is
 * either on the free stack or in exactly one channel list, and code that moves slots must keep it
 * so. The preview list stands apart: it only repeats slot numbers and owns none.
 */
#include "features/chat/ChatManager.h"


#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/MsgCode.h"

namespace features {
namespace {

using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;
using Code = msg::MsgCode;

// These two channels are exempt from removal, and FreeOldest relies on that when it looks up the
// world list without checking the result.
bool Kept(std::int64_t channel) { return channel == msg::chat::world || channel == msg::chat::kingdom; }

}  // namespace

ChatManager& ChatManager::Instance() {
    // The lambda is written inside a member function so that it can reach the private constructor,
    // which std::make_unique could not.
    return platform::DroppedOnReset<ChatManager>::Instance(
        "features.ChatManager", [] { return std::unique_ptr<ChatManager>(new ChatManager()); });
}

ChatManager::ChatManager() : messageCache_(messageCacheLength) {
    // Runs before the handlers are registered, so that the first line to arrive finds free slots
    // and the world list.
    Reset();
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_Chat_ChatListNtf, MessageAction::Bind<&ChatManager::OnChatListNtf>(this));
    network.RegisterReceivePBCallBack(Code::Msg_Chat_ChatNtf, MessageAction::Bind<&ChatManager::OnChatNtf>(this));
}

// The handlers are bound to the raw this pointer, so they must be gone before the object is;
// otherwise the next notice would call into freed memory.
ChatManager::~ChatManager() {
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(Code::Msg_Chat_ChatListNtf, MessageAction::Bind<&ChatManager::OnChatListNtf>(this));
    bus.Unsubscribe(Code::Msg_Chat_ChatNtf, MessageAction::Bind<&ChatManager::OnChatNtf>(this));
}

ChatManager::ChatMessage ChatManager::GetMessage(std::int64_t channel, std::int16_t index) const {
    auto found = messageDic_.find(channel);
    if (found == messageDic_.end()) return {};
    const SlotList& list = *found->second;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    // Two lookups: the index picks a slot from the channel's list, and the slot picks the record.
    // With a world list of 999, 998, index 1 returns record 998.
    return messageCache_[static_cast<std::size_t>(list[static_cast<std::size_t>(index)])];
}

// Nothing is stored here; a line enters the pool only when a notice brings it from the server.
void ChatManager::SendChat(std::int64_t channel, const std::string& message, msg::chat::MsgType msgType) {
    auto req = std::make_shared<msg::chat::ChatReq>();
    req->set_channel(channel);
    req->set_msgtype(msgType);
    req->set_msg(message);
    app::MessageSender::Send(Code::Msg_Chat_ChatReq, std::move(req));
}

const ChatManager::ChatMessage* ChatManager::Slot(std::int16_t slot) const {
    if (slot < 0 || slot >= messageCacheLength) return nullptr;
    // The pool keeps its size after construction, so the pointer stays valid as long as the store
    // does, but the record behind it changes when the slot is reused.
    return &messageCache_[static_cast<std::size_t>(slot)];
}

// A holder may outlive the channel's entry. The list is then empty and stays so, because a channel
// met again gets a new list object; ask again to follow it.
std::shared_ptr<const ChatManager::SlotList> ChatManager::ChannelList(std::int64_t channel) const {
    auto found = messageDic_.find(channel);
    return found == messageDic_.end() ? nullptr : found->second;
}

void ChatManager::Reset() {
    for (auto& record : messageCache_) record = ChatMessage{};
    // Lists a view still holds are emptied, so it shows nothing stale.
    for (auto& [channel, list] : messageDic_) list->clear();
    messageDic_.clear();
    // World goes in before kingdom, and this insertion order is what the map iterates in and what
    // settles ties in FreeOldest.
    messageDic_.insert({msg::chat::world, std::make_shared<SlotList>()});
    messageDic_.insert({msg::chat::kingdom, std::make_shared<SlotList>()});
    messageInHUDList_.clear();
    // Pushed in ascending order, so the first line takes slot 999.
    cacheStack_.clear();
    cacheStack_.reserve(messageCacheLength);
    for (std::int32_t slot = 0; slot < messageCacheLength; ++slot) cacheStack_.push_back(static_cast<std::int16_t>(slot));
}


void ChatManager::Forget(std::int64_t channel) {
    if (Kept(channel)) return;
    auto found = messageDic_.find(channel);
    if (found == messageDic_.end()) return;
    // This copy of the pointer keeps the list alive after the erase, so its slots can still be
    // returned and a view holding it sees it emptied.
    const auto list = found->second;
    messageDic_.erase(found);
    for (std::int16_t slot : *list) cacheStack_.push_back(slot);
    list->clear();
}

ChatManager::SlotList& ChatManager::ListOf(std::int64_t channel) {
    auto found = messageDic_.find(channel);
    if (found != messageDic_.end()) return *found->second;
    // The limit counts world and kingdom too, so 62 other channels fit beside them.
    if (messageDic_.size() >= maxChannels) {
        // The other channel met earliest makes room.
        for (const auto& [met, list] : messageDic_) {
            if (!Kept(met)) {
                Forget(met);
                // Leaving at once is required, as the erase inside Forget invalidates the
                // iterators of this loop.
                break;
            }
        }
    }
    return *messageDic_.insert({channel, std::make_shared<SlotList>()}).first->second;
}

void ChatManager::FreeOldest() {
    // The world channel gives up its oldest line. When it holds none, the channel holding the most
    // lines does (the first such in channel order), so every list keeps its arrival order.
    auto victim = messageDic_.find(msg::chat::world);
    if (victim->second->empty()) {
        for (auto it = messageDic_.begin(); it != messageDic_.end(); ++it) {
            // The strict comparison keeps the earlier channel on a tie. With world empty, kingdom
            // at 400 and another channel at 600, that other channel gives up its front line.
            if (it->second->size() > victim->second->size()) victim = it;
        }
    }
    if (victim->second->empty()) return;
    cacheStack_.push_back(victim->second->front());
    victim->second->pop_front();
    if (victim->second->empty() && !Kept(victim->first)) messageDic_.erase(victim);
}

std::int16_t ChatManager::Store(const msg::chat::ChatInfo& info) {
    // Room first: giving up a line may forget a channel, the line's own among them.
    if (cacheStack_.empty()) FreeOldest();
    SlotList& list = ListOf(info.channel());
    if (cacheStack_.empty()) return -1;  // not reached: a full pool always has a line to give up
    // The slot freed last is reused first, so with a full pool the new line overwrites the record
    // just given up.
    const std::int16_t slot = cacheStack_.back();
    cacheStack_.pop_back();
    ChatMessage& record = messageCache_[static_cast<std::size_t>(slot)];
    record.channel = info.channel();
    record.senderId = info.senderrid();
    record.senderName = info.sendername();
    record.message = info.msg();
    record.senderAvatar = info.senderavatar();
    list.push_back(slot);
    return slot;
}

void ChatManager::OnChatListNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::chat::ChatListNtf>(message);
    if (!ntf) return;
    for (const auto& info : ntf->chatinfos()) {
        const std::int16_t slot = Store(info);
        if (slot < 0) continue;
        // One entry leaves for each one added, so a list already longer than two keeps its length
        // here.
        if (messageInHUDList_.size() >= 2) messageInHUDList_.pop_front();
        messageInHUDList_.push_back(slot);
    }
}

void ChatManager::OnChatNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::chat::ChatNtf>(message);
    if (!ntf) return;
    // An absent submessage would read as protobuf's default instance and be filed as a blank line.
    if (!ntf->has_chatinfo()) {
        engine::Debug::LogWarning("ChatNtf without chatInfo is ignored");
        return;
    }
    const std::int64_t channel = ntf->chatinfo().channel();
    const std::int16_t slot = Store(ntf->chatinfo());
    if (slot < 0) return;
    if (messageInHUDList_.size() >= static_cast<std::size_t>(messageCacheLength)) messageInHUDList_.pop_front();
    messageInHUDList_.push_back(slot);
    // Last: a subscriber may reset the process state, which destroys this store.
    core::EventManager::Instance().Publish(core::Chat_NewMessage, channel, slot);
}

void ChatManager::InstallHooks() {
    // The first call also creates the store, and that is what registers the notice handlers; later
    // calls only empty it.
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::ChatManager, [] { Instance().Init(); });
}

}  // namespace features
