// One fold toggle of the member page's row list at 2,000 members (1,000 rows, every row shows
// itself again) beside a plain loop that writes the same three texts into 1,000 rows, with the aim
// of staying under 8 ms; and one scroll event of a grouped list of 10,000 nodes in 5 groups beside
// a plain overlap test of the same 10,000 rectangles. Prints the ratios.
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
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomMemberNode.h"
#include "features/kingdom/ui/KingdomMemberScrollView.h"
#include "features/kingdom/ui/KingdomUiRegistration.h"
#include "nlohmann/json.hpp"
#include "platform/engine/GameObject.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"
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

// The shipped member row list, standing alone.
std::shared_ptr<engine::GameObject> MemberList() {
    std::ifstream in(std::string(KINGDOM_SOURCE_DIR) + "/assets/templates/screens/UICountryMain.json");
    std::stringstream s;
    s << in.rdbuf();
    const auto screen = nlohmann::json::parse(s.str());
    const auto* list = Find(screen, "mKingdomMemberScrollView");
    auto tmpl = engine::TemplateReader::BuildFromText(list->dump(), "bench");
    auto go = engine::GameObject::Instantiate(tmpl, nullptr);
    app::UIBindingBase::BindTree(*go);
    return go;
}

// 2,000 members in 5 levels: 1,000 rows of two.
void FillMembers() {
    auto& store = KingdomInstance::Instance();
    store.DicKingdomMemberInfoForShow.clear();
    store.DicKingdomMemberShow.clear();
    std::int64_t id = 1;
    for (std::int32_t level = 5; level >= 1; --level) {
        auto& rows = store.DicKingdomMemberInfoForShow[level];
        for (std::int32_t r = 1; r <= 200; ++r) {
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

void Setup() {
    platform::StateRegistry::ResetAll();
    engine::UIWidgets::RegisterAll();
    app::UIRegistration::RegisterAll();
    features::kingdom::KingdomUiRegistration::RegisterAll();
    // Names are looked up in the texts: empty localisation tables of every language.
    auto tables = std::make_shared<app::MemoryTableSource>();
    for (const char* t : {"Table_Localzh", "Table_Localen", "Table_Localde", "Table_Localfr"}) tables->assets[t] = "";
    app::TableManager::Instance().SetAssetSource(tables);
}

void BM_MemberFoldToggle(benchmark::State& state) {
    Setup();
    FillMembers();
    auto go = MemberList();
    auto list = go->GetComponent<features::kingdom::KingdomMemberScrollView>();
    list->OnShow(app::UIComponent::NoData());
    auto row = list->nodeList[400]->gameObject()->GetComponent<features::kingdom::KingdomMemberNode>();  // level 3's first row
    for (auto _ : state) {
        row->ShowList();  // every row shows itself again
        benchmark::DoNotOptimize(KingdomInstance::Instance().DicKingdomMemberShow.size());
    }
    engine::EngineObject::Destroy(go);
    platform::StateRegistry::ResetAll();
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

BENCHMARK(BM_MemberFoldToggle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRowTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedListScroll);
BENCHMARK(BM_PlainOverlapTest);

bench_support::RatioEntry r1{"BM_MemberFoldToggle", "BM_PlainRowTexts", "aim: one toggle under 8 ms"};
bench_support::RatioEntry r2{"BM_GroupedListScroll", "BM_PlainOverlapTest", "aim: within 3"};

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
