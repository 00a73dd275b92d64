/*
 * Runs the pop-up that offers new pieces one at a time, and the side panel that shows what the
 * chosen hero wears now. CheckNewEquip takes a piece from the shared queue, decides between
 * wearing and selling, and hands over to ShowEquip; Update counts down and presses the main
 * button, which sends the request. The server's answer arrives as an event and leads to Close,
 * whose finished tween calls CheckNewEquip for the next piece. Showing blocks a second offer and
 * Waiting blocks a second request. The panel is driven only through the ShowCurrentItem and
 * CloseCurrentItem events.
 */
#include "features/equipment/ui/EquipPop.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::equipment {
namespace {

using engine::TweenEngine;
using Action = core::MyEventAction<>;
using HeroPtr = heroes::TroopInstance::HeroPtr;
using ItemAction = core::MyEventAction<std::shared_ptr<msg::structs::ItemInfo>>;

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(std::string(key)); }

void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
void Scale(const std::shared_ptr<engine::GameObject>& go, float s) {
    if (go) go->transform()->SetLocalScale(engine::Vector3(s, s, s));
}
// Idle, a part is scaled to nothing: its buttons are not there for a player, and take no press
// (the main one would act on the offer last shown, whose fields stay).
void Live(std::initializer_list<std::shared_ptr<engine::Button>> buttons, bool live) {
    for (const auto& b : buttons) {
        if (b) b->SetInteractable(live);
    }
}
// A null hero or an empty position counts as power 0, so a hero with nothing there is the first
// choice for a new piece.
std::int64_t PowerIn(const HeroPtr& hero, std::int32_t position) {
    const auto* worn = hero ? HeroEquipInstance::GetHeroEquipByPosition(*hero, position) : nullptr;
    return worn ? worn->equipinfo().power() : 0;
}
// The power change to display, never below 1: 1200 against 1000 gives 200, while 800 against 800
// gives 1. A difference too large for 64 bits is held at the type's limit instead of wrapping.
std::int64_t Difference(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) out = a > b ? INT64_MAX : INT64_MIN;
    return std::max<std::int64_t>(1, out);
}
std::string ColouredName(const msg::structs::ItemInfo& item) {
    return app::ColorInstance::Instance().NameAddColor(ItemInstance::Instance().GetItemName(item.cfgid()), item.equipinfo().quality(), false);
}

}  // namespace

// Besides looking up the parts, this puts the pop-up in its idle state: scaled to nothing, buttons
// off, and the countdown far from its press point. Calling it while an offer is up therefore hides
// that offer.
void EquipPop::FindWidgets() {
    auto root = transform();
    mIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mIcon");
    mBG = ui::UIFind::Get<engine::Image>(root, "mItem/mBG");
    mTitle = ui::UIFind::Get<engine::Text>(root, "mTitle");
    mNew = ui::UIFind::Get<engine::Image>(root, "mNew");
    mUp = ui::UIFind::Object(ui::UIFind::Node(root, "mUp"));
    mUpNum = ui::UIFind::Get<engine::Text>(root, "mUp/mUpNum");
    mDown = ui::UIFind::Object(ui::UIFind::Node(root, "mDown"));
    mDownNum = ui::UIFind::Get<engine::Text>(root, "mDown/mDownNum");
    mTimeText = ui::UIFind::Get<engine::Text>(root, "mTimeText");
    mEquipPopBtn = ui::UIFind::Get<engine::Button>(root, "mEquipPopBtn");
    mBtnText = ui::UIFind::Get<engine::Text>(root, "mEquipPopBtn/mBtnText");
    mBtnBG = ui::UIFind::Get<engine::Image>(root, "mEquipPopBtn/mBtnBG");
    mEquipPopCloseBtn = ui::UIFind::Get<engine::Button>(root, "mEquipPopCloseBtn");
    SetText(mBtnText, Local("ui_quick_equip_btn_01"));
    SetText(mTimeText, Local("ui_quick_equip_txt_01"));
    root->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    Live({mEquipPopBtn, mEquipPopCloseBtn}, false);
    time0 = 100.0f;
}

