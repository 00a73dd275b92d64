/*
 * Lets the player choose a server and character, or ask for a new character, before the login. The
 * choice is written directly to GameBoot's ServerId and CharacterId, which the login screen reads.
 * A ServerInfoChoose event makes the screen fit its character, buttons and list to the current
 * server. The answer to a new character is handled by UILogin, which publishes that event again.
 */
#include "features/login/UILoginChoose.h"

#include <algorithm>

#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/login/ServerLists.h"
#include "features/login/UILogin.h"
#include "login.pb.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "ui/UIFind.h"

namespace features::login {
namespace {

using ui::UIFind;

std::string Local(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

}  // namespace

// Called from OnStart and again on each show, so the lists are looked up afresh before OnShow uses
// them.
void UILoginChoose::BindLists() {
    auto root = transform();
    mPlayerScrollView = UIFind::Get<PlayerScrollView>(root, "Root/Right/mPlayerScrollView");
    mServiceScrollView = UIFind::Get<ServiceScrollView>(root, "Root/Left/mServiceScrollView");
}

void UILoginChoose::OnStart() {
    auto root = transform();
    mFinishText = UIFind::Get<engine::Text>(root, "Root/mChooseBtn/mFinishText");
    mChooseBtn = UIFind::Get<engine::Button>(root, "Root/mChooseBtn");
    mCancelText = UIFind::Get<engine::Text>(root, "Root/mNewBtn/mCancelText");
    mNewBtn = UIFind::Get<engine::Button>(root, "Root/mNewBtn");
    BindLists();
    mFlagTitle1 = UIFind::Get<engine::Text>(root, "Root/Left/mFlagTitle1");
    mFlagTitle = UIFind::Get<engine::Text>(root, "Root/Left/TitleRoot/mFlagTitle");
    mTitle = UIFind::Get<engine::Text>(root, "Root/Title/mTitle");
    mCloseBtn = UIFind::Get<engine::Button>(root, "Root/Title/mCloseBtn");
    KingdomInstance::OpenUI_Start(root);
    // Hidden from the start, so the way out is to confirm a character or to create one.
    if (mCloseBtn) mCloseBtn->gameObject()->SetActive(false);
    if (auto go = gameObject()) canvas_ = go->GetComponent<engine::Canvas>();
}

void UILoginChoose::Update() {
    // Set again on each Update, so a change made elsewhere does not last. The canvas is held
    // weakly and may already be destroyed.
    if (auto canvas = canvas_.lock(); canvas && engine::Alive(canvas)) canvas->SetOverrideSorting(true);
}

// UILogin calls this itself once the screen has loaded. The texts are looked up on each show and
// so follow the current language.
void UILoginChoose::OnShow(const core::BoxedValue&) {
    if (mTitle) mTitle->SetText(Local("ui_server_title"));
    if (mFlagTitle) mFlagTitle->SetText(Local("ui_server_txt_01"));
    if (mFlagTitle1) mFlagTitle1->SetText(Local("ui_server_txt_02"));
    if (mCancelText) mCancelText->SetText(Local("ui_server_btn_01"));
    if (mFinishText) mFinishText->SetText(Local("ui_server_btn_02"));
    BindLists();
    std::weak_ptr<UILoginChoose> weak = std::static_pointer_cast<UILoginChoose>(shared_from_this());
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UILoginChoose::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mChooseBtn, &UILoginChoose::OnButtonClick_mChooseBtn);
    bind(mNewBtn, &UILoginChoose::OnButtonClick_mNewBtn);
    bind(mCloseBtn, &UILoginChoose::OnButtonClick_mCloseBtn);
    KingdomInstance::OpenUI_Show(transform());

    // A default is chosen only when neither id is set, by the same rule as in UILogin::OnAuthAck:
    // the first online server and the last character listed on it.
    if (app::GameBoot::ServerId == 0 && app::GameBoot::CharacterId == 0) {
        const auto& servers = CurrentServers();
        auto first = std::find_if(servers.begin(), servers.end(), [](const auto& s) { return s.online(); });
        if (first != servers.end()) {
            app::GameBoot::ServerId = first->id();
            if (auto* characters = CurrentCharacters()) {
                auto last = std::find_if(characters->rbegin(), characters->rend(),
                                         [](const auto& c) { return c.sid() == app::GameBoot::ServerId; });
                if (last != characters->rend()) app::GameBoot::CharacterId = last->id();
            }
        }
    }
    core::EventManager::Instance().Subscribe(
        core::ServerInfoChoose,
        core::MyEventAction<>::Bind<&UILoginChoose::ServerInfoChoose>(std::static_pointer_cast<UILoginChoose>(shared_from_this())));
    if (mServiceScrollView) mServiceScrollView->OnShow(NoData());
    // Called directly for the first layout, since the event comes only with a later change.
    ServerInfoChoose();
}

// Keeps the current character if it is on the current server, otherwise takes the last one listed
// there. With 7 and 9 on server 2 and 11 on server 3, moving from 11 to server 2 gives 9. A server
// without characters gives 0, which marks that none is chosen.
void UILoginChoose::ServerInfoChoose() {
    const std::int32_t sid = app::GameBoot::ServerId;
    auto* characters = CurrentCharacters();
    std::int32_t count = 0;
    bool currentHere = false;
    std::int64_t last = 0;
    if (characters) {
        for (const auto& c : *characters) {
            if (c.sid() != sid) continue;
            ++count;
            last = c.id();
            currentHere = currentHere || c.id() == app::GameBoot::CharacterId;
        }
    }
    if (!currentHere) app::GameBoot::CharacterId = last;
    if (mChooseBtn) mChooseBtn->gameObject()->SetActive(count > 0);
    // With characters present the two buttons stand side by side at 260 and -260; without them
    // only the new-character button is left and it slides to the middle.
    if (mChooseBtn) engine::TweenEngine::LocalMoveX(mChooseBtn->transform(), count > 0 ? 260.0f : 0.0f, 0.25f);
    if (mNewBtn) engine::TweenEngine::LocalMoveX(mNewBtn->transform(), count > 0 ? -260.0f : 0.0f, 0.25f);
    if (mPlayerScrollView) mPlayerScrollView->OnShow(NoData());
}

void UILoginChoose::OnButtonClick_mChooseBtn() {
    // The ids are already in GameBoot; the login screen only has to show them. The link is weak,
    // so that screen may be gone.
    if (auto login = uiLogin.lock()) login->ShowTip();
    KingdomInstance::OpenUI_Next(transform(), [] { app::UIManager::Instance().CloseUI(kName); });
}

void UILoginChoose::OnButtonClick_mNewBtn() {
    auto request = std::make_shared<msg::login::CreateCharacterReq>();
    request->set_sid(app::GameBoot::ServerId);
    app::NetworkManager::Instance().SendPB(msg::MsgCode::Msg_Login_CreateCharacterReq, request);
    // The time limit belongs to the login screen, so the wait is started through it; without that
    // screen the request has none.
    if (auto login = uiLogin.lock()) login->AwaitAnswer();
}

void UILoginChoose::OnHide() {
    for (const auto& b : {mChooseBtn, mNewBtn, mCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // The action is built again from the same object and method to name the subscription made in
    // OnShow.
    core::EventManager::Instance().Unsubscribe(core::ServerInfoChoose, core::MyEventAction<>::Bind<&UILoginChoose::ServerInfoChoose>(this));
}

}  // namespace features::login
