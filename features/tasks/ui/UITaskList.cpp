/*
 * Builds the task screen in three chained steps: ShowTaskList clones titles and entries for the
 * active tab, RefreshAll marks the chosen entry, and ShowNowChooseData fills the detail pane from
 * that entry's row. Each step ends by calling the next, so a tab change enters at the first and a
 * tap on an entry at the second. Hidden nodes found in OnStart serve as templates, and the clones
 * are remembered in list_ga_task (list) and list_ga (pane) so that the next build can destroy
 * them. NowChooseData is an index into DicTaskGa and has meaning only for the list it was set
 * with.
 */
#include "features/tasks/ui/UITaskList.h"

#include <algorithm>
#include <string>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "app/util/Markup.h"
#include "app/util/StringInstance.h"
#include "features/items/ItemInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::tasks {
namespace {

using ExcelToProtobuf::Chapter_task;
using ExcelToProtobuf::Npc_task;

// Colour channels are byte values divided by 255. The inactive colour is white with an alpha of 77
// / 255, about 0.3, so it looks faded rather than grey.
const engine::Color kTabOn(48.0f / 255.0f, 67.0f / 255.0f, 94.0f / 255.0f, 1.0f);
const engine::Color kTabOff(1.0f, 1.0f, 1.0f, 77.0f / 255.0f);
// Compared with Npc_task.type(). A delegation task of any other type is drawn by the captive
// branch of ShowNowChooseData.
constexpr std::int32_t kBringItems = 1;
[[maybe_unused]] constexpr std::int32_t kCapture = 2;

// Gives null for a dead object, and SetActive below ignores null, so the two can be nested without
// a test in between.
std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& go, const std::string& path) {
    return engine::Alive(go) ? ui::UIFind::Object(ui::UIFind::Node(go->transform(), path)) : nullptr;
}
template <class T>
std::shared_ptr<T> Part(const std::shared_ptr<engine::GameObject>& go, const std::string& path) {
    return engine::Alive(go) ? ui::UIFind::Get<T>(go->transform(), path) : nullptr;
}
void SetText(const std::shared_ptr<engine::GameObject>& go, const std::string& path, const std::string& text) {
    if (auto t = Part<engine::Text>(go, path)) t->SetText(text);
}
void SetActive(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (engine::Alive(go)) go->SetActive(on);
}
// Templates are kept inactive and a copy starts in the same state, hence the explicit activation.
// The result is null when the template or the parent is gone, and callers must test for that
// before they record the copy.
std::shared_ptr<engine::GameObject> Clone(const std::shared_ptr<engine::GameObject>& original,
                                          const std::shared_ptr<engine::GameObject>& parent) {
    if (!engine::Alive(original) || !engine::Alive(parent)) return nullptr;
    auto copy = engine::GameObject::Instantiate(original, parent->transform(), false);
    copy->SetActive(true);
    return copy;
}

// The current chapter's task rows (Order not 0), in table order.
std::vector<const Chapter_task*> ChapterTasks() {
    // The pointers refer to rows held by the table, not to copies, so both callers use them at
    // once and do not store them. The result is empty when the table cannot be had.
    std::vector<const Chapter_task*> out;
    const std::int32_t chapter = ChapterTaskInstance::Instance().NowChapterNumber;
    if (const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Chapter_task>()) {
        for (const auto& row : table.Rows()) {
            // Order 0 marks the chapter's own row, which ShowTaskList looks up for the list entry.
            // Counting it here would add the chapter to its own requirements.
            if (row.chapter() == chapter && row.order() != 0) out.push_back(&row);
        }
    }
    return out;
}

}  // namespace

