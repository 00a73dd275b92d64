#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/state/GameInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/chat/ChatManager.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/chat.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::ChatManager;
using msg::chat::ChatInfo;
using Slots = std::vector<std::int16_t>;

class ChatManagerTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ChatManager::Instance();
        core::EventManager::Instance().Subscribe(
            core::Chat_NewMessage,
            core::MyEventAction<std::int64_t, std::int16_t>::FromClosure(
                [this](std::int64_t channel, std::int16_t slot) { news.emplace_back(channel, slot); }, this));
    }

    static ChatInfo Line(std::int64_t channel, const std::string& text, std::int64_t sender = 5) {
        ChatInfo info;
        info.set_channel(channel);
        info.set_msg(text);
        info.set_senderrid(sender);
        info.set_sendername("name" + std::to_string(sender));
        info.set_senderavatar("avatar" + std::to_string(sender));
        info.set_senderlevel(30);
        info.set_senderkingid(2);
        return info;
    }
    void One(const ChatInfo& info) {
        msg::chat::ChatNtf ntf;
        *ntf.mutable_chatinfo() = info;
        server->Inject(msg::MsgCode::Msg_Chat_ChatNtf, ntf);
    }
    void Many(const std::vector<ChatInfo>& infos) {
        msg::chat::ChatListNtf ntf;
        for (const auto& i : infos) *ntf.add_chatinfos() = i;
        server->Inject(msg::MsgCode::Msg_Chat_ChatListNtf, ntf);
    }
    static ChatManager& store() { return ChatManager::Instance(); }
    static Slots List(std::int64_t channel) {
        auto list = store().ChannelList(channel);
        return list ? Slots(list->begin(), list->end()) : Slots{};
    }
    static Slots Hud() { return Slots(store().messageInHUDList().begin(), store().messageInHUDList().end()); }

    std::vector<std::pair<std::int64_t, std::int16_t>> news;
};

TEST_F(ChatManagerTest, SlotsAreHandedOutFromTheTopAndRecordsKeepOnlyTheShownFields) {
    ChatInfo first = Line(0, "hello {0} <color=red>x</color>", 11);
    first.set_msgtype(static_cast<msg::chat::MsgType>(5));
    One(first);
    One(Line(1, "second", 12));

    EXPECT_EQ(news, (std::vector<std::pair<std::int64_t, std::int16_t>>{{0, 999}, {1, 998}}));
    EXPECT_EQ(List(0), Slots{999});
    EXPECT_EQ(List(1), Slots{998});
    const auto* record = store().Slot(999);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->channel, 0);
    EXPECT_EQ(record->senderId, 11);
    EXPECT_EQ(record->senderName, "name11");
    EXPECT_EQ(record->senderAvatar, "avatar11");
    EXPECT_EQ(record->message, "hello {0} <color=red>x</color>") << "kept as data";
    EXPECT_EQ(record->msgType, msg::chat::normal);
    EXPECT_EQ(store().Slot(-1), nullptr);
    EXPECT_EQ(store().Slot(1000), nullptr);
}

TEST_F(ChatManagerTest, TheHudListKeepsTheLatestTwoOfAListAndGrowsWithSingles) {
    Many({Line(0, "a"), Line(0, "b"), Line(1, "c")});
    EXPECT_EQ(Hud(), (Slots{998, 997}));
    EXPECT_TRUE(news.empty()) << "a list notice publishes nothing";

    for (int i = 0; i < 3; ++i) One(Line(0, "s"));
    EXPECT_EQ(news.size(), 3u);
    EXPECT_EQ(Hud(), (Slots{998, 997, 996, 995, 994}));

    Many({Line(0, "d"), Line(0, "e")});
    EXPECT_EQ(Hud(), (Slots{996, 995, 994, 993, 992}));
    EXPECT_EQ(List(0), (Slots{999, 998, 996, 995, 994, 993, 992}));
    EXPECT_EQ(List(1), Slots{997});
}

