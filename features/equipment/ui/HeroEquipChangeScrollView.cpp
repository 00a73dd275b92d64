/*
 * Builds the strip of candidate pieces and keeps its selection in step with the rest of the
 * dialog. A show gathers and sorts the pieces, sizes the content for all of them, but makes only
 * enough nodes to fill the pool; a drag then moves those nodes along and binds them to other
 * entries. The chosen position and the chosen uid live in HeroEquipInstance, so they must be set
 * there before the event goes out. List and nodes talk only through HeroEquipChoose, on which each
 * subscribed node compares its own uid with the shared one.
 */
#include "features/equipment/ui/HeroEquipChangeScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/GridRows.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "protocol/public_structs.pb.h"
#include "ui/UIFind.h"

namespace features::equipment {
namespace {

// Null when the chosen id has no entry in DicHeroAll; callers then treat the position as having
// nothing worn.
std::shared_ptr<const msg::structs::HeroInfo> ChosenHero() {
    auto& troop = heroes::TroopInstance::Instance();
    auto found = troop.DicHeroAll.find(troop.HeroAllChoose);
    return found == troop.DicHeroAll.end() ? nullptr : found->second;
}

// Casting a double outside the int32 range is undefined behaviour, so NaN becomes 0 and the rest
// is clamped first. The lower bound is -2147483647, which can still be negated.
std::int32_t ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v <= -std::numeric_limits<std::int32_t>::max()) return -std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

}  // namespace

void HeroEquipChangeScrollView::OnStart() {
    itemsui::TakeGridParts(*this, content_, grid_, scroll_, template_);
    if (scroll_) {
        // The listener holds a weak pointer, so the scroll rect doesn't keep this view alive.
        std::weak_ptr<HeroEquipChangeScrollView> weak = std::static_pointer_cast<HeroEquipChangeScrollView>(shared_from_this());
        scroll_->onValueChanged.AddListener([weak](engine::Vector2 v) {
            if (auto s = weak.lock()) s->OnGridScrollRectDrag(v);
        }, GetLifeToken());
    }
}

