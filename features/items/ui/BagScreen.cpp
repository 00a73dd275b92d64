/*
 * Runs the part of a bag screen that does not depend on its detail panel: wiring the buttons and
 * events, and switching between item types. OnShow finds the parts, renews the subscriptions and
 * calls SwitchType, which fills the grid and publishes its first item as the selection. That event
 * reaches both the screen's OnSelect and the cells, so the same path serves the first choice and a
 * later click. The chosen type lives in bs and outlasts a refresh.
 */
#include "features/items/ui/BagScreen.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ui/LeftTabScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item_type.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using Selection = core::MyEventAction<std::shared_ptr<msg::structs::ItemInfo>>;

void Active(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Called from a derived screen's lookup; a part that is not found is tested for null where it is
// used.
void BagScreen::FindSharedParts() {
    auto root = transform();
    mBagGridScrollView = ui::UIFind::Get<BagGridScrollView>(root, "Root/Left/mBagGridScrollView");
    mBagTitleSlider = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Left/mBagTitleSlider"));
    mLeftTabScrollView = ui::UIFind::Get<LeftTabScrollView>(root, "Root/LeftTab/mLeftTabScrollView");
    mTopResource = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mTopResource"));
}

void BagScreen::FinishStart() {
    if (auto ring = ui::UIFind::Node(transform(), "Root/BG/BG3")) {
        // The target is a full turn ahead, the same orientation as the start, so FastBeyond360 is
        // needed for the ring to move at all. Linear easing and Restart join the turns without a
        // visible jump, at 360 / 20 = 18 degrees a second.
        engine::Vector3 to = ring->localEulerAngles();
        to.z += 360.0f;
        engine::TweenEngine::LocalRotate(ring, to, 20.0f, engine::Tweener::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    auto& tables = app::TableManager::Instance();
    if (mNothingTip1) mNothingTip1->SetText(tables.GetLocalString("ui_bag_txt_01"));
    if (mNothingTip2) mNothingTip2->SetText(tables.GetLocalString("ui_bag_txt_02"));
    // Back to the default selection, type 1.
    bs = BagSelectNew{};
}

void BagScreen::OnShow(const core::BoxedValue&) {
    FindParts();
    auto self = std::static_pointer_cast<BagScreen>(shared_from_this());
    std::weak_ptr<BagScreen> weak = self;
    // Old listeners go first, because OnShow also runs on each refresh and a click would otherwise
    // call its handler more than once. The weak pointer keeps a button from holding the screen
    // alive.
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (BagScreen::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mUseBtn, &BagScreen::OnButtonClick_mUseBtn);
    bind(mButton2, &BagScreen::OnButtonClick_mButton2);
    bind(mListBtn, &BagScreen::OnButtonClick_mListBtn);
    bind(mReturnBtn, &BagScreen::OnButtonClick_mReturnBtn);
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_LeftTypeTab_Change);
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    const auto refresh = core::MyEventAction<>::Bind<&BagScreen::Bag_Item_Change>(self);
    // Only this screen's own handler is taken off, unlike the two events above, so other
    // subscribers of Bag_Item_Change keep theirs.
    bus.Unsubscribe(core::Bag_Item_Change, refresh);
    bus.Subscribe(core::Storage_LeftTypeTab_Change, core::MyEventAction<std::int32_t>::Bind<&BagScreen::SwitchType>(self));
    bus.Subscribe(core::Bag_Item_Change, refresh);
    SwitchType(bs.curTypeSelect);
    if (auto bar = mTopResource ? mTopResource->GetComponent<app::UIComponent>() : nullptr) {
        bar->OnShow(core::BoxedValue::From<std::int32_t>(resourceMode_));
    }
    if (mLeftTabScrollView) mLeftTabScrollView->OnShow(core::BoxedValue::From<std::int32_t>(bs.curTypeSelect));
    AfterShow();
}

// The order matters. The old selection subscribers are cleared before the grid's Show, because the
// new cells subscribe inside it and would be lost if the clearing came later. The first item is
// published after that, when both the screen and the cells are listening.
void BagScreen::SwitchType(std::int32_t type) {
    bs.curTypeSelect = type;
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    bus.Subscribe(core::Storage_Bag_ItemSel_Change, Selection::Bind<&BagScreen::OnSelect>(std::static_pointer_cast<BagScreen>(shared_from_this())));
    if (mBagGridScrollView) mBagGridScrollView->Show(bs);
    // With nothing to choose, no selection is published; the detail panel and the use button give
    // way to the empty tip.
    if (!mBagGridScrollView || mBagGridScrollView->dataList.empty()) {
        ShowDetail(false);
        Active(mNothingTip, true);
        if (mUseBtn) Active(mUseBtn->gameObject(), false);
        return;
    }
    // One of the two ShowDetail(true) calls runs, before or after OnSelect has received the first
    // item, as the derived screen asked in its constructor.
    if (detailBeforeChoice_) ShowDetail(true);
    bus.Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::Storage_Bag_ItemSel_Change, mBagGridScrollView->dataList.front());
    if (!detailBeforeChoice_) ShowDetail(true);
    Active(mNothingTip, false);
}

// A type without a table row leaves the header as it was. The title goes through the local
// strings, as tab_desc holds a key.
void BagScreen::ShowTypeHeader(std::int32_t itemType) {
    const auto* type = app::TableRows::Find<ExcelToProtobuf::Table_Item_type>(itemType);
    if (type == nullptr) return;
    auto root = transform();
    if (auto icon = ui::UIFind::Get<engine::Image>(root, "Root/Left/mBagTitleSlider/mIcon")) icon->SetSprite(type->icon());
    if (auto title = ui::UIFind::Get<engine::Text>(root, "Root/Left/mBagTitleSlider/mListTitle")) {
        title->SetText(app::TableManager::Instance().GetLocalString(type->tab_desc()));
    }
}

// Goes through a whole showing again, so cells are rebuilt and the item chosen before is not kept.
void BagScreen::Bag_Item_Change() { OnShow(NoData()); }

void BagScreen::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(name_); }

// Also called from OnDestroy, so it may run twice and has to stay repeatable. It needs the screen
// to be still owned by a shared_ptr, because the refresh handler is unbound through
// shared_from_this.
void BagScreen::OnHide() {
    for (const auto& b : {mUseBtn, mButton2, mListBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_LeftTypeTab_Change);
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    bus.Unsubscribe(core::Bag_Item_Change, core::MyEventAction<>::Bind<&BagScreen::Bag_Item_Change>(std::static_pointer_cast<BagScreen>(shared_from_this())));
}

}  // namespace features::itemsui
