/*
 * Drives the kingdom settings menu and the request to leave the kingdom. Show binds the buttons
 * and registers for the quit answer and for a lost connection; hide undoes both. WaitSecede is set
 * when the request is sent and blocks the quit, list and close buttons meanwhile. The answer and a
 * lost connection clear it through StopWaiting, and a timed routine started with the request
 * clears it otherwise.
 */
#include "features/country/UICountrySet.h"

#include <string>

#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/MyEventAction.h"
#include "features/country/CountryParts.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Wait.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/kingdom.pb.h"
#include "ui/UIFind.h"

namespace features::country {
namespace {

using parts::Bind;

using Action = core::MyEventAction<>;
using MessageAction = core::MyEventAction<std::shared_ptr<google::protobuf::Message>>;
using msg::MsgCode;

struct Label {
    const char* path;
    const char* key;
};
constexpr Label kLabels[] = {
    {"Root/BG/mTitle", "ui_country_set_title"},
    {"Root/BG/mDesc", "ui_country_set_txt_desc"},
    {"Root/BG/Menu/mLogBtn/mLogText", "ui_country_set_btn_log"},
    {"Root/BG/Menu/mInfoBtn/mInfoText", "ui_country_set_btn_info"},
    {"Root/BG/Menu/mListBtn/mListText", "ui_country_set_btn_list"},
    {"Root/BG/Menu/mRankBtn/mRankText", "ui_country_set_btn_rank"},
    {"Root/BG/Menu/mReviewBtn/mReviewText", "ui_country_set_btn_review"},
    {"Root/BG/Menu/mQuitBtn/mQuitText", "ui_country_set_btn_quit"},
};
constexpr const char* kIdle[] = {"Root/BG/Info/mMemberBtn", "Root/BG/Info/mContactBtn", "Root/BG/Info/mCommentsBtn",
                                 "Root/BG/Review/Entry/mRefuseBtn", "Root/BG/Review/Entry/mAgreeBtn", "Root/BG/Review/Entry/mEntryBtn",
                                 "Root/BG/Menu/mReviewBtn", "Root/BG/Menu/mRankBtn", "Root/BG/Menu/mInfoBtn", "Root/BG/Menu/mLogBtn"};

}  // namespace

void UICountrySet::OnStart() {
    auto root = transform();
    for (const auto& l : kLabels) {
        if (auto t = ui::UIFind::Get<engine::Text>(root, l.path)) t->SetText(app::TableManager::Instance().GetLocalString(l.key));
    }
    mQuitBtn = ui::UIFind::Get<engine::Button>(root, "Root/BG/Menu/mQuitBtn");
    mListBtn = ui::UIFind::Get<engine::Button>(root, "Root/BG/Menu/mListBtn");
    mCloseBtn = ui::UIFind::Get<engine::Button>(root, "Root/BG/mCloseBtn");
    // Emptied first, so that running start again does not enter each button twice.
    others.clear();
    for (const char* path : kIdle) others.push_back(ui::UIFind::Get<engine::Button>(root, path));
    KingdomInstance::OpenUI_Start(root);
}

void UICountrySet::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<UICountrySet>(shared_from_this());
    for (const auto& b : others) Bind(b, self, &UICountrySet::OnButtonClick_None);
    Bind(mQuitBtn, self, &UICountrySet::OnButtonClick_mQuitBtn);
    Bind(mListBtn, self, &UICountrySet::OnButtonClick_mListBtn);
    Bind(mCloseBtn, self, &UICountrySet::OnButtonClick_mCloseBtn);
    KingdomInstance::OpenUI_Show(transform());
    // Registered on show and not on the click, so the receiver is in place before the request goes
    // out.
    app::NetworkManager::Instance().RegisterReceivePBCallBack(MsgCode::Msg_Kingdom_KingdomQuitAck,
                                                              MessageAction::Bind<&UICountrySet::OnQuitAck>(self));
    // A connection that ends takes the answer with it.
    core::EventManager::Instance().Subscribe(app::NetworkEventID::DisConnect, Action::Bind<&UICountrySet::StopWaiting>(self));
}

void UICountrySet::OnButtonClick_mQuitBtn() {
    // A second click during the wait sends no second request.
    if (WaitSecede) return;
    app::MessageSender::Send(MsgCode::Msg_Kingdom_KingdomQuitReq, std::make_shared<msg::kingdom::KingdomQuitReq>());
    WaitSecede = true;
    std::weak_ptr<UICountrySet> weak = std::static_pointer_cast<UICountrySet>(shared_from_this());
    // The weak pointer is passed as a parameter, not captured. A coroutine copies its parameters
    // into its own frame, but captures stay in the lambda object, a temporary that is gone before
    // the wait ends.
    waitRoutine_ = StartRoutine([](std::weak_ptr<UICountrySet> weak) -> engine::Routine {
        co_await engine::Wait::Seconds(kWaitSeconds);
        // The timeout clears only the flag; waitRoutine_ keeps its number until the next request
        // or StopWaiting changes it.
        if (auto s = weak.lock(); s && engine::Alive(s)) s->WaitSecede = false;
    }(weak));
}

void UICountrySet::StopWaiting() {
    WaitSecede = false;
    // A timer left running could cut a later wait short. If the connection drops after 4 s and a
    // new request goes out at 5 s, the old timer would clear the flag at 10 s, only 5 s into the
    // new wait.
    if (waitRoutine_ != 0) StopRoutine(waitRoutine_);
    waitRoutine_ = 0;
}

void UICountrySet::OnButtonClick_mListBtn() {
    if (WaitSecede) return;
    // The callback closes the screen by name and captures nothing, so it does not depend on this
    // object when it runs.
    KingdomInstance::OpenUI_Next(transform(), [] { app::UIManager::Instance().CloseUI(kName); });
}

void UICountrySet::OnButtonClick_mCloseBtn() {
    // Hide unregisters the receiver of the quit answer, so the screen is not closed from here
    // while that answer is awaited.
    if (WaitSecede) return;
    app::UIManager::Instance().CloseUI(kName);
}

void UICountrySet::OnQuitAck(const std::shared_ptr<google::protobuf::Message>&) {
    StopWaiting();
    auto& store = KingdomInstance::Instance();
    // The player's kingdom is cleared before the screens close, so code that runs as they close
    // already finds none.
    store.PlayerKingdomId = 0;
    store.PlayerKingdomInfo = nullptr;
    auto& screens = app::UIManager::Instance();
    screens.CloseUI(kName);
    screens.CloseUI("UICountry");
    app::GameInstance::Instance().ShowTipByLocal(kLeft);
}

void UICountrySet::OnHide() {
    for (const auto& b : others) {
        // An idle path that start could not find left a null entry in the list, hence the check.
        if (engine::Alive(b)) b->onClick.RemoveAllListeners();
    }
    for (const auto& b : {mQuitBtn, mListBtn, mCloseBtn}) {
        if (engine::Alive(b)) b->onClick.RemoveAllListeners();
    }
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(MsgCode::Msg_Kingdom_KingdomQuitAck);
    core::EventManager::Instance().Unsubscribe(
        app::NetworkEventID::DisConnect, Action::Bind<&UICountrySet::StopWaiting>(std::static_pointer_cast<UICountrySet>(shared_from_this())));
}

}  // namespace features::country
