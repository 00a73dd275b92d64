#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "features/mail/MailManager.h"
#include "features/mail/ui/MailItemNode.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UITipRoot.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldCaptive.h"
#include "world/objects/WorldObjects.h"

namespace client {
using namespace tourkit;

namespace {

// Where the airdrop tip's trace flew the troop (the border town 2002's place); the server's picture
// of the troop with a captive names the same place, as a live server would.
constexpr float kTroopX = 1500.0f;
constexpr float kTroopZ = 1380.0f;

bool TroopWhereTheTraceFlewIt() {
    const auto own = world::WorldObjects::Own();
    const auto tran = own ? own->tran() : nullptr;
    if (!tran) return false;
    const auto p = tran->position();
    return std::abs(p.x - kTroopX) < 1.0f && std::abs(p.z - kTroopZ) < 1.0f;
}

struct TroopLook {
    std::string name;
    std::int32_t level = 0;
    std::int32_t kingdom = 0;
    std::int64_t power = 0;
    bool operator==(const TroopLook&) const = default;
};

TroopLook LookOf() {
    const auto own = world::WorldObjects::Own();
    if (!own) return {};
    return {own->Name(), own->level, own->kingdom_id, own->nowPower};
}

// The captive models standing beside the own troop: active, placed at the troop, one per captive.
std::size_t CaptivesShown() {
    const auto own = world::WorldObjects::Own();
    const auto tran = own ? own->tran() : nullptr;
    if (!tran) return 0;
    std::size_t shown = 0;
    for (const auto& model : own->ListCaptiveGa) {
        if (!engine::Alive(model) || !model->activeInHierarchy()) continue;
        const auto captive = model->GetComponent<world::WorldCaptive>();
        if (!captive || captive->Target.lock() != tran) continue;
        const auto d = model->transform()->position() - tran->position();
        if (std::abs(d.x) < 1.0f && std::abs(d.z) < 1.0f) ++shown;
    }
    return shown;
}

// The toasts under the tip root that read `text` now.
std::vector<std::shared_ptr<engine::GameObject>> Toasts(const std::string& text) {
    std::vector<std::shared_ptr<engine::GameObject>> out;
    auto root = ui::UITipRoot::instance();
    if (!root || !root->mTipRoot) return out;
    const auto& tips = root->mTipRoot->transform();
    for (int i = 0; tips && i < tips->childCount(); ++i) {
        auto child = tips->GetChild(i);
        auto go = child ? child->gameObject() : nullptr;
        if (!go || !go->activeInHierarchy()) continue;
        auto label = go->GetComponentInChildren<engine::Text>();
        if (label && label->text() == text) out.push_back(go);
    }
    return out;
}

constexpr const char* kMailTabs[4] = {"Root/Tabs/mPersonalTabBtn", "Root/Tabs/mAllianceTabBtn", "Root/Tabs/mSystemTabBtn",
                                      "Root/Tabs/mCollectionTabBtn"};

// The mail screen shows tab `group` chosen and lists that group's mails, one row each.
bool MailTabShown(std::int32_t group) {
    auto screen = app::UIManager::Instance().FindOpen("UIMail");
    if (!engine::Alive(screen)) return false;
    for (std::int32_t i = 0; i < 4; ++i) {
        auto selected = screen->transform()->Find(std::string(kMailTabs[i]) + "/Selected");
        if (!selected || selected->gameObject()->activeInHierarchy() != (i == group)) return false;
    }
    std::int32_t rows = 0;
    for (const auto& row : screen->GetComponentsInChildren<features::mail::MailItemNode>()) {
        if (row && row->mailInfo && row->gameObject()->activeInHierarchy()) ++rows;
    }
    return rows == features::MailManager::Instance().GetMailCountByType(group);
}

constexpr const char* kTaskContent = "Root/Left/TaskAllGridScrollView/Viewport/mContent";
constexpr const char* kTaskTabs[4] = {"Root/Left/Tabs/mAllTaskBtn", "Root/Left/Tabs/mChapterTaskBtn", "Root/Left/Tabs/mNpcTaskBtn",
                                      "Root/Left/Tabs/mDailyTaskBtn"};

// The section titles the task list shows, in order.
std::vector<std::string> TaskTitles() {
    std::vector<std::string> shown;
    auto screen = app::UIManager::Instance().FindOpen("UITaskList");
    auto content = engine::Alive(screen) ? screen->transform()->Find(kTaskContent) : nullptr;
    for (int i = 0; content && i < content->childCount(); ++i) {
        auto child = content->GetChild(i);
        if (!child || !child->gameObject()->activeInHierarchy()) continue;
        auto title = child->Find("mListTitle");
        auto text = title ? title->gameObject()->GetComponent<engine::Text>() : nullptr;
        if (text) shown.push_back(text->text());
    }
    return shown;
}

// The task list's chosen tab (its background lit) and the section titles its list shows, in order.
std::vector<std::string> LocalAll(std::vector<std::string> keys) {
    for (auto& key : keys) key = Local(key);
    return keys;
}

bool TaskTabShown(std::size_t tab, const std::vector<std::string>& titles) {
    auto screen = app::UIManager::Instance().FindOpen("UITaskList");
    if (!engine::Alive(screen)) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        auto bg = screen->transform()->Find(std::string(kTaskTabs[i]) + "/BG");
        auto image = bg ? bg->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (!image || (image->sprite() == "UI_Common_Btn_01") != (i == tab)) return false;
    }
    return TaskTitles() == titles;
}

}  // namespace

