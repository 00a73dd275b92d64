/*
 * Binds the task and guide components to their names and routes guide requests to live screens.
 * RegisterAll makes the registrations first and then fills the hooks, which are plain functions
 * stored in the guide store, plus one stored in the UI kit. Each hook receives the shown object or
 * asks for the current button root when it is called, looks up the component there and forwards
 * its arguments. A dead object or a missing component turns the call into a no-op.
 */
#include "features/tasks/ui/TasksUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/BtnGuideRoot.h"
#include "features/tasks/ui/ChapterTask.h"
#include "features/tasks/ui/ChapterTaskItemNode.h"
#include "features/tasks/ui/ChapterTaskItemScrollView.h"
#include "features/tasks/ui/ChapterTaskRewardItemNode.h"
#include "features/tasks/ui/ChapterTaskNode.h"
#include "features/tasks/ui/ChapterTaskRewardScrollView.h"
#include "features/tasks/ui/ChapterTaskScrollView.h"
#include "features/tasks/ui/DailyTaskItemNode.h"
#include "features/tasks/ui/DailyTaskScrollView.h"
#include "features/tasks/ui/TaskItemNode.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "features/tasks/ui/TaskScrollView.h"
#include "features/tasks/ui/UIChapterTask.h"
#include "features/tasks/ui/UIChapterTip.h"
#include "features/tasks/ui/UIGuide.h"
#include "features/tasks/ui/UIGuide_Dialogue.h"
#include "features/tasks/ui/UITaskList.h"
#include "platform/engine/GameObject.h"
#include "ui/UIKitHooks.h"

namespace features::tasks {
namespace {

using GoPtr = std::shared_ptr<engine::GameObject>;

// The overlay's part of a shown guide screen, or none.
std::shared_ptr<UIGuide> Overlay(const GoPtr& go) { return engine::Alive(go) ? go->GetComponent<UIGuide>() : nullptr; }

// The lambdas capture nothing, so the hooks keep no screen alive and stay usable while screens
// come and go. Filling them again just overwrites the same entries.
void FillGuideHooks() {
    auto& h = GuideInstance::Instance().hooks();
    h.showGuide = [](const GoPtr& go) {
        if (auto g = Overlay(go)) g->ShowGuide();
    };
    h.showBlack = [](const GoPtr& go, bool on) {
        if (auto g = Overlay(go)) g->ShowBlack(on);
    };
    h.doMask = [](const GoPtr& go, std::int32_t id) {
        if (auto g = Overlay(go)) g->DoMask(id);
    };
    // With no live overlay this answers a default-constructed vector, so a caller cannot tell that
    // result from a real position with the same value.
    h.btnGuidePos = [](const GoPtr& go, std::int32_t id) {
        auto g = Overlay(go);
        return g ? g->ShowBtnGuidePos(id) : engine::Vector3();
    };
    h.moveHand = [](const GoPtr& go, float rotate, const engine::Vector3& start, const engine::Vector3& end, float cost, float wait) {
        if (auto g = Overlay(go)) g->MoveHand(rotate, start, end, cost, wait);
    };
    h.moveCircle = [](const GoPtr& go, const engine::Vector2& center, float radius, float speed) {
        if (auto g = Overlay(go)) g->MoveCircle(center, radius, speed);
    };
    h.showTitle = [](const GoPtr& go, const std::string& key, float time, const engine::Vector3& pos, const engine::Vector2& offset,
                     bool controlByTalk) {
        if (auto g = Overlay(go)) g->ShowTitle(key, time, pos, offset, controlByTalk);
    };
    // The dialogue is a separate component from the overlay, hence its own lookup. When it is
    // absent the callback is dropped without being called, so a caller must not count on it as a
    // completion signal.
    h.dialogueLess = [](const GoPtr& go, std::int32_t group, std::function<void()> callback) {
        if (auto d = engine::Alive(go) ? go->GetComponent<UIGuide_Dialogue>() : nullptr) d->OnShow_Less(group, std::move(callback));
    };
    // No object is passed here: the button root is found through its own weak instance, and
    // locking it keeps it alive for the length of the call.
    h.showBtnGuide = [](const std::vector<std::int32_t>& ids) {
        if (auto b = BtnGuideRoot::instance().lock(); engine::Alive(b)) b->ShowBtnGuide(ids);
    };
    // This entry belongs to the UI kit's hooks, not to the guide store's. It takes whole-number
    // coordinates and converts them to floats for the overlay.
    ui::UIKitHooks::Current().showGuideHand = [](const GoPtr& go, std::int32_t x, std::int32_t y) {
        if (auto g = Overlay(go)) {
            g->ShowGuide();
            // A hand to look at, not a step: no dark layer over the console that placed it.
            g->ShowBlack(false);
            g->SetHandPos(engine::Vector2(static_cast<float>(x), static_cast<float>(y)));
        }
    };
}

}  // namespace

// The names are lookup keys, so each must match the name its template uses. Where a class has
// kName, that constant is passed, which for UIChapterTask and UIChapterTip is also the name they
// give CloseUI.
void TasksUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIChapterTask>(UIChapterTask::kName);
    app::RegisterUIClassAndComponent<UIChapterTip>(UIChapterTip::kName);
    app::RegisterUIClassAndComponent<ChapterTaskItemScrollView>("ChapterTaskItemScrollView");
    app::RegisterUIClassAndComponent<ChapterTaskItemNode>("ChapterTaskItemNode");
    app::RegisterUIClassAndComponent<ChapterTaskRewardScrollView>("ChapterTaskRewardScrollView");
    app::RegisterUIClassAndComponent<ChapterTaskRewardItemNode>("ChapterTaskRewardItemNode");
    app::RegisterUIClassAndComponent<TaskScrollView>("TaskScrollView");
    app::RegisterUIClassAndComponent<TaskItemNode>("TaskItemNode");
    app::RegisterUIClassAndComponent<DailyTaskScrollView>("DailyTaskScrollView");
    app::RegisterUIClassAndComponent<DailyTaskItemNode>("DailyTaskItemNode");
    app::RegisterUIClassAndComponent<UIGuide>(UIGuide::kName);
    app::RegisterUIClassAndComponent<BtnGuideRoot>("BtnGuideRoot");
    app::RegisterUIClassAndComponent<HUDChapterTask>("HUDChapterTask");
    app::RegisterUIClassAndComponent<ChapterTask>("ChapterTask");
    app::RegisterUIClassAndComponent<ChapterTaskScrollView>("ChapterTaskScrollView");
    app::RegisterUIClassAndComponent<ChapterTaskNode>("ChapterTaskNode");
    app::RegisterUIClassAndComponent<UITaskList>(UITaskList::kName);
    app::RegisterUIClassAndComponent<UIGuide_Dialogue>(UIGuide_Dialogue::kName);
    FillGuideHooks();
}

}  // namespace features::tasks
