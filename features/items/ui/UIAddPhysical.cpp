/*
 * Fills and drives the dialog that restores energy with items. OnStart looks up the parts and sets
 * the fixed texts; OnShow then clears what an earlier showing left, clones a cell for each
 * matching table row and starts the timer. DicItem maps item id to cell and ItemChoose holds the
 * chosen id: a tap on a cell goes through Choose to ShowChoose, and the use button reads
 * ItemChoose. The timer drives ShowTime, which turns the recovery record into two countdowns
 * through EnergyTimes. OnStart must come before OnShow, since the cells are cloned from a part it
 * finds.
 */
#include "features/items/ui/UIAddPhysical.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/player.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

constexpr std::int32_t kEnergy = 0;

// A sum can overflow only when both terms have the same sign, so the sign of b alone picks the
// limit: max + 1 stays at max, min + -1 at min.
std::int64_t Add(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) out = b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return out;
}
// An overflowing product has no zero factor, so comparing the signs is enough: unlike signs give
// the minimum, like signs the maximum.
std::int64_t Mul(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) {
        out = (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return out;
}
// Pins instead of wrapping: 3000000000 becomes 2147483647, where a bare cast would turn it
// negative.
std::int32_t Clamp32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}
void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
void Show(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Worked case: last recovery 0, interval 300000, missing 3, now 400000. Full is at 900000; 400000
// / 300000 leaves a rest, so steps is 2 and the next point is at 600000. The result is 200 seconds
// to the next point and 500 to full.
UIAddPhysical::Times UIAddPhysical::EnergyTimes(std::int64_t nowMs, std::int64_t lastRecoverMs, std::int64_t intervalMs,
                                                std::int64_t missing) {
    // Whole seconds, rounded down: 1999 ms ahead reads 1.
    auto seconds = [nowMs](std::int64_t at) { return at > nowMs ? Add(at, -nowMs) / 1000 : 0; };
    // Without a pace the points are all due at the last recovery.
    if (intervalMs <= 0) return {seconds(lastRecoverMs), seconds(lastRecoverMs)};
    const std::int64_t full = Add(lastRecoverMs, Mul(missing < 0 ? 0 : missing, intervalMs));
    // A full time already passed reads as full: nothing more to count down.
    if (nowMs >= full) return {0, 0};
    // The next point is the first interval boundary after the last recovery that now has not passed.
    const std::int64_t elapsed = Add(nowMs, lastRecoverMs == std::numeric_limits<std::int64_t>::min()
                                                ? std::numeric_limits<std::int64_t>::max()
                                                : -lastRecoverMs);
    // One step covers a now up to one interval after the last recovery, or before it. Past that
    // the division rounds up, so a now exactly on a boundary reads 0 seconds: with interval
    // 300000, elapsed 600000 gives 2 steps and 600001 gives 3. The early return on a non-positive
    // interval keeps the divisor off zero.
    std::int64_t steps = 1;
    if (elapsed > intervalMs) steps = elapsed / intervalMs + (elapsed % intervalMs != 0 ? 1 : 0);
    // The cap matters when nothing is missing but the last recovery lies ahead of now: one step
    // would land an interval beyond full.
    const std::int64_t next = std::min(Add(lastRecoverMs, Mul(steps, intervalMs)), full);
    return {seconds(next), seconds(full)};
}

void UIAddPhysical::OnStart() {
    auto root = transform();
    mItem1 = ui::UIFind::Get<engine::Button>(root, "Root/Content/mItemRoot/mItem1");
    mDissolveBtn = ui::UIFind::Get<engine::Button>(root, "Root/mDissolveBtn");
    mCancelBtn = ui::UIFind::Get<engine::Button>(root, "Root/mCancelBtn");
    mCloseBtn = ui::UIFind::Get<engine::Button>(root, "Root/Title/mCloseBtn");
    mItemRoot = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Content/mItemRoot"));
    mRestoreNextTime = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mRestoreNextTime"));
    mRestoreAll = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mRestoreAll"));
    mDesc = ui::UIFind::Get<engine::Text>(root, "Root/Content/mDesc");
    mRestoreNextTime2 = ui::UIFind::Get<engine::Text>(root, "Root/mRestoreNextTime/mRestoreNextTime2");
    mRestoreAll2 = ui::UIFind::Get<engine::Text>(root, "Root/mRestoreAll/mRestoreAll2");
    KingdomInstance::OpenUI_Start(root);
    refreshUITimerId = -1;
    auto& tables = app::TableManager::Instance();
    const std::pair<const char*, const char*> texts[] = {
        {"Root/Title/mTitle", "ui_energy_recover_title"},
        {"Root/mText_6620a89c773e461c883265f6afc6b34f", "ui_energy_recover_txt_01"},
        {"Root/mRestoreNextTime/mRestoreNextTime1", "ui_energy_recover_txt_02"},
        {"Root/mRestoreAll/mRestoreAll1", "ui_energy_recover_txt_03"},
        {"Root/mDissolveBtn/mDissolveText", "ui_energy_recover_btn_01"},
    };
    for (const auto& [path, key] : texts) SetText(ui::UIFind::Get<engine::Text>(root, path), tables.GetLocalString(key));
}

void UIAddPhysical::OnShow(const core::BoxedValue&) {
    // Releases the subscription and timer of an earlier showing, so showing twice without a hide
    // between does not double them.
    OnHide();
    auto self = std::static_pointer_cast<UIAddPhysical>(shared_from_this());
    std::weak_ptr<UIAddPhysical> weak = self;
    // A null handler still replaces the button's listeners, with one that does nothing; mItem1 and
    // mCancelBtn are bound that way.
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UIAddPhysical::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock(); s && handler) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mItem1, nullptr);
    bind(mDissolveBtn, &UIAddPhysical::OnButtonClick_mDissolveBtn);
    bind(mCancelBtn, nullptr);
    bind(mCloseBtn, &UIAddPhysical::OnButtonClick_mCloseBtn);
    // mItem1 is the template for the cells: it stays hidden, and each clone is switched on below.
    if (mItem1) mItem1->gameObject()->SetActive(false);
    ItemChoose = 0;
    // A second showing starts from fresh cells rather than adding a second set.
    for (const auto& [id, cell] : DicItem) engine::EngineObject::Destroy(cell);
    DicItem.clear();

    auto& items = ItemInstance::Instance();
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Item>();
    for (std::size_t i = 0; table && mItem1 && mItemRoot && i < table.Count(); ++i) {
        const auto& row = table.RowAt(i);
        if (row.function() != kEnergyFunction) continue;
        const std::int32_t id = table.KeyAt(i);
        auto cell = engine::GameObject::Instantiate(mItem1->gameObject(), mItemRoot->transform(), false);
        cell->SetActive(true);
        if (auto icon = ui::UIFind::Get<engine::Image>(cell->transform(), "Icon")) icon->SetSprite(row.icon());
        if (auto bg = ui::UIFind::Get<engine::Image>(cell->transform(), "BG")) bg->SetSprite(ItemInstance::GetItemBG(row.color(), 2));
        SetText(ui::UIFind::Get<engine::Text>(cell->transform(), "Count"), std::to_string(items.GetItemCount(id)));
        cell->SetName(std::to_string(id));
        DicItem.insert_or_assign(id, cell);
        if (auto button = cell->GetComponent<engine::Button>()) {
            // Weak, because the cell's own button stores this listener; a strong pointer would
            // make the cell keep itself alive.
            std::weak_ptr<engine::GameObject> weakCell = cell;
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([weak, weakCell] {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (s && c) s->Choose(c);
            }, GetLifeToken());
        }
        // The first matching row becomes the choice; 0 stands for no choice and stays when no row
        // matches.
        if (ItemChoose == 0) ItemChoose = id;
    }
    ShowChoose();
    refreshUITimerId = app::TimeInstance::Instance().AddTimerCallback(1.0f, [weak] {
        if (auto s = weak.lock()) s->ShowTime();
    }, true, GetLifeToken());
    ShowTime();
    KingdomInstance::OpenUI_Show(transform());
    // OnHide takes this out with a Bind of the same method and object, so the two calls must be
    // changed together.
    core::EventManager::Instance().Subscribe(core::Bag_Item_Change, core::MyEventAction<>::Bind<&UIAddPhysical::RefreshCount>(self));
}