// Parts of the game a player reaches that the rest of the tour passes by: a captive beside the own
// troop and its release, the kingdom screen's locked buttons and its member tab, the task list's
// tabs and the mail screen's tabs. Starts and ends with the HUD shown and no other screen open.
void Tour::BuildCoverageSteps() {
    // The server's picture of the own troop holding the rival captive, then releasing it.
    // The picture changes nothing else of the troop: its name, level, kingdom and power stay.
    const auto troop = std::make_shared<TroopLook>();
    PushWait("the troop standing at the border town", [troop] {
        *troop = LookOf();
        return TroopWhereTheTraceFlewIt();
    });
    PushGmNotices("captives", [] { return CaptivesShown() == 1; });
    steps_.back().what = "the captive standing beside the troop";
    PushWait("the troop's name, level, kingdom and power as they were", [this, troop] {
        const TroopLook now = LookOf();
        if (now == *troop) return true;
        if (!troopLookNoted_) {
            troopLookNoted_ = true;
            std::fprintf(out_, "tour: the troop's picture reads %s level %d kingdom %d power %lld, was %s level %d kingdom %d power %lld\n",
                         now.name.c_str(), now.level, now.kingdom, static_cast<long long>(now.power), troop->name.c_str(), troop->level,
                         troop->kingdom, static_cast<long long>(troop->power));
        }
        return false;
    });
    PushClose("UIGM");
    PushGmNotices("release", [] {
        const auto own = world::WorldObjects::Own();
        return own && own->ListCaptive.empty() && own->ListCaptiveGa.empty() && CaptivesShown() == 0;
    });
    steps_.back().what = "the captive released and its model gone";
    PushClose("UIGM");

    // The kingdom screen again: the member page it opens on, the territory and back; war, policy,
    // settings and legion are locked, each press a fresh tip.
    PushPress("UIMain", "mGuildBtn", "UICountryMain");
    PushPress("UICountryMain", "mTerritoryBtn", "");
    steps_.back().brings = [] {
        auto screen = app::UIManager::Instance().FindOpen("UICountryMain");
        auto page = engine::Alive(screen) ? screen->transform()->Find("Root/Right/mKingdomTerritoryPage") : nullptr;
        return page && page->gameObject()->activeInHierarchy();
    };
    steps_.back().what = "the territory page";
    PushPress("UICountryMain", "Root/Right/Tab/mMemberBtn", "");
    steps_.back().brings = [] {
        auto screen = app::UIManager::Instance().FindOpen("UICountryMain");
        auto member = engine::Alive(screen) ? screen->transform()->Find("Root/Right/mKingdomMemberPage") : nullptr;
        auto territory = engine::Alive(screen) ? screen->transform()->Find("Root/Right/mKingdomTerritoryPage") : nullptr;
        return member && member->gameObject()->activeInHierarchy() && territory && !territory->gameObject()->activeInHierarchy();
    };
    steps_.back().what = "the member page back, the territory page gone";
    // The lock tips shown as a locked button is pressed: its own tip is the one not among them.
    const auto before = std::make_shared<std::vector<std::weak_ptr<engine::GameObject>>>();
    for (const char* locked : {"Root/Left/ButtonGroup/mBtnWar", "Root/Left/ButtonGroup/mBtnPolicy", "Root/Left/ButtonGroup/mBtnSetting",
                               "Root/Right/Tab/mCorpsBtn"}) {
        PushPress("UICountryMain", locked, "");
        steps_.back().ready = [before] {
            before->clear();
            for (const auto& toast : Toasts(Local("tips_function_lock"))) before->push_back(toast);
            return true;
        };
        steps_.back().brings = [before] {
            for (const auto& toast : Toasts(Local("tips_function_lock"))) {
                const bool old = std::any_of(before->begin(), before->end(),
                                             [&toast](const std::weak_ptr<engine::GameObject>& w) { return w.lock() == toast; });
                if (!old) return true;
            }
            return false;
        };
        steps_.back().what = "a new tip that the function is locked";
    }
    PushClose("UICountryMain");

    // The family's task list by its four tabs: each lights its own and lists only its sections.
    PushFamily();
    PushPress("UIClanInfo", "mTaskBtn", "UITaskList");
    // It opens on the all tab without redrawing the tabs: only its sections are the all tab's.
    // Section titles by text key, read in the language shown when the check runs.
    const char* chapter = "ui_task_list_txt_chapter";
    const char* daily = "ui_task_list_txt_daily";
    const std::vector<std::string> all = {chapter, daily};
    PushWait("the task list's sections of all tasks", [all] { return TaskTitles() == LocalAll(all); });
    struct TaskTab {
        std::size_t index;
        std::vector<std::string> titles;
    };
    for (const TaskTab& tab : {TaskTab{1, {chapter}}, TaskTab{2, {}}, TaskTab{3, {daily}}, TaskTab{0, all}}) {
        PushPress("UITaskList", kTaskTabs[tab.index], "");
        steps_.back().brings = [tab] { return TaskTabShown(tab.index, LocalAll(tab.titles)); };
        steps_.back().what = "the task list's tab lit with its own sections";
    }
    PushClose("UITaskList");

    // The mail screen by its four tabs, each chosen with its group's mails, back to the personal one.
    PushFamily();
    PushPress("UIClanInfo", "mMailBtn", "UIMail");
    for (std::int32_t group : {1, 2, 3, 0}) {
        PushPress("UIMail", kMailTabs[group], "");
        steps_.back().brings = [group] { return MailTabShown(group); };
        steps_.back().what = "the mail tab chosen with its group's mails";
    }
    PushClose("UIMail");
    PushFamily();
    PushClose("UIClanInfo");
}

}  // namespace client
