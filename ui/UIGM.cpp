/*
 * Runs a console in which the user picks a command group, then a command, fills in parameters and
 * sends the resulting line. OnStart finds the elements, selects the first group and command,
 * subscribes to the two selection events and schedules the group list. A group event leads to the
 * command list; a command event replaces curCommand, clears the parameters and calls OnShow to
 * redraw the slots. Line builds the text for both the preview and the request. The current group,
 * the group names and the list type live in one static state, outside any single console.
 */
#include "ui/UIGM.h"

#include <random>

#include "app/network/NetworkEventID.h"
#include "app/state/MessageSender.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TextParser.h"
#include "player.pb.h"
#include "protocol/MsgCode.h"
#include "ui/GM_CMD_ScrollView.h"
#include "ui/GM_Group_ScrollView.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace ui {
namespace {

// Selection state reached through the static accessors of UIGM, so code without a console pointer
// can read it.
struct ConsoleState {
    std::optional<std::string> group;
    std::shared_ptr<std::vector<std::string>> groups;
    std::int32_t listType = 0;
};

ConsoleState& State() {
    static auto* state = [] {
        auto* s = new ConsoleState();
        // The reset assigns a fresh ConsoleState to the same object, so references to its fields
        // stay valid while their values return to none, null and 0.
        platform::StateRegistry::Register("ui.UIGM", [] { State() = ConsoleState(); });
        return s;
    }();
    return *state;
}

// A typed coordinate; text that is not a whole number in range counts as 0.
std::int32_t Coordinate(const std::shared_ptr<engine::InputField>& field) {
    std::int64_t v = 0;
    if (!field || !platform::TextParser::TryParseInt64(field->text(), v)) return 0;
    if (v > INT32_MAX || v < INT32_MIN) return 0;
    return static_cast<std::int32_t>(v);
}

// The disconnect tool's delay, 0.2 to 1.0 s; a fixed seed keeps runs repeatable.
float DisconnectDelay() {
    static std::mt19937 random(20260);
    // The remainder runs from 0 to 1000000, both included, which gives both ends of the range; a
    // remainder of 500000 gives 0.2 + 0.8 * 0.5 = 0.6 s.
    return 0.2f + 0.8f * static_cast<float>(random() % 1000001u) / 1000000.0f;
}

}  // namespace

std::optional<std::string>& UIGM::GMCurrGroup() { return State().group; }
std::shared_ptr<std::vector<std::string>>& UIGM::GMGroupList() { return State().groups; }
// The code here sets 2 when it shows the groups, 1 when it shows the commands, and 0 at start and
// after a command is chosen.
std::int32_t& UIGM::showListType() { return State().listType; }

// The result points at the table's own vector, not at a copy; callers here use it at once and copy
// the command they need into curCommand.
const std::vector<GMCommand>* UIGM::CurrentGroupCommands() {
    const auto& table = GMCommand::commands();
    const auto& group = GMCurrGroup();
    if (!table || !group) return nullptr;
    auto it = table->find(*group);
    return it == table->end() ? nullptr : &it->second;
}

