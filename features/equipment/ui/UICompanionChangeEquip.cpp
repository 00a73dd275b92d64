/*
 * Runs the dialog that wears, swaps or strips one piece of equipment on the chosen hero. OnStart
 * finds the nodes and remembers where the two item cells rest; OnShow clears the choice, binds
 * buttons and events and draws for the first time through ShowData. ShowData redraws on
 * HeroEquipChoose: it reads the choice from HeroEquipInstance, picks the mode, and keeps both
 * pieces in Left_itemInfo and Right_itemInfo, which the confirm button and the event handlers use
 * later. Confirming a choice only sends a request; the dialog closes when HeroWearEquip or
 * HeroStripEquip arrives and the hero's slot shows the expected result.
 */
#include "features/equipment/ui/UICompanionChangeEquip.h"

#include <map>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/equipment/ui/HeroEquipChangeScrollView.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Property.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::equipment {
namespace {

using engine::TweenEngine;
using Action = core::MyEventAction<>;
using ItemPtr = std::shared_ptr<const msg::structs::ItemInfo>;

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(std::string(key)); }

// Gives an empty string when there is no item or its table row is not found, so the sentences
// built from it still format.
std::string NameOf(const ItemPtr& item) {
    const auto* row = item ? app::ItemRows::Find(item->cfgid()) : nullptr;
    return row ? Local(row->name()) : std::string();
}

// No item counts as power 0. The number is cut to its low 32 bits and read as signed, so
// 4294967301 would be shown as 5.
std::string PowerOf(const ItemPtr& item) {
    const auto p = item ? static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(item->equipinfo().power()))) : 0;
    return std::to_string(p);
}

void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

void Scale(const std::shared_ptr<engine::GameObject>& go, float s) {
    if (go) go->transform()->SetLocalScale(engine::Vector3(s, s, s));
}

std::shared_ptr<engine::RectTransform> Rect(const std::shared_ptr<engine::GameObject>& go) {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

// With zero seconds the cell is placed at once instead of through a tween. ShowData relies on this
// to set a starting point and then begin a slide from it within the same call.
void MoveTo(const std::shared_ptr<engine::GameObject>& go, const engine::Vector2& to, float seconds) {
    auto rect = Rect(go);
    if (!rect) return;
    if (seconds <= 0.0f) {
        rect->SetAnchoredPosition(to);
        return;
    }
    TweenEngine::AnchorPos(rect, to, seconds);
}

// Null when the chosen id is not among the held heroes. It is looked up afresh on each use because
// the store replaces the record when a hero notice arrives.
std::shared_ptr<const msg::structs::HeroInfo> ChosenHero() {
    auto& troop = heroes::TroopInstance::Instance();
    auto found = troop.DicHeroAll.find(troop.HeroAllChoose);
    return found == troop.DicHeroAll.end() ? nullptr : found->second;
}

}  // namespace

void UICompanionChangeEquip::OnStart() {
    auto root = transform();
    auto obj = [&](const char* path) { return ui::UIFind::Object(ui::UIFind::Node(root, path)); };
    auto text = [&](const char* path) { return ui::UIFind::Get<engine::Text>(root, path); };
    LeftEquipItem = obj("Root/Top/LeftEquipItem");
    RightEquipItem = obj("Root/Top/RightEquipItem");
    Arrow = obj("Root/Top/Arrow");
    mTitle = text("Root/Title/mTitle");
    mTopTitle = text("Root/Top/mTopTitle");
    mAttackText = text("Root/Top/Attack/mAttackText");
    mAttackNum = text("Root/Top/Attack/mAttackNum");
    mAttackArrow = obj("Root/Top/Attack/mAttackArrow");
    mMiddleTitle = text("Root/Middle/TextRoot/mMiddleTitle");
    mConfimText = text("Root/mConfimBtn/mConfimText");
    mConfimBtn = ui::UIFind::Get<engine::Button>(root, "Root/mConfimBtn");
    mCancelBtn = ui::UIFind::Get<engine::Button>(root, "Root/mCancelBtn");
    mCloseBtn = ui::UIFind::Get<engine::Button>(root, "Root/Title/mCloseBtn");
    mHeroEquipChangeScrollView = ui::UIFind::Get<HeroEquipChangeScrollView>(root, "Root/mHeroEquipChangeScrollView");
    // The resting places must be read here, before ShowData first moves the cells to the arrow's
    // position; read later, they would give the middle, and the Replace slide would have nowhere
    // to go.
    if (auto r = Rect(LeftEquipItem)) LeftEquipItemPos = r->anchoredPosition();
    if (auto r = Rect(RightEquipItem)) RightEquipItemPos = r->anchoredPosition();
    // The panel starts at zero size so that the scale tween in OnShow has something to grow from.
    if (auto panel = ui::UIFind::Node(root, "Root")) panel->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    SetText(mTitle, Local("ui_hero_txt_equip_select_01"));
    SetText(mTopTitle, Local("ui_hero_txt_equip_select_05"));
}

