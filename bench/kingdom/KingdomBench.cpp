// One fold toggle of the member page's row list at 2,000 members (1,000 rows, every row shows
// itself again) beside a plain loop that writes the same three texts into 1,000 rows, with the aim
// of staying under 8 ms; the same toggle at 500 and 8,000 members (its work is linear in the rows:
// 4.0x the instructions at 4x the members; its time steps up some 3x between 1,000 and 2,000
// members, where the rows it touches outgrow a core's cache, and is linear on either side of the
// step, so 8,000 against 2,000 reads the growth past it), and one fold of the member screen's list
// (every row made again) at 500 and 2,000 members: a fold costs time linear in the rows, so 4x the
// members cost about 4x. And one scroll event of a grouped list of 10,000 nodes in 5 groups beside
// a plain overlap test of the same 10,000 rectangles. And the member page's first show (its start,
// which builds the grouped list, and its show, which makes one row per row of members, each
// subscribing to the list's change event) at 1,000 and 10,000 rows: 10x the rows cost about 10x;
// the same for its close (each row unsubscribing). Prints the ratios.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "app/ui/CompositeScrollView.h"
#include "app/ui/UIBindingBase.h"
#include "app/ui/UIRegistration.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/country/CountryUiRegistration.h"
#include "features/country/KingdomMemberListScrollView.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomMemberNode.h"
#include "features/kingdom/ui/KingdomMemberPage.h"
#include "features/kingdom/ui/KingdomMemberScrollView.h"
#include "features/kingdom/ui/KingdomUiRegistration.h"
#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "protocol/MsgCode.h"
#include "protocol/kingdom.pb.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using features::KingdomInstance;

const nlohmann::json* Find(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (auto it = node.find("children"); it != node.end()) {
        for (const auto& c : *it) {
            if (const auto* f = Find(c, name)) return f;
        }
    }
    return nullptr;
}

// A part of a shipped screen, standing alone, its screen classes not yet started.
std::shared_ptr<engine::GameObject> ShippedPart(const char* screenName, const char* partName) {
    std::ifstream in(std::string(KINGDOM_SOURCE_DIR) + "/assets/templates/screens/" + screenName + ".json");
    std::stringstream s;
    s << in.rdbuf();
    const auto screen = nlohmann::json::parse(s.str());
    const auto* part = Find(screen, partName);
    return engine::GameObject::Instantiate(engine::TemplateReader::BuildFromText(part->dump(), "bench"), nullptr);
}

// A list of a shipped screen, standing alone.
std::shared_ptr<engine::GameObject> ShippedList(const char* screenName, const char* listName) {
    std::ifstream in(std::string(KINGDOM_SOURCE_DIR) + "/assets/templates/screens/" + screenName + ".json");
    std::stringstream s;
    s << in.rdbuf();
    const auto screen = nlohmann::json::parse(s.str());
    const auto* list = Find(screen, listName);
    auto tmpl = engine::TemplateReader::BuildFromText(list->dump(), "bench");
    auto go = engine::GameObject::Instantiate(tmpl, nullptr);
    app::UIBindingBase::BindTree(*go);
    return go;
}

// `members` members in 5 levels, rows of two; the highest level unfolded.
void FillMembers(std::int64_t members) {
    auto& store = KingdomInstance::Instance();
    store.DicKingdomMemberInfoForShow.clear();
    store.DicKingdomMemberShow.clear();
    const auto rowsPerLevel = static_cast<std::int32_t>(members / 10);
    std::int64_t id = 1;
    for (std::int32_t level = 5; level >= 1; --level) {
        auto& rows = store.DicKingdomMemberInfoForShow[level];
        for (std::int32_t r = 1; r <= rowsPerLevel; ++r) {
            for (int k = 0; k < 2; ++k) {
                auto m = std::make_shared<msg::kingdom::KingdomMemberInfo>();
                m->set_id(id++);
                m->set_level(level);
                m->set_name("member " + std::to_string(id));
                m->set_power(id * 10);
                rows[r].push_back(m);
            }
        }
        store.DicKingdomMemberShow[level] = level == 5;
    }
}

