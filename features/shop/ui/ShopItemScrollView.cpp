/*
 * Builds and recycles the market's grid of goods cards and draws each card from the shared
 * ShopInstance store. OnShow copies the store's list, sizes the grid, clones the template into a
 * pool of cards and sets the default choice; OnScroll then moves whole rows of those cards and
 * re-binds them to other list positions. An accepted tap writes the choice into the store and
 * publishes ShopBuyChooseItem, and the cards answer by updating their marks from the store.
 * ShopBuyOrSell makes the view reload its list and the cards redraw. OnStart has to run before
 * OnShow, because it finds the grid parts and the template.
 */
#include "features/shop/ui/ShopItemScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/state/GameInstance.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/GridRows.h"
#include "features/shop/ui/UIShop.h"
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
#include "tables/item/Item.pb.h"
#include "tables/item/Shop.pb.h"
#include "ui/UIFind.h"

namespace features::shop {
namespace {

// A double holds every int32 value exactly, so the limit tests in ToInt lose nothing to rounding.
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

// Saturates first, since casting NaN or an out-of-range double to an integer is undefined. NaN
// gives 0, the limits are symmetric at plus and minus 2147483647, and a fraction is cut toward
// zero, so 3.9 gives 3.
std::int32_t ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= kIntMax) return std::numeric_limits<std::int32_t>::max();
    if (v <= -kIntMax) return -std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// The cards hide a part with scale 0 and show it with the scale its layout needs, which leaves the
// part's active flag alone. A null part is skipped.
void Scale(const std::shared_ptr<engine::GameObject>& go, float s) {
    if (go) go->transform()->SetLocalScale(engine::Vector3(s, s, s));
}

// Clamps instead of casting, so a large 64-bit remainder cannot wrap and change sign: 3000000000
// becomes 2147483647.
std::int32_t Narrow(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void ShopItemScrollView::OnStart() {
    view_ = gameObject()->GetComponent<engine::RectTransform>();
    itemsui::TakeGridParts(*this, content_, grid_, scroll_, template_);
    if (scroll_) {
        std::weak_ptr<ShopItemScrollView> weak = std::static_pointer_cast<ShopItemScrollView>(shared_from_this());
        // The listener holds the view weakly, so it does not keep the view alive and does nothing
        // once the view is gone.
        scroll_->onValueChanged.AddListener([weak](engine::Vector2 p) {
            if (auto s = weak.lock()) s->OnScroll(p);
        }, GetLifeToken());
    }
    nodeList.clear();
}

// The store's list is rebuilt before it is copied. The copy shares the entries but keeps its own
// order, so card positions stay valid indices into dataList until the next call.
void ShopItemScrollView::GetDataList() {
    auto& store = ShopInstance::Instance();
    store.RefreshNowTypeShopItem();
    dataList.clear();
    dataList.reserve(store.DicItemNowShow.size());
    for (const auto& [key, entry] : store.DicItemNowShow) dataList.push_back(entry);
}

void ShopItemScrollView::OnShow(const core::BoxedValue&) {
    lastHideCount = 0;
    beginIndexByTemplatePool = 0;
    auto& bus = core::EventManager::Instance();
    // The wipe comes before the new cards are drawn, because their first Draw subscribes them to
    // these same events and a later wipe would cut them off.
    bus.RemoveAllSubscribe(core::ShopBuyChooseItem);
    bus.RemoveAllSubscribe(core::ShopBuyOrSell);
    for (const auto& node : nodeList) engine::EngineObject::Destroy(node);
    nodeList.clear();
    if (auto screen = UIShop::inst().lock(); screen && screen->IsAlive()) screen->Subscribe();
    auto self = std::static_pointer_cast<ShopItemScrollView>(shared_from_this());
    bus.Subscribe(core::ShopBuyOrSell, core::MyEventAction<>::Bind<&ShopItemScrollView::GetDataList>(self));
    GetDataList();
    auto& store = ShopInstance::Instance();
    // With no goods or a missing grid part, the template is hidden and detached from the grid, and
    // index 0, meaning no choice, is announced so that listeners still update.
    if (dataList.empty() || !engine::Alive(template_) || !content_ || !grid_) {
        if (engine::Alive(template_)) {
            template_->SetActive(false);
            template_->transform()->SetParent(nullptr, true);
        }
        store.ShopBuyChooseIndex = 0;
        bus.Publish(core::ShopBuyChooseItem);
        return;
    }
    // A missing view_ counts as size zero, which gives one column, no visible rows and so no
    // cards.
    const engine::Vector2 view = view_ ? view_->sizeDelta() : engine::Vector2();
    const engine::Vector2 cell = grid_->cellSize;
    const engine::Vector2 spacing = grid_->spacing;
    const double across = static_cast<double>(cell.x) + spacing.x;
    // Columns count the spacing and round down, while visible rows use the bare cell height and
    // round up so that a partly visible row has cards. With a 650 x 500 view, 150 x 150 cells and
    // spacing 10, this gives floor(650 / 160) = 4 columns and ceil(500 / 150) = 4 rows.
    xVisibleCount = std::max(1, across > 0.0 ? ToInt(std::floor(view.x / across)) : 1);
    yVisibleCount = cell.y > 0.0f ? std::max(0, ToInt(std::ceil(static_cast<double>(view.y) / cell.y))) : 0;
    grid_->padding.top = 10;
    const auto n = static_cast<std::int64_t>(dataList.size());
    // Rounds up to whole rows: 10 entries in 4 columns give (10 + 3) / 4 = 3 rows. The content is
    // sized for all rows, not just the pooled ones, so the scroll range matches the full list.
    rowCount = ToInt(static_cast<double>((n + xVisibleCount - 1) / xVisibleCount));
    currRow = 0;
    content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, static_cast<float>(rowCount) * (cell.y + spacing.y)));
    // The pool never exceeds the list, so the loop below can index dataList directly. The product
    // is taken in double, where it cannot overflow as int32 could.
    templatePoolSize = ToInt(std::min<double>(static_cast<double>(xVisibleCount) * yVisibleCount, static_cast<double>(n)));
    visibleCount = yVisibleCount;