void UICompanionChangeEquip::OnShow(const core::BoxedValue&) {
    if (auto panel = ui::UIFind::Node(transform(), "Root")) {
        TweenEngine::Scale(panel, engine::Vector3(1.0f, 1.0f, 1.0f), 0.45f)->SetEase(engine::Ease::OutBack);
    }
    mHeroEquipChangeScrollView = ui::UIFind::Get<HeroEquipChangeScrollView>(transform(), "Root/mHeroEquipChangeScrollView");
    auto self = std::static_pointer_cast<UICompanionChangeEquip>(shared_from_this());
    std::weak_ptr<UICompanionChangeEquip> weak = self;
    // The click handler holds the dialog weakly: the dialog owns its buttons, so a strong pointer
    // in the listener would form a cycle that keeps both alive. Old listeners are removed first,
    // otherwise showing the dialog twice would run a handler twice per click.
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UICompanionChangeEquip::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mConfimBtn, &UICompanionChangeEquip::OnButtonClick_mConfimBtn);
    bind(mCancelBtn, &UICompanionChangeEquip::OnButtonClick_mCancelBtn);
    bind(mCloseBtn, &UICompanionChangeEquip::OnButtonClick_mCloseBtn);
    // The choice lives in a shared instance and may be left from an earlier opening. Without this
    // reset the dialog could open on an old piece instead of in NoChoice.
    HeroEquipInstance::Instance().ChooseHeroEquipUid = 0;
    auto& bus = core::EventManager::Instance();
    // Subscribed before the list is shown below, so a choice announced while the list sets itself
    // up already reaches ShowData.
    bus.Subscribe(core::HeroEquipChoose, Action::Bind<&UICompanionChangeEquip::ShowData>(self));
    shown_ = true;
    if (mHeroEquipChangeScrollView) mHeroEquipChangeScrollView->OnShow(NoData());
    bus.Subscribe(core::HeroWearEquip, Action::Bind<&UICompanionChangeEquip::HeroWearEquip>(self));
    bus.Subscribe(core::HeroStripEquip, Action::Bind<&UICompanionChangeEquip::HeroStripEquip>(self));
    // Set right before the first draw, so that in the NoChoice state the cells are placed at once
    // rather than sliding in while the panel is still growing.
    first = true;
    ShowData();
}

