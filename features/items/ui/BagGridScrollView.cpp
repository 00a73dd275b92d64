/*
 * Lists the items of one type, sorts them and shows them in a scrolling grid that keeps cells for
 * only the visible rows plus one. OnStart has to run before Show, since it finds the parts and
 * works out how many rows are visible. Show collects the list and builds the cells; OnScroll then
 * has cells re-bound to other list indexes and shifts the grid by its top padding. A clicked cell
 * does not touch its neighbours: it publishes its item on the event bus, and each subscribed cell
 * sets its own frame from that event.
 */
#include "features/items/ui/BagGridScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/GridRows.h"
#include "features/items/ui/ItemStar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

constexpr std::int32_t kEquipment = 2;

// Casting a double outside the int32 range is undefined behaviour, so NaN becomes 0 and too large
// values stop at the limits. The lower limit is -2147483647, one above the smallest int32.
std::int32_t ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v <= -std::numeric_limits<std::int32_t>::max()) return -std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::vector<BagGridScrollView::ItemPtr> BagGridScrollView::Collect(std::int32_t type) {
    // One view of the item table for the whole list; a missing row goes to the tolerant lookup,
    // which logs it once, and the item is left out.
    const auto items = app::TableRows::TryGet<ExcelToProtobuf::Table_Item>();
    auto rowOf = [&items](std::int32_t cfgId) -> const ExcelToProtobuf::Item* {
        const auto* row = items ? items.Find(cfgId) : nullptr;
        return row != nullptr ? row : app::TableRows::Find<ExcelToProtobuf::Table_Item>(cfgId);
    };
    std::vector<std::pair<std::int64_t, ItemPtr>> keyed;
    // Bag items and worn pieces pass the same test, so a null entry, a missing row or another type
    // drops out in one place.
    auto consider = [&](const ItemPtr& item) {
        if (!item) return;
        const auto* row = rowOf(item->cfgid());
        if (row == nullptr || row->type() != type) return;
        // A piece of equipment is ranked by its own quality, because two pieces with the same
        // cfgid can differ in it. Other types are ranked by the colour in their table row.
        const std::int64_t key = type == kEquipment ? item->equipinfo().quality() : row->color();
        keyed.emplace_back(key, item);
    };
    for (const auto& [uid, item] : ItemInstance::Instance().PlayerItems) consider(item);
    for (const auto& [id, hero] : heroes::TroopInstance::Instance().DicHeroAll) {
        if (!hero) continue;
        for (const auto& piece : hero->equips()) {
            // The hero record is shared and stays unchanged; the alias keeps it alive.
            consider(ItemPtr(hero, const_cast<msg::structs::ItemInfo*>(&piece)));
        }
    }
    // Keys 3, 5, 3 come out as 5, 3, 3, with the two 3s in the order they were added. A plain sort
    // could mix bag and worn pieces of equal rank.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ItemPtr> out;
    out.reserve(keyed.size());
    for (auto& [key, item] : keyed) out.push_back(std::move(item));
    return out;
}

void BagGridScrollView::OnStart() {
    view_ = gameObject()->GetComponent<engine::RectTransform>();
    TakeGridParts(*this, content_, grid_, scroll_, template_);
    if (scroll_) {
        // The listener holds the grid weakly, so the scroll view does not keep it alive.
        std::weak_ptr<BagGridScrollView> weak = std::static_pointer_cast<BagGridScrollView>(shared_from_this());
        scroll_->onValueChanged.AddListener([weak](engine::Vector2 p) {
            if (auto s = weak.lock()) s->OnScroll(p);
        }, GetLifeToken());
    }
    const engine::Vector2 view = view_ ? view_->sizeDelta() : engine::Vector2();
    const engine::Vector2 cell = grid_ ? grid_->cellSize : engine::Vector2();
    xVisibleCount = cell.x > 0.0f ? ToInt(std::floor(view.x / cell.x)) : 0;
    // Rounded up so that a partly visible row counts: a view of 450 over cells of 100 gives 5.
    // Show sizes its pool from this number, while xVisibleCount is replaced there by kColumns.
    yVisibleCount = cell.y > 0.0f ? std::max(0, ToInt(std::ceil(static_cast<double>(view.y) / cell.y))) : 0;
    nodeList.clear();
    lastHideCount = 0;
}