// The paths must match the node tree of the screen. mBG1, mButton and mStarRoot lie inside
// mTaskAllNode, so they belong to the template; the buttons of the visible entries are looked up
// anew in each clone by CreateTask.
void UITaskList::OnStart() {
    auto r = transform();
    auto button = [&](const char* p) { return ui::UIFind::Get<engine::Button>(r, p); };
    auto object = [&](const char* p) { return ui::UIFind::Object(ui::UIFind::Node(r, p)); };
    mAllTaskBtn = button("Root/Left/Tabs/mAllTaskBtn");
    mChapterTaskBtn = button("Root/Left/Tabs/mChapterTaskBtn");
    mNpcTaskBtn = button("Root/Left/Tabs/mNpcTaskBtn");
    mDailyTaskBtn = button("Root/Left/Tabs/mDailyTaskBtn");
    mContent = object("Root/Left/TaskAllGridScrollView/Viewport/mContent");
    mTaskAllTitle = object("Root/Left/TaskAllGridScrollView/Viewport/mContent/mTaskAllTitle");
    mTaskAllNode = object("Root/Left/TaskAllGridScrollView/Viewport/mContent/mTaskAllNode");
    mBG1 = button("Root/Left/TaskAllGridScrollView/Viewport/mContent/mTaskAllNode/mButton/BG/mBG1");
    mButton = button("Root/Left/TaskAllGridScrollView/Viewport/mContent/mTaskAllNode/mButton");
    mTitleRgiht = ui::UIFind::Get<engine::Text>(r, "Root/Right/mTitleRgiht");
    mDesc = ui::UIFind::Get<engine::Text>(r, "Root/Right/mDesc");
    mTaskNeeds = object("Root/Right/mTaskNeeds");
    mTaskNeed = object("Root/Right/mTaskNeeds/mTaskNeed");
    mRewardItem = object("Root/Right/Rewards/mRewardItem");
    mDeliveryBtn = button("Root/Right/mDeliveryBtn");
    mText = ui::UIFind::Get<engine::Text>(r, "Root/Right/mDeliveryBtn/mText");
    mReturnBtn = button("Root/mReturnBtn");
    mButton1 = button("Root/mButton1");
    mRefreshBtn = button("Root/mRefreshBtn");
    // Both templates sit in mContent beside their clones, so an active one would appear as a blank
    // row in the list.
    SetActive(mTaskAllTitle, false);
    SetActive(mTaskAllNode, false);
}

void UITaskList::OnShow(const core::BoxedValue&) {
    auto r = transform();
    mStarRoot = ui::UIFind::Object(ui::UIFind::Node(r, "Root/Left/TaskAllGridScrollView/Viewport/mContent/mTaskAllNode/mButton/mStarRoot"));
    Wire(*this, mDailyTaskBtn, &UITaskList::OnButtonClick_mDailyTaskBtn);
    Wire(*this, mNpcTaskBtn, &UITaskList::OnButtonClick_mNpcTaskBtn);
    Wire(*this, mChapterTaskBtn, &UITaskList::OnButtonClick_mChapterTaskBtn);
    Wire(*this, mAllTaskBtn, &UITaskList::OnButtonClick_mAllTaskBtn);
    mTopResource = ui::UIFind::Object(ui::UIFind::Node(r, "Root/mTopResource"));
    Wire(*this, mBG1, &UITaskList::OnButtonClick_mBG1);
    Wire(*this, mButton, &UITaskList::OnButtonClick_mButton);
    Wire(*this, mButton1, &UITaskList::OnButtonClick_mButton1);
    Wire(*this, mRefreshBtn, &UITaskList::OnButtonClick_mRefreshBtn);
    Wire(*this, mDeliveryBtn, &UITaskList::OnButtonClick_mDeliveryBtn);
    Wire(*this, mReturnBtn, &UITaskList::OnButtonClick_mReturnBtn);
    // The first two templates are copied by the list, the last two by the detail pane. All must be
    // hidden before ShowTaskList runs, because that call fills both areas.
    for (const auto& t : {mTaskAllTitle, mTaskAllNode, mTaskNeed, mRewardItem}) SetActive(t, false);
    // SetNowTaskType returns early if the tab is already All, as on the first show, so the
    // ShowTaskList call after it is what builds the list then. Coming from another tab the list is
    // built twice, and the second build replaces the first.
    SetNowTaskType(TaskType::All);
    ShowTaskList();
}

// Entry buttons are not part of this set: their listeners hold the screen weakly, and the clones
// stay in place until the next ShowTaskList destroys them.
void UITaskList::OnHide() {
    for (const auto& b : {mDailyTaskBtn, mNpcTaskBtn, mChapterTaskBtn, mAllTaskBtn, mBG1, mButton, mButton1, mRefreshBtn,
                          mDeliveryBtn, mReturnBtn}) {
        Unwire(b);
    }
}