// Redraws the whole top half from the current choice. It can run repeatedly while the dialog is
// open, so it resets rows and running tweens before it sets them again.
void UICompanionChangeEquip::ShowData() {
    if (mCancelBtn) mCancelBtn->gameObject()->SetActive(false);
    auto& choice = HeroEquipInstance::Instance();
    const auto hero = ChosenHero();
    const auto* worn = hero ? HeroEquipInstance::GetHeroEquipByPosition(*hero, choice.ChooseEquipPosition) : nullptr;
    if (worn) {
        // Points at the piece inside the hero record but shares ownership of the whole record. The
        // piece therefore stays readable after the store has swapped in a newer record, which
        // HeroStripEquip needs to name what was taken off.
        Left_itemInfo = ItemPtr(hero, worn);
    } else {
        // An empty slot is stood for by an item with only its position set. Its cfgid and uid are
        // 0, and the code below and the confirm handler recognise an empty slot by that, so
        // Left_itemInfo is non-null from here on.
        auto placeholder = std::make_shared<msg::structs::ItemInfo>();
        placeholder->mutable_equipinfo()->set_position(choice.ChooseEquipPosition);
        Left_itemInfo = placeholder;
    }
    choice.ShowItem(*Left_itemInfo, LeftEquipItem, true);
    // Hides all three property rows; ShowEquipProperties brings back just the ones it fills. A
    // piece with one property after a piece with three would otherwise leave two old rows visible.
    for (int n = 1; n <= 3; ++n) Scale(ui::UIFind::Object(ui::UIFind::Node(transform(), "Root/Top/Item" + std::to_string(n))), 0.0f);
    const engine::Vector2 middle = Rect(Arrow) ? Rect(Arrow)->anchoredPosition() : engine::Vector2();
    const float d = first ? 0.0f : 0.45f;
    auto& tweens = TweenEngine::Instance();
    // A slide still running from the previous choice would go on writing positions over the ones
    // set below, so both cells are stopped first.
    for (const auto& cell : {LeftEquipItem, RightEquipItem}) {
        if (auto r = Rect(cell)) tweens.Kill(*r);
    }
    if (choice.ChooseHeroEquipUid != 0) {
        Right_itemInfo = ItemInstance::Instance().GetItemByID(choice.ChooseHeroEquipUid);
        Scale(RightEquipItem, 1.0f);
        const bool empty = Left_itemInfo->cfgid() == 0;
        const bool same = Right_itemInfo && Right_itemInfo->uid() == Left_itemInfo->uid();
        // The empty test comes first. With an empty slot and chosen uid 9 the mode is Wear; with
        // uid 7 worn, choosing 7 gives Strip and choosing 9 gives Replace.
        mode = empty ? Mode::Wear : same ? Mode::Strip : Mode::Replace;
        if (mode == Mode::Wear) {
            MoveTo(LeftEquipItem, middle, 0.0f);
            MoveTo(RightEquipItem, middle, 0.0f);
        } else if (mode == Mode::Replace) {
            // Both cells jump to the middle and then part to their resting places, so each new
            // choice replays the movement from the same start.
            MoveTo(LeftEquipItem, middle, 0.0f);
            MoveTo(RightEquipItem, middle, 0.0f);
            MoveTo(LeftEquipItem, LeftEquipItemPos, 0.45f);
            MoveTo(RightEquipItem, RightEquipItemPos, 0.45f);
        } else {
            // Here d decides between jumping and sliding: 0 on the first draw after opening, 0.45
            // seconds on later ones, when the cells may be coming back from their Replace places.
            MoveTo(LeftEquipItem, middle, d);
            MoveTo(RightEquipItem, middle, d);
        }
        SetText(mTopTitle, Local("ui_hero_txt_equip_select_05"));
        Scale(mAttackArrow, 0.0f);
        if (mode == Mode::Strip) {
            Scale(RightEquipItem, 0.0f);
            SetText(mConfimText, Local("ui_hero_btn_04"));
            SetText(mAttackText, PowerOf(Left_itemInfo));
            SetText(mAttackNum, "");
            SetText(mMiddleTitle, app::CompositeFormat::Format(Local("ui_hero_txt_equip_select_04"), {NameOf(Left_itemInfo)}));
            ShowEquipProperties(*Left_itemInfo);
        } else if (Right_itemInfo) {
            if (mode == Mode::Wear) {
                SetText(mConfimText, Local("ui_hero_btn_02"));
                SetText(mMiddleTitle, app::CompositeFormat::Format(Local("ui_hero_txt_equip_select_02"), {NameOf(Right_itemInfo)}));
                // In Wear mode both cells lie on the same spot, so the left one is redrawn with
                // the chosen piece in place of the empty slot drawn earlier.
                choice.ShowItem(*Right_itemInfo, LeftEquipItem, true);
            } else {
                SetText(mConfimText, Local("ui_hero_btn_03"));
                SetText(mMiddleTitle, app::CompositeFormat::Format(Local("ui_hero_txt_equip_select_03"),
                                                                   {NameOf(Right_itemInfo), NameOf(Left_itemInfo)}));
            }
            if (Left_itemInfo->equipinfo().power() != 0) {
                SetText(mAttackText, PowerOf(Left_itemInfo));
                SetText(mAttackNum, PowerOf(Right_itemInfo));
                Scale(mAttackArrow, 1.0f);
            } else {
                SetText(mAttackText, PowerOf(Right_itemInfo));
                SetText(mAttackNum, "");
            }
            choice.ShowItem(*Right_itemInfo, RightEquipItem, true);
            ShowEquipProperties(*Right_itemInfo);
        }
        if (auto r = mConfimBtn ? mConfimBtn->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
            r->SetAnchoredPosition(engine::Vector2(0.0f, r->anchoredPosition().y));
        }
    } else {
        // Nothing is chosen: the worn piece, or the empty slot, stands alone in the middle and the
        // confirm button acts as a cancel button, as OnButtonClick_mConfimBtn closes the dialog
        // for uid 0.
        mode = Mode::NoChoice;
        MoveTo(LeftEquipItem, middle, d);
        MoveTo(RightEquipItem, middle, d);
        Scale(RightEquipItem, 0.0f);
        SetText(mTopTitle, Local("ui_hero_txt_equip_select_05"));
        SetText(mAttackText, PowerOf(Left_itemInfo));
        SetText(mAttackNum, "");
        if (auto r = mConfimBtn ? mConfimBtn->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
            r->SetAnchoredPosition(engine::Vector2(0.0f, r->anchoredPosition().y));
        }
        SetText(mConfimText, app::TableManager::Instance().GetLocalString("ui_change_equip_btn_cancel"));
        SetText(mMiddleTitle, app::TableManager::Instance().GetLocalString("ui_change_equip_txt_choose"));
    }
    first = false;
}

