/*
 * Sets up an app in which tests open the task screens, then read and click their scene objects.
 * SetUp registers the screens, loads their templates and replaces two goto hooks with recorders. A
 * test then adds its texts and chapter rows, calls Open, and moves time on with Until or Seconds.
 * The lookups go through At, so a missing object gives a value that can be told apart or a plain
 * false, while Click fails the test. Until counts from the last Open by way of elapsed_, which
 * Seconds leaves alone.
 */
#pragma once

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/UIManager.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "features/tasks/ui/TasksUiRegistration.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/task/Chapter_task.pb.h"
#include "tests/support/AppFixture.h"

namespace tasksui {

// The app fixture with the task screens' shipped templates, chapter rows written in the test, texts
// that read as their keys, and the goto locator's calls recorded.
class TasksUiFixture : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::tasks::TasksUiRegistration::RegisterAll();
        // UIReward gets a row here but no template from the loop below.
        SetRows({{"UIGuide", 2, false}, {"UIChapterTip", 2, false}, {"UIChapterTask", 0, false}, {"UITaskList", 0, false},
                 {"HUDChapterTask", 1, false}, {"ChapterTask", 1, false}, {"UIReward", 1, false},
                 {"UIGuide_Dialogue", 0, false}});
        for (const char* name : {"UIGuide", "UIChapterTip", "UIChapterTask", "UITaskList", "HUDChapterTask", "ChapterTask",
                                 "UIGuide_Dialogue"}) {
            const std::string json = Shipped(name);
            // Shipped returns an empty string when the file cannot be read, so this is where a
            // missing template shows up. The assert leaves SetUp at once, before the hooks below
            // are set.
            ASSERT_FALSE(json.empty()) << name;
            AddTemplate(name, json);
        }
        // Both hooks capture this, so they may be called only while the fixture is alive.
        features::tasks::TasksUiHooks::Current().sendGoto = [this](std::int32_t id) { gotos.push_back(id); };
        features::tasks::TasksUiHooks::Current().clearGotoTarget = [this] { ++gotoClears; };
    }

    static std::string Shipped(const std::string& name) {
        std::ifstream in(std::string(TASKS_UI_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Texts that read as their own keys.
    void Keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) AddText(k, k);
    }

    void AddChapterRow(std::int32_t id, std::int32_t chapter, std::int32_t order, std::int64_t param1 = 0,
                       std::vector<std::pair<std::int32_t, std::int32_t>> rewards = {}, const std::string& desc = "",
                       std::int32_t quality = 0) {
        ExcelToProtobuf::Chapter_task row;
        row.set_id(id);
        row.set_chapter(chapter);
        row.set_order(order);
        row.set_param1(param1);
        // An empty desc is replaced by a key made from the id: row 7 without one reads "task_7",
        // beside "story_7" and "icon_7".
        row.set_desc(desc.empty() ? "task_" + std::to_string(id) : desc);
        row.set_story("story_" + std::to_string(id));
        row.set_quality(quality);
        row.set_icon("icon_" + std::to_string(id));
        // The pairs are item id first, then count: {{101, 5}} adds one reward of five of item 101.
        for (auto [item, count] : rewards) {
            auto* r = row.add_reward();
            r->set_id(item);
            r->set_count(count);
        }
        AddRow("Table_Chapter_task", tables_test::Entry(id, row));
    }

    static features::ChapterTaskInstance& Chapters() { return features::ChapterTaskInstance::Instance(); }

    // Opens a screen by name and shows it with the int32 data.
    std::shared_ptr<engine::GameObject> Open(const std::string& name, std::int32_t data = 0) {
        // The callback writes to this local by reference, so it has to run before Open returns,
        // either inside ShowUIAsync or in the Step below.
        std::shared_ptr<engine::GameObject> opened;
        app::UIManager::Instance().ShowUIAsync(name, [&opened, data](const std::shared_ptr<engine::GameObject>& go) {
            opened = go;
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(core::BoxedValue::From<std::int32_t>(data));
        });
        Step();
        // The frame stepped above is not counted, so time 0 is the state after it.
        elapsed_ = 0.0;
        return opened;
    }
    // The scene object at the path below `root`, or none.
    static std::shared_ptr<engine::GameObject> At(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
        if (!engine::Alive(root)) return nullptr;
        auto t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> Get(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
        auto go = At(root, path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static std::string TextAt(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
        auto t = Get<engine::Text>(root, path);
        // The marker carries the path, so a failed comparison names the missing object and does
        // not look like an empty text.
        return t ? t->text() : std::string("<missing " + path + ">");
    }
    static float ScaleAt(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
        auto go = At(root, path);
        // -1 stands for a missing object, which keeps it apart from one hidden by a scale of 0.
        // Only the x axis is read.
        return go ? go->transform()->localScale().x : -1.0f;
    }
    static bool ActiveAt(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
        auto go = At(root, path);
        // A missing object counts as inactive, so expecting false here also passes on a mistyped
        // path.
        return go && go->activeSelf();
    }
    static void Click(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
        auto b = Get<engine::Button>(root, path);
        // The assert leaves Click alone; the calling test goes on to its next line.
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    // Steps whole frames of 1/60 s until `seconds` have passed since the last call's end.
    static void Seconds(float seconds) { engine::FrameLoop::Instance().StepSeconds(seconds); }

    // Steps frames of 1/60 s until `t` seconds have passed since the last Open.
    void Until(double t) {
        constexpr double frame = 1.0 / 60.0;
        // The time is absolute, not a further wait: Until(0.1) after Open steps 6 frames, and
        // Until(0.2) after that 6 more. The small margin keeps a rounding error in the summed
        // frames from adding an extra one.
        while (elapsed_ + 1e-9 < t) {
            Step();
            elapsed_ += frame;
        }
    }

    double elapsed_ = 0.0;
    std::vector<std::int32_t> gotos;
    int gotoClears = 0;
};

}  // namespace tasksui
