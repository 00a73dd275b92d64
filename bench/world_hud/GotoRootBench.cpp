// One frame of the goto locator with 2,000 world objects, the target among them and on screen,
// beside a plain loop that does the same look-up, projections, angle and distance text into a
// fixed buffer. Reports the allocations per frame after warm-up (the locator's one new follow
// move per frame is part of its behaviour) and prints the ratio.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/state/GameInstance.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "features/tasks/GotoInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/StateRegistry.h"
#include "world/hud/GotoRoot.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"

namespace {

using engine::Vector3;

// Ids run from 1 to this number: the own troop takes 1 and the loop in Make fills 2 to 2000, so
// the dictionary holds exactly 2,000 records.
constexpr int kObjects = 2000;
// Must lie between 2 and kObjects, because the loop in Make creates the target and gives it a
// scene object; the flat loop reads both without checking.
constexpr std::int64_t kTarget = 1500;

// The locator's frame, reached from outside the frame loop.
class Locator : public world::hud::GotoRoot {
public:
    void Frame() { Update(); }
};

std::shared_ptr<engine::GameObject> Node(const std::shared_ptr<engine::Transform>& parent, const char* name) {
    auto go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

struct World {
    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<Locator> locator;
    std::shared_ptr<world::PlayerTroopData> own;
};

// Google Benchmark may call a benchmark function several times to settle its iteration count, so
// each call resets the state and builds the whole scene again, before the timed loop.
World Make() {
    platform::StateRegistry::ResetAll();
    auto tables = std::make_shared<app::MemoryTableSource>();
    for (const char* empty : {"Table_Localzh", "Table_Localen", "Table_Chapter_task", "Table_Target_priority"}) {
        tables->assets[empty] = "";
    }
    app::TableManager::Instance().SetAssetSource(tables);
    // The flat loop subtracts 960 and 540, half of this size, to centre its point; a change here
    // must be made there too.
    engine::Screen::SetResolution(1920, 1080);
    World w;
    auto cam = Node(nullptr, "Main Camera");
    // The camera stands 50 above and 60 behind the own troop, so the line to the troop falls about
    // 40 degrees, close to the pitch of 45. The target, 90 ahead and 40 to the right, stays in
    // view as well.
    cam->transform()->SetPosition(Vector3(100, 60, 40));
    cam->transform()->SetLocalEulerAngles(Vector3(45, 0, 0));
    w.camera = cam->AddComponent<engine::Camera>();
    w.camera->SetMain(true);

    auto root = Node(nullptr, "mGotoRoot");
    auto point = Node(root->transform(), "mPoint");
    Node(point->transform(), "mArrow");
    auto text = Node(root->transform(), "mPointText");
    Node(text->transform(), "mGotoText")->AddComponent<engine::Text>();
    auto holder = Node(text->transform(), "mPoint0");
    auto locator = Node(holder->transform(), "mLocator");
    auto pointer = Node(locator->transform(), "mPoint1");
    Node(pointer->transform(), "mLocatorArrow")->AddComponent<engine::Image>();
    Node(locator->transform(), "mLocatorText")->AddComponent<engine::Text>();
    Node(locator->transform(), "mLocatorTextBg")->AddComponent<engine::Image>();
    Node(locator->transform(), "mLocatorChestImg")->AddComponent<engine::Image>();
    auto badge = Node(root->transform(), "mInGoto");
    Node(badge->transform(), "mInGotoTitle")->AddComponent<engine::Text>();
    w.locator = root->AddComponent<Locator>();
    // No frame loop runs in this benchmark, so the start call is made by hand, once the tree of
    // named nodes is complete.
    w.locator->OnStart();

    auto& objects = app::GameInstance::Instance().allWorldObjDics;
    w.own = std::make_shared<world::PlayerTroopData>();
    w.own->id = 1;
    w.own->type = msg::enums::playerTroop;
    w.own->gameObject = Node(nullptr, "own");
    w.own->gameObject->transform()->SetPosition(Vector3(100, 10, 100));
    auto move = w.own->gameObject->AddComponent<world::CharacterMovement>();
    // BM_FlatLocatorLoop finds this child by the same name and uses the result unchecked, so the
    // two strings must stay equal.
    move->Arrows = Node(w.own->gameObject->transform(), "Check_annulus(Clone)")->transform();
    objects[1] = w.own;
    app::GameInstance::Instance().SetOwnPlayerTroopData(w.own);
    for (std::int64_t id = 2; id <= kObjects; ++id) {
        auto m = std::make_shared<world::MonsterData>();
        m->id = id;
        m->type = msg::enums::monster;
        // The other 1,998 monsters get no scene object: they only fill the dictionary that the
        // target is looked up in.
        if (id == kTarget) {
            m->gameObject = Node(nullptr, "target");
            m->gameObject->transform()->SetPosition(Vector3(140, 10, 130));
        }
        objects[id] = m;
    }
    auto& go = features::GotoInstance::Instance();
    go.TargetSpriteId = go.TargetSpriteId_Show = kTarget;
    // Repeats the x of the target's transform, as the next line does its z. From the own troop at
    // (100, 100) the target is 40 and 30 away, a distance of 50.
    go.TargetPosX = 140;
    go.TargetPosZ = 130;
    go.AutoGoing = true;
    return w;
}

void BM_GotoRootFrame(benchmark::State& state) {
    engine::LogCapture quiet;  // no task table: the icon's one line
    World w = Make();
    auto& tweens = engine::TweenEngine::Instance();
    // First-time allocations fall into these frames, before counting starts. The tween step
    // belongs to the frame, as it advances the follow move that the locator has just started.
    for (int i = 0; i < 3; ++i) {
        w.locator->Frame();
        tweens.Step(0.016f, 0.016f);
    }
    long allocs = 0;
    for (auto _ : state) {
        // Taking the difference around the two calls leaves out whatever is allocated between
        // iterations.
        const long before = bench_support::Allocations();
        w.locator->Frame();
        tweens.Step(0.016f, 0.016f);
        allocs += bench_support::Allocations() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    // Drops the scene references held here before the registry is reset.
    w = World{};
    platform::StateRegistry::ResetAll();
}

// The anchor: the same look-up, two projections, the angle and the distance text.
void BM_FlatLocatorLoop(benchmark::State& state) {
    World w = Make();
    char text[32];
    float out[4];
    const auto arrows = w.own->gameObject->transform()->Find("Check_annulus(Clone)");
    for (auto _ : state) {
        const auto& objects = app::GameInstance::Instance().allWorldObjDics;
        const auto found = objects.find(kTarget);
        const Vector3 t = found->second->gameObject->transform()->position();
        const Vector3 o = w.own->gameObject->transform()->position();
        const Vector3 s1 = w.camera->WorldToScreenPoint(arrows->position());
        const Vector3 s2 = w.camera->WorldToScreenPoint(t);
        out[0] = s1.x - 960;
        out[1] = s1.y - 540;
        // 57.29578 turns radians into degrees: offsets of 40 and 30 give about 36.87. Adding s2.x
        // times zero does not change the angle but makes it depend on the second projection, so
        // that work is not dropped as unused.
        out[2] = std::atan2(t.z - o.z, t.x - o.x) * 57.29578f + s2.x * 0.0f;
        const float d = std::hypot(t.x - o.x, t.z - o.z);
        // A distance of 50 gives "50km". The longest int has 11 characters, so with suffix and
        // terminator the text needs at most 14 of the 32 bytes.
        std::snprintf(text, sizeof text, "%dkm", static_cast<int>(d));
        out[3] = d;
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(text);
    }
    w = World{};
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_GotoRootFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatLocatorLoop)->Unit(benchmark::kMicrosecond);

// The names must match the registered functions. The aim is a time per frame, 50 in the
// microseconds reported above, and not a limit on the ratio.
bench_support::RatioEntry ratio{"BM_GotoRootFrame", "BM_FlatLocatorLoop", "aim: under 0.05 ms a frame"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