void UITaskList::SetNowTaskType(TaskType value) {
    // Tapping the active tab leaves the list and the chosen entry as they are. Without this test
    // the tap would rebuild the list and move the choice back to the first entry.
    if (value == nowTaskType) return;
    nowTaskType = value;
    const std::pair<std::shared_ptr<engine::Button>, TaskType> tabs[] = {
        {mAllTaskBtn, TaskType::All}, {mChapterTaskBtn, TaskType::Chapter}, {mNpcTaskBtn, TaskType::Entrust}, {mDailyTaskBtn, TaskType::Daily}};
    // Each tab is repainted, not just the two that changed, so the previous tab needs no separate
    // bookkeeping. A tab whose button was not found is passed over.
    for (const auto& [button, type] : tabs) {
        if (!button) continue;
        const bool on = type == nowTaskType;
        auto go = button->gameObject();
        if (auto bg = Part<engine::Image>(go, "BG")) bg->SetSprite(on ? "UI_Common_Btn_01" : "UI_Common_Btn_02");
        if (auto icon = Part<engine::Image>(go, "Icon")) icon->SetColor(on ? kTabOn : kTabOff);
        // Only the All tab has its label recoloured here; the other tabs change their background
        // and icon.
        if (type == TaskType::All) {
            if (auto text = Part<engine::Text>(go, "mAllTaskText")) text->SetColor(on ? kTabOn : kTabOff);
        }
    }
    ShowTaskList();
}

void UITaskList::ShowTaskList() {
    // The choice goes first because it indexes DicTaskGa, which is emptied below. An empty choice
    // is also what lets the first entry created become the default.
    NowChooseData.reset();
    // list_ga_task holds the titles and the entry nodes alike, so destroying its objects covers
    // the nodes in DicTaskGa too, and that vector only needs clearing.
    for (const auto& go : list_ga_task) {
        if (engine::Alive(go)) engine::EngineObject::Destroy(go);
    }
    list_ga_task.clear();
    DicTaskGa.clear();
    const bool all = nowTaskType == TaskType::All;
    if (all || nowTaskType == TaskType::Entrust) {
        const auto& list = TaskInstance::Instance().PlayerDelegationTaskListInfo();
        // The delegation title appears only when something is running, while the chapter and daily
        // titles are created even with no entry beneath them.
        if (list && list->runningtasks_size() > 0) {
            CreateTaskTitle(TaskType::Entrust);
            int listed = 0;
            for (const auto& task : list->runningtasks()) {
                // The limit counts listed entries, not tasks read. If 5 of the first 105 tasks
                // have no row, 100 are listed by then and the 106th triggers the warning. With
                // exactly 100 listed and no task left, the loop ends without a warning.
                if (listed == kMaxDelegationEntries) {
                    engine::Debug::LogWarning("task list: " + std::to_string(list->runningtasks_size()) +
                                              " running delegation tasks; the first " + std::to_string(kMaxDelegationEntries) +
                                              " are listed");
                    break;
                }
                const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Npc_task>(task.npctaskid());
                if (row == nullptr) continue;
                ++listed;
                CreateTask(Row(*row));
                // The entry just added is the last one, so its index is size() - 1. Later entries
                // find the choice taken, which leaves the first one selected.
                if (!NowChooseData) NowChooseData = DicTaskGa.size() - 1;
            }
        }
    }
    if (all || nowTaskType == TaskType::Chapter) {
        CreateTaskTitle(TaskType::Chapter);
        const std::int32_t chapter = ChapterTaskInstance::Instance().NowChapterNumber;
        const Chapter_task* found = nullptr;
        if (const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Chapter_task>()) {
            found = table.FindFirst([chapter](const Chapter_task& r) { return r.chapter() == chapter && r.order() == 0; });
        }
        // A chapter without its own row has no entry.
        if (found != nullptr) {
            CreateTask(Row(*found));
            // The chapter is the default only if no delegation entry came before it. With two
            // delegation tasks on the All tab the choice stays at 0 and the chapter sits at index
            // 2.
            if (!NowChooseData) NowChooseData = DicTaskGa.size() - 1;
        }
    }
    if (all || nowTaskType == TaskType::Daily) CreateTaskTitle(TaskType::Daily);
    // Needed for an empty list as well: with no choice, ShowNowChooseData blanks the texts and
    // removes the old requirement and reward clones.
    RefreshAll();
}

