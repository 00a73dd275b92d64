/*
 * Turns the clicks of a small confirmation window into a request or a close. OnShow adds one
 * listener per button and keeps the ids it gets back; OnHide removes just those, and it runs on
 * destroy and at the start of OnShow as well. The texts are bound but not written here.
 */
#include "world/screens/UIFight.h"

#include "app/state/MessageSender.h"
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "ui/UIFind.h"

namespace world {

namespace {
const bool kRegistered = (app::RegisterUIClassAndComponent<UIFight>(UIFight::kName), true);
}  // namespace

void UIFight::OnStart() {
    auto root = transform();
    using ui::UIFind;
    mWarringTipText1 = UIFind::Get<engine::Text>(root, "Root/mWarringTip/mWarringTipText1");
    mWarringTipName = UIFind::Get<engine::Text>(root, "Root/mWarringTip/mWarringTipName");
    mWarringTipText2 = UIFind::Get<engine::Text>(root, "Root/mWarringTip/mWarringTipText2");
    mVS = UIFind::Get<engine::Text>(root, "Root/mTop/mVS");
    mLeftNum = UIFind::Get<engine::Text>(root, "Root/mTop/mLeftNum");
    mRightNum = UIFind::Get<engine::Text>(root, "Root/mTop/mRightNum");
    mNoneBtn = UIFind::Get<engine::Button>(root, "Root/mRightBtn/mType1/mNoneBtn");
    mCloseBtn = UIFind::Get<engine::Button>(root, "Root/mRightBtn/mType2/mCloseBtn");
    mAttackBtn = UIFind::Get<engine::Button>(root, "Root/mRightBtn/mType2/mAttackBtn");
}

void UIFight::OnShow(const core::BoxedValue& data) {
    (void)data;
    OnHide();  // a second opening does not add its listeners twice
    std::weak_ptr<UIFight> weak = std::static_pointer_cast<UIFight>(shared_from_this());
    // Gives back the listener id, or -1 for a button the layout lacks, which OnHide reads as
    // nothing to remove. The window is held weakly, so a button does not keep it alive and a click
    // after it has gone does nothing.
    auto listen = [&weak](const std::shared_ptr<engine::Button>& b, void (UIFight::*fn)()) {
        if (!b) return -1;
        return b->onClick.AddListener([weak, fn] {
            if (auto self = weak.lock(); engine::Alive(self)) (self.get()->*fn)();
        });
    };
    closeListener_ = listen(mCloseBtn, &UIFight::OnButtonClick_mCloseBtn);
    attackListener_ = listen(mAttackBtn, &UIFight::OnButtonClick_mAttackBtn);
    noneListener_ = listen(mNoneBtn, &UIFight::OnButtonClick_mNoneBtn);
}

void UIFight::OnHide() {
    if (mCloseBtn && closeListener_ >= 0) mCloseBtn->onClick.RemoveListener(closeListener_);
    if (mAttackBtn && attackListener_ >= 0) mAttackBtn->onClick.RemoveListener(attackListener_);
    if (mNoneBtn && noneListener_ >= 0) mNoneBtn->onClick.RemoveListener(noneListener_);
    // Back to -1, so a second OnHide, such as the one from OnDestroy after a close, does not
    // remove an id twice.
    closeListener_ = attackListener_ = noneListener_ = -1;
}

void UIFight::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIFight::OnButtonClick_mAttackBtn() {
    // The request goes out with no field set.
    app::MessageSender::Send(msg::MsgCode::Msg_Battle_PlayerTroopAttackReq,
                             std::make_shared<msg::battle::PlayerTroopAttackReq>());
    if (mAttackBtn) {
        if (auto go = mAttackBtn->gameObject()) go->SetActive(false);
    }
    app::UIManager::Instance().CloseUI(kName);
}

}  // namespace world