    // Activated before cloning and switched off again after the publish below.
    template_->SetActive(true);
    for (std::int32_t i = 0; i < templatePoolSize; ++i) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        nodeList.push_back(copy);
        auto card = copy->GetComponent<ShopItemNode>();
        if (!card) continue;
        // OnStart must come first, because Create animates mItem, which OnStart looks up.
        card->OnStart();
        card->Create(i, xVisibleCount);
        card->Draw(dataList[static_cast<std::size_t>(i)]);
    }
    // In buy mode, sold-out entries are passed over: with 0, 2 and 5 units left, the second entry
    // is chosen. If all are sold out the index stays 0.
    if (store.IsBuy) {
        store.ShopBuyChooseIndex = 0;
        for (const auto& entry : dataList) {
            if (entry && ShopInstance::LessBuyCount(entry->ShopID, entry->BuyCount) > 0) {
                store.ShopBuyChooseIndex = entry->Index;
                break;
            }
        }
    } else {
        // The list is not empty here, since dataList was copied from it, so begin() is valid. In
        // sell mode the map's key serves as the item's uid.
        store.ShopSelfItemUid = store.DicItemNowShow.begin()->first;
    }
    bus.Publish(core::ShopBuyChooseItem);
    if (engine::Alive(template_)) template_->SetActive(false);
    if (IsAlive()) ShowFirst();
}

// Waits 0.15 s, then rebuilds the layout before scrolling, so the scroll runs on the current
// content size. The view may be gone by then, hence the weak pointer and the IsAlive test.
void ShopItemScrollView::ShowFirst() {
    std::weak_ptr<ShopItemScrollView> weak = std::static_pointer_cast<ShopItemScrollView>(shared_from_this());
    engine::TweenEngine::DelayedCall(0.15f, [weak] {
        auto s = weak.lock();
        if (!s || !s->IsAlive() || !s->content_) return;
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(s->content_);
        if (s->scroll_) engine::TweenEngine::VerticalNormalizedPos(s->scroll_, 1.0f, 0.05f);
    })->SetUpdate(true)->SetLink(*this);
}

void ShopItemScrollView::BindCard(const std::shared_ptr<engine::GameObject>& card, std::size_t index) {
    // A last row that is not full leaves spare cards: with 10 entries in 4 columns, positions 10
    // and 11 are hidden. They are activated again when bound to a valid position.
    if (index >= dataList.size()) {
        card->SetActive(false);
        return;
    }
    card->SetActive(true);
    if (auto node = card->GetComponent<ShopItemNode>()) {
        // A re-bound card follows its new position when the list is redrawn.
        node->Index = static_cast<std::int32_t>(index);
        // Draw keeps the Index set above, because it searches for a position only while Info is
        // still null.
        node->Draw(dataList[index]);
    }
}

