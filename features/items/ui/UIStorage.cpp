/*
 * Drives the storage screen, where two tabs share one grid and bs holds the bag kind, the item
 * type and the chosen item. OnStart finds the nodes and OnShow wires buttons and events; after
 * that a type tab, a bag tab or a change of the bag leads into SwitchType. SwitchType refills the
 * grid and publishes its first item on the selection event, which comes back to OnSelect and fills
 * the detail panel. OnHide undoes the wiring of OnShow, so the two have to change together.
 */
#include "features/items/ui/UIStorage.h"

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ui/ItemInfo.h"
#include "features/items/ui/LeftTabScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "protocol/public_structs.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using Selection = core::MyEventAction<std::shared_ptr<msg::structs::ItemInfo>>;

// Matched by node name and not by path. The buttons kept in members are absent here, because bind
// in OnShow wires those.
constexpr const char* kOtherButtons[] = {"mCancelBtn", "mDeliveryBtn", "mTab1Btn", "mTab2Btn", "mTab3Btn", "mTab4Btn", "mTab5Btn",
                                         "mItemBtn", "mCloseBtn", "mInfo", "mButton1", "mButton3", "mButton4", "mButton5",
                                         "mSellBtn", "mReduceBtn", "mItem", "mBuyBtn", "mSourceItemBtn", "mRefreshBtn", "mAddBtn"};

// Takes null, so a node the template lacks needs no test at the call.
void Active(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The template's own buttons of that name, wherever they stand below the screen.
void ForEachButton(const std::shared_ptr<engine::Transform>& t, const std::function<void(engine::Button&)>& fn) {
    if (!t) return;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        for (const char* name : kOtherButtons) {
            if (child->gameObject()->GetName() != name) continue;
            if (auto b = child->gameObject()->GetComponent<engine::Button>()) fn(*b);
        }
        // The walk goes on below a matched child too, so a listed button nested in another listed
        // node is still found.
        ForEachButton(child, fn);
    }
}

}  // namespace

// Runs in OnStart and again on each OnShow, while the buttons are looked up in OnStart alone.
void UIStorage::FindParts() {
    auto root = transform();
    mItemInfo = ui::UIFind::Get<ItemInfo>(root, "Root/Left/mItemInfo");
    mBagGridScrollView = ui::UIFind::Get<BagGridScrollView>(root, "Root/Left/mBagGridScrollView");
    mTitleSlider = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Left/mTitleSlider"));
    mLeftTabScrollView = ui::UIFind::Get<LeftTabScrollView>(root, "Root/LeftTab/mLeftTabScrollView");
    mTopResource = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mTopResource"));
}

void UIStorage::OnStart() {
    // Bag kind 1 is the value the storage tab sets, so the screen starts on storage with item type
    // 1.
    bs = BagSelectNew{1, nullptr, 1};
    auto root = transform();
    FindParts();
    mToBagBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mToBagBtn");
    mButton2 = ui::UIFind::Get<engine::Button>(root, "Root/Left/mButton2");
    mListBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mListBtn");
    mBagTabBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/Tab/mBagTabBtn");
    mBagTabSelImg = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Left/Tab/mBagTabBtn/mBagTabSelImg"));
    mStorageTabBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/Tab/mStorageTabBtn");
    mStorageTabSelImg = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Left/Tab/mStorageTabBtn/mStorageTabSelImg"));
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
}

// The slider is reached through the UIComponent base, so its own class need not be known here.
void UIStorage::ShowSlider() {
    if (auto s = mTitleSlider ? mTitleSlider->GetComponent<app::UIComponent>() : nullptr) s->OnShow(core::BoxedValue::From<std::int32_t>(bs.bagType));
}

void UIStorage::ShowBar() {
    if (auto bar = mTopResource ? mTopResource->GetComponent<app::UIComponent>() : nullptr) bar->OnShow(core::BoxedValue::From<std::int32_t>(0));
}