void UITaskList::CreateTaskTitle(TaskType type) {
    auto title = Clone(mTaskAllTitle, mContent);
    if (!title) return;
    // The daily sprite and text are the starting values, so any type other than Entrust or Chapter
    // gets them.
    const char* sprite = "UI_Task_Img_Type03";
    const char* text = "ui_task_list_txt_daily";
    if (type == TaskType::Entrust) {
        sprite = "UI_Task_Img_Type01";
        text = "ui_task_list_txt_commission";
    } else if (type == TaskType::Chapter) {
        sprite = "UI_Task_Img_Type04";
        text = "ui_task_list_txt_chapter";
    }
    if (auto icon = Part<engine::Image>(title, "mIcon_92606e90734f46d6a0354d88810c52bd")) icon->SetSprite(sprite);
    SetText(title, "mListTitle", app::TableManager::Instance().GetLocalString(text));
    // Titles are recorded for destruction only. They stay out of DicTaskGa, so its indices count
    // entries and nothing else.
    list_ga_task.push_back(title);
}

// Adds one entry to the end of the list. The clone is made before anything is recorded, so a
// failed clone leaves DicTaskGa and list_ga_task untouched.
void UITaskList::CreateTask(const Row& row) {
    auto node = Clone(mTaskAllNode, mContent);
    if (!node) return;
    std::string nameKey;
    std::int32_t quality = 0;
    if (const auto* npc = std::get_if<Npc_task>(&row)) {
        nameKey = npc->name();
        quality = npc->quality();
    } else if (const auto* chapter = std::get_if<Chapter_task>(&row)) {
        // A chapter row has its heading in desc and its body in story, whereas a delegation row
        // uses name and desc. ShowNowChooseData makes the same distinction.
        nameKey = chapter->desc();
        quality = chapter->quality();
    }
    DicTaskGa.push_back({row, node});
    const std::size_t index = DicTaskGa.size() - 1;
    auto& tables = app::TableManager::Instance();
    // mText is the caption of the shared delivery button in the detail pane, not a part of this
    // entry, so each entry sets the same text again.
    if (mText) mText->SetText(tables.GetLocalString("ui_task_list_btn_trace"));
    SetText(node, "mButton/mTitle_a169cbf0fbbc4f72be1d7d1ca13c2f52", tables.GetLocalString(nameKey));
    if (auto bg = Part<engine::Image>(node, "mButton/BG/mBG1")) bg->SetColor(app::ColorInstance::Instance().GetColorByQuality(quality, false));
    // Star i is lit when quality is at least i: quality 3 shows stars 1 to 3 and hides 4 to 6.
    // Quality 0 or less hides all six, and anything above 6 looks like 6.
    for (int i = 1; i <= 6; ++i) SetActive(Child(node, "mButton/mStarRoot/mStar" + std::to_string(i)), quality >= i);
    SetText(node, "mButton/mType2/mCompletedText", tables.GetLocalString("ui_task_list_txt_running"));
    // A scale of zero makes the check mark invisible while its object stays active.
    if (auto check = Child(node, "mButton/mType2/mCheck")) check->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    SetActive(Child(node, "mButton/mType1"), false);
    if (auto button = Part<engine::Button>(node, "mButton")) {
        button->onClick.RemoveAllListeners();
        std::weak_ptr<UITaskList> weak = std::static_pointer_cast<UITaskList>(shared_from_this());
        // The index is captured by value and belongs to the current build, since a rebuild
        // destroys this node and clears DicTaskGa together. BtnClickTask still tests the range
        // before using it. The weak pointer avoids the screen being kept alive by a button it
        // owns.
        button->onClick.AddListener([weak, index] {
            if (auto s = weak.lock(); engine::Alive(s)) s->BtnClickTask(index);
        }, GetLifeToken());
    }
    list_ga_task.push_back(node);
}

// Leaves the list itself alone. Tapping the entry that is already chosen still redraws the pane,
// which picks up item counts and progress that changed since the last build.
void UITaskList::BtnClickTask(std::size_t entry) {
    if (entry >= DicTaskGa.size()) return;
    NowChooseData = entry;
    RefreshAll();
}

void UITaskList::RefreshAll() {
    for (std::size_t i = 0; i < DicTaskGa.size(); ++i) {
        // The selection mark is shown and hidden through its scale, 0.5 for the chosen entry and 0
        // for the others, so the loop has to write both values.
        const float s = NowChooseData && *NowChooseData == i ? 0.5f : 0.0f;
        if (auto mark = Child(DicTaskGa[i].go, "mButton/mSelectImg")) mark->transform()->SetLocalScale(engine::Vector3(s, s, s));
    }
    ShowNowChooseData();
}