// Giving up the oldest entry of a list moves none of the others.
TEST_F(ChatManagerTest, GivingUpTheFrontOfAListMovesNoOtherEntry) {
    for (int i = 0; i < 300; ++i) One(Line(0, "s"));
    const std::int16_t* newest = &store().messageInHUDList().back();
    Many({Line(0, "a")});
    const auto& hud = store().messageInHUDList();
    ASSERT_EQ(hud.size(), 300u);
    EXPECT_EQ(&hud[hud.size() - 2], newest);
    EXPECT_EQ(*newest, 700);

    Many(std::vector<ChatInfo>(699, Line(0, "w")));
    ASSERT_EQ(store().FreeSlotCount(), 0u);
    const auto list = store().ChannelList(0);
    const std::int16_t* kept = &(*list)[500];
    One(Line(1, "k"));
    EXPECT_EQ(&(*list)[499], kept) << "the world list gave up its front in place";
}

// Past 1000 single notices the oldest entries name slots that newer lines took: they go.
TEST_F(ChatManagerTest, TheHudListKeepsAtMostAPoolOfEntries) {
    for (int i = 0; i < 5000; ++i) One(Line(0, "s" + std::to_string(i)));
    const auto& hud = store().messageInHUDList();
    ASSERT_EQ(hud.size(), static_cast<std::size_t>(ChatManager::messageCacheLength));
    EXPECT_EQ(store().Slot(hud.back())->message, "s4999");
    EXPECT_EQ(store().Slot(hud[hud.size() - 2])->message, "s4998");
    EXPECT_EQ(news.size(), 5000u);
}

TEST_F(ChatManagerTest, AFullPoolGivesUpTheOldestWorldLineForALineOfAnyChannel) {
    std::vector<ChatInfo> fill;
    for (int i = 0; i < 999; ++i) fill.push_back(Line(0, "w" + std::to_string(i)));
    fill.push_back(Line(1, "k0"));
    Many(fill);
    EXPECT_EQ(store().FreeSlotCount(), 0u);
    ASSERT_EQ(List(0).size(), 999u);

    One(Line(1, "k1"));
    EXPECT_EQ(List(0).size(), 998u);
    EXPECT_EQ(List(0).front(), 998) << "the oldest world line left";
    EXPECT_EQ(List(1), (Slots{0, 999}));
    EXPECT_EQ(store().Slot(999)->message, "k1");
    EXPECT_EQ(news.back(), (std::pair<std::int64_t, std::int16_t>{1, 999}));

    One(Line(0, "w"));
    EXPECT_EQ(List(0).front(), 997);
    EXPECT_EQ(List(0).back(), 998);
}

TEST_F(ChatManagerTest, WithoutWorldLinesTheFullestChannelGivesUpItsOldest) {
    std::vector<ChatInfo> fill;
    for (int i = 0; i < 600; ++i) fill.push_back(Line(1, "k"));
    for (int i = 0; i < 400; ++i) fill.push_back(Line(7, "x"));
    Many(fill);
    One(Line(7, "new"));
    EXPECT_EQ(List(1).size(), 599u);
    EXPECT_EQ(List(7).size(), 401u);
    EXPECT_EQ(List(7).back(), 999);
    for (const auto& [channel, list] : store().messageDic()) {
        for (std::size_t i = 1; i < list->size(); ++i) EXPECT_NE((*list)[i], (*list)[i - 1]);
    }
}

TEST_F(ChatManagerTest, AnUnknownChannelGetsItsOwnListAfterWorldAndKingdom) {
    One(Line(42, "far"));
    std::vector<std::int64_t> channels;
    for (const auto& [channel, list] : store().messageDic()) channels.push_back(channel);
    EXPECT_EQ(channels, (std::vector<std::int64_t>{0, 1, 42}));
    EXPECT_EQ(List(42), Slots{999});
}

// Never more channels than the cap: a new channel past it forgets the other channel met earliest
// and gives its lines back to the pool.
TEST_F(ChatManagerTest, ChannelsAreCappedAndAChannelWithoutLinesIsForgotten) {
    std::vector<ChatInfo> fill;
    for (int i = 0; i < ChatManager::messageCacheLength; ++i) fill.push_back(Line(100 + i, "x"));
    Many(fill);
    ASSERT_EQ(store().messageDic().size(), ChatManager::maxChannels);
    // Channels 100 onwards were forgotten as later ones came; the latest ones hold their line.
    const std::int64_t last = 100 + ChatManager::messageCacheLength - 1;
    EXPECT_EQ(List(last).size(), 1u);
    EXPECT_EQ(store().ChannelList(100), nullptr);
    EXPECT_EQ(store().FreeSlotCount() + (ChatManager::maxChannels - 2), static_cast<std::size_t>(ChatManager::messageCacheLength));
    // World and kingdom stay, in front, empty.
    auto it = store().messageDic().begin();
    EXPECT_EQ(it->first, 0);
    EXPECT_EQ((++it)->first, 1);

}