void UIStorage::OnShow(const core::BoxedValue&) {
    FindParts();
    ForEachButton(transform(), [this](engine::Button& b) {
        // Clearing first keeps one listener per button when OnShow runs twice without an OnHide
        // between.
        b.onClick.RemoveAllListeners();
        b.onClick.AddListener([] {}, GetLifeToken());
    });
    // The listener sits in a button that this screen owns, so a strong pointer in it would form a
    // cycle and keep the screen alive.
    std::weak_ptr<UIStorage> weak = std::static_pointer_cast<UIStorage>(shared_from_this());
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UIStorage::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            // A null handler is allowed: the button then has a listener that does nothing.
            if (auto s = weak.lock(); s && handler) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mBagTabBtn, &UIStorage::OnButtonClick_mBagTabBtn);
    bind(mStorageTabBtn, &UIStorage::OnButtonClick_mStorageTabBtn);
    bind(mToBagBtn, nullptr);
    bind(mButton2, nullptr);
    bind(mListBtn, nullptr);
    bind(mReturnBtn, &UIStorage::OnButtonClick_mReturnBtn);
    Active(mBagTabSelImg, false);
    Active(mStorageTabSelImg, true);
    auto self = std::static_pointer_cast<UIStorage>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_LeftTypeTab_Change);
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    // The action is bound anew here, so the removal relies on actions being compared by object and
    // method.
    bus.Unsubscribe(core::Bag_Item_Change, core::MyEventAction<>::Bind<&UIStorage::OnBagChange>(self));
    // The type tabs are shown before SwitchType is subscribed, so a change they publish while
    // filling does not reach it; the call further down does the first fill once.
    if (mLeftTabScrollView) mLeftTabScrollView->OnShow(NoData());
    ShowSlider();
    bus.Subscribe(core::Storage_LeftTypeTab_Change, core::MyEventAction<std::int32_t>::Bind<&UIStorage::SwitchType>(self));
    bus.Subscribe(core::Bag_Item_Change, core::MyEventAction<>::Bind<&UIStorage::OnBagChange>(self));
    SwitchType(bs.curTypeSelect);
    ShowBar();
}

// Keeps the item type, but the selection moves back to the first item of the refilled grid.
void UIStorage::OnBagChange() { SwitchType(bs.curTypeSelect); }

void UIStorage::SwitchType(std::int32_t type) {
    bs.curTypeSelect = type;
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    // Has to stand before the publish below, or the first item would never reach OnSelect.
    bus.Subscribe(core::Storage_Bag_ItemSel_Change, Selection::Bind<&UIStorage::OnSelect>(std::static_pointer_cast<UIStorage>(shared_from_this())));
    if (mBagGridScrollView) mBagGridScrollView->Show(bs);
    const bool any = mBagGridScrollView && !mBagGridScrollView->dataList.empty();
    if (any) {
        // Going through the event instead of calling OnSelect lets other listeners hear the same
        // choice.
        bus.Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::Storage_Bag_ItemSel_Change, mBagGridScrollView->dataList.front());
    }
    // With an empty grid both the detail panel and the button are hidden, as there is nothing to
    // show or move.
    if (mItemInfo) Active(mItemInfo->gameObject(), any);
    if (mToBagBtn) Active(mToBagBtn->gameObject(), any);
    ShowBar();
    ShowSlider();
}

void UIStorage::OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) {
    bs.curItem = item;
    // A null item is still stored as the choice, but the panel keeps what it showed.
    if (!mItemInfo || !item) return;
    Active(mItemInfo->gameObject(), true);
    mItemInfo->Show(*item);
}

void UIStorage::OnButtonClick_mBagTabBtn() {
    // Set before SwitchType, because the grid is filled from bs. The item type stays, so the other
    // bag opens on the same type.
    bs.bagType = 0;
    bs.curItem = nullptr;
    SwitchType(bs.curTypeSelect);
    Active(mBagTabSelImg, true);
    Active(mStorageTabSelImg, false);
    ShowSlider();
}

void UIStorage::OnButtonClick_mStorageTabBtn() {
    bs.bagType = 1;
    // The old choice belongs to the other bag; SwitchType picks the first item of this one, if
    // there is one.
    bs.curItem = nullptr;
    SwitchType(bs.curTypeSelect);
    Active(mBagTabSelImg, false);
    Active(mStorageTabSelImg, true);
    ShowSlider();
}

void UIStorage::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

// OnDestroy calls this as well, so each step has to bear being run a second time.
void UIStorage::OnHide() {
    ForEachButton(transform(), [](engine::Button& b) { b.onClick.RemoveAllListeners(); });
    // These names are not in kOtherButtons, so the walk above does not reach them.
    for (const auto& b : {mBagTabBtn, mStorageTabBtn, mToBagBtn, mButton2, mListBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::Storage_LeftTypeTab_Change);
    bus.RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    // Only this screen's own handler: the bag screen and the resource bars follow the bag too.
    bus.Unsubscribe(core::Bag_Item_Change,
                    core::MyEventAction<>::Bind<&UIStorage::OnBagChange>(std::static_pointer_cast<UIStorage>(shared_from_this())));
}

}  // namespace features::itemsui