// started_ is set only here, so an OnEnable that comes before OnStart does nothing and the first
// activation runs once.
void EquipPop::OnStart() {
    FindWidgets();
    started_ = true;
    Activate();
}

void EquipPop::OnEnable() {
    if (started_) Activate();
}

void EquipPop::Activate() {
    // Cleared before CheckNewEquip runs, which would otherwise return at once if the pop-up was
    // disabled in the middle of an offer.
    Showing = false;
    // An answer that never came must not leave the buttons dead for the rest of the session.
    Waiting = false;
    OnShow(NoData());
    // OnShow has already checked the queue. If that brought up an offer, Showing makes this call
    // return immediately.
    CheckNewEquip();
}

void EquipPop::OnShow(const core::BoxedValue&) {
    FindWidgets();
    // Removes what an earlier OnShow registered, so repeated activations do not handle one event
    // or click several times. It comes after FindWidgets because it clears the listeners of the
    // buttons just found.
    OnHide();
    // The click handlers hold a weak reference, so a button does not keep its own pop-up alive.
    std::weak_ptr<EquipPop> weak = std::static_pointer_cast<EquipPop>(shared_from_this());
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (EquipPop::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mEquipPopBtn, &EquipPop::OnButtonClick_mEquipPopBtn);
    bind(mEquipPopCloseBtn, &EquipPop::OnButtonClick_mEquipPopCloseBtn);
    auto self = std::static_pointer_cast<EquipPop>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // A bag change may mean a new piece in the queue. These three subscriptions must match the
    // three removed in OnHide.
    bus.Subscribe(core::Bag_Item_Change, Action::Bind<&EquipPop::CheckNewEquip>(self));
    bus.Subscribe(core::HeroWearEquip, Action::Bind<&EquipPop::HeroWearEquipAck>(self));
    bus.Subscribe(core::SellItemAck1, Action::Bind<&EquipPop::SellItemAck>(self));
    CheckNewEquip();
}

// Tells whether a queued piece can no longer be offered, judged by the bag and the heroes as they
// are now, since both may have changed while it waited. A piece exactly at the level limit still
// passes.
bool EquipPop::Stale(const msg::structs::ItemInfo& item) const {
    const auto& bag = ItemInstance::Instance().PlayerItems;
    auto found = bag.find(item.uid());
    if (found == bag.end() || !found->second || found->second->count() < 1) return true;  // sold or removed
    if (HeroEquipInstance::Instance().GetEquipHero(item)->cfgid() != 0) return true;     // worn since
    return item.equipinfo().level() > heroes::TroopInstance::Instance().HeroEquipLevelLimit();
}

// Picks the next offer. Candidates are gathered in a fixed order, because that order decides
// between heroes of equal power.
void EquipPop::CheckNewEquip() {
    // One offer at a time: later pieces stay queued until Close has finished and calls this again.
    if (Showing) return;
    auto& troop = heroes::TroopInstance::Instance();
    std::vector<HeroPtr> candidates;
    if (troop.MainHero) candidates.push_back(troop.MainHero);
    // Vice heroes in the store's list order, then any the list does not name by id.
    std::vector<std::int32_t> seen;
    for (std::int64_t id : troop.ListViceHero) {
        // The list holds 64-bit ids but the map is looked up with a 32-bit key; an id outside that
        // range would turn into a different one in the cast.
        if (id < INT32_MIN || id > INT32_MAX) continue;
        auto found = troop.viceHeros.find(static_cast<std::int32_t>(id));
        if (found == troop.viceHeros.end() || !found->second) continue;
        candidates.push_back(found->second);
        seen.push_back(found->first);
    }
    std::vector<std::pair<std::int32_t, HeroPtr>> rest;
    for (const auto& [id, hero] : troop.viceHeros) {
        if (hero && std::find(seen.begin(), seen.end(), id) == seen.end()) rest.emplace_back(id, hero);
    }
    // Sorting by id makes the order of these heroes independent of the map's own order.
    std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [id, hero] : rest) candidates.push_back(std::move(hero));

    auto& queue = ItemInstance::Instance().ListNewEquip;
    // Only the front is examined. Pieces further back are checked when they reach the front, so
    // the check is always made just before the offer.
    while (!queue.empty() && (!queue.front() || Stale(*queue.front()))) {
        engine::Debug::Log("EquipPop: a queued piece is gone, worn or over the level limit; skipped");
        queue.pop_front();
    }
    if (queue.empty()) return;
    const auto entry = queue.front();
    const std::int32_t position = entry->equipinfo().position();
    // Clears the previous offer's result. With no candidate, nowHeroCfgId stays 0, which ShowEquip
    // reads as "no hero".
    sell = false;
    NowItemInfo = nullptr;
    nowHeroCfgId = 0;
    // Weakest in this position first. The sort is stable, so equal heroes keep their order: with
    // the main hero at 300 and two vice heroes at 120, the first of the two is chosen.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [position](const HeroPtr& a, const HeroPtr& b) { return PowerIn(a, position) < PowerIn(b, position); });
    if (candidates.empty()) {
        sell = true;
    } else {
        nowHeroCfgId = candidates.front()->cfgid();
        // Wearing needs strictly more power, so an equal piece is sold. The comparison is made in
        // float, which holds whole numbers exactly only up to 16,777,216; larger powers that round
        // to the same float count as equal.
        sell = !(static_cast<float>(entry->equipinfo().power()) > static_cast<float>(PowerIn(candidates.front(), position)));
    }
    NowItemInfo = entry;
    // The piece leaves the queue as it is offered, so closing the offer without an answer does not
    // bring it back. NowItemInfo keeps the record alive from here on.
    queue.pop_front();
    ShowEquip();
}