// The pointer leads into DicTaskGa and dies with the next CreateTask or ShowTaskList, so it must
// not be kept across either. Null stands for no choice or an index outside the list.
const UITaskList::Row* UITaskList::Chosen() const {
    if (!NowChooseData || *NowChooseData >= DicTaskGa.size()) return nullptr;
    return &DicTaskGa[*NowChooseData].row;
}

// Redraws the whole pane from the chosen row and the current stores. Old clones are removed before
// new ones are made, and the method stops after blanking the pane when nothing is chosen.
void UITaskList::ShowNowChooseData() {
    auto& tables = app::TableManager::Instance();
    const Row* chosen = Chosen();
    // At most one of npc and chapter is set, because a Row holds a single alternative; both are
    // null without a choice.
    const auto* npc = chosen ? std::get_if<Npc_task>(chosen) : nullptr;
    const auto* chapter = chosen ? std::get_if<Chapter_task>(chosen) : nullptr;
    std::string title;
    std::string desc;
    if (npc) {
        title = tables.GetLocalString(npc->name());
        const std::vector<std::int32_t> codes(npc->desc_param().begin(), npc->desc_param().end());
        std::vector<std::string> args = app::StringInstance::Instance().GetDialogueParam(codes, nullptr);
        // Only the inserted values are neutralised. Markup in the localised template itself keeps
        // working, while tags inside a value are shown as text.
        for (auto& a : args) a = app::Markup::Neutralise(a);
        desc = app::CompositeFormat::Format(tables.GetLocalString(npc->desc()), args);
    } else if (chapter) {
        title = tables.GetLocalString(chapter->desc());
        desc = tables.GetLocalString(chapter->story());
    }
    if (mTitleRgiht) mTitleRgiht->SetText(title);
    if (mDesc) mDesc->SetText(desc);
    for (const auto& go : list_ga) {
        if (engine::Alive(go)) engine::EngineObject::Destroy(go);
    }
    list_ga.clear();
    auto delivery = mDeliveryBtn ? mDeliveryBtn->gameObject() : nullptr;
    // The button is switched on first because a completed chapter, shown earlier, may have hidden
    // it. Only the chapter branch below hides it again.
    SetActive(delivery, true);
    if (!npc && !chapter) return;

    // Adds one requirement line and records it for the next redraw to destroy. A finished line
    // shows the check mark in place of the progress text. The copy is returned so that the chapter
    // branch can position it; it is null if cloning failed.
    auto line = [&](const std::string& need, const std::string& progress, bool done) {
        auto copy = Clone(mTaskNeed, mTaskNeeds);
        if (!copy) return copy;
        list_ga.push_back(copy);
        SetText(copy, "mTaskNeedText1", need);
        SetText(copy, "mTaskNeedText2", done ? std::string() : progress);
        SetActive(Child(copy, "mTaskNeedCheck"), done);
        return copy;
    };
    auto& items = ItemInstance::Instance();
    if (npc && npc->type() == kBringItems) {
        for (const auto& need : npc->require()) {
            // With 5 needed and 3 held the line ends in "(3/5)"; from 5 upwards it is done and the
            // count gives way to the check mark.
            const std::int64_t held = items.GetItemCount(need.id());
            const std::string count = std::to_string(need.count());
            line(app::CompositeFormat::Format(tables.GetLocalString("ui_task_list_txt_need"), {count, items.GetItemName(need.id())}),
                 app::CompositeFormat::Format("({0}/{1})", {std::to_string(held), count}), held >= need.count());
        }
    } else if (npc) {
        const auto captive = TaskInstance::Instance().GetNowCaptiveTaskInfo();
        // Without captive task info the line is still drawn, with an empty target and as not done.
        const std::string target = captive ? app::Markup::Neutralise(tables.GetLocalName(captive->targetname())) : std::string();
        bool held = false;
        const auto& own = app::GameInstance::Instance().OwnPlayerTroopData();
        if (captive && own) {
            held = std::find(own->ListCaptive.begin(), own->ListCaptive.end(), captive->targettroopid()) != own->ListCaptive.end();
        }
        // There is a single target, so the progress can stay the fixed text "(0/1)": once the
        // target troop is in ListCaptive, the line is done and the text is dropped.
        line(app::CompositeFormat::Format(tables.GetLocalString("ui_task_list_txt_capture"), {target}), "(0/1)", held);
    } else {
        const auto& store = ChapterTaskInstance::Instance();
        const auto tasks = ChapterTasks();
        const auto needRect = Part<engine::RectTransform>(mTaskNeed, "");
        // The template's own position is the origin for the chapter lines, which are placed by
        // hand below.
        const engine::Vector2 home = needRect ? needRect->anchoredPosition() : engine::Vector2();
        bool allDone = true;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const Chapter_task& task = *tasks[i];
            const auto run = store.RunTasks.find(task.id());
            const std::int64_t progress = run == store.RunTasks.end() ? 0 : run->second;
            // The finished set is asked as well as the progress, so a finished task with no
            // RunTasks record, whose progress reads 0, still counts as done.
            const bool done = store.FinishTasks.count(task.id()) > 0 || progress >= task.param1();
            allDone = allDone && done;
            auto copy = line(store.GetChapterDesc(task),
                             app::CompositeFormat::Format("({0}/{1})", {std::to_string(progress), std::to_string(task.param1())}), done);
            if (auto rect = Part<engine::RectTransform>(copy, "")) {
                rect->SetAnchoredPosition(engine::Vector2(home.x, home.y - 60.0f * static_cast<float>(i)));
            }
        }
        // Nothing is left to trace when each task is done. allDone starts as true, so a chapter
        // with no task rows hides the button as well.
        if (allDone) SetActive(delivery, false);
    }
    auto rewardParent = mRewardItem ? mRewardItem->transform()->parent() : nullptr;
    // Takes the protobuf base type so that rewards of delegation and chapter rows share one path.
    // The cells go into list_ga with the requirement lines and are destroyed with them.
    auto rewardCell = [&](const google::protobuf::Message& reward) {
        if (!rewardParent) return;
        auto copy = engine::GameObject::Instantiate(mRewardItem, rewardParent, false);
        list_ga.push_back(copy);
        ShowRewardItem(copy, reward);
    };
    if (npc) {
        for (const auto& reward : npc->reward()) rewardCell(reward);
    } else {
        // The early return above guarantees that chapter is set whenever npc is not.
        for (const auto& reward : chapter->reward()) rewardCell(reward);
    }
}

