// The bag grid over 10,000 items of one type: the listing a Bag_Item_Change redraw runs twice
// (collect, look up every row, stable sort by colour) beside its anchor, a std::stable_sort of the
// same precomputed keys; and one scroll step that moves a row of cells, at 10,000 items beside the
// same step at 100, which should cost the same; and the whole redraw of the open bag screen that a
// Bag_Item_Change runs (tabs once, grid twice, the detail panel), built from its shipped template.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>
#include <vector>

#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "features/items/ItemInstance.h"
#include "app/ui/UIBindingBase.h"
#include "app/ui/UIComponent.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/items/ui/BagGridScrollView.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/UIBagNew.h"
#include "platform/engine/TemplateReader.h"
#include "ui/UIKitRegistration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_type.pb.h"
#include "tests/tables/TableBytes.h"

namespace {

using features::itemsui::BagGridScrollView;
using features::itemsui::BagItemNode;
constexpr int kItemRows = 60;

void Fill(int count) {
    platform::StateRegistry::ResetAll();
    auto tables = std::make_shared<app::MemoryTableSource>();
    for (int i = 1; i <= kItemRows; ++i) {
        ExcelToProtobuf::Item row;
        row.set_type(1);
        row.set_color(1 + i % 5);
        row.set_icon("icon");
        tables->assets["Table_Item"] += tables_test::Entry(1000 + i, row);
    }
    ExcelToProtobuf::Item_type type;
    type.set_id(1);
    type.set_tab_show(true);
    type.set_tab_order(1);
    tables->assets["Table_Item_type"] += tables_test::Entry(1, type);
    app::TableManager::Instance().SetAssetSource(tables);
    auto& bag = features::ItemInstance::Instance().PlayerItems;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<msg::structs::ItemInfo>();
        item->set_uid(i + 1);
        item->set_cfgid(1001 + i % kItemRows);
        item->set_count(1 + i % 7);
        bag.emplace(i + 1, item);
    }
}

void BM_BagListing(benchmark::State& state) {
    Fill(10000);
    for (auto _ : state) benchmark::DoNotOptimize(BagGridScrollView::Collect(1).size());
    platform::StateRegistry::ResetAll();
}

void BM_StableSortOfTheColours(benchmark::State& state) {
    Fill(10000);
    std::vector<std::pair<std::int64_t, std::int64_t>> keys;
    for (const auto& [uid, item] : features::ItemInstance::Instance().PlayerItems) keys.emplace_back(1 + item->cfgid() % 5, uid);
    for (auto _ : state) {
        auto copy = keys;
        std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(copy.data());
    }
    platform::StateRegistry::ResetAll();
}

// A grid of 900 × 700 with 140 × 150 cells, built in code with the cell parts the cells draw.
std::shared_ptr<BagGridScrollView> Grid(std::shared_ptr<engine::GameObject>& root) {
    root = engine::GameObject::Create("mBagGridScrollView");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(900, 700));
    root->AddComponent<engine::ScrollRect>();
    auto viewport = engine::GameObject::Create("Viewport");
    viewport->transform()->SetParent(root->transform(), false);
    auto content = engine::GameObject::Create("Content");
    content->transform()->SetParent(viewport->transform(), false);
    content->AddComponent<engine::RectTransform>();
    auto grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = engine::Vector2(140, 150);
    grid->spacing = engine::Vector2(10, 10);
    auto cell = engine::GameObject::Create("BagItemNode");
    cell->transform()->SetParent(content->transform(), false);
    cell->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(140, 150));
    auto item = engine::GameObject::Create("mItem");
    item->transform()->SetParent(cell->transform(), false);
    item->AddComponent<engine::Button>();
    for (const char* name : {"mIcon", "mBG", "mSelectImg"}) {
        auto part = engine::GameObject::Create(name);
        part->transform()->SetParent(item->transform(), false);
        part->AddComponent<engine::Image>();
    }
    auto text = engine::GameObject::Create("mText");
    text->transform()->SetParent(item->transform(), false);
    text->AddComponent<engine::Text>();
    cell->AddComponent<BagItemNode>();
    auto view = root->AddComponent<BagGridScrollView>();
    view->OnStart();
    return view;
}

void BM_ScrollStep(benchmark::State& state) {
    Fill(static_cast<int>(state.range(0)));
    std::shared_ptr<engine::GameObject> root;
    auto view = Grid(root);
    view->Show(features::itemsui::BagSelectNew{});
    auto content = view->content()->transform();
    float y = 0.0f;
    for (auto _ : state) {
        // One row (cell + spacing) down, then back up: two steps that each move one row of cells.
        y = y == 0.0f ? 160.0f : 0.0f;
        content->SetLocalPosition(engine::Vector3(0.0f, y, 0.0f));
        view->OnScroll(engine::Vector2());
    }
    engine::EngineObject::Destroy(root);
    platform::StateRegistry::ResetAll();
}

// The open bag screen, from the template the pack ships, shown once on the bag.
void BM_BagItemChangeRedraw(benchmark::State& state) {
    Fill(10000);
    ui::UIKitRegistration::RegisterAll();
    features::itemsui::ItemsUIRegistration::RegisterAll();
    std::ifstream file(std::string(BAG_BENCH_SOURCE_DIR) + "/assets/templates/screens/UIBagNew.json");
    std::stringstream text;
    text << file.rdbuf();
    auto tmpl = engine::TemplateReader::BuildFromText(text.str(), "UIBagNew");
    if (!tmpl) {
        state.SkipWithError("no UIBagNew template");
        return;
    }
    // A copy in the scene wakes its bindings, as an opened screen's does.
    auto screen = engine::GameObject::Instantiate(tmpl);
    app::UIBindingBase::BindTree(*screen);
    auto bag = screen->GetComponent<features::itemsui::UIBagNew>();
    if (!bag) {
        state.SkipWithError("UIBagNew did not bind");
        return;
    }
    bag->OnShow(app::UIComponent::NoData());
    if (!bag->mBagGridScrollView || bag->mBagGridScrollView->dataList.size() != 10000) {
        state.SkipWithError("the grid does not list the bag");
        return;
    }
    for (auto _ : state) core::EventManager::Instance().Publish(core::Bag_Item_Change);
    engine::EngineObject::Destroy(screen);
    engine::EngineObject::Destroy(tmpl);
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_BagItemChangeRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BagListing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSortOfTheColours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
bench_support::RatioEntry r1{"BM_BagListing", "BM_StableSortOfTheColours", "aim: within 5 (a redraw lists twice: under 8 ms)"};
bench_support::RatioEntry r3{"BM_BagItemChangeRedraw", "BM_StableSortOfTheColours", "aim: under 8 ms in all"};
bench_support::RatioEntry r2{"BM_ScrollStep/10000", "BM_ScrollStep/100", "aim: within 1.2"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
