// One frame of the monster markers with 2,000 world objects, 200 of them monsters and 40 of those
// on screen, beside a plain loop that projects and clamps the same 200 points into a flat array.
// Reports the allocations per frame after warm-up (aim: 0) and prints the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "app/state/GameInstance.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/StateRegistry.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/screens/MonsterTip.h"
#include "world/screens/MonsterTips.h"

namespace {

using engine::Vector3;

// Counts the own troop too: it takes one place, and the loop in Make, which starts at 1, adds the
// other 1,999.
constexpr int kObjects = 2000;
constexpr int kMonsters = 200;
constexpr int kOnScreen = 40;

struct World {
    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<world::MonsterTips> tips;
    std::vector<Vector3> monsterPlaces;
};

// Camera at (0, 0, -10) looking along +z; on-screen monsters in a small patch in front, the
// others far to the sides.
World Make() {
    platform::StateRegistry::ResetAll();
    // BM_FlatProjectLoop repeats this size as W and H, so the two must change together.
    engine::Screen::SetResolution(1920, 1080);
    World w;
    auto cam = engine::GameObject::Create("Main Camera");
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    w.camera = cam->AddComponent<engine::Camera>();
    w.camera->SetMain(true);

    auto container = engine::GameObject::Create("mMonsterTips");
    auto tmpl = engine::GameObject::Create("mMonsterTip");
    tmpl->transform()->SetParent(container->transform(), false);
    for (const char* name : {"mMonsterLevel", "mMonsterDis"}) {
        auto c = engine::GameObject::Create(name);
        c->AddComponent<engine::Text>();
        c->transform()->SetParent(tmpl->transform(), false);
    }
    for (const char* name : {"mMonsterIcon", "mMonsterArrow"}) {
        auto c = engine::GameObject::Create(name);
        c->AddComponent<engine::Image>();
        c->transform()->SetParent(tmpl->transform(), false);
    }
    tmpl->AddComponent<world::MonsterTip>();
    tmpl->SetActive(false);
    w.tips = container->AddComponent<world::MonsterTips>();
    // Called by hand, since no frame loop runs here, and only after the template with its named
    // children is in place.
    w.tips->OnStart();

    auto& objects = app::GameInstance::Instance().allWorldObjDics;
    auto own = std::make_shared<world::PlayerTroopData>();
    own->id = 1;
    own->type = msg::enums::playerTroop;
    own->gameObject = engine::GameObject::Create("own");
    objects[1] = own;
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    // The fixed seed gives both benchmarks the same monster places.
    std::mt19937 rng(3);
    // Monsters stand at z 20, which is 30 in front of the camera. An offset of 3 is under 6
    // degrees off its axis, one of 200 more than 81, so the two groups fall clearly inside and
    // outside the view.
    std::uniform_real_distribution<float> nearBy(-3.0f, 3.0f), far(200.0f, 2000.0f);
    int monsters = 0;
    for (int i = 1; i < kObjects; ++i) {
        const std::int64_t id = 100 + i;
        // The step is 2000 / 200 = 10, so i = 1, 11, 21 up to 1991 become monsters, exactly 200 of
        // them, spread evenly among the other records.
        if (i % (kObjects / kMonsters) == 1 && monsters < kMonsters) {
            auto m = std::make_shared<world::MonsterData>();
            m->id = id;
            m->type = msg::enums::monster;
            m->cfgId = 30;
            // The first 40 monsters go into the patch in front. The rest alternate between left
            // and right, with y between -800 and 1000.
            const Vector3 at = monsters < kOnScreen ? Vector3(nearBy(rng), nearBy(rng), 20)
                                                    : Vector3((monsters % 2 ? 1 : -1) * far(rng), far(rng) - 1000, 20);
            // The record, its transform and monsterPlaces all get the same point, so the markers
            // and the flat loop work on equal positions.
            m->pos = at;
            m->gameObject = engine::GameObject::Create("m");
            m->gameObject->transform()->SetPosition(at);
            w.monsterPlaces.push_back(at);
            objects[id] = m;
            ++monsters;
        } else {
            // Records of another type without a scene object: they make the dictionary longer
            // without adding a marker.
            auto t = std::make_shared<world::PlayerTroopData>();
            t->id = id;
            t->type = msg::enums::playerTroop;
            objects[id] = t;
        }
    }
    return w;
}

void BM_MonsterTipsRefresh(benchmark::State& state) {
    engine::LogCapture quiet;  // the bench has no monster table: one line per id
    World w = Make();
    for (int i = 0; i < 3; ++i) w.tips->Refresh();  // warm-up: markers made, texts sized
    long allocs = 0;
    for (auto _ : state) {
        const long before = bench_support::Allocations();
        w.tips->Refresh();
        allocs += bench_support::Allocations() - before;
    }
    // Has to be read before w is emptied below, which gives up the reference to the tips.
    state.counters["markers"] = static_cast<double>(w.tips->DicmMonsterTip.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    w = World{};
    platform::StateRegistry::ResetAll();
}

// The anchor: project and clamp the same 200 points into a flat array.
void BM_FlatProjectLoop(benchmark::State& state) {
    World w = Make();
    struct Mark {
        float x, y, scale, angle;
    };
    // Sized once, with all fields zero. The branch for points on screen sets only the scale, so x
    // and y keep these zeros and the angle is still computed from defined values.
    std::vector<Mark> marks(w.monsterPlaces.size());
    const float W = 1920, H = 1080;
    for (auto _ : state) {
        for (std::size_t i = 0; i < w.monsterPlaces.size(); ++i) {
            const Vector3 s = w.camera->WorldToScreenPoint(w.monsterPlaces[i]);
            const float dx = s.x - W * 0.5f, dy = s.y - H * 0.5f;
            Mark& m = marks[i];
            // A point counts as on screen up to the full half size, 960 by 540, and gets scale 0.
            // Being outside on one axis is enough for the other branch.
            if (std::abs(dx) <= W * 0.5f && std::abs(dy) <= H * 0.5f) {
                m.scale = 0;
            } else {
                // The limits are 912 across and 486 up or down, a little inside the screen edge.
                // An offset of (7000, 100) becomes (912, 100): each axis is clamped by itself, so
                // the direction from the centre changes.
                m.x = std::clamp(dx, -0.95f * W * 0.5f, 0.95f * W * 0.5f);
                m.y = std::clamp(dy, -0.9f * H * 0.5f, 0.9f * H * 0.5f);
                m.scale = 0.55f;
            }
            // The negated offsets point from the mark back to the centre, and taking off 90 makes
            // zero mean up. A mark at the top centre, (0, 486), gets -90 - 90 = -180 and so points
            // down. It is computed for points on screen too, which keeps the work per point alike.
            m.angle = std::atan2(-m.y, -m.x) * 57.29578f - 90.0f;
        }
        benchmark::DoNotOptimize(marks.data());
    }
    w = World{};
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_MonsterTipsRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatProjectLoop)->Unit(benchmark::kMicrosecond);

// The aim is a frame time, 500 in the microseconds reported above; the printed ratio only sets it
// beside the bare projection work.
bench_support::RatioEntry ratio{"BM_MonsterTipsRefresh", "BM_FlatProjectLoop", "aim: under 0.5 ms a frame"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