void UITaskList::ShowRewardItem(const std::shared_ptr<engine::GameObject>& cell, const google::protobuf::Message& reward) {
    if (!engine::Alive(cell)) return;
    cell->SetActive(true);
    // A clone carries the template's suffixed child names. They are shortened before the cell is
    // handed on, so ItemInstance receives it with children called mIcon and mNum.
    if (auto icon = Child(cell, "mIcon_774e1d79107748f4aef8375540619418")) icon->SetName("mIcon");
    if (auto num = Child(cell, "NumBG/mNum_acec4e39e7ff4d218498293d569bf266")) num->SetName("mNum");
    ItemInstance::Instance().ShowRewardItem(cell, &reward, false);
}

void UITaskList::OnButtonClick_mDeliveryBtn() {
    const Row* chosen = Chosen();
    if (chosen == nullptr) return;
    if (const auto* npc = std::get_if<Npc_task>(chosen)) {
        // The pointer refers to the row copy inside DicTaskGa, which lasts only until the list is
        // rebuilt.
        TaskInstance::Instance().TrackTask(npc);
        return;
    }
    if (!std::holds_alternative<Chapter_task>(*chosen)) return;
    // From here on only locals and singletons are used, so the rest does not depend on the state
    // of the closed screen.
    app::UIManager::Instance().CloseUI(kName);
    const auto& store = ChapterTaskInstance::Instance();
    std::vector<std::int32_t> ids;
    for (const auto* task : ChapterTasks()) {
        // Picks tasks that have started but not finished. If task 1 is finished, 2 is running and
        // 3 has no RunTasks record, only 2 is sent.
        if (store.FinishTasks.count(task->id()) == 0 && store.RunTasks.count(task->id()) > 0) ids.push_back(task->id());
    }
    // Sending begins after the selection is complete, so a goto that changes the stores cannot
    // affect which tasks were picked.
    for (const std::int32_t id : ids) TasksUiHooks::Current().sendGoto(id);
}

void UITaskList::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::tasks
