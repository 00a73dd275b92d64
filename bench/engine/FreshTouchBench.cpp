// Taps on a button by a device that gives every touch a fresh finger id: a tap (down, a frame, up,
// a frame) after 19,000 such taps beside one after none. The input pass holds only the fingers
// that are down and the latest outcomes, so the two cost the same.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/Ratio.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/StateRegistry.h"

namespace {

void BM_FreshIdTap(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    engine::Screen::SetResolution(1000, 800);
    auto script = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetSource(script);
    auto canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    auto go = engine::GameObject::Create("B");
    go->transform()->SetParent(canvas->transform(), false);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
    go->AddComponent<engine::Image>();
    int clicks = 0;
    go->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    auto& loop = engine::FrameLoop::Instance();
    int id = 0;
    const auto tap = [&] {
        script->Tap(++id, {500, 400});
        loop.Step(1.0f / 60.0f);
        loop.Step(1.0f / 60.0f);
    };
    for (std::int64_t i = 0; i < state.range(0); ++i) tap();
    for (auto _ : state) tap();
    if (clicks != id) state.SkipWithError("a tap missed the button");
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_FreshIdTap)->Arg(0)->Arg(19000);
bench_support::RatioEntry r1{"BM_FreshIdTap/19000", "BM_FreshIdTap/0", "aim: within 1.2"};

}  // namespace