// Fills at most three rows and does not hide the others, so the caller must have hidden them
// first.
void UICompanionChangeEquip::ShowEquipProperties(const msg::structs::ItemInfo& item) {
    // A received map keeps no order: the rows go by ascending property id.
    const std::map<std::int32_t, float> props(item.equipinfo().props().begin(), item.equipinfo().props().end());
    std::int32_t n = 1;
    for (const auto& [id, value] : props) {
        if (n >= 4) break;
        const auto* prop = app::TableRows::Find<ExcelToProtobuf::Table_Property>(id);
        // The row number does not advance for a property without a table row, so no gap appears.
        // With ids 1, 2, 3 and 4, where 2 has no row, the three rows show 1, 3 and 4.
        if (prop == nullptr) continue;  // logged by the lookup
        const std::string k = std::to_string(n);
        auto row = ui::UIFind::Node(transform(), "Root/Top/Item" + k);
        if (row) {
            row->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            SetText(ui::UIFind::Get<engine::Text>(row, "mItem" + k + "Title"), "");
            SetText(ui::UIFind::Get<engine::Text>(row, "mItem" + k + "Text"), Local(prop->desc()));
            // A show_type of 1 prints the value as it is; otherwise the value is a fraction, so
            // 0.25 is formatted as 25 and followed by a percent sign.
            const std::string amount = prop->show_type() == 1 ? platform::TextForm::Format(value)
                                                               : platform::TextForm::Format(value * 100.0f) + "%";
            SetText(ui::UIFind::Get<engine::Text>(row, "mItem" + k + "Num"), "+" + amount);
        }
        ++n;
    }
}