// The kingdom info the member screen groups: `members` members in 5 levels.
void FillKingdom(std::int64_t members) {
    auto info = std::make_shared<msg::kingdom::KingdomInfo>();
    for (std::int64_t id = 1; id <= members; ++id) {
        auto* m = info->add_members();
        m->set_id(id);
        m->set_level(static_cast<std::int32_t>(5 - (id - 1) * 5 / members));
        m->set_name("member " + std::to_string(id));
        m->set_power(id * 10);
    }
    auto& store = KingdomInstance::Instance();
    store.PlayerKingdomInfo = info;
    store.KingdomMemberShowID = 1;
}

void Setup() {
    platform::StateRegistry::ResetAll();
    engine::UIWidgets::RegisterAll();
    app::UIRegistration::RegisterAll();
    features::kingdom::KingdomUiRegistration::RegisterAll();
    features::country::CountryUiRegistration::RegisterAll();
    // Names are looked up in the texts: empty localisation tables of every language.
    auto tables = std::make_shared<app::MemoryTableSource>();
    for (const char* t : {"Table_Localzh", "Table_Localen", "Table_Localde", "Table_Localfr"}) tables->assets[t] = "";
    app::TableManager::Instance().SetAssetSource(tables);
}

void BM_MemberFoldToggle(benchmark::State& state) {
    Setup();
    FillMembers(state.range(0));
    auto go = ShippedList("UICountryMain", "mKingdomMemberScrollView");
    auto list = go->GetComponent<features::kingdom::KingdomMemberScrollView>();
    list->OnShow(app::UIComponent::NoData());
    // Level 3's first row.
    const auto third = static_cast<std::size_t>(state.range(0) / 10 * 2);
    auto row = list->nodeList[third]->gameObject()->GetComponent<features::kingdom::KingdomMemberNode>();
    auto& tweens = engine::TweenEngine::Instance();
    for (auto _ : state) {
        row->ShowList();  // every row shows itself again
        benchmark::DoNotOptimize(KingdomInstance::Instance().DicKingdomMemberShow.size());
        // The rows' fade-ins end as frames would end them, outside the timing, so that they do
        // not pile up over the iterations of a run that steps no frames.
        state.PauseTiming();
        tweens.Clear();
        tweens.Step(0.0f, 0.0f);
        state.ResumeTiming();
    }
    engine::EngineObject::Destroy(go);
    platform::StateRegistry::ResetAll();
}

// The member screen's list folds a level: every row is dropped and made again.
void BM_MemberScreenFold(benchmark::State& state) {
    Setup();
    FillKingdom(state.range(0));
    auto go = ShippedList("UICountryMember", "mKingdomMemberListScrollView");
    auto list = go->GetComponent<features::country::KingdomMemberListScrollView>();
    list->OnStart();  // as its screen starts it
    list->OnShow(app::UIComponent::NoData());
    for (auto _ : state) {
        list->ClickRank(3);
        benchmark::DoNotOptimize(list->cacheObjs.size());
    }
    state.counters["objects"] = static_cast<double>(list->cacheObjs.size());
    engine::EngineObject::Destroy(go);
    platform::StateRegistry::ResetAll();
}

// A member page made afresh from the shipped template, over `members` members in the store and
// the kingdom info.
std::shared_ptr<engine::GameObject> FreshMemberPage(std::int64_t members) {
    Setup();
    FillKingdom(members);
    FillMembers(members);
    return ShippedPart("UICountryMain", "mKingdomMemberPage");
}

// Starts the page, which builds its grouped list, and shows it.
void ShowMemberPage(engine::GameObject& go) {
    app::UIBindingBase::BindTree(go);
    go.GetComponent<features::kingdom::KingdomMemberPage>()->OnShow(app::UIComponent::NoData());
}