// The shared selection is filled before the subscriptions and ShowGroups, so the handlers and the
// list find the group names in place.
void UIGM::OnStart() {
    auto root = transform();
    FindLists();
    mGroupButton = UIFind::Get<engine::Button>(root, "mGroupButton");
    mCMDButton = UIFind::Get<engine::Button>(root, "mCMDButton");
    mSendBtn = UIFind::Get<engine::Button>(root, "mSendBtn");
    mCloseBtn = UIFind::Get<engine::Button>(root, "mCloseBtn");
    mBtnCreateHandUI = UIFind::Get<engine::Button>(root, "mBtnCreateHandUI");
    mBtnCloseHandUI = UIFind::Get<engine::Button>(root, "mBtnCloseHandUI");
    mBtnCloseGuide = UIFind::Get<engine::Button>(root, "mBtnCloseGuide");
    mBtnDisconnect = UIFind::Get<engine::Button>(root, "mBtnDisconnect");
    mCmdText = UIFind::Get<engine::Text>(root, "mCmdText");
    mHandX = UIFind::Get<engine::InputField>(root, "mHandX");
    mHandY = UIFind::Get<engine::InputField>(root, "mHandY");
    std::weak_ptr<UIGM> self = std::static_pointer_cast<UIGM>(shared_from_this());
    for (int n = 0; n < 4; ++n) {
        const std::string slot = "mParameter" + std::to_string(n + 1);
        // Element names count from 1: for n = 0 the field is mParameter1, its title
        // mParameter1/mParameter1Title and its placeholder mParameter1/Text Area/mPlaceholder1.
        mParameter[n] = UIFind::Get<engine::InputField>(root, slot);
        mParameterTitle[n] = UIFind::Get<engine::Text>(root, slot + "/" + slot + "Title");
        mPlaceholder[n] = UIFind::Get<engine::Text>(root, slot + "/Text Area/mPlaceholder" + std::to_string(n + 1));
        if (mParameter[n]) {
            // The listener holds the console weakly and passes a slot number from 1 to 4, as
            // SetParam expects. It is added here and not in OnShow, which runs again for each
            // chosen command.
            mParameter[n]->onValueChanged.AddListener([self, n](const std::string& text) {
                if (auto s = self.lock()) s->SetParam(n + 1, text);
            }, GetLifeToken());
        }
    }

    const auto& table = GMCommand::commands();
    auto groups = std::make_shared<std::vector<std::string>>();
    // Clears what an earlier console may have left in the shared state, so an empty catalogue ends
    // with no group and no command.
    curCommand.reset();
    GMCurrGroup().reset();
    if (table && !table->empty()) {
        GMCurrGroup() = table->begin()->first;
        if (!table->begin()->second.empty()) curCommand = table->begin()->second.front();
        // The position of a name in this vector is the index that OnGroupSelect receives, so its
        // order must match the order in which the groups are listed.
        for (const auto& [name, commands] : *table) groups->push_back(name);
    }
    GMGroupList() = groups;
    showListType() = 0;

    auto& bus = core::EventManager::Instance();
    auto me = std::static_pointer_cast<UIGM>(shared_from_this());
    bus.Subscribe(core::GM_Command_Select, core::MyEventAction<std::int32_t>::Bind<&UIGM::OnCommandSelect>(me));
    bus.Subscribe(core::GM_Group_Select, core::MyEventAction<std::int32_t>::Bind<&UIGM::OnGroupSelect>(me));
    ShowGroups();
}

void UIGM::FindLists() {
    mGM_Group_ScrollView = UIFind::Get<GM_Group_ScrollView>(transform(), "mGM_Group_ScrollView");
    mGM_CMD_ScrollView = UIFind::Get<GM_CMD_ScrollView>(transform(), "mGM_CMD_ScrollView");
}

void UIGM::ShowGroups() {
    std::weak_ptr<UIGM> self = std::static_pointer_cast<UIGM>(shared_from_this());
    // The list opens 0.1 s later, by which time the console may be gone; the weak pointer and the
    // Alive check cover that.
    app::TimeInstance::Instance().AddTimerCallback(0.1f, [self] {
        auto s = self.lock();
        if (!engine::Alive(s)) return;
        showListType() = 2;
        if (s->mGM_Group_ScrollView) {
            s->mGM_Group_ScrollView->gameObject()->SetActive(true);
            s->mGM_Group_ScrollView->OnShow(app::UIComponent::NoData());
        }
    }, false, GetLifeToken());
}

