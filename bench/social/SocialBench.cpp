// The chat list switched to a channel of 1,000 lines (one node per line) beside instantiating the
// same 1,000 nodes bare; one more line on that list beside one bare node; and a mail tab of 1,000
// mails (listing, newest-first sort, the rows in view) beside sorting the same records alone.
// Aims: a channel switch within a 60 Hz frame (16 ms), one line under 1 ms, a tab under 1 ms.
// One more line after 100 and after 10,000 lines: the same cost, the list reusing its nodes; and
// the open list growing from empty to 100 and to 1,000 lines: linear in the lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "core/EventManager.h"
#include "features/chat/ChatManager.h"
#include "features/chat/ui/ChatViews.h"
#include "features/mail/MailManager.h"
#include "features/mail/ui/MailItemNode.h"
#include "features/mail/ui/MailScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/chat.pb.h"
#include "protocol/email.pb.h"
#include "tables/system/Mail.pb.h"

namespace {

using MessagePtr = std::shared_ptr<google::protobuf::Message>;

using Tables = app::MemoryTableSource;

// Parents the new node first, then gives it a RectTransform of the passed size. It returns the
// node so that callers can chain the widget or view component onto it.
std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& parent, const char* name, engine::Vector2 size) {
    auto go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto r = go->AddComponent<engine::RectTransform>();
    r->SetSizeDelta(size);
    r->SetPivot(engine::Vector2(0, 1));
    return go;
}

// A scroll view with Viewport/Content; returns the content.
std::shared_ptr<engine::GameObject> ScrollHolder(std::shared_ptr<engine::GameObject>& holder, engine::Vector2 view) {
    // The root leaves through the reference and the content through the return value, since the
    // setups need both: the root takes the scroll view component, the content takes the row
    // template.
    holder = engine::GameObject::Create("list");
    holder->AddComponent<engine::RectTransform>()->SetSizeDelta(view);
    auto viewport = Child(holder, "Viewport", view);
    auto content = Child(viewport, "Content", engine::Vector2(view.x, 0));
    content->AddComponent<engine::VerticalLayoutGroup>();
    auto scroll = holder->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content->transform());
    scroll->SetViewport(viewport->transform());
    return content;
}

// Both sides get the same three child names, mLeftName and mLeftText included, even on the right
// bubble. Just the attached component type differs.
void Bubble(const std::shared_ptr<engine::GameObject>& item, const char* name, bool right) {
    auto b = Child(item, name, engine::Vector2(700, 140));
    if (right) {
        b->AddComponent<features::chat::ChatItemRight>();
    } else {
        b->AddComponent<features::chat::ChatItemLeft>();
    }
    Child(b, "mLeftName", engine::Vector2(500, 36))->AddComponent<engine::Text>();
    Child(b, "mLeftText", engine::Vector2(500, 80))->AddComponent<engine::Text>();
    Child(b, "mImg", engine::Vector2(96, 96))->AddComponent<engine::Image>();
}

// Holds the references a chat benchmark needs to its node tree. The benchmarks assign {} to it
// before their last ResetAll, so these references are dropped before the shared state is reset.
struct ChatSetup {
    std::shared_ptr<engine::GameObject> holder;
    std::shared_ptr<features::chat::ChatScrollView> list;
    std::shared_ptr<engine::GameObject> bareTemplate;
};

// Builds the chat list from an empty state and sends `lines` messages through the event the chat
// store listens to. It resets all shared state, so a setup made earlier must be released before
// this is called. With zero lines an empty list is still published.
ChatSetup MakeChat(int lines) {
    platform::StateRegistry::ResetAll();
    engine::UIWidgets::RegisterAll();
    ChatSetup s;
    auto content = ScrollHolder(s.holder, engine::Vector2(760, 820));
    auto item = Child(content, "ChatItem", engine::Vector2(760, 150));
    item->AddComponent<features::chat::ChatItem>();
    Bubble(item, "mChatItemLeft", false);
    Bubble(item, "mChatItemRight", true);
    // The bare template is cloned before the scroll view exists and without a parent, so it is a
    // plain copy of the row that the list's own start-up cannot have touched.
    s.bareTemplate = engine::GameObject::Instantiate(item, nullptr, true);
    s.list = s.holder->AddComponent<features::chat::ChatScrollView>();
    // OnStart is called by hand, after the content and its row template are in place.
    s.list->OnStart();
    auto ntf = std::make_shared<msg::chat::ChatListNtf>();
    for (int i = 0; i < lines; ++i) {
        auto* info = ntf->add_chatinfos();
        // The sender ids cycle through 0, 1 and 2, so 1000 lines hold 334 from id 0 and 333 from
        // each of the others.
        info->set_senderrid(i % 3);
        info->set_sendername("Player " + std::to_string(i));
        info->set_msg("a line of chat number " + std::to_string(i));
    }
    // Called for its effect alone: after the reset the manager has to be created before the
    // publish below, or nothing would be there to store the lines.
    features::ChatManager::Instance();
    // The explicit MessagePtr argument turns the pointer into one to the base message, so the
    // event is published with the same payload type for every message kind.
    core::EventManager::Instance().Publish<MessagePtr>(msg::MsgCode::Msg_Chat_ChatListNtf, ntf);
    return s;
}

