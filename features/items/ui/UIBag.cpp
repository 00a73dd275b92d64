#include "features/items/ui/UIBag.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ui/ItemInfo.h"
#include "features/items/ui/LeftTabScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_function.pb.h"
#include "tables/item/Item_type.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using Selection = core::MyEventAction<std::shared_ptr<msg::structs::ItemInfo>>;

void Active(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void UIBag::FindParts() {
    auto root = transform();
    mItemInfo = ui::UIFind::Get<ItemInfo>(root, "Root/Left/mItemInfo");
    mBagGridScrollView = ui::UIFind::Get<BagGridScrollView>(root, "Root/Left/mBagGridScrollView");
    mBagTitleSlider = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Left/mBagTitleSlider"));
    mLeftTabScrollView = ui::UIFind::Get<LeftTabScrollView>(root, "Root/LeftTab/mLeftTabScrollView");
    mTopResource = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mTopResource"));
}

void UIBag::OnStart() {
    auto root = transform();
    auto& tables = app::TableManager::Instance();
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_txt_storage_03"));
    mNothingTip2 = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip2");
    mNothingTip1 = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip1");
    mNothingTip = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mNothingTip"));
    mUseBtnText = ui::UIFind::Get<engine::Text>(root, "Root/Left/mUseBtn/mUseBtnText");
    mUseBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mUseBtn");
    mButton2 = ui::UIFind::Get<engine::Button>(root, "Root/Left/mButton2");
    mListBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mListBtn");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    FindParts();
    if (auto ring = ui::UIFind::Node(root, "Root/BG/BG3")) {
        engine::Vector3 to = ring->localEulerAngles();
        to.z += 360.0f;
        engine::TweenEngine::LocalRotate(ring, to, 20.0f, engine::Tweener::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    if (mNothingTip1) mNothingTip1->SetText(tables.GetLocalString("ui_bag_txt_01"));
    if (mNothingTip2) mNothingTip2->SetText(tables.GetLocalString("ui_bag_txt_02"));
    bs = BagSelectNew{};
}

void UIBag::OnShow(const core::BoxedValue&) {
    FindParts();
    auto self = std::static_pointer_cast<UIBag>(shared_from_this());
    std::weak_ptr<UIBag> weak = self;
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UIBag::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock(); s && handler) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mUseBtn, nullptr);
    bind(mButton2, nullptr);
    bind(mListBtn, nullptr);
    bind(mReturnBtn, &UIBag::OnButtonClick_mReturnBtn);
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_LeftTypeTab_Change);
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    const auto refresh = core::MyEventAction<>::Bind<&UIBag::Bag_Item_Change>(self);
    bus.Unsubscribe(core::Bag_Item_Change, refresh);
    bus.Subscribe(core::Storage_LeftTypeTab_Change, core::MyEventAction<std::int32_t>::Bind<&UIBag::SwitchType>(self));
    bus.Subscribe(core::Bag_Item_Change, refresh);
    SwitchType(bs.curTypeSelect);
    if (auto bar = mTopResource ? mTopResource->GetComponent<app::UIComponent>() : nullptr) {
        bar->OnShow(core::BoxedValue::From<std::int32_t>(0));
    }
    if (mLeftTabScrollView) mLeftTabScrollView->OnShow(core::BoxedValue::From<std::int32_t>(bs.curTypeSelect));
}

void UIBag::SwitchType(std::int32_t type) {
    bs.curTypeSelect = type;
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    bus.Subscribe(core::Storage_Bag_ItemSel_Change, Selection::Bind<&UIBag::OnSelect>(std::static_pointer_cast<UIBag>(shared_from_this())));
    if (mBagGridScrollView) mBagGridScrollView->Show(bs);
    if (!mBagGridScrollView || mBagGridScrollView->dataList.empty()) {
        if (mItemInfo) Active(mItemInfo->gameObject(), false);
        Active(mNothingTip, true);
        if (mUseBtn) Active(mUseBtn->gameObject(), false);
        return;
    }
    bus.Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::Storage_Bag_ItemSel_Change, mBagGridScrollView->dataList.front());
    if (mItemInfo) Active(mItemInfo->gameObject(), true);
    Active(mNothingTip, false);
}

void UIBag::OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) {
    bs.curItem = item;
    if (!item) return;
    if (mItemInfo) mItemInfo->Show(*item);
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item->cfgid());
    if (row == nullptr) return;
    const auto* type = app::TableRows::Find<ExcelToProtobuf::Table_Item_type>(row->type());
    const auto* fn = app::TableRows::Find<ExcelToProtobuf::Table_Item_function>(row->function());
    auto& tables = app::TableManager::Instance();
    if (type) {
        auto root = transform();
        if (auto icon = ui::UIFind::Get<engine::Image>(root, "Root/Left/mBagTitleSlider/mIcon")) icon->SetSprite(type->icon());
        if (auto title = ui::UIFind::Get<engine::Text>(root, "Root/Left/mBagTitleSlider/mListTitle")) title->SetText(tables.GetLocalString(type->tab_desc()));
    }
    if (fn == nullptr || !mUseBtn) return;  // logged by the lookup; header and button stay
    Active(mUseBtn->gameObject(), fn->show_button());
    if (fn->show_button() && mUseBtnText) mUseBtnText->SetText(tables.GetLocalString(fn->button()));
}

void UIBag::Bag_Item_Change() { OnShow(NoData()); }

void UIBag::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIBag::OnHide() {
    for (const auto& b : {mUseBtn, mButton2, mListBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_LeftTypeTab_Change);
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    bus.Unsubscribe(core::Bag_Item_Change, core::MyEventAction<>::Bind<&UIBag::Bag_Item_Change>(std::static_pointer_cast<UIBag>(shared_from_this())));
}

}  // namespace features::itemsui