void ShopItemScrollView::OnScroll(const engine::Vector2&) {
    if (!content_ || !grid_ || nodeList.empty() || xVisibleCount <= 0) return;
    const double pitch = static_cast<double>(grid_->cellSize.y) + grid_->spacing.y;
    // Written as a negation so that NaN is rejected along with zero and negative pitches, before
    // the division below.
    if (!(pitch > 0.0)) return;
    const std::int32_t s = ToInt(std::floor(content_->transform()->localPosition().y / pitch));
    // Pulling the content beyond its start gives a negative row, and the cards stay as they are.
    if (s < 0) return;
    // Rows move as soon as a whole row has left the view, and never past the last full view.
    const std::int32_t h = std::max(0, std::min(s, rowCount - yVisibleCount));
    // Most scroll events stay within one row, so the recycling and the layout rebuild run only
    // when the first row changes.
    if (h == lastHideCount) return;
    lastHideCount = h;
    // The top padding takes the place of the rows scrolled out, so the remaining cards keep their
    // position in the content. With pitch 160, 10 rows and 4 visible, a scroll of 350 gives row 2
    // and padding 320; a scroll of 1500 gives row 9, limited to 6, and padding 960.
    grid_->padding.top = ToInt(std::trunc(h * pitch));
    itemsui::RecycleRows(*content_->transform(), currRow, h, xVisibleCount, yVisibleCount,
                [this](const std::shared_ptr<engine::GameObject>& node, std::size_t index) { BindCard(node, index); });
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content_);
}

// Once the template is destroyed, OnShow takes its early exit for as long as template_ is not
// alive.
void ShopItemScrollView::OnHide() { engine::EngineObject::Destroy(template_); }

void ShopItemScrollView::OnDestroy() {
    OnHide();
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
}

// --- the card ---

float ShopItemNode::EntranceDelay(std::int32_t index, std::int32_t once_line) {
    // At least one column, so the division below is defined. With 4 columns, index 5 is row 1,
    // column 1 and waits 0.15 + 0.3 = 0.45 s, the same as index 2 in row 0.
    const std::int32_t line = std::max(1, once_line);
    const std::int32_t row = index / line;
    const std::int32_t column = index - row * line;
    return 0.15f + 0.1f * static_cast<float>(row + column + 1);
}

// Runs again on each Draw, so it must stay repeatable. It also makes the choice mark transparent,
// and ShowChoose at the end of a draw fades it back in if the card is chosen.
void ShopItemNode::OnStart() {
    auto root = transform();
    auto obj = [&](const char* path) { return ui::UIFind::Object(ui::UIFind::Node(root, path)); };
    mItem = ui::UIFind::Get<engine::Button>(root, "mItem");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mIcon");
    mBG = ui::UIFind::Get<engine::Image>(root, "mItem/mBG");
    mText = ui::UIFind::Get<engine::Text>(root, "mItem/mText");
    mSelectImg = ui::UIFind::Get<engine::Image>(root, "mItem/mSelectImg");
    mItemStar = obj("mItem/mItemStar");
    mHeroItem = obj("mItem/mHeroItem");
    mHeroImg = ui::UIFind::Get<engine::Image>(root, "mItem/mHeroItem/Mask/mImg");
    mNumBG = obj("mItem/NumBG");
    mSellOut = obj("mItem/SellOut");
    mSellOutText = ui::UIFind::Get<engine::Text>(root, "mItem/SellOut/mSellOutText");
    mSpecial = obj("mItem/Special");
    mItemNumRoot = obj("mItem/ItemNumRoot");
    if (mSelectImg) mSelectImg->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    if (mSellOutText) mSellOutText->SetText(app::TableManager::Instance().GetLocalString("ui_market_txt_03"));
}

// Plays the entrance: after the delay the card takes scale 1 at once, fades in and slides to its
// place. Needs OnStart to have found mItem, or the slide is left out.
void ShopItemNode::Create(std::int32_t index, std::int32_t once_line) {
    const float delay = EntranceDelay(index, once_line);
    auto self = transform();
    engine::TweenEngine::Scale(self, 1.0f, 0.0f)->SetDelay(delay)->SetEase(engine::Ease::OutBack);
    auto group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    engine::TweenEngine::Fade(group, 1.0f, 0.25f)->SetDelay(delay);
    if (!mItem) return;
    auto item = mItem->transform();
    item->SetLocalPosition(engine::Vector3(100.0f, -100.0f, 0.0f));
    std::weak_ptr<engine::CanvasGroup> weakGroup = group;
    // Fade and slide share the same delay and length, so the CanvasGroup is removed when the card
    // should be fully opaque. It is held weakly because the card may be destroyed during the
    // animation.
    engine::TweenEngine::LocalMove(item, engine::Vector3(0.0f, 0.0f, 0.0f), 0.25f)->SetDelay(delay)->OnComplete([weakGroup] {
        if (auto g = weakGroup.lock(); g && g->IsAlive()) engine::EngineObject::Destroy(g);
    });
}