// The member page's first show with `rows` rows of two members (and the same members in the
// kingdom info that its grouped list reads); each run shows a page made afresh.
void BM_MemberPageFirstShow(benchmark::State& state) {
    const std::int64_t members = state.range(0) * 2;
    for (auto _ : state) {
        state.PauseTiming();
        auto go = FreshMemberPage(members);
        state.ResumeTiming();
        ShowMemberPage(*go);
        state.PauseTiming();
        benchmark::DoNotOptimize(core::EventManager::Instance().SubscriberCount(core::KingdomMemberListChange));
        engine::EngineObject::Destroy(go);
        platform::StateRegistry::ResetAll();
        state.ResumeTiming();
    }
}

// The member page's close with `rows` rows: the page destroyed, each row unsubscribing from the
// list's change event as it goes; each run closes a page made and shown afresh.
void BM_MemberPageClose(benchmark::State& state) {
    const std::int64_t members = state.range(0) * 2;
    for (auto _ : state) {
        state.PauseTiming();
        auto go = FreshMemberPage(members);
        ShowMemberPage(*go);
        state.ResumeTiming();
        engine::EngineObject::Destroy(go);
        state.PauseTiming();
        benchmark::DoNotOptimize(core::EventManager::Instance().SubscriberCount(core::KingdomMemberListChange));
        go.reset();
        platform::StateRegistry::ResetAll();
        state.ResumeTiming();
    }
}

void BM_PlainRowTexts(benchmark::State& state) {
    Setup();
    std::vector<std::shared_ptr<engine::GameObject>> rows;
    std::vector<std::shared_ptr<engine::Text>> texts;
    for (int i = 0; i < 1000; ++i) {
        auto go = engine::GameObject::Create("row");
        for (int k = 0; k < 3; ++k) texts.push_back(go->AddComponent<engine::Text>());
        rows.push_back(go);
    }
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i]->SetText("Member:" + std::to_string(n + static_cast<int>(i)));
        benchmark::DoNotOptimize(texts.back()->text());
    }
    platform::StateRegistry::ResetAll();
}

std::shared_ptr<engine::GameObject> GroupedView(std::shared_ptr<app::CompositeScrollView>& view) {
    const std::string json = R"({"name": "list", "components": [
        {"type": "ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport", "movementType": 0}}],
      "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "fields": {"size": [600, 800]}}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"size": [600, 0]}}], "children": [
          {"name": "GroupTemplate", "components": [{"type": "RectTransform", "fields": {"size": [600, 80]}}]},
          {"name": "NodeTemplate", "components": [{"type": "RectTransform", "fields": {"size": [200, 100]}}]}]}]}]})";
    auto go = engine::GameObject::Instantiate(engine::TemplateReader::BuildFromText(json, "bench"), nullptr);
    view = go->AddComponent<app::CompositeScrollView>();
    view->OnStart();
    for (int g = 0; g < 5; ++g) {
        auto group = view->AddGroupCanvas(core::BoxedValue::From<std::int32_t>(g));
        for (int i = 0; i < 2000; ++i) view->AddNodeCanvas(core::BoxedValue::From<std::int32_t>(i), group);
    }
    view->ReLayout();
    return go;
}

void BM_GroupedListScroll(benchmark::State& state) {
    Setup();
    std::shared_ptr<app::CompositeScrollView> view;
    auto go = GroupedView(view);
    auto scroll = go->GetComponent<engine::ScrollRect>();
    bool down = true;
    for (auto _ : state) {
        scroll->SetContentPosition(engine::Vector2(0, down ? 50000.0f : 50100.0f));
        down = !down;
        benchmark::DoNotOptimize(view->idleNodes());
    }
    engine::EngineObject::Destroy(go);
    platform::StateRegistry::ResetAll();
}