// The store is filled once, outside the loop. Each pass shows channel value 0 again, so the time
// is that of showing a list whose lines are already stored.
void BM_ChatChannelSwitch(benchmark::State& state) {
    auto s = MakeChat(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.list->OnShow(core::BoxedValue::From<std::int64_t>(0));
        benchmark::DoNotOptimize(s.list->nodeList.size());
    }
    s = {};
    platform::StateRegistry::ResetAll();
}

// Instantiates the row template under the content of an empty list, so no chat line is involved.
void BM_BareNodes(benchmark::State& state) {
    auto s = MakeChat(0);
    auto parent = s.list->content->transform();
    std::vector<std::shared_ptr<engine::GameObject>> made;
    for (auto _ : state) {
        // Destroying the previous batch is part of the timed pass. The first pass has nothing to
        // destroy; each later one destroys and creates range(0) nodes.
        for (const auto& go : made) engine::EngineObject::Destroy(go);
        made.clear();
        for (int i = 0; i < state.range(0); ++i) made.push_back(engine::GameObject::Instantiate(s.bareTemplate, parent, true));
        benchmark::DoNotOptimize(made.size());
    }
    made.clear();
    s = {};
    platform::StateRegistry::ResetAll();
}

void BM_ChatOneMoreLine(benchmark::State& state) {
    // The store starts at its full 1000 lines, so every line published in the loop arrives past
    // the limit.
    auto s = MakeChat(1000);
    s.list->OnShow(core::BoxedValue::From<std::int64_t>(0));
    auto ntf = std::make_shared<msg::chat::ChatNtf>();
    ntf->mutable_chatinfo()->set_sendername("Late");
    ntf->mutable_chatinfo()->set_msg("one more line");
    int n = 0;
    for (auto _ : state) {
        // Before the 1000th, 2000th and each further thousandth line the list is shown again with
        // the clock stopped, so that the cost of a whole refresh is not charged to a single line.
        if (++n % 1000 == 0) {
            state.PauseTiming();
            s.list->OnShow(core::BoxedValue::From<std::int64_t>(0));
            state.ResumeTiming();
        }
        // The same message object is published each time, so building it is not part of the
        // figure.
        core::EventManager::Instance().Publish<MessagePtr>(msg::MsgCode::Msg_Chat_ChatNtf, ntf);
        benchmark::DoNotOptimize(s.list->nodeList.size());
    }
    s = {};
    platform::StateRegistry::ResetAll();
}

// The shown list after `lines` lines arrived one by one while it was open (the store keeps 1000).
ChatSetup ChatAfter(std::int64_t lines, const std::shared_ptr<msg::chat::ChatNtf>& ntf) {
    // The list is shown before the first line is sent; the lines then reach an open list one by
    // one instead of being loaded together as MakeChat would do.
    auto s = MakeChat(0);
    s.list->OnShow(core::BoxedValue::From<std::int64_t>(0));
    for (std::int64_t i = 0; i < lines; ++i) core::EventManager::Instance().Publish<MessagePtr>(msg::MsgCode::Msg_Chat_ChatNtf, ntf);
    return s;
}