// A new sign-in starts from an empty store; a list a view still holds is emptied too.
TEST_F(ChatManagerTest, ResetEmptiesEveryListAndFreesEverySlot) {
    One(Line(0, "a"));
    One(Line(42, "b"));
    auto held = store().ChannelList(0);
    store().Reset();
    EXPECT_TRUE(held->empty());
    EXPECT_EQ(store().FreeSlotCount(), static_cast<std::size_t>(ChatManager::messageCacheLength));
    EXPECT_EQ(store().messageDic().size(), 2u);
    EXPECT_TRUE(store().messageInHUDList().empty());
    EXPECT_TRUE(store().Slot(999)->message.empty());
    One(Line(0, "c"));
    EXPECT_EQ(List(0), Slots{999});
}

TEST_F(ChatManagerTest, GetMessageReadsByPositionAndGivesAnEmptyRecordOutsideTheList) {
    One(Line(1, "first", 3));
    One(Line(1, "second", 4));
    EXPECT_EQ(store().GetMessage(1, 1).message, "second");
    EXPECT_EQ(store().GetMessage(1, 0).senderId, 3);
    for (auto [channel, index] : {std::pair<std::int64_t, std::int16_t>{1, 2}, {1, -1}, {0, 0}, {9, 0}}) {
        const auto m = store().GetMessage(channel, index);
        EXPECT_TRUE(m.message.empty() && m.senderName.empty() && m.senderId == 0 && m.channel == 0)
            << channel << "/" << index;
    }
}

TEST_F(ChatManagerTest, EmptyOrForeignNoticesAreIgnored) {
    server->Inject(msg::MsgCode::Msg_Chat_ChatNtf, msg::chat::ChatNtf());
    server->Inject(msg::MsgCode::Msg_Chat_ChatNtf, msg::chat::ChatListNtf());
    server->Inject(msg::MsgCode::Msg_Chat_ChatListNtf, msg::chat::ChatListNtf());
    EXPECT_TRUE(news.empty());
    EXPECT_TRUE(store().messageInHUDList().empty());
    EXPECT_EQ(store().FreeSlotCount(), 1000u);
}

TEST_F(ChatManagerTest, SendChatSendsTheTextUnchanged) {
    store().SendChat(1, "{0} <b>hi</b> %s", msg::chat::normal);
    const auto sent = server->SentOf<msg::chat::ChatReq>(msg::MsgCode::Msg_Chat_ChatReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->channel(), 1);
    EXPECT_EQ(sent[0]->msg(), "{0} <b>hi</b> %s");
}

TEST_F(ChatManagerTest, AResetFromANewMessageSubscriberLeavesNothingDangling) {
    core::EventManager::Instance().Subscribe(
        core::Chat_NewMessage,
        core::MyEventAction<std::int64_t, std::int16_t>::FromClosure(
            [](std::int64_t, std::int16_t) { platform::StateRegistry::ResetAll(); }, &news));
    One(Line(0, "boom"));
    EXPECT_EQ(news.size(), 1u);
    // The old store is gone with its handlers; a new one starts empty and takes lines again.
    server->Inject(msg::MsgCode::Msg_Chat_ChatNtf, msg::chat::ChatNtf());
    EXPECT_EQ(store().FreeSlotCount(), 1000u);
    Many({Line(0, "again")});
    EXPECT_EQ(List(0), Slots{999});
}

TEST_F(ChatManagerTest, TheGlobalStoreInitialisationMakesTheStore) {
    platform::StateRegistry::ResetAll();
    news.clear();
    core::EventManager::Instance().Subscribe(
        core::Chat_NewMessage,
        core::MyEventAction<std::int64_t, std::int16_t>::FromClosure(
            [this](std::int64_t channel, std::int16_t slot) { news.emplace_back(channel, slot); }, this));
    ChatManager::InstallHooks();
    app::GameInstance::Instance().Init();
    One(Line(1, "hi"));
    EXPECT_EQ(news, (std::vector<std::pair<std::int64_t, std::int16_t>>{{1, 999}}));
}

}  // namespace