void HeroEquipChangeScrollView::OnShow(const core::BoxedValue&) {
    for (const auto& node : nodeList) engine::EngineObject::Destroy(node);
    nodeList.clear();
    dataList.clear();
    auto& choice = HeroEquipInstance::Instance();
    auto& troop = heroes::TroopInstance::Instance();
    const std::int32_t position = choice.ChooseEquipPosition;
    const auto hero = ChosenHero();
    const auto* worn = hero ? HeroEquipInstance::GetHeroEquipByPosition(*hero, position) : nullptr;
    // The worn piece is a part of the hero message. The aliasing constructor shares ownership of
    // the hero while pointing at the piece, so the entry stays valid even if the hero store drops
    // that hero.
    if (worn) dataList.push_back(ItemPtr(hero, worn));
    const std::int32_t limit = troop.HeroEquipLevelLimit();
    for (const auto& [uid, item] : ItemInstance::Instance().PlayerItems) {
        if (!item || !item->has_equipinfo()) continue;
        if (item->equipinfo().position() != position || item->equipinfo().level() > limit) continue;
        dataList.push_back(item);
    }
    // Whose each piece is, asked once per piece.
    std::vector<std::int32_t> wearer;
    wearer.reserve(dataList.size());
    for (const auto& item : dataList) wearer.push_back(choice.GetEquipHero(*item)->cfgid());
    // Indices are sorted rather than pieces, so the same order can be applied to dataList and
    // wearer. With own = 7, wearers 7, 0, 3, 0 and powers 50, 80, 90, 80, the order becomes 0, 2,
    // 1, 3: the hero's own piece, then by power, with the equal 80s left in bag order.
    std::vector<std::size_t> order(dataList.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::int32_t own = troop.HeroAllChoose;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool wa = wearer[a] == own, wb = wearer[b] == own;
        if (wa != wb) return wa;
        return dataList[a]->equipinfo().power() > dataList[b]->equipinfo().power();
    });
    std::vector<ItemPtr> sorted;
    std::vector<std::int32_t> sortedWearer;
    for (std::size_t i : order) {
        sorted.push_back(dataList[i]);
        sortedWearer.push_back(wearer[i]);
    }
    dataList = std::move(sorted);
    if (dataList.empty() || !engine::Alive(template_) || !content_) {
        if (engine::Alive(template_)) {
            template_->SetActive(false);
            template_->transform()->SetParent(nullptr, true);
        }
        return;
    }
    xVisibleCount = kColumns;
    yVisibleCount = 1;
    // The cap of 1048576 keeps the count well inside int32 for the casts and sums that follow.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(dataList.size(), 1u << 20));
    const engine::Vector2 cell = grid_ ? grid_->cellSize : engine::Vector2();
    const float spacing = grid_ ? grid_->spacing.x : 0.0f;
    // The content is as wide as the whole list although at most ten nodes exist, so the scroll
    // range covers every piece. A cell of 100 with spacing 10 and 15 pieces gives 1650.
    content_->SetSizeDelta(engine::Vector2((cell.x + spacing) * static_cast<float>(n), content_->sizeDelta().y));
    if (scroll_) scroll_->SetHorizontalNormalizedPosition(0.0f);
    templatePoolSize = kColumns;
    rowCount = n;
    currRow = 0;
    lastHideCount = 0;
    // The template is active while it is copied and is hidden again once the preselection is done.
    template_->SetActive(true);
    for (std::int32_t i = 0; i < std::min(kColumns, n); ++i) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        nodeList.push_back(copy);
        if (auto node = copy->GetComponent<HeroEquipChangeNode>()) {
            node->OnStart();
            node->Show(dataList[static_cast<std::size_t>(i)]);
        }
    }
    choice.ChooseHeroEquipUid = 0;
    // Walks the sorted list, so the hero's own piece comes first and only a strictly greater power
    // replaces it. In the example above, 50 is taken first, 90 is skipped as another hero's, the
    // first 80 wins and the second 80 changes nothing.
    std::int64_t bestPower = 0;
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        if (sortedWearer[i] != 0 && sortedWearer[i] != own) continue;  // another hero's piece is never preselected
        const std::int64_t p = dataList[i]->equipinfo().power();
        if (choice.ChooseHeroEquipUid == 0 || p > bestPower) {
            choice.ChooseHeroEquipUid = dataList[i]->uid();
            bestPower = p;
        }
    }
    // The nodes drew their marks in Show, before the uid was settled. This publish makes them
    // compare again, so it has to follow the loop above.
    core::EventManager::Instance().Publish(core::HeroEquipChoose);
    if (engine::Alive(template_)) template_->SetActive(false);
    std::weak_ptr<HeroEquipChangeScrollView> weak = std::static_pointer_cast<HeroEquipChangeScrollView>(shared_from_this());
    // The callback runs after this method has returned, so it checks that the view and its content
    // still exist before it lays out again and returns to the left edge.
    engine::TweenEngine::DelayedCall(0.01f, [weak] {
        auto s = weak.lock();
        if (!s || !s->IsAlive() || !s->content_) return;
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(s->content_);
        if (s->scroll_) s->scroll_->SetHorizontalNormalizedPosition(0.0f);
    })->SetUpdate(true)->SetLink(*this);
}

// A pooled node can be handed an index past the end of a short list; it is hidden then, and shown
// again when it next gets a valid one.
void HeroEquipChangeScrollView::Bind(const std::shared_ptr<engine::GameObject>& node, std::size_t index) {
    if (index >= dataList.size()) {
        node->SetActive(false);
        return;
    }
    node->SetActive(true);
    if (auto n = node->GetComponent<HeroEquipChangeNode>()) n->Show(dataList[index]);
}

void HeroEquipChangeScrollView::OnGridScrollRectDrag(const engine::Vector2&) {
    // An empty show leaves no nodes, so a drag stops here before it uses counts from an earlier
    // list.
    if (!content_ || !grid_ || nodeList.empty()) return;
    const double pitch = static_cast<double>(grid_->cellSize.x) + grid_->spacing.x;
    if (!(pitch > 0.0)) return;
    // Counts the cells that have left on the left side. With a pitch of 110 and the content at x =
    // -250, 250 / 110 floors to 2. The clamp keeps ten cells in range: 15 pieces allow at most 5,
    // and lists of ten or fewer, or a pull past the left edge, give 0.
    std::int32_t hidden = ToInt(std::floor(-content_->transform()->localPosition().x / pitch));
    hidden = std::max(0, std::min(hidden, rowCount - kColumns));
    if (hidden == lastHideCount) return;
    lastHideCount = hidden;
    // The padding stands in for the cells that scrolled out, so the pooled nodes stay under the
    // viewport: 2 hidden cells at pitch 110 give 220.
    grid_->padding.left = ToInt(std::trunc(hidden * pitch));
    // A horizontal strip: every pooled "row" is one cell, and kColumns of them are pooled.
    itemsui::RecycleRows(*content_->transform(), currRow, hidden, 1, kColumns,
                [this](const std::shared_ptr<engine::GameObject>& node, std::size_t index) { Bind(node, index); });
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content_);
}