void ShopItemNode::Draw(const ShopInstance::EntryPtr& entry) {
    if (!entry) return;
    auto& store = ShopInstance::Instance();
    // The first draw in buy mode finds the card's position by ShopID, which Redraw later uses.
    // This has to happen before Info is set, since a null Info is what marks the first draw.
    if (store.IsBuy && !Info) {
        Index = 0;
        std::int32_t i = 0;
        for (const auto& [key, e] : store.DicItemNowShow) {
            if (e && e->ShopID == entry->ShopID) {
                Index = i;
                break;
            }
            ++i;
        }
    }
    Info = entry;
    OnStart();
    // Draw runs many times per card, so inited limits the click listener and the event
    // subscriptions to one set until OnHide clears it.
    if (!inited) {
        inited = true;
        if (mItem) {
            std::weak_ptr<ShopItemNode> weak = std::static_pointer_cast<ShopItemNode>(shared_from_this());
            mItem->onClick.RemoveAllListeners();
            mItem->onClick.AddListener([weak] {
                if (auto s = weak.lock()) s->OnButtonClick_mItem();
            }, GetLifeToken());
        }
        Subscribe();
    }
    if (store.IsBuy) {
        DrawBuy();
    } else {
        DrawSell();
    }
}

void ShopItemNode::DrawBuy() {
    auto& store = ShopInstance::Instance();
    // Prefers the store's current entry over Info, so that a replaced entry shows its new
    // BuyCount.
    auto found = store.DicItemNowShow.find(Info->ShopID);
    const ShopInstance::EntryPtr entry = found != store.DicItemNowShow.end() && found->second ? found->second : Info;
    const auto* shop = app::TableRows::Find<ExcelToProtobuf::Table_Shop>(entry->ShopID);
    const auto* item = app::ItemRows::Find(entry->ItemInfo ? entry->ItemInfo->cfgid() : entry->CfgID);
    if (shop == nullptr || item == nullptr) return;  // logged by the lookups
    auto& items = ItemInstance::Instance();
    if (mIcon) mIcon->SetSprite(item->icon());
    // Kept in the field because the click handler uses it to refuse sold-out goods.
    less_number = Narrow(ShopInstance::LessBuyCount(entry->ShopID, entry->BuyCount));
    if (mText) mText->SetText(std::to_string(less_number));
    Scale(mItemStar, 0.0f);
    if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(item->color(), 2));
    Scale(mHeroItem, 0.0f);
    Scale(mNumBG, 0.0f);
    if (entry->ItemInfo && entry->ItemInfo->has_equipinfo()) {
        const auto& e = entry->ItemInfo->equipinfo();
        Scale(mItemStar, 1.25f);
        if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(e.quality(), 2));
        Scale(mNumBG, 1.0f);
        items.AddSweepLight(mIcon, e.quality(), false, false);
        items.AddSweepLight(mBG, e.quality(), true, false);
        // Equipment shows its level in place of the units left.
        if (mText) mText->SetText("Lv." + std::to_string(e.level()));
    }
    Scale(mSellOut, less_number < 1 ? 1.0f : 0.0f);
    // Sold out overrides the equipment branch above, which may just have shown mNumBG.
    if (less_number < 1) Scale(mNumBG, 0.0f);
    Scale(mSpecial, shop->type() == 3 ? 1.0f : 0.0f);
    ShowChoose();
}

void ShopItemNode::DrawSell() {
    const auto* row = app::ItemRows::Find(Info->CfgID);
    if (row == nullptr) return;
    Scale(mSpecial, 0.0f);
    Scale(mItemStar, 0.0f);
    if (mIcon) mIcon->SetSprite(row->icon());
    const auto& bag = ItemInstance::Instance().PlayerItems;
    auto found = bag.find(Info->UID);
    // The bag is read afresh, as the item may have been sold since the list was built. A record
    // that is gone or has count 0 hides the whole card.
    if (found == bag.end() || !found->second || found->second->count() == 0) {
        if (gameObject()->activeSelf()) gameObject()->SetActive(false);
        return;
    }
    const auto& item = *found->second;
    if (mText) mText->SetText(std::to_string(item.count()));
    Scale(mSellOut, 0.0f);
    Scale(mHeroItem, 0.0f);
    Scale(mNumBG, 0.0f);
    if (item.has_equipinfo() && item.equipinfo().quality() >= 1) {
        const auto quality = item.equipinfo().quality();
        Scale(mItemStar, 1.25f);
        Scale(mItemNumRoot, 0.0f);
        if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(quality, 2));
        Scale(mNumBG, 1.0f);
        const auto wearer = equipment::HeroEquipInstance::Instance().GetEquipHero(item);
        if (wearer && wearer->cfgid() != 0) {
            Scale(mHeroItem, 0.2f);
            if (mHeroImg) mHeroImg->SetSprite(heroes::TroopInstance::Instance().GetHeroIcon(*wearer));
        }
        auto& items = ItemInstance::Instance();
        items.AddSweepLight(mIcon, quality, false, false);
        items.AddSweepLight(mBG, quality, true, false);
    } else {
        // Restores the part that the equipment branch hides, since a recycled card may have shown
        // equipment before.
        Scale(mItemNumRoot, 0.55f);
        if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(row->color(), 2));
    }
    ShowChoose();
}