// Sends the request and leaves the dialog open; closing is left to HeroWearEquip and
// HeroStripEquip, so a request that changes nothing does not produce a success tip.
void UICompanionChangeEquip::OnButtonClick_mConfimBtn() {
    auto& choice = HeroEquipInstance::Instance();
    auto& troop = heroes::TroopInstance::Instance();
    if (choice.ChooseHeroEquipUid == 0) {
        app::UIManager::Instance().CloseUI(kName);
        return;
    }
    if (!Right_itemInfo || !Left_itemInfo) return;
    // Choosing the piece already worn means taking it off. An empty slot has uid 0 on the left, so
    // a chosen piece with its own uid takes the wear branch.
    if (Right_itemInfo->uid() != Left_itemInfo->uid()) {
        auto req = std::make_shared<msg::troop::WearEquipReq>();
        req->set_heroid(troop.HeroAllChoose);
        req->set_position(choice.ChooseEquipPosition);
        req->set_itemuid(choice.ChooseHeroEquipUid);
        app::MessageSender::Send(msg::MsgCode::Msg_Troop_WearEquipReq, std::move(req));
    } else {
        auto req = std::make_shared<msg::troop::StripEquipReq>();
        req->set_heroid(troop.HeroAllChoose);
        req->set_position(choice.ChooseEquipPosition);
        app::MessageSender::Send(msg::MsgCode::Msg_Troop_StripEquipReq, std::move(req));
    }
}

void UICompanionChangeEquip::HeroWearEquip() {
    // Any hero's slot change is announced; only the chosen hero's slot holding the chosen piece
    // is this dialog's success.
    const auto hero = ChosenHero();
    const auto& choice = HeroEquipInstance::Instance();
    const auto* now = hero ? HeroEquipInstance::GetHeroEquipByPosition(*hero, choice.ChooseEquipPosition) : nullptr;
    if (!now || choice.ChooseHeroEquipUid == 0 || now->uid() != choice.ChooseHeroEquipUid) return;
    Close("tips_hero_equip_wear", Right_itemInfo);
}

void UICompanionChangeEquip::HeroStripEquip() {
    const auto hero = ChosenHero();
    const auto& choice = HeroEquipInstance::Instance();
    // A strip of another hero or slot also lands here; as long as the watched slot still holds a
    // piece, it is not this dialog's result.
    if (!hero || HeroEquipInstance::GetHeroEquipByPosition(*hero, choice.ChooseEquipPosition) != nullptr) return;
    if (!Left_itemInfo || Left_itemInfo->cfgid() == 0) return;  // the slot showed no piece: nothing was stripped here
    Close("tips_hero_equip_remove", Left_itemInfo);
}

// The tip is built before CloseUI because it needs the piece, which is a reference to one of the
// dialog's own members. The lines after CloseUI use no member, and the events go out last so that
// listeners refresh once the dialog has been told to close.
void UICompanionChangeEquip::Close(const char* tipKey, const ItemPtr& named) {
    app::GameInstance::Instance().ShowTipNoLocal(app::CompositeFormat::Format(Local(tipKey), {NameOf(named)}));
    app::UIManager::Instance().CloseUI(kName);
    auto& bus = core::EventManager::Instance();
    bus.Publish(core::HeroEquipChange);
    bus.Publish(core::RefreshRedPoint_Equip);
}

void UICompanionChangeEquip::OnButtonClick_mCancelBtn() { app::UIManager::Instance().CloseUI(kName); }
void UICompanionChangeEquip::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

void UICompanionChangeEquip::OnHide() {
    for (const auto& b : {mConfimBtn, mCancelBtn, mCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // This method runs on hide and again on destroy. The flag lets the unsubscribing happen once
    // per show, and keeps the second run from calling shared_from_this, which throws when no
    // shared pointer owns the object any more.
    if (!shown_) return;
    shown_ = false;
    auto self = std::static_pointer_cast<UICompanionChangeEquip>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.RemoveAllSubscribe(core::HeroEquipChoose);
    bus.Unsubscribe(core::HeroWearEquip, Action::Bind<&UICompanionChangeEquip::HeroWearEquip>(self));
    bus.Unsubscribe(core::HeroStripEquip, Action::Bind<&UICompanionChangeEquip::HeroStripEquip>(self));
}

}  // namespace features::equipment
