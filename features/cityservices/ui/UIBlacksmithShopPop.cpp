/*
 * Edits one pending choice, a part and a level, that lives in UIBlacksmithShop::Shared() rather
 * than in this object. OnStart looks up the widgets and sets the fixed texts; OnShow binds the
 * buttons, listens for part changes and resets the level. From then on each level button or part
 * event changes the shared state and calls ShowData, which redraws from it. The selected order
 * record is untouched until the check button copies the pending part and level into it, so that
 * record must exist in orderDics by then.
 */
#include "features/cityservices/ui/UIBlacksmithShopPop.h"

#include <algorithm>

#include "app/state/PlayerInfoInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "features/cityservices/ui/ForgeEquipPartBtn.h"
#include "features/cityservices/ui/ForgeEquiptem.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::cityservices {
namespace {

using Parts = CityUiParts;
constexpr const char* kChoose = "Root/Right/ChooseItemNum/";

}  // namespace

// Node names count from 1 while the array counts from 0, so tabs[0] holds mForgeEquipPartBtn1 and
// tabs[5] holds mForgeEquipPartBtn6.
void UIBlacksmithShopPop::FindTabs() {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i] = ui::UIFind::Get<ForgeEquipPartBtn>(transform(), "Root/Right/Tab/mForgeEquipPartBtn" + std::to_string(i + 1));
    }
}

void UIBlacksmithShopPop::OnStart() {
    auto root = transform();
    const std::string choose = kChoose;
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/Title/mTitle");
    mCloseBtn = ui::UIFind::Get<engine::Button>(root, "Root/Title/mCloseBtn");
    mRightTitle = ui::UIFind::Get<engine::Text>(root, "Root/Right/mRightTitle");
    mRightTitle2 = ui::UIFind::Get<engine::Text>(root, "Root/Right/mRightTitle2");
    FindTabs();
    mInputText = ui::UIFind::Get<engine::Text>(root, choose + "InputField/TextArea/mInputText");
    mInputPlaceholder = ui::UIFind::Get<engine::Text>(root, choose + "InputField/TextArea/mInputPlaceholder");
    mMaxBtn = ui::UIFind::Get<engine::Button>(root, choose + "mMaxBtn");
    mMaxText = ui::UIFind::Get<engine::Text>(root, choose + "mMaxBtn/mMaxText");
    mPlusBtn = ui::UIFind::Get<engine::Button>(root, choose + "mPlusBtn");
    mReduceBtn = ui::UIFind::Get<engine::Button>(root, choose + "mReduceBtn");
    mMinBtn = ui::UIFind::Get<engine::Button>(root, choose + "mMinBtn");
    mMinText = ui::UIFind::Get<engine::Text>(root, choose + "mMinBtn/mMinText");
    mLimitTip = ui::UIFind::Get<engine::Text>(root, "Root/Right/mLimitTip");
    mCheckBtn = ui::UIFind::Get<engine::Button>(root, "Root/Right/mCheckBtn");
    mAddOrdersText = ui::UIFind::Get<engine::Text>(root, "Root/Right/mCheckBtn/mAddOrdersText");
    KingdomInstance::OpenUI_Start(root);
    Parts::SetText(mRightTitle, Parts::Local("ui_forge_txt_select_01"));
    Parts::SetText(mRightTitle2, Parts::Local("ui_forge_txt_select_02"));
    Parts::SetText(mAddOrdersText, Parts::Local("ui_forge_btn_02"));
}

void UIBlacksmithShopPop::OnShow(const core::BoxedValue&) {
    KingdomInstance::OpenUI_Show(transform());
    FindTabs();
    // The event closure holds only a weak pointer, so the subscription does not keep the pop-up
    // alive; once it is gone, the handler returns without touching the shared state.
    std::weak_ptr<UIBlacksmithShopPop> weak = std::static_pointer_cast<UIBlacksmithShopPop>(shared_from_this());
    auto bind = [this](const std::shared_ptr<engine::Button>& button, void (UIBlacksmithShopPop::*handler)()) { Parts::BindClick(*this, button, handler); };
    bind(mCheckBtn, &UIBlacksmithShopPop::OnButtonClick_mCheckBtn);
    bind(mMaxBtn, &UIBlacksmithShopPop::OnButtonClick_mMaxBtn);
    bind(mPlusBtn, &UIBlacksmithShopPop::OnButtonClick_mPlusBtn);
    bind(mReduceBtn, &UIBlacksmithShopPop::OnButtonClick_mReduceBtn);
    bind(mMinBtn, &UIBlacksmithShopPop::OnButtonClick_mMinBtn);
    bind(mCloseBtn, &UIBlacksmithShopPop::OnButtonClick_mCloseBtn);
    // Rebuilt on every show, since appending to the old list would give duplicate tabs.
    equipPartBtns.clear();
    for (const auto& tab : tabs) {
        if (tab) equipPartBtns.push_back(tab);
    }
    // The flag keeps a second OnShow without an OnHide between them from subscribing twice, which
    // would run the handler twice per event.
    if (!shown_) {
        core::EventManager::Instance().Subscribe(core::Forge_Equip_Part_Sel_Change,
                                                 core::MyEventAction<std::int32_t>::FromClosure([weak](std::int32_t part) {
                                                     auto s = weak.lock();
                                                     if (!s) return;
                                                     UIBlacksmithShop::Shared().curSelEquipPart = part;
                                                     s->ShowData();
                                                 }, this));
        shown_ = true;
    }
    auto& state = UIBlacksmithShop::Shared();
    // Must come before ShowData, which prints this value. Starting exactly at the cap leaves the
    // tip empty and lets the check button accept at once.
    state.curLevel = state.limitCount;
    ShowData();
}