// Turns the choice made by CheckNewEquip into a visible offer; NowItemInfo, sell and nowHeroCfgId
// must be set before the call.
void EquipPop::ShowEquip() {
    if (!NowItemInfo) return;
    Showing = true;
    // Starts the countdown and arms the single automatic press, which comes about 9 s later, when
    // time0 reaches 1.
    time0 = 10.0f;
    autoPress_ = true;
    Live({mEquipPopBtn, mEquipPopCloseBtn}, true);
    transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    TweenEngine::Scale(transform(), 1.0f, 0.5f)->SetEase(engine::Ease::OutBack);
    const auto& item = *NowItemInfo;
    const auto* row = app::ItemRows::Find(item.cfgid());
    if (mIcon) mIcon->SetSprite(row ? row->icon() : std::string());
    if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(item.equipinfo().quality(), 1));
    SetText(mTitle, ColouredName(item));
    auto& troop = heroes::TroopInstance::Instance();
    auto hero = troop.DicHeroAll.find(nowHeroCfgId);
    const HeroPtr chosen = nowHeroCfgId != 0 && hero != troop.DicHeroAll.end() ? hero->second : nullptr;
    const auto* current = chosen ? HeroEquipInstance::GetHeroEquipByPosition(*chosen, item.equipinfo().position()) : nullptr;
    std::shared_ptr<msg::structs::ItemInfo> shownCurrent;
    // This pointer refers to the worn piece but shares ownership of the whole hero record, so the
    // piece stays valid for as long as a subscriber holds it. The const is cast away only to fit
    // the event's type; subscribers must not write through it.
    if (current) shownCurrent = std::shared_ptr<msg::structs::ItemInfo>(std::const_pointer_cast<msg::structs::HeroInfo>(chosen),
                                                                       const_cast<msg::structs::ItemInfo*>(current));
    // Sent even when the hero wears nothing there; the pointer is then null and the panel ignores
    // it.
    core::EventManager::Instance().Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::ShowCurrentItem, shownCurrent);
    const std::int64_t currentPower = current ? current->equipinfo().power() : 0;
    if (sell) {
        Scale(mUp, 0.0f);
        if (mNew) mNew->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        Scale(mDown, 1.0f);
        // The operands are swapped between the branches so that the expected result is positive:
        // here the worn piece minus the new one, below the new piece minus the worn one.
        SetText(mDownNum, std::to_string(Difference(currentPower, item.equipinfo().power())));
        SetText(mBtnText, Local("ui_quick_equip_btn_02"));
        if (mBtnBG) mBtnBG->SetSprite("UI_Common_Btn_Red");
        // Kept as a format string; Update fills in the remaining seconds each frame.
        str_auto = Local("ui_quick_equip_txt_02");
    } else {
        Scale(mUp, 1.0f);
        if (mNew) mNew->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        Scale(mDown, 0.0f);
        SetText(mUpNum, std::to_string(Difference(item.equipinfo().power(), currentPower)));
        SetText(mBtnText, Local("ui_quick_equip_btn_01"));
        if (mBtnBG) mBtnBG->SetSprite("UI_Common_Btn_Yellow");
        str_auto = Local("ui_quick_equip_txt_01");
    }
}