void ShopItemNode::Redraw() {
    auto& store = ShopInstance::Instance();
    if (store.IsBuy) {
        // Buy mode redraws by position, because the list may have been rebuilt with other entries.
        // It may also be shorter now, and a card beyond its end is left unchanged.
        if (Index < 0 || static_cast<std::size_t>(Index) >= store.DicItemNowShow.size()) return;
        auto entry = (store.DicItemNowShow.begin() + Index)->second;
        if (entry) Draw(entry);
    } else if (Info) {
        Draw(Info);
    }
}

void ShopItemNode::ShowChoose() {
    if (!Info || !mSelectImg) return;
    auto& store = ShopInstance::Instance();
    auto& tweens = engine::TweenEngine::Instance();
    // Stops the endless pulse of an earlier choice, which would otherwise compete with the new
    // fade.
    tweens.Kill(*mSelectImg);
    bool chosen = false;
    if (store.IsBuy) {
        // The choice is stored as a stock index while cards are matched by ShopID, so the index is
        // resolved to its entry first. Index 0 means no choice.
        const auto now = store.ShopBuyChooseIndex != 0 ? store.GetNowChooseItem() : nullptr;
        chosen = now && now->ShopID == Info->ShopID;
    } else {
        chosen = store.ShopSelfItemUid == Info->UID;
    }
    if (!chosen) {
        engine::TweenEngine::Fade(mSelectImg, 0.0f, 0.25f);
        return;
    }
    std::weak_ptr<engine::Image> mark = mSelectImg;
    // After the fade-in, the mark swings between alpha 1.0 and 0.2 without end, 0.8 s each way,
    // until Kill stops it.
    engine::TweenEngine::Fade(mSelectImg, 1.0f, 0.25f)->OnComplete([mark] {
        if (auto m = mark.lock(); m && m->IsAlive()) {
            engine::TweenEngine::Fade(m, 0.2f, 0.8f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        }
    });
}

void ShopItemNode::OnButtonClick_mItem() {
    if (!Info) return;
    auto& store = ShopInstance::Instance();
    auto& bus = core::EventManager::Instance();
    if (!store.IsBuy) {
        store.ShopSelfItemUid = Info->UID;
        bus.Publish(core::ShopBuyChooseItem);
        return;
    }
    // A sold-out card only shows a tip, and the earlier choice stays.
    if (less_number < 1) {
        app::GameInstance::Instance().ShowTipByLocal("ui_market_txt_03");
        return;
    }
    auto found = store.DicShopItem.find(Info->ShopID);
    if (found == store.DicShopItem.end() || !found->second) return;
    store.ShopBuyChooseIndex = found->second->Index;
    bus.Publish(core::ShopBuyChooseItem);
}

void ShopItemNode::Subscribe() {
    auto& store = ShopInstance::Instance();
    // Gives each subscribing card a running number as its object name. The counter stops at the
    // int32 maximum, since signed overflow is undefined.
    if (store.Number < std::numeric_limits<std::int32_t>::max()) ++store.Number;
    gameObject()->SetName(std::to_string(store.Number));
    auto self = std::static_pointer_cast<ShopItemNode>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::ShopBuyChooseItem, core::MyEventAction<>::Bind<&ShopItemNode::ShowChoose>(self));
    bus.Subscribe(core::ShopBuyOrSell, core::MyEventAction<>::Bind<&ShopItemNode::Redraw>(self));
}

void ShopItemNode::OnHide() {
    if (mItem) mItem->onClick.RemoveAllListeners();
    // Lets the next Draw attach the click listener and subscribe again.
    inited = false;
}

}  // namespace features::shop