void UIBlacksmithShopPop::OnHide() {
    // Unbinding stands before the flag test, so it runs on every call, while the subscription is
    // removed only once per show.
    for (const auto& b : {mCheckBtn, mMaxBtn, mPlusBtn, mReduceBtn, mMinBtn, mCloseBtn}) Parts::Unbind(b);
    if (!shown_) return;
    core::EventManager::Instance().RemoveAllSubscribe(core::Forge_Equip_Part_Sel_Change);
    shown_ = false;
}

// Takes no arguments: callers write the shared state first. With a cap of 40, level 40 clears the
// tip, while level 50 fills it with the result of GetEquipNeedLevel(50).
void UIBlacksmithShopPop::ShowData() {
    for (std::size_t i = 0; i < equipPartBtns.size(); ++i) {
        equipPartBtns[i]->OnShow(core::BoxedValue::From<std::int32_t>(static_cast<std::int32_t>(i + 1)));
    }
    const auto& state = UIBlacksmithShop::Shared();
    Parts::SetText(mInputText, std::to_string(state.curLevel));
    if (state.curLevel > state.limitCount) {
        const std::int32_t need = app::PlayerInfoInstance::Instance().GetEquipNeedLevel(state.curLevel);
        Parts::SetText(mLimitTip, Parts::LocalFormat("ui_forge_txt_select_03", {std::to_string(need)}));
    } else {
        Parts::SetText(mLimitTip, std::string());
    }
}

void UIBlacksmithShopPop::OnButtonClick_mMaxBtn() {
    auto& state = UIBlacksmithShop::Shared();
    // Goes to the overall maximum, not the player's cap, so the tip can appear here and confirming
    // is refused until the level is lowered.
    state.curLevel = state.maxCount;
    ShowData();
}

void UIBlacksmithShopPop::OnButtonClick_mPlusBtn() {
    auto& state = UIBlacksmithShop::Shared();
    // The sum is made in 64 bits, so it cannot overflow before the clamp: 95 becomes 105, then
    // 100.
    state.curLevel = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(state.curLevel) + 10, state.maxCount));
    ShowData();
}

void UIBlacksmithShopPop::OnButtonClick_mReduceBtn() {
    auto& state = UIBlacksmithShop::Shared();
    // Clamped from below in the same way: 7 becomes -3, then 1.
    state.curLevel = static_cast<std::int32_t>(std::max<std::int64_t>(static_cast<std::int64_t>(state.curLevel) - 10, state.minCount));
    ShowData();
}

void UIBlacksmithShopPop::OnButtonClick_mMinBtn() {
    auto& state = UIBlacksmithShop::Shared();
    state.curLevel = state.minCount;
    ShowData();
}

void UIBlacksmithShopPop::OnButtonClick_mCheckBtn() {
    auto& state = UIBlacksmithShop::Shared();
    // A level equal to the cap passes. A refusal here, or a missing record below, writes nothing
    // and leaves the pop-up open.
    if (state.curLevel > state.limitCount) return;
    auto found = state.orderDics.find(state.curSelOrderPart);
    if (found == state.orderDics.end() || !found->second) return;
    // This copy shares ownership, so the record stays alive through the calls below even if the
    // map drops it.
    auto order = found->second;
    order->equipPart = state.curSelEquipPart;
    order->level = state.curLevel;
    // The cell is held weakly; if it no longer exists, the order is still saved and published.
    if (auto cell = order->forgeEquiptem.lock()) {
        cell->OnShow(core::BoxedValue::FromObject(order));
        cell->ShowChoose();
        cell->ShowEquip();
    }
    core::EventManager::Instance().Publish(core::SetForgingData);
    app::UIManager::Instance().CloseUI(kName);
}

// Leaves the order record as it was. The part picked stays in the shared state for the next
// opening, whereas OnShow resets the level.
void UIBlacksmithShopPop::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::cityservices