// Two separate timers: waited_ runs while a request is open, time0 while an offer has not yet been
// pressed.
void EquipPop::Update() {
    if (Waiting) {
        waited_ += engine::Time::deltaTime();
        if (waited_ >= kAnswerTimeout) {
            // Given up: the buttons work again, and the countdown does not send the request anew.
            Waiting = false;
            time0 = 100.0f;
        }
    }
    // The countdown presses an offer once; after any press only the player presses again.
    if (!Showing || !autoPress_) return;
    time0 -= engine::Time::deltaTime();
    const double whole = std::trunc(static_cast<double>(time0));
    // Drops the fraction, so 9.7 shows as 9. The clamp keeps the value well inside the integer's
    // range before the cast.
    const auto seconds = static_cast<std::int64_t>(std::clamp(whole, -1.0e9, 1.0e9));
    SetText(mTimeText, app::CompositeFormat::Format(str_auto, {std::to_string(seconds)}));
    if (time0 <= 1.0f) OnButtonClick_mEquipPopBtn();
}

// Shared by the player's click and the countdown. Waiting is set before sending, so further
// presses are ignored until an answer or the timeout clears it.
void EquipPop::OnButtonClick_mEquipPopBtn() {
    if (Waiting || !NowItemInfo) return;
    Waiting = true;
    waited_ = 0.0f;
    autoPress_ = false;
    if (sell) {
        auto req = std::make_shared<msg::city::SellItemReq>();
        req->set_citycfgid(CityInstance::Instance().ReviveCityID);
        req->set_itemuid(NowItemInfo->uid());
        app::MessageSender::Send(msg::MsgCode::Msg_City_SellItemReq, std::move(req));
    } else {
        auto req = std::make_shared<msg::troop::WearEquipReq>();
        // The hero was fixed when the offer was made; a change in the heroes' equipment since then
        // does not alter the target.
        req->set_heroid(nowHeroCfgId);
        req->set_position(NowItemInfo->equipinfo().position());
        req->set_itemuid(NowItemInfo->uid());
        app::MessageSender::Send(msg::MsgCode::Msg_Troop_WearEquipReq, std::move(req));
    }
}

// Closing is refused while a request is open, so the answer still finds its offer.
void EquipPop::OnButtonClick_mEquipPopCloseBtn() {
    if (Waiting) return;
    // Showing stays true while the pop-up shrinks, so Update may go on counting. At 100 the
    // countdown cannot reach its press point during those 0.35 s.
    time0 = 100.0f;
    Close();
}

// Showing is cleared only when the tween completes. Until then a bag change cannot start a new
// offer on a pop-up that is still shrinking.
void EquipPop::Close() {
    core::EventManager::Instance().Publish(core::CloseCurrentItem);
    std::weak_ptr<EquipPop> weak = std::static_pointer_cast<EquipPop>(shared_from_this());
    TweenEngine::Scale(transform(), 0.0f, 0.35f)->OnComplete([weak] {
        auto s = weak.lock();
        if (!s || !s->IsAlive()) return;
        s->Showing = false;
        s->Waiting = false;
        Live({s->mEquipPopBtn, s->mEquipPopCloseBtn}, false);
        // Chains to the next queued piece; with an empty queue the pop-up stays idle until the
        // next bag change or activation.
        s->CheckNewEquip();
    });
}

bool EquipPop::Worn() const {
    return NowItemInfo && HeroEquipInstance::Instance().GetEquipHero(*NowItemInfo)->cfgid() != 0;
}

