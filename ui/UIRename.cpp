/*
 * Runs the name input from the prefilled text to the change request. Each edit is filtered and
 * written back with the listener detached. Confirm answers a short name with a tip and stays open;
 * otherwise it sends a request if the name differs, and closes without waiting for an answer. The
 * buttons are rewired on every show and unwired on hide, whereas the input listener is attached at
 * start and stays.
 */
#include "ui/UIRename.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/StringInstance.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "player.pb.h"
#include "protocol/MsgCode.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace ui {

void UIRename::OnStart() {
    auto root = transform();
    mTitle = UIFind::Get<engine::Text>(root, "Root/Title/mTitle");
    mCloseBtn = UIFind::Get<engine::Button>(root, "Root/Title/mCloseBtn");
    mInputField = UIFind::Get<engine::InputField>(root, "Root/mInputField");
    mPlaceholder = UIFind::Get<engine::Text>(root, "Root/mInputField/TextArea/Placeholder");
    mConfimBtn = UIFind::Get<engine::Button>(root, "Root/mConfimBtn");
    mConfimText = UIFind::Get<engine::Text>(root, "Root/mConfimBtn/mConfimText");
    mCancelBtn = UIFind::Get<engine::Button>(root, "Root/mCancelBtn");
    mCancelText = UIFind::Get<engine::Text>(root, "Root/mCancelBtn/mCancelText");
    UIKitHooks::Current().openUIStart(root);
    Listen();
    auto& tables = app::TableManager::Instance();
    if (mTitle) mTitle->SetText(tables.GetLocalString("change_name_title"));
    if (mPlaceholder) mPlaceholder->SetText(tables.GetLocalString("change_name_txt_01"));
    if (mConfimText) mConfimText->SetText(tables.GetLocalString("change_name_btn_01"));
}

// Adds without clearing, so no listener may be attached when this is called; a second one would
// filter each edit twice. OnStart calls it once, CheckName only after a removal.
void UIRename::Listen() {
    if (!mInputField) return;
    std::weak_ptr<UIRename> self = std::static_pointer_cast<UIRename>(shared_from_this());
    mInputField->onValueChanged.AddListener([self](const std::string& text) {
        if (auto s = self.lock()) s->CheckName(text);
    }, GetLifeToken());
}

void UIRename::OnShow(const core::BoxedValue&) {
    std::weak_ptr<UIRename> self = std::static_pointer_cast<UIRename>(shared_from_this());
    // Clearing first keeps one listener per button over repeated shows. The weak reference means
    // the button does not keep the screen alive.
    auto bind = [this, self](const std::shared_ptr<engine::Button>& button, void (UIRename::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, handler] {
            if (auto s = self.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mCancelBtn, &UIRename::OnButtonClick_mCancelBtn);
    bind(mConfimBtn, &UIRename::OnButtonClick_mConfimBtn);
    bind(mCloseBtn, &UIRename::OnButtonClick_mCloseBtn);
    UIKitHooks::Current().openUIShow(transform());
    // Confirming this name unchanged closes the screen without a request.
    if (mInputField) mInputField->SetText(app::PlayerInfoInstance::Instance().PlayerName);
}

void UIRename::CheckName(const std::string& text) {
    if (!mInputField) return;
    // The listener is away while the filtered text is written back, so the write does not filter again.
    mInputField->onValueChanged.RemoveAllListeners();
    mInputField->SetText(app::StringInstance::Instance().NameFilter(text));
    // The removal above took the filter away, so without this the next edit would go through
    // unfiltered.
    Listen();
}

void UIRename::OnButtonClick_mConfimBtn() {
    // A missing input field counts as an empty name, which the length check turns away.
    const std::string name = mInputField ? mInputField->text() : std::string();
    // size() counts bytes, which equals characters as long as the text is ASCII: "abc" passes,
    // "ab" only brings up the tip.
    if (name.size() < kMinLength) {
        app::GameInstance::Instance().ShowTipByLocal("tips_change_name_char_limit");
        return;
    }
    if (name != app::PlayerInfoInstance::Instance().PlayerName) {
        auto req = std::make_shared<msg::player::ChangePlayerNameReq>();
        req->set_name(name);
        // PlayerName is not touched here; the new name travels only in the request.
        app::MessageSender::Send(msg::MsgCode::Msg_Player_ChangePlayerNameReq, req);
    }
    app::UIManager::Instance().CloseUI(kName);
}

void UIRename::OnButtonClick_mCancelBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIRename::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

// Leaves the input listener attached: only OnStart and CheckName add it, so a later show would
// have no filter if it were removed here.
void UIRename::OnHide() {
    for (const auto& b : {mCancelBtn, mConfimBtn, mCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

}  // namespace ui
