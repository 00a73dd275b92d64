// The recycling list scrolled by one row at 10,000 entries beside the same step at 100 entries
// (only the rows that move may cost), and one frame of the tween engine with 1,000 live tweens
// beside a plain loop that applies the same ease to the scale of 1,000 objects. Prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "platform/runtime/StateRegistry.h"
#include "ui/TipNode.h"
#include "ui/TipScrollView.h"

namespace {

std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& parent, const char* name,
                                          engine::Vector2 size) {
    auto go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto r = go->AddComponent<engine::RectTransform>();
    r->SetSizeDelta(size);
    r->SetPivot(engine::Vector2(0, 1));
    return go;
}

// A vertical list of `n` entries: a view 500 high over nodes 120 high (six nodes).
std::shared_ptr<ui::TipScrollView> MakeList(int n, std::shared_ptr<engine::GameObject>& holder) {
    holder = engine::GameObject::Create("list");
    auto rect = holder->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(engine::Vector2(600, 500));
    auto viewport = Child(holder, "Viewport", engine::Vector2(600, 500));
    auto content = Child(viewport, "Content", engine::Vector2(600, 0));
    content->AddComponent<engine::VerticalLayoutGroup>();
    auto node = Child(content, "TipNode", engine::Vector2(600, 120));
    node->AddComponent<ui::TipNode>();
    Child(node, "mTipText", engine::Vector2(600, 40))->AddComponent<engine::Text>();
    auto scroll = holder->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content->transform());
    scroll->SetViewport(viewport->transform());
    scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    auto list = holder->AddComponent<ui::TipScrollView>();
    list->OnStart();
    list->dataList.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) list->dataList[static_cast<std::size_t>(i)] = i;
    list->OnShow(app::UIComponent::NoData());
    return list;
}

void BM_RecyclingListRowStep(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    engine::UIWidgets::RegisterAll();
    std::shared_ptr<engine::GameObject> holder;
    auto list = MakeList(static_cast<int>(state.range(0)), holder);
    auto scroll = list->scrollRect();
    // Between rows 40 and 41 of the middle: each step moves one node and re-binds it.
    const float a = 40.0f * 120.0f + 1.0f;
    const float b = 41.0f * 120.0f + 1.0f;
    bool down = true;
    for (auto _ : state) {
        scroll->SetContentPosition(engine::Vector2(0.0f, down ? b : a));
        down = !down;
        benchmark::DoNotOptimize(list->lastHideCount);
    }
    holder.reset();
    list.reset();
    platform::StateRegistry::ResetAll();
}

void BM_TweenEngineFrame(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<engine::GameObject>> objs;
    objs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto go = engine::GameObject::Create("o");
        engine::TweenEngine::Scale(go->transform(), 2.0f, 0.5f)
            ->SetEase(engine::Ease::OutBack)
            ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        objs.push_back(go);
    }
    auto& tweens = engine::TweenEngine::Instance();
    tweens.Step(0.016f, 0.016f);
    for (auto _ : state) tweens.Step(0.016f, 0.016f);
    objs.clear();
    platform::StateRegistry::ResetAll();
}

// The same work by hand: the ease of each of 1,000 separate objects' scale, written whole like the
// engine writes it, so that the ratio shows the engine's own cost and not the scattered writes.
void BM_PlainEaseLoop(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<engine::GameObject>> objs;
    std::vector<engine::Transform*> targets;
    objs.reserve(n);
    targets.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        objs.push_back(engine::GameObject::Create("o"));
        targets.push_back(objs.back()->transform().get());
    }
    std::vector<float> elapsed(n, 0.0f);
    const engine::Vector3 from(1.0f, 1.0f, 1.0f);
    const engine::Vector3 to(2.0f, 2.0f, 2.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            float t = elapsed[i] + 0.016f;
            if (t >= 0.5f) t -= 0.5f;
            elapsed[i] = t;
            const float f = engine::Easing::Evaluate(engine::Ease::OutBack, t / 0.5f);
            targets[i]->SetLocalScale(engine::Vector3(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f,
                                                      from.z + (to.z - from.z) * f));
        }
        benchmark::ClobberMemory();
    }
    objs.clear();
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_RecyclingListRowStep)->Arg(100)->Arg(10000);
BENCHMARK(BM_TweenEngineFrame)->Arg(1000);
BENCHMARK(BM_PlainEaseLoop)->Arg(1000);

bench_support::RatioEntry r1{"BM_RecyclingListRowStep/10000", "BM_RecyclingListRowStep/100",
                             "aim: within 1.2 (only the moved row costs)"};
bench_support::RatioEntry r2{"BM_TweenEngineFrame/1000", "BM_PlainEaseLoop/1000", "aim: within 3"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