void EquipPop::HeroWearEquipAck() {
    if (!Showing || sell) return;
    // An answer after the wait gave up still ends the offer, as does the piece worn another way;
    // other heroes' changes leave an offer that waits for nothing up.
    if (!Waiting && !Worn()) return;
    Waiting = false;
    time0 = 100.0f;
    const auto* row = NowItemInfo ? app::ItemRows::Find(NowItemInfo->cfgid()) : nullptr;
    // The text is translated here first, both the format and the piece's name, and then passed to
    // the tip call for ready-made text.
    app::GameInstance::Instance().ShowTipNoLocal(
        app::CompositeFormat::Format(Local("tips_hero_equip_wear"), {row ? Local(row->name()) : std::string()}));
    Close();
}

void EquipPop::SellItemAck() {
    Waiting = false;
    time0 = 100.0f;
    Close();
}

// Also runs at the start of OnShow, on disable and on destroy, so it has to work when nothing is
// registered or the buttons were never found.
void EquipPop::OnHide() {
    for (const auto& b : {mEquipPopBtn, mEquipPopCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto self = std::static_pointer_cast<EquipPop>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(core::Bag_Item_Change, Action::Bind<&EquipPop::CheckNewEquip>(self));
    bus.Unsubscribe(core::HeroWearEquip, Action::Bind<&EquipPop::HeroWearEquipAck>(self));
    bus.Unsubscribe(core::SellItemAck1, Action::Bind<&EquipPop::SellItemAck>(self));
}

// --- the current-equipment panel ---

void EquipCurrent::FindWidgets() {
    auto root = transform();
    mIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mIcon");
    mBG = ui::UIFind::Get<engine::Image>(root, "mItem/mBG");
    mTitle = ui::UIFind::Get<engine::Text>(root, "mTitle");
    mPower = ui::UIFind::Get<engine::Text>(root, "mPower");
    mCloseBtn = ui::UIFind::Get<engine::Button>(root, "mCloseBtn");
    // The panel starts hidden and its button off, until a ShowCurrentItem event brings it up.
    root->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    Live({mCloseBtn}, false);
}

void EquipCurrent::OnStart() {
    started_ = true;
    OnShow(NoData());
}

void EquipCurrent::OnEnable() {
    if (started_) OnShow(NoData());
}

// As in the pop-up, old registrations are removed before new ones are made, so enabling the panel
// again does not double them.
void EquipCurrent::OnShow(const core::BoxedValue&) {
    FindWidgets();
    OnHide();
    if (mCloseBtn) mCloseBtn->onClick.AddListener([] {}, GetLifeToken());
    auto self = std::static_pointer_cast<EquipCurrent>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::ShowCurrentItem, ItemAction::Bind<&EquipCurrent::OnShowCurrentItem>(self));
    bus.Subscribe(core::CloseCurrentItem, Action::Bind<&EquipCurrent::OnClose>(self));
}

// A null item means the chosen hero wears nothing in that position; the panel is then left as it
// is. Otherwise it grows to 0.8 of full size, and the piece's own record supplies name, frame,
// icon and power.
void EquipCurrent::OnShowCurrentItem(std::shared_ptr<msg::structs::ItemInfo> item) {
    if (!item) return;
    TweenEngine::Scale(transform(), 0.8f, 0.5f)->SetEase(engine::Ease::OutBack);
    Live({mCloseBtn}, true);
    SetText(mTitle, ColouredName(*item));
    if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(item->equipinfo().quality(), 1));
    const auto* row = app::ItemRows::Find(item->cfgid());
    if (mIcon) mIcon->SetSprite(row ? row->icon() : std::string());
    SetText(mPower, std::to_string(item->equipinfo().power()));
}

void EquipCurrent::OnClose() {
    // The button goes off before the shrink starts, so it takes no press during the 0.35 s.
    Live({mCloseBtn}, false);
    TweenEngine::Scale(transform(), 0.0f, 0.35f);
}

void EquipCurrent::OnHide() {
    if (mCloseBtn) mCloseBtn->onClick.RemoveAllListeners();
    auto self = std::static_pointer_cast<EquipCurrent>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(core::ShowCurrentItem, ItemAction::Bind<&EquipCurrent::OnShowCurrentItem>(self));
    bus.Unsubscribe(core::CloseCurrentItem, Action::Bind<&EquipCurrent::OnClose>(self));
}

}  // namespace features::equipment