void BM_PlainOverlapTest(benchmark::State& state) {
    Setup();
    std::shared_ptr<app::CompositeScrollView> view;
    auto go = GroupedView(view);
    std::vector<engine::Rect> rects;
    for (const auto& g : view->customCanvasList()) {
        for (const auto& n : g->nodeList) rects.push_back(n->rect);
    }
    engine::Rect viewport(0, 50000, 600, 800);
    for (auto _ : state) {
        int in = 0;
        for (const auto& r : rects) in += app::CompositeScrollView::IsOverlaps(viewport, r) ? 1 : 0;
        viewport.y = viewport.y == 50000 ? 50100 : 50000;
        benchmark::DoNotOptimize(in);
    }
    engine::EngineObject::Destroy(go);
    platform::StateRegistry::ResetAll();
}

}  // namespace

// 2,000 joins of a member the shown legion of 200 already holds, handled from the bus as the
// network dispatches them, beside the same number of plain scans of the legion's members: a join
// that changes nothing costs a look, not a copy of the legion.
void BM_HeldMemberJoins(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    engine::LogCapture quiet;
    auto& store = KingdomInstance::Instance();
    store.Init();
    FillKingdom(400);
    auto legion = std::make_shared<msg::kingdom::LegionDetailInfo>();
    *legion->mutable_simpleinfo()->mutable_leader() = store.PlayerKingdomInfo->members(0);
    for (int i = 1; i <= 200; ++i) *legion->add_members() = store.PlayerKingdomInfo->members(i);
    store.NowShowLegionInfo = legion;
    auto join = std::make_shared<msg::kingdom::JoinLegionNtf>();
    join->set_pid(100);
    const std::shared_ptr<google::protobuf::Message> message = join;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(
                msg::MsgCode::Msg_Kingdom_JoinLegionNtf, message);
        }
    }
    if (store.NowShowLegionInfo->members_size() != 200) state.SkipWithError("a held member was added again");
    platform::StateRegistry::ResetAll();
}

void BM_PlainMemberScans(benchmark::State& state) {
    msg::kingdom::LegionDetailInfo legion;
    for (int i = 1; i <= 200; ++i) legion.add_members()->set_id(i);
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < 2000; ++i) {
            for (const auto& m : legion.members()) found += m.id() == 100 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_MemberFoldToggle)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberScreenFold)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRowTexts)->Unit(benchmark::kMillisecond);
// Fixed runs: each makes a page and its store afresh outside the timing.
BENCHMARK(BM_MemberPageFirstShow)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberPageClose)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedListScroll);
BENCHMARK(BM_PlainOverlapTest);

bench_support::RatioEntry r1{"BM_MemberFoldToggle/2000", "BM_PlainRowTexts", "aim: one toggle under 8 ms"};
bench_support::RatioEntry r3{"BM_MemberFoldToggle/2000", "BM_MemberFoldToggle/500",
                             "4x the rows across the cache step: linear work, some 3x more time per row"};
bench_support::RatioEntry r3b{"BM_MemberFoldToggle/8000", "BM_MemberFoldToggle/2000",
                              "4x the rows past the cache step: aim about 4 (linear)"};
bench_support::RatioEntry r4{"BM_MemberScreenFold/2000", "BM_MemberScreenFold/500", "4x the rows: aim about 4 (linear)"};
bench_support::RatioEntry r5{"BM_MemberPageFirstShow/10000/iterations:3", "BM_MemberPageFirstShow/1000/iterations:3",
                             "10x the rows: aim about 10 (linear), under 15"};
bench_support::RatioEntry r6{"BM_MemberPageClose/10000/iterations:3", "BM_MemberPageClose/1000/iterations:3",
                             "closing: 10x the rows, aim about 10 (linear), under 15"};
BENCHMARK(BM_HeldMemberJoins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMemberScans)->Unit(benchmark::kMillisecond);
bench_support::RatioEntry r7{"BM_HeldMemberJoins", "BM_PlainMemberScans", "aim: within 10"};
bench_support::RatioEntry r2{"BM_GroupedListScroll", "BM_PlainOverlapTest", "aim: within 3"};

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