void UIGM::OnShow(const core::BoxedValue&) {
    std::weak_ptr<UIGM> self = std::static_pointer_cast<UIGM>(shared_from_this());
    auto bind = [this, self](const std::shared_ptr<engine::Button>& button, void (UIGM::*handler)()) {
        if (!button) return;
        // OnShow runs again after each command choice, so old listeners are removed first;
        // otherwise one click would call the handler several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, handler] {
            if (auto s = self.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mBtnCloseHandUI, &UIGM::OnButtonClick_mBtnCloseHandUI);
    bind(mBtnCreateHandUI, &UIGM::OnButtonClick_mBtnCreateHandUI);
    bind(mBtnCloseGuide, &UIGM::OnButtonClick_mBtnCloseGuide);
    bind(mBtnDisconnect, &UIGM::OnButtonClick_mBtnDisconnect);
    bind(mCloseBtn, &UIGM::OnButtonClick_mCloseBtn);
    bind(mSendBtn, &UIGM::OnButtonClick_mSendBtn);
    // The layout's group and command buttons switch the lists.
    bind(mGroupButton, &UIGM::OnButtonClick_mGroupButton);
    bind(mCMDButton, &UIGM::OnButtonClick_mCMDButton);
    FindLists();
    const std::string* params[4] = {&param1, &param2, &param3, &param4};
    // With no command the count is 0, so the test below stops at count > n and never reads the
    // empty curCommand.
    const std::int32_t count = curCommand ? curCommand->parameterCount : 0;
    for (int n = 0; n < 4; ++n) {
        if (!mParameter[n]) continue;
        // A slot needs both the declared count and a word to label it: a count of 3 with two words
        // shows slots 1 and 2 and hides the other two.
        const bool shown = count > n && curCommand->paramList && static_cast<std::size_t>(n) < curCommand->paramList->size();
        mParameter[n]->gameObject()->SetActive(shown);
        if (!shown) continue;
        const std::string& word = (*curCommand->paramList)[static_cast<std::size_t>(n)];
        if (mParameterTitle[n]) mParameterTitle[n]->SetText(word);
        if (mPlaceholder[n]) mPlaceholder[n]->SetText(word + "=" + *params[n]);
    }
    if (mCmdText) mCmdText->SetText(Line(4));
    if (mSendBtn) mSendBtn->SetInteractable(curCommand.has_value());
}

// Each slot adds a space even when it is empty, so a value keeps its position. With the name
// "add", param1 "5" and the rest empty, Line(2) gives "add 5" and one space, Line(4) the same with
// three spaces.
std::string UIGM::Line(int upTo) const {
    std::string line = curCommand ? curCommand->Name : std::string();
    const std::string* params[4] = {&param1, &param2, &param3, &param4};
    for (int n = 0; n < upTo; ++n) line += " " + *params[n];
    return line;
}

// The slot must be 1 to 4, as it indexes the array without a check.
void UIGM::SetParam(int slot, const std::string& text) {
    std::string* params[4] = {&param1, &param2, &param3, &param4};
    *params[slot - 1] = text;
    // An edit of slot 1 or 2 previews the first two values, an edit of slot 3 or 4 those up to
    // that slot. Sending does not use the preview; it builds the line again from all four.
    if (mCmdText) mCmdText->SetText(Line(slot <= 2 ? 2 : slot));
}

void UIGM::OnParame1Change(const std::string& text) { SetParam(1, text); }
void UIGM::OnParame2Change(const std::string& text) { SetParam(2, text); }
void UIGM::OnParame3Change(const std::string& text) { SetParam(3, text); }
void UIGM::OnParame4Change(const std::string& text) { SetParam(4, text); }

void UIGM::OnCommandSelect(std::int32_t index) {
    const auto* commands = CurrentGroupCommands();
    // The index comes from an event, so it is checked against the group as it is now; the sign
    // test must come before the cast to an unsigned type.
    if (!commands || index < 0 || static_cast<std::size_t>(index) >= commands->size()) return;
    curCommand = (*commands)[static_cast<std::size_t>(index)];
    showListType() = 0;
    // Cleared before OnShow, which writes these values into the placeholders and the preview; the
    // new command must not start with the old one's values.
    param1.clear();
    param2.clear();
    param3.clear();
    param4.clear();
    OnShow(core::BoxedValue::From<std::int32_t>(index));
}

void UIGM::OnGroupSelect(std::int32_t index) {
    const auto& groups = GMGroupList();
    if (!groups || index < 0 || static_cast<std::size_t>(index) >= groups->size()) return;
    GMCurrGroup() = (*groups)[static_cast<std::size_t>(index)];
    const auto* commands = CurrentGroupCommands();
    if (commands && !commands->empty()) curCommand = commands->front();
    if (mSendBtn) mSendBtn->SetInteractable(curCommand.has_value());
    showListType() = 1;
    if (mGM_CMD_ScrollView) {
        mGM_CMD_ScrollView->gameObject()->SetActive(true);
        mGM_CMD_ScrollView->OnShow(app::UIComponent::NoData());
    }
}

void UIGM::OnButtonClick_mGroupButton() {
    showListType() = 2;
    // The two list buttons mirror each other: each hides the other's list, and a list is made
    // active before its OnShow is called.
    if (mGM_CMD_ScrollView) mGM_CMD_ScrollView->gameObject()->SetActive(false);
    if (mGM_Group_ScrollView) {
        mGM_Group_ScrollView->gameObject()->SetActive(true);
        mGM_Group_ScrollView->OnShow(app::UIComponent::NoData());
    }
}

void UIGM::OnButtonClick_mCMDButton() {
    showListType() = 1;
    if (mGM_CMD_ScrollView) mGM_CMD_ScrollView->gameObject()->SetActive(true);
    if (mGM_Group_ScrollView) mGM_Group_ScrollView->gameObject()->SetActive(false);
    if (mGM_CMD_ScrollView) mGM_CMD_ScrollView->OnShow(app::UIComponent::NoData());
}

void UIGM::OnButtonClick_mSendBtn() {
    if (!curCommand) return;
    // The request carries one string, the command name followed by all four values, whatever
    // number of slots is visible.
    auto req = std::make_shared<msg::player::GmReq>();
    req->set_params(Line(4));
    app::MessageSender::Send(msg::MsgCode::Msg_Player_GmReq, req);
}

void UIGM::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIGM::OnButtonClick_mBtnCreateHandUI() {
    // Read before the request to show the guide and captured by value, so the callback needs
    // neither the console nor its input fields.
    const std::int32_t x = Coordinate(mHandX);
    const std::int32_t y = Coordinate(mHandY);
    app::UIManager::Instance().ShowUIAsync("UIGuide", [x, y](const std::shared_ptr<engine::GameObject>& guide) {
        UIKitHooks::Current().showGuideHand(guide, x, y);
    });
}

void UIGM::OnButtonClick_mBtnCloseHandUI() { app::UIManager::Instance().CloseUI("UIGuide"); }

void UIGM::OnButtonClick_mBtnCloseGuide() { UIKitHooks::Current().closeNewPlayerGuide(); }

void UIGM::OnButtonClick_mBtnDisconnect() {
    app::UIManager::Instance().CloseUI(kName);
    // The timer takes no life token and captures nothing, unlike the one in ShowGroups, because
    // the console is being closed and the event must still be published.
    app::TimeInstance::Instance().AddTimerCallback(DisconnectDelay(), [] {
        core::EventManager::Instance().Publish(static_cast<std::int32_t>(app::NetworkEventID::DisConnect));
    }, false);
}

// Removes the click listeners that OnShow adds. The input listeners stay, since they come from
// OnStart and another OnShow would not restore them.
void UIGM::OnHide() {
    for (const auto& b : {mBtnCloseHandUI, mBtnCreateHandUI, mBtnCloseGuide, mBtnDisconnect, mCloseBtn, mSendBtn,
                          mGroupButton, mCMDButton}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

void UIGM::OnDestroy() {
    OnHide();
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::GM_Command_Select);
    bus.RemoveAllSubscribe(core::GM_Group_Select);
    // Emptied before the pointer is dropped, so anyone else holding the same vector also sees no
    // groups.
    if (GMGroupList()) GMGroupList()->clear();
    GMGroupList().reset();
    GMCurrGroup().reset();
}

}  // namespace ui