void HeroEquipChangeScrollView::OnDestroy() {
    OnHide();
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
    // An empty show detaches the template from its parent, so it is destroyed here by name.
    engine::EngineObject::Destroy(template_);
}

void HeroEquipChangeNode::OnStart() {
    auto root = transform();
    mItem = ui::UIFind::Object(ui::UIFind::Node(root, "mItem"));
    mSelectImg = ui::UIFind::Object(ui::UIFind::Node(root, "mItem/mSelectImg"));
    mArrow = ui::UIFind::Object(ui::UIFind::Node(root, "mItem/mNormal/Arrow"));
}

void HeroEquipChangeNode::Show(const HeroEquipChangeScrollView::ItemPtr& item) {
    // A recycled node gets here again with another piece, so everything below has to bear
    // repetition. A null piece is stored and ends the call before any listener or subscription is
    // added.
    OnStart();
    transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    itemInfo = item;
    if (!item) return;
    auto self = std::static_pointer_cast<HeroEquipChangeNode>(shared_from_this());
    if (auto button = mItem ? mItem->GetComponent<engine::Button>() : nullptr) {
        std::weak_ptr<HeroEquipChangeNode> weak = self;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItem();
        }, GetLifeToken());
    }
    core::EventManager::Instance().Subscribe(core::HeroEquipChoose, core::MyEventAction<>::Bind<&HeroEquipChangeNode::ShowChoose>(self));
    // Recycling publishes no event, so the mark is worked out at once for the newly bound piece.
    ShowChoose();
    auto& choice = HeroEquipInstance::Instance();
    choice.ShowItem(*item, mItem, true);
    if (auto icon = mItem ? ui::UIFind::Node(mItem->transform(), "mNormal/mIcon") : nullptr) {
        icon->SetLocalScale(engine::Vector3(0.45f, 0.45f, 0.45f));
    }
    if (!mArrow) return;
    auto arrow = mArrow->transform();
    // Zero scale hides the arrow, and only the stronger case below enlarges it. With a worn power
    // of 500, a piece of 620 shows it while 500 and 480 do not.
    arrow->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    const auto hero = ChosenHero();
    const auto* worn = hero ? HeroEquipInstance::GetHeroEquipByPosition(*hero, choice.ChooseEquipPosition) : nullptr;
    const std::int64_t mine = item->equipinfo().power();
    if (!worn || mine > worn->equipinfo().power()) {
        arrow->SetLocalScale(engine::Vector3(0.4f, 0.4f, 0.4f));
        arrow->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, 90.0f));
    } else if (mine < worn->equipinfo().power()) {
        arrow->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, -90.0f));
    }
    // The bobbing loops without end, so the tween from the previous binding is killed before a new
    // one starts on the same arrow.
    engine::TweenEngine::Instance().Kill(*arrow);
    engine::TweenEngine::LocalMoveY(arrow, 60.0f, 0.45f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
}

void HeroEquipChangeNode::ShowChoose() {
    if (mSelectImg) mSelectImg->SetActive(itemInfo && itemInfo->uid() == HeroEquipInstance::Instance().ChooseHeroEquipUid);
}

void HeroEquipChangeNode::OnButtonClick_mItem() {
    auto& choice = HeroEquipInstance::Instance();
    if (!itemInfo || itemInfo->uid() == choice.ChooseHeroEquipUid) return;
    // The uid is stored before publishing because the nodes read it in their handlers; the old
    // choice loses its mark and this node gains one in the same pass.
    choice.ChooseHeroEquipUid = itemInfo->uid();
    core::EventManager::Instance().Publish(core::HeroEquipChoose);
}

void HeroEquipChangeNode::OnHide() {
    if (auto button = mItem ? mItem->GetComponent<engine::Button>() : nullptr) button->onClick.RemoveAllListeners();
    // The action is built from the same method and object as in Show, which is how the
    // subscription is matched. shared_from_this needs the node to be still owned by a shared_ptr
    // here.
    core::EventManager::Instance().Unsubscribe(
        core::HeroEquipChoose,
        core::MyEventAction<>::Bind<&HeroEquipChangeNode::ShowChoose>(std::static_pointer_cast<HeroEquipChangeNode>(shared_from_this())));
}

}  // namespace features::equipment