// Rebuilds the grid from scratch. The old cells go before the checks, so an early return leaves
// nodeList empty, and OnScroll does nothing in that state.
void BagGridScrollView::Show(const BagSelectNew& select) {
    dataList = Collect(select.curTypeSelect);
    for (const auto& node : nodeList) engine::EngineObject::Destroy(node);
    nodeList.clear();
    if (!engine::Alive(template_) || !content_ || !grid_) return;
    if (dataList.empty()) {
        template_->SetActive(false);
        return;
    }
    const engine::Vector2 view = view_ ? view_->sizeDelta() : engine::Vector2();
    const engine::Vector2 cell = grid_->cellSize;
    const auto n = static_cast<std::int64_t>(dataList.size());
    xVisibleCount = kColumns;
    // Rounds up to whole rows: 13 items give (13 + 5) / 6 = 3.
    rowCount = ToInt(static_cast<double>((n + kColumns - 1) / kColumns));
    currRow = 0;
    // The height is the total of the rows less the view's own: 3 rows of 100 + 10 in a view of 250
    // give 330 - 250 = 80.
    content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x,
                                           (cell.y + grid_->spacing.y) * static_cast<float>(rowCount) - view.y));
    // With 5 visible rows the pool is 6 * (5 + 1) = 36 cells, but 13 items get only 13. The
    // product is taken in 64 bits so that a large row count cannot overflow it.
    const std::int64_t pool = static_cast<std::int64_t>(kColumns) * (static_cast<std::int64_t>(yVisibleCount) + 1);
    templatePoolSize = cell.y > 0.0f ? ToInt(static_cast<double>(std::min(pool, n))) : 0;
    // Switched on for the copying, since an earlier showing leaves it off, and off again after the
    // loop.
    template_->SetActive(true);
    nodeList.reserve(static_cast<std::size_t>(templatePoolSize));
    for (std::int32_t i = 0; i < templatePoolSize; ++i) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        nodeList.push_back(copy);
        if (auto node = copy->GetComponent<BagItemNode>()) {
            // OnStart goes first because Create moves mItem, which OnStart finds.
            node->OnStart();
            node->Create(i);
            node->Show(dataList[static_cast<std::size_t>(i)]);
        }
    }
    template_->SetActive(false);
}

// Gives a pooled cell the item at a list index. The last row can reach past the end: with 40 items
// it covers 36 to 41, so the cells for 40 and 41 are hidden. The success path switches the cell on
// again, as it may have been hidden by an earlier binding.
void BagGridScrollView::Bind(const std::shared_ptr<engine::GameObject>& cell, std::size_t index) {
    if (index >= dataList.size()) {
        cell->SetActive(false);
        return;
    }
    if (auto node = cell->GetComponent<BagItemNode>()) node->Show(dataList[index]);
    cell->SetActive(true);
}

// Turns the content's position into a number of rows hidden above the view and works only when
// that number changes, so small moves within one row cost little.
void BagGridScrollView::OnScroll(const engine::Vector2&) {
    if (!content_ || !grid_ || nodeList.empty()) return;
    const float h = template_ ? template_->GetComponent<engine::RectTransform>()->sizeDelta().y : 0.0f;
    if (!(h > 0.0f)) return;
    // Rows stand cell + spacing apart, as the content's height counts them.
    const double pitch = static_cast<double>(h) + grid_->spacing.y;
    if (!(pitch > 0.0)) return;
    const std::int32_t pool = yVisibleCount + 1;
    std::int32_t hidden = ToInt(std::floor(content_->transform()->localPosition().y / pitch));
    // The upper limit keeps the whole pool inside the list: with 10 rows and a pool of 6, at most
    // 4 are hidden. A list shorter than the pool gives 0. At a position of 250 and a pitch of 110
    // the result is 2.
    hidden = hidden < 0 ? 0 : std::max(0, std::min(hidden, rowCount - pool));
    if (hidden == lastHideCount) return;
    lastHideCount = hidden;
    // The padding stands in for the hidden rows, so the remaining cells keep their place: 2 rows
    // of 110 give 220.
    grid_->padding.top = ToInt(std::trunc(static_cast<double>(hidden) * pitch));
    RecycleRows(*content_->transform(), currRow, hidden, kColumns, pool,
                [this](const std::shared_ptr<engine::GameObject>& node, std::size_t index) { Bind(node, index); });
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content_);
}

void BagGridScrollView::OnDestroy() {
    OnHide();
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
    engine::EngineObject::Destroy(template_);
}

// --- the cell ---

float BagItemNode::EntranceDelay(std::int32_t index) {
    const std::int32_t i = std::max(0, index);
    // Cells on the same diagonal appear together: index 2 gives 2 + 0 + 1 and index 7 gives 1 + 1
    // + 1, both a delay of 0.45 seconds. A negative index counts as 0.
    return 0.15f + 0.1f * static_cast<float>(i % 6 + i / 6 + 1);
}

void BagItemNode::OnStart() {
    auto root = transform();
    mItem = ui::UIFind::Get<engine::Button>(root, "mItem");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mIcon");
    mBG = ui::UIFind::Get<engine::Image>(root, "mItem/mBG");
    mSelectImg = ui::UIFind::Get<engine::Image>(root, "mItem/mSelectImg");
    mImg = ui::UIFind::Get<engine::Image>(root, "mItem/mHeroItem/Mask/mImg");
    mText = ui::UIFind::Get<engine::Text>(root, "mItem/mText");
    mItemStar = ui::UIFind::Object(ui::UIFind::Node(root, "mItem/mItemStar"));
    mHeroItem = ui::UIFind::Object(ui::UIFind::Node(root, "mItem/mHeroItem"));
}