// Can run several times in a row: OnShow, a hide and the destroy all come here. It needs a
// shared_ptr that still owns the object, as shared_from_this throws otherwise, so it cannot be
// moved into a destructor.
void UIAddPhysical::OnHide() {
    for (const auto& b : {mItem1, mDissolveBtn, mCancelBtn, mCloseBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    core::EventManager::Instance().Unsubscribe(
        core::Bag_Item_Change, core::MyEventAction<>::Bind<&UIAddPhysical::RefreshCount>(
                                   std::static_pointer_cast<UIAddPhysical>(shared_from_this())));
    if (refreshUITimerId >= 0) app::TimeInstance::Instance().RemoveCallback(refreshUITimerId);
    refreshUITimerId = -1;
}

void UIAddPhysical::Choose(const std::shared_ptr<engine::GameObject>& cell) {
    const std::string& name = cell->GetName();
    std::int32_t id = 0;
    // OnShow named the cell after its id, and the whole name must parse: "12a" stops at the a and
    // an empty name is an error, and both leave the choice as it was.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size()) return;  // not a cell of this dialog
    ItemChoose = id;
    ShowChoose();
}

void UIAddPhysical::ShowChoose() {
    for (const auto& [id, cell] : DicItem) {
        if (auto select = ui::UIFind::Object(ui::UIFind::Node(cell->transform(), "Select"))) select->SetActive(id == ItemChoose);
    }
    SetText(mDesc, ItemInstance::Instance().GetItemName(ItemChoose));
}

void UIAddPhysical::RefreshCount() {
    auto& items = ItemInstance::Instance();
    for (const auto& [id, cell] : DicItem) {
        SetText(ui::UIFind::Get<engine::Text>(cell->transform(), "Count"), std::to_string(items.GetItemCount(id)));
    }
}

void UIAddPhysical::ShowTime() {
    const auto& recover = ItemInstance::Instance().DicRecoverInfo;
    const auto found = recover.find(kEnergy);
    if (found == recover.end() || !found->second) return;
    const auto& info = *found->second;
    // At or above the maximum there is nothing to count down. The timer runs on, so the rows
    // return when the value falls below it.
    if (info.nowvalue() >= info.maxvalue()) {
        Show(mRestoreNextTime, false);
        Show(mRestoreAll, false);
        return;
    }
    Show(mRestoreNextTime, true);
    Show(mRestoreAll, true);
    const std::int64_t now = app::TimeInstance::DateTimeToLong(app::TimeInstance::GetTimeNow());
    // At least 1 here, given the return above: 70 of 100 leaves 30 points.
    const std::int64_t missing = Add(info.maxvalue(), -info.nowvalue());
    const Times t = EnergyTimes(now, info.lastrecovertime(), info.interval(), missing);
    SetText(mRestoreNextTime2, app::TimeInstance::SecondToCountDown(Clamp32(t.next)));
    SetText(mRestoreAll2, app::TimeInstance::SecondToCountDown(Clamp32(t.full)));
}

void UIAddPhysical::OnButtonClick_mDissolveBtn() {
    if (ItemChoose == 0) return;  // no energy item in the table
    auto& items = ItemInstance::Instance();
    if (items.GetItemCount(ItemChoose) > 0) {
        items.UseItem(ItemChoose, 1);
        app::UIManager::Instance().CloseUI(kName);
        return;
    }
    items.ShowItemNotEnough(ItemChoose, 1);
}

void UIAddPhysical::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::itemsui
