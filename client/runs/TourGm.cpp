#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/UIManager.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/CMD_ScrollView_Node.h"
#include "ui/UIGM.h"

namespace client {
using namespace tourkit;

namespace {

// The typed place of the guide's hand.
constexpr int kHandX = 120, kHandY = -80;

// A row of the console's group list (or of its command list) that a player sees, by its index.
std::shared_ptr<ui::CMD_ScrollView_Node> ConsoleRow(bool group, std::int32_t index) {
    auto console = app::UIManager::Instance().FindOpen(ui::UIGM::kName);
    if (!engine::Alive(console)) return nullptr;
    for (const auto& row : console->GetComponentsInChildren<ui::CMD_ScrollView_Node>()) {
        if (row && row->isGroupNode == group && row->curIndex == index && row->gameObject()->activeInHierarchy() && row->mButton &&
            row->mTEXT && !row->mTEXT->text().empty())
            return row;
    }
    return nullptr;
}

bool ListShown(const char* name) {
    auto console = app::UIManager::Instance().FindOpen(ui::UIGM::kName);
    auto list = engine::Alive(console) ? console->transform()->Find(std::string("Root/") + name) : nullptr;
    if (!list && engine::Alive(console)) {
        for (const auto& t : console->GetComponentsInChildren<engine::Transform>()) {
            if (t && t->gameObject() && t->gameObject()->GetName() == name) return t->gameObject()->activeInHierarchy();
        }
    }
    return list && list->gameObject()->activeInHierarchy();
}

bool PreviewReads(const std::string& line) {
    auto console = app::UIManager::Instance().FindOpen(ui::UIGM::kName);
    auto gm = engine::Alive(console) ? console->GetComponent<ui::UIGM>() : nullptr;
    if (!gm || !gm->mCmdText) return false;
    // The preview holds a space for each slot, filled or not.
    std::string shown = gm->mCmdText->text();
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown == line;
}

}  // namespace

// The GM console's own controls: the second group chosen from the group list, its command from the
// command list (its parameter field named by the catalogue), the field typed into and the preview
// following it, the list buttons switching the lists; then the test tools: the guide's hand placed
// where typed and closed, the new-player guide switched off, and the lost connection, which the
// reconnect screen mends.
void Tour::BuildGmConsoleSteps() {
    PushPress("UIMain", "mGM", "UIGM");
    PushPress("UIGM", "mButton", "");
    steps_.back().label = "UIGM's group row Tools";
    steps_.back().ready = [] { return ui::UIGM::showListType() == 2 && ConsoleRow(true, 0) && ConsoleRow(true, 1); };
    steps_.back().find = []() -> std::shared_ptr<engine::Selectable> {
        auto row = ConsoleRow(true, 1);
        return row && row->mTEXT->text() == "Tools" ? row->mButton : nullptr;
    };
    steps_.back().brings = [] {
        const auto& group = ui::UIGM::GMCurrGroup();
        auto row = ConsoleRow(false, 0);
        return group && *group == "Tools" && ui::UIGM::showListType() == 1 && row && row->mTEXT->text() == "Echo";
    };
    steps_.back().what = "the Tools group's commands listed";
    PushPress("UIGM", "mButton", "");
    steps_.back().label = "UIGM's command row Echo";
    steps_.back().find = []() -> std::shared_ptr<engine::Selectable> {
        auto row = ConsoleRow(false, 0);
        return row && row->mTEXT->text() == "Echo" ? row->mButton : nullptr;
    };
    steps_.back().brings = [] {
        auto console = app::UIManager::Instance().FindOpen(ui::UIGM::kName);
        auto gm = engine::Alive(console) ? console->GetComponent<ui::UIGM>() : nullptr;
        return gm && gm->mParameter[0] && gm->mParameter[0]->gameObject()->activeInHierarchy() && gm->mParameterTitle[0] &&
               gm->mParameterTitle[0]->text() == "text" && gm->mParameter[1] && !gm->mParameter[1]->gameObject()->activeInHierarchy() &&
               PreviewReads("echo");
    };
    steps_.back().what = "the Echo command with its one field";
    steps_.push_back(Make(Kind::Type, "UIGM", "mParameter1"));
    steps_.back().what = "hello";
    PushWait("the preview reading the typed line", [] { return PreviewReads("echo hello"); });
    PushPress("UIGM", "mGroupButton", "");
    steps_.back().brings = [] {
        return ui::UIGM::showListType() == 2 && ListShown("mGM_Group_ScrollView") && !ListShown("mGM_CMD_ScrollView");
    };
    steps_.back().what = "the group list alone";
    PushPress("UIGM", "mCMDButton", "");
    steps_.back().brings = [] {
        return ui::UIGM::showListType() == 1 && ListShown("mGM_CMD_ScrollView") && !ListShown("mGM_Group_ScrollView");
    };
    steps_.back().what = "the command list alone";

    // The guide's hand at the typed place, then the overlay closed.
    steps_.push_back(Make(Kind::Type, "UIGM", "mHandX"));
    steps_.back().what = std::to_string(kHandX);
    steps_.push_back(Make(Kind::Type, "UIGM", "mHandY"));
    steps_.back().what = std::to_string(kHandY);
    PushPress("UIGM", "mBtnCreateHandUI", "");
    steps_.back().brings = [] {
        auto guide = OnScreen<features::tasks::UIGuide>("UIGuide");
        if (!guide || !guide->mHandPoint || !guide->mHandPoint->gameObject()->activeInHierarchy()) return false;
        const auto at = guide->mHandPoint->anchoredPosition();
        return std::fabs(at.x - kHandX) < 0.5f && std::fabs(at.y - kHandY) < 0.5f;
    };
    steps_.back().what = "the guide's hand at the typed place";
    PushPress("UIGM", "mBtnCloseHandUI", "");
    steps_.back().brings = [] { return !IsOpen("UIGuide"); };
    steps_.back().what = "the guide overlay closed";
    PushPress("UIGM", "mBtnCloseGuide", "");
    steps_.back().brings = [] {
        auto& guide = features::GuideInstance::Instance();
        return guide.closeFlag && guide.GetNewPlayerNowGuideId() == 0;
    };
    steps_.back().what = "the new-player guide switched off";
    // The lost connection: the console closes, the reconnect screen signs in again, and the map
    // entry that follows the new login travels to the map anew. The reconnect screen closes before
    // that entry comes, so the map it left still counts as loaded for a moment: the step waits for
    // the map to have been entered again since the press.
    auto reentered = std::make_shared<bool>(false);
    PushPress("UIGM", "mBtnDisconnect", "UIReconnect");
    steps_.back().ready = [reentered] {
        *reentered = false;
        return true;
    };
    steps_.back().label = "the GM console's disconnect";
    PushWait("the map entered again after the GM console's disconnect", [reentered] {
        auto module = world::WorldMapModule::Current();
        if (!module || (module->mapStatus & 2) == 0) *reentered = true;
        return *reentered && !IsOpen("UIReconnect") && !IsOpen("UIGM") && WorldMapLoaded();
    });
    steps_.back().wait = kSignInWait;
}

}  // namespace client