// One more line on an open list that has followed `lines` lines: below the store's 1000 the list
// grows by a node; past it the list reuses its top node. The cost must not grow with the lines.
void BM_ChatLineAfter(benchmark::State& state) {
    auto ntf = std::make_shared<msg::chat::ChatNtf>();
    ntf->mutable_chatinfo()->set_sendername("Someone");
    ntf->mutable_chatinfo()->set_msg("a line of chat");
    const std::int64_t lines = state.range(0);
    auto s = ChatAfter(lines, ntf);
    // Counts lines just for the short list, because the size test below comes first and cuts the
    // condition short. With 100 lines the list grows to at most 200 before it is rebuilt; with
    // 10000 no rebuild happens.
    int n = 0;
    for (auto _ : state) {
        // A short list is rebuilt every 100 lines so that it stays near its size.
        if (lines < features::ChatManager::messageCacheLength && ++n % 100 == 0) {
            state.PauseTiming();
            // The old setup is released on a line of its own. In a single assignment ChatAfter
            // would run first and reset the shared state while the old nodes were still held.
            s = {};
            s = ChatAfter(lines, ntf);
            state.ResumeTiming();
        }
        core::EventManager::Instance().Publish<MessagePtr>(msg::MsgCode::Msg_Chat_ChatNtf, ntf);
        benchmark::DoNotOptimize(s.list->nodeList.size());
    }
    s = {};
    platform::StateRegistry::ResetAll();
}

// The open list growing from empty to `lines` lines, one line at a time (a node more each, up to
// the store's 1000): linear in the lines, so 10x the lines cost about 10x.
void BM_ChatGrowFromEmpty(benchmark::State& state) {
    auto ntf = std::make_shared<msg::chat::ChatNtf>();
    ntf->mutable_chatinfo()->set_sendername("Someone");
    ntf->mutable_chatinfo()->set_msg("a line of chat");
    for (auto _ : state) {
        // Every pass needs a fresh empty list, so building and showing it happens with the clock
        // stopped and just the arriving lines are timed.
        state.PauseTiming();
        auto s = MakeChat(0);
        s.list->OnShow(core::BoxedValue::From<std::int64_t>(0));
        state.ResumeTiming();
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            core::EventManager::Instance().Publish<MessagePtr>(msg::MsgCode::Msg_Chat_ChatNtf, ntf);
        }
        benchmark::DoNotOptimize(s.list->nodeList.size());
        state.PauseTiming();
        // Releasing the nodes here keeps it out of the measurement: left to the end of the scope,
        // it would happen after timing resumes and grow with the number of lines.
        s = {};
        state.ResumeTiming();
    }
    platform::StateRegistry::ResetAll();
}

// Anchor for one more line: each pass creates a single node. Unlike in BM_BareNodes, destroying
// the nodes is not timed.
void BM_BareNode(benchmark::State& state) {
    auto s = MakeChat(0);
    auto parent = s.list->content->transform();
    std::vector<std::shared_ptr<engine::GameObject>> made;
    for (auto _ : state) {
        // Once 1000 nodes are held they are destroyed with the clock stopped, so neither the
        // memory nor the number of siblings grows with the iteration count.
        if (made.size() >= 1000) {
            state.PauseTiming();
            for (const auto& go : made) engine::EngineObject::Destroy(go);
            made.clear();
            state.ResumeTiming();
        }
        made.push_back(engine::GameObject::Instantiate(s.bareTemplate, parent, true));
    }
    made.clear();
    s = {};
    platform::StateRegistry::ResetAll();
}

// Has no bare template, unlike the chat setup, because the mail anchor sorts records and creates
// no nodes.
struct MailSetup {
    std::shared_ptr<engine::GameObject> holder;
    std::shared_ptr<features::mail::MailScrollView> list;
};

