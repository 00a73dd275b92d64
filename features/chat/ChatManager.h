#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "protocol/chat.pb.h"

namespace google::protobuf {
class Message;
}

namespace features {

// The chat store: every chat line the server pushes, for all channels, in one pool of 1000 records
// allocated once. Lines travel between the chat views as slot numbers (0 to 999). Per channel the
// store keeps its slots in arrival order, and a short list of slots for the HUD preview whose last
// two entries are the two lines stored last; it keeps at most 1000 entries, since an older one names
// a slot that has been given to a newer line. It takes ChatListNtf (2404, nothing published) and
// ChatNtf (2403, Chat_NewMessage (31134) with the channel and the slot once stored). The views read
// it and never write it. It keeps at most maxChannels channels: the world and kingdom lists stay,
// another channel's list goes once its last line is given up, and a channel met when all are taken
// first gives up the lines of the other channel met earliest. Reset drops every line and channel
// (a new sign-in); nothing is written to disk. Main thread only.
//
// Texts from other players are kept as data: the records hold them as received, and the store never
// formats, parses or marks them up. A view shows them as plain text.
class ChatManager {
public:
    static constexpr std::int32_t messageCacheLength = 1000;
    static constexpr std::size_t maxChannels = 64;

    struct ChatMessage {
        std::int64_t channel = 0;
        std::int64_t senderId = 0;
        std::string senderName;
        std::string message;
        std::string senderAvatar;
        msg::chat::MsgType msgType = msg::chat::normal;  // never written from a notice
    };

    // Slots, oldest first. A channel's list object stays the same while the store keeps the channel
    // and keeps growing and shrinking as lines arrive and old lines are given up; giving up the
    // oldest moves no other entry.
    using SlotList = std::deque<std::int16_t>;

    // Made on first use; making it registers the two notice handlers.
    static ChatManager& Instance();

    ~ChatManager();
    ChatManager(const ChatManager&) = delete;
    ChatManager& operator=(const ChatManager&) = delete;

    // The global state's store initialisation: a new sign-in starts from an empty store.
    void Init() { Reset(); }
    void ClearOldMessage() {}
    // Back to the state of a new store: every slot free, only the empty world and kingdom lists.
    void Reset();

    // A copy of the record at `index` (0 = oldest) of the channel's list; an empty record for a
    // channel without a list or an index outside it.
    ChatMessage GetMessage(std::int64_t channel, std::int16_t index) const;
    // Sends ChatReq (2401) with the channel, the type and the text, unchanged.
    void SendChat(std::int64_t channel, const std::string& message, msg::chat::MsgType msgType);

    // --- reads ---
    const std::vector<ChatMessage>& messageCache() const { return messageCache_; }
    // The record of a slot; none for a number outside 0 to 999.
    const ChatMessage* Slot(std::int16_t slot) const;
    // Channel number to its slot list, channels in the order first met (world, kingdom, then others).
    const tsl::ordered_map<std::int64_t, std::shared_ptr<SlotList>>& messageDic() const { return messageDic_; }
    // The channel's slot list, none for a channel not met yet.
    std::shared_ptr<const SlotList> ChannelList(std::int64_t channel) const;
    const SlotList& messageInHUDList() const { return messageInHUDList_; }
    std::size_t FreeSlotCount() const { return cacheStack_.size(); }

    // Makes the global state's store initialisation (GameInstance::Init) take this store.
    static void InstallHooks();

private:
    ChatManager();
    friend struct std::default_delete<ChatManager>;

    void OnChatListNtf(const std::shared_ptr<google::protobuf::Message>& message);
    void OnChatNtf(const std::shared_ptr<google::protobuf::Message>& message);
    // Files the line in a slot and returns the slot number.
    std::int16_t Store(const msg::chat::ChatInfo& info);
    SlotList& ListOf(std::int64_t channel);
    void FreeOldest();
    // Gives the list's slots back to the pool and forgets the channel (never world or kingdom).
    void Forget(std::int64_t channel);

    std::vector<ChatMessage> messageCache_;
    std::vector<std::int16_t> cacheStack_;  // free slots; the top is the back
    tsl::ordered_map<std::int64_t, std::shared_ptr<SlotList>> messageDic_;
    SlotList messageInHUDList_;
};

}  // namespace features