// Plays the entrance: after the delay the cell fades in while mItem slides to its place, both in
// 0.25 seconds.
void BagItemNode::Create(std::int32_t index) {
    const float delay = EntranceDelay(index);
    engine::TweenEngine::Scale(transform(), 1.0f, 0.0f)->SetDelay(delay)->SetEase(engine::Ease::OutBack);
    auto group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    engine::TweenEngine::Fade(group, 1.0f, 0.25f)->SetDelay(delay);
    if (!mItem) return;
    mItem->transform()->SetLocalPosition(engine::Vector3(100.0f, -100.0f, 0.0f));
    // The cell may be destroyed during the tween, so the group is held weakly and checked before
    // it is removed. It is needed only for the fade, which ends together with the move.
    std::weak_ptr<engine::CanvasGroup> weakGroup = group;
    engine::TweenEngine::LocalMove(mItem->transform(), engine::Vector3(0.0f, 0.0f, 0.0f), 0.25f)->SetDelay(delay)->OnComplete([weakGroup] {
        if (auto g = weakGroup.lock(); g && g->IsAlive()) engine::EngineObject::Destroy(g);
    });
}

// Runs again whenever a pooled cell gets another item, so what the previous item left behind has
// to be replaced or switched off here.
void BagItemNode::Show(const BagGridScrollView::ItemPtr& item) {
    OnStart();
    curItem = item;
    if (!item) return;
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item->cfgid());
    if (row == nullptr) return;
    if (mIcon) mIcon->SetSprite(row->icon());
    auto self = std::static_pointer_cast<BagItemNode>(shared_from_this());
    core::EventManager::Instance().Subscribe(
        core::Storage_Bag_ItemSel_Change,
        core::MyEventAction<std::shared_ptr<msg::structs::ItemInfo>>::Bind<&BagItemNode::OnSelect>(self));
    if (mItem) {
        std::weak_ptr<BagItemNode> weak = self;
        // Without this, a re-bound cell would collect listeners and publish one click several
        // times.
        mItem->onClick.RemoveAllListeners();
        mItem->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItem();
        }, GetLifeToken());
    }
    if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(row->color(), 1));
    if (mText) {
        // Types 1 and 4 show a count and equipment its level; for other types the label keeps its
        // text.
        if (row->type() == 1 || row->type() == 4) {
            mText->SetText(std::to_string(item->count()));
        } else if (row->type() == kEquipment) {
            mText->SetText("Lv." + std::to_string(item->equipinfo().level()));
        }
    }
    if (mHeroItem) mHeroItem->SetActive(false);
    if (!item->has_equipinfo()) {
        if (mItemStar) mItemStar->SetActive(false);
        return;
    }
    const std::int32_t quality = item->equipinfo().quality();
    if (mItemStar) {
        mItemStar->SetActive(showStar);
        if (auto star = mItemStar->GetComponent<ItemStar>()) star->OnShow(core::BoxedValue::From<std::int32_t>(quality));
    }
    // Replaces the frame set from the table row's colour with the one for this piece's own
    // quality.
    if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(quality, 1));
    auto& items = ItemInstance::Instance();
    items.AddSweepLight(mIcon, quality, false, false);
    items.AddSweepLight(mBG, quality, true, false);
    const auto hero = equipment::HeroEquipInstance::Instance().GetEquipHero(*item);
    if (!hero || hero->cfgid() == 0) return;
    if (mHeroItem) mHeroItem->SetActive(true);
    if (const auto* h = app::TableRows::Find<ExcelToProtobuf::Table_Hero>(hero->cfgid()); h && mImg) mImg->SetSprite(h->avatar());
}

void BagItemNode::OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) {
    if (!mSelectImg) return;
    // The pulse loops without end, so it has to be stopped before the frame is hidden or a new
    // pulse starts.
    engine::TweenEngine::Instance().Kill(*mSelectImg);
    // Compares pointers, not ids, so two entries with the same cfgid are told apart. A null
    // selection matches no cell.
    const bool mine = item && item == curItem;
    mSelectImg->gameObject()->SetActive(mine);
    if (!mine) return;
    // The stopped pulse may have left the alpha anywhere between 1 and 0.2, so the next one starts
    // from full.
    mSelectImg->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    engine::TweenEngine::Fade(mSelectImg, 0.2f, 0.8f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
}

void BagItemNode::OnButtonClick_mItem() {
    core::EventManager::Instance().Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::Storage_Bag_ItemSel_Change, curItem);
}

// Drops only the click listener. The selection event's subscribers are cleared by BagScreen, in
// SwitchType and when it hides.
void BagItemNode::OnHide() {
    if (mItem) mItem->onClick.RemoveAllListeners();
}

}  // namespace features::itemsui