// Resets the shared state, then installs the tables, stores the mails and builds the view, in that
// order. An earlier setup must therefore be released before the call.
MailSetup MakeMail(int mails) {
    platform::StateRegistry::ResetAll();
    engine::UIWidgets::RegisterAll();
    auto tables = std::make_shared<Tables>();
    ExcelToProtobuf::Table_Mail rows;
    (*rows.mutable_data())[1].set_id(1);
    (*rows.mutable_data())[1].set_title("t");
    (*rows.mutable_data())[1].set_content("c");
    // One row is enough for any number of mails, since each mail below names template 1.
    tables->assets["Table_Mail"] = rows.SerializeAsString();
    tables->assets["Table_Localzh"] = "";
    tables->assets["Table_Localen"] = "";
    app::TableManager::Instance().SetAssetSource(tables);
    auto pull = std::make_shared<msg::email::PullEmailAck>();
    for (int i = 0; i < mails; ++i) {
        auto* m = pull->add_emailinfos();
        m->set_id(i + 1);
        m->set_templateid(1);
        // Scatters the times so that the newest-first sort has work to do. For 1000 mails they run
        // 0, 919, 838, 757 and so on; 7919 shares no factor with 1000, so no time repeats. The
        // product fits an int up to i = 271181. With zero mails the loop body, and so the modulo,
        // never runs.
        m->set_receivetime((i * 7919) % mails);
    }
    // The second argument is a reference into the message held by the first, so the message must
    // live as long as that list is read.
    features::MailManager::Instance().ModifyMails(pull, pull->emailinfos());
    MailSetup s;
    auto content = ScrollHolder(s.holder, engine::Vector2(640, 700));
    auto row = Child(content, "MailItemNode", engine::Vector2(640, 140));
    row->AddComponent<features::mail::MailItemNode>();
    for (const char* b : {"mBG1", "mBG2", "mBG3"}) {
        auto go = Child(row, b, engine::Vector2(100, 100));
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>();
    }
    for (const char* t : {"mMailTitle", "mMailText", "mMailTime"}) Child(row, t, engine::Vector2(400, 40))->AddComponent<engine::Text>();
    for (const char* i : {"mMailIcon", "mGiftIcon1", "mGiftIcon2", "mRedDot"}) Child(row, i, engine::Vector2(40, 40))->AddComponent<engine::Image>();
    s.list = s.holder->AddComponent<features::mail::MailScrollView>();
    s.list->OnStart();
    return s;
}

void BM_MailTabSwitch(benchmark::State& state) {
    auto s = MakeMail(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The records go into the view's static list first, and OnShow is then given just the tab
        // number. Both steps are timed, since a tab switch needs both.
        features::MailManager::Instance().GetMailListByType(0, features::mail::MailScrollView::dataList());
        s.list->OnShow(core::BoxedValue::From<std::int32_t>(0));
        benchmark::DoNotOptimize(features::mail::MailScrollView::itemNodes().size());
    }
    s = {};
    platform::StateRegistry::ResetAll();
}

// Uses the full mail setup although no view is shown, so that both sides work on the same stored
// records.
void BM_MailSortOnly(benchmark::State& state) {
    auto s = MakeMail(static_cast<int>(state.range(0)));
    std::vector<features::MailManager::MailPtr> list;
    for (auto _ : state) {
        // The list is fetched again before each sort, inside the timing, as the tab switch does
        // it. Without this every pass after the first would sort a list already in order.
        features::MailManager::Instance().GetMailListByType(0, list);
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->receivetime() > b->receivetime(); });
        benchmark::DoNotOptimize(list.data());
    }
    s = {};
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_ChatChannelSwitch)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareNodes)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatOneMoreLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareNode)->Unit(benchmark::kMicrosecond);
// The two sizes lie on either side of the store's limit of 1000: at 100 the list still adds nodes,
// at 10000 it has long been reusing them.
BENCHMARK(BM_ChatLineAfter)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatGrowFromEmpty)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailTabSwitch)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MailSortOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The names must match the registered ones, with the argument as a suffix: /1000 here, none for
// the one-line pair below. The aim in the text is for the time of the first benchmark itself, not
// for the ratio.
bench_support::RatioEntry r1{"BM_ChatChannelSwitch/1000", "BM_BareNodes/1000", "aim: under 16 ms absolute"};
bench_support::RatioEntry r2{"BM_ChatOneMoreLine", "BM_BareNode", "aim: under 1 ms absolute"};
bench_support::RatioEntry r4{"BM_ChatLineAfter/10000", "BM_ChatLineAfter/100", "aim: flat, within 1.5"};
// A pass covers the whole growth, not one line, so linear cost shows as a ratio near 1000 / 100 =
// 10. In the flat pair above a pass is one line, so there the ratio should stay near 1.
bench_support::RatioEntry r5{"BM_ChatGrowFromEmpty/1000", "BM_ChatGrowFromEmpty/100", "10x the lines: aim about 10 (linear)"};
bench_support::RatioEntry r3{"BM_MailTabSwitch/1000", "BM_MailSortOnly/1000", "aim: under 1 ms absolute"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
