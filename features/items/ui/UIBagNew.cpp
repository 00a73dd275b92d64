#include "features/items/ui/UIBagNew.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ui/LeftTabScrollView.h"
#include "features/items/ui/RightInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_type.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using Selection = core::MyEventAction<std::shared_ptr<msg::structs::ItemInfo>>;

void Active(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void UIBagNew::FindParts() {
    auto root = transform();
    mRightInfo = ui::UIFind::Get<RightInfo>(root, "Root/mRightInfo");
    mBagGridScrollView = ui::UIFind::Get<BagGridScrollView>(root, "Root/Left/mBagGridScrollView");
    mBagTitleSlider = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Left/mBagTitleSlider"));
    mLeftTabScrollView = ui::UIFind::Get<LeftTabScrollView>(root, "Root/LeftTab/mLeftTabScrollView");
    mTopResource = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mTopResource"));
}

void UIBagNew::OnStart() {
    auto root = transform();
    auto& tables = app::TableManager::Instance();
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_txt_storage_03"));
    for (const char* path : {"Root/Left/mButton2/mText", "Root/Left/mUseBtn/mUseBtnText", "Root/mNothingTip/mNothingTip1",
                             "Root/mNothingTip/mNothingTip2"}) {
        if (auto t = ui::UIFind::Get<engine::Text>(root, path)) t->SetText(tables.GetLocalString(""));
    }
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    mNothingTip2 = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip2");
    mNothingTip1 = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip1");
    mNothingTip = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mNothingTip"));
    mUseBtnText = ui::UIFind::Get<engine::Text>(root, "Root/Left/mUseBtn/mUseBtnText");
    mUseBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mUseBtn");
    mText = ui::UIFind::Get<engine::Text>(root, "Root/Left/mButton2/mText");
    mButton2 = ui::UIFind::Get<engine::Button>(root, "Root/Left/mButton2");
    mListBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mListBtn");
    mTopTabScrollView = ui::UIFind::Object(ui::UIFind::Node(root, "Root/TopTab/mTopTabScrollView"));
    mInfoTitleText = ui::UIFind::Get<engine::Text>(root, "Root/mRightInfo/Info/InfoTitle/mInfoTitleText");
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

void UIBagNew::OnShow(const core::BoxedValue&) {
    FindParts();
    auto self = std::static_pointer_cast<UIBagNew>(shared_from_this());
    std::weak_ptr<UIBagNew> weak = self;
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UIBagNew::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mUseBtn, &UIBagNew::OnButtonClick_mUseBtn);
    bind(mButton2, &UIBagNew::OnButtonClick_mButton2);
    bind(mListBtn, &UIBagNew::OnButtonClick_mListBtn);
    bind(mReturnBtn, &UIBagNew::OnButtonClick_mReturnBtn);
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_LeftTypeTab_Change);
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    const auto refresh = core::MyEventAction<>::Bind<&UIBagNew::Bag_Item_Change>(self);
    bus.Unsubscribe(core::Bag_Item_Change, refresh);
    bus.Subscribe(core::Storage_LeftTypeTab_Change, core::MyEventAction<std::int32_t>::Bind<&UIBagNew::SwitchType>(self));
    bus.Subscribe(core::Bag_Item_Change, refresh);
    SwitchType(bs.curTypeSelect);
    if (auto bar = mTopResource ? mTopResource->GetComponent<app::UIComponent>() : nullptr) {
        bar->OnShow(core::BoxedValue::From<std::int32_t>(1));
    }
    if (mLeftTabScrollView) mLeftTabScrollView->OnShow(core::BoxedValue::From<std::int32_t>(bs.curTypeSelect));
    Active(mTopTabScrollView, false);
    if (mInfoTitleText) mInfoTitleText->SetText(app::TableManager::Instance().GetLocalString("ui_bag_txt_03"));
}

void UIBagNew::SwitchType(std::int32_t type) {
    bs.curTypeSelect = type;
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    bus.Subscribe(core::Storage_Bag_ItemSel_Change, Selection::Bind<&UIBagNew::OnSelect>(std::static_pointer_cast<UIBagNew>(shared_from_this())));
    if (mBagGridScrollView) mBagGridScrollView->Show(bs);
    const bool empty = !mBagGridScrollView || mBagGridScrollView->dataList.empty();
    if (empty) {
        if (mRightInfo) Active(mRightInfo->gameObject(), false);
        Active(mNothingTip, true);
        if (mUseBtn) Active(mUseBtn->gameObject(), false);
        return;
    }
    if (mRightInfo) Active(mRightInfo->gameObject(), true);
    bus.Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::Storage_Bag_ItemSel_Change, mBagGridScrollView->dataList.front());
    Active(mNothingTip, false);
}

void UIBagNew::OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) {
    bs.curItem = item;
    if (!item) return;
    if (mRightInfo) mRightInfo->Show(item);
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item->cfgid());
    const auto* type = row ? app::TableRows::Find<ExcelToProtobuf::Table_Item_type>(row->type()) : nullptr;
    if (type) {
        auto root = transform();
        if (auto icon = ui::UIFind::Get<engine::Image>(root, "Root/Left/mBagTitleSlider/mIcon")) icon->SetSprite(type->icon());
        if (auto title = ui::UIFind::Get<engine::Text>(root, "Root/Left/mBagTitleSlider/mListTitle")) {
            title->SetText(app::TableManager::Instance().GetLocalString(type->tab_desc()));
        }
    }
    if (mUseBtn) Active(mUseBtn->gameObject(), false);
}

void UIBagNew::Bag_Item_Change() { OnShow(NoData()); }

void UIBagNew::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIBagNew::OnHide() {
    for (const auto& b : {mUseBtn, mButton2, mListBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_LeftTypeTab_Change);
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    bus.Unsubscribe(core::Bag_Item_Change, core::MyEventAction<>::Bind<&UIBagNew::Bag_Item_Change>(
                                               std::static_pointer_cast<UIBagNew>(shared_from_this())));
}

}  // namespace features::itemsui
