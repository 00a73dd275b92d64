/*
 * Shows the family levels as a horizontal strip in which the level nearest the middle is the
 * chosen one. OnShow builds the row list and glides to the start position; each scroll change then
 * measures the nodes, stores the nearest level in the player's FamilyLevelShow and publishes an
 * event on which the nodes redraw themselves. A click travels the other way, as an event that
 * makes the strip glide to that level. Once the strip has come to rest, FixedUpdate centres the
 * chosen level. While firstMoveing is set, the opening glide changes no choice and clicks are
 * ignored.
 */
#include "features/profile/ExpandLevelScrollView.h"

#include <cmath>

#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextParser.h"
#include "ui/UIFind.h"
#include "platform/runtime/Saturating.h"

namespace features::profile {
namespace {

using LevelRow = ExcelToProtobuf::Player_level;

app::PlayerInfoInstance& Player() { return app::PlayerInfoInstance::Instance(); }

// The world x of a rectangle's middle, whatever its pivot.
float MiddleX(const engine::Transform& t) {
    auto rect = t.gameObject() ? t.gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const float x = t.position().x;
    if (!rect) return x;
    // With pivot 0, width 100, scale 1 and x 20 the middle is 70; a pivot of 0.5 adds nothing.
    return x + rect->sizeDelta().x * (0.5f - rect->pivot().x) * t.lossyScale().x;
}

}  // namespace

void ExpandLevelNode::OnStart() {
    auto root = transform();
    mExpandLevelItem = ui::UIFind::Get<engine::Button>(root, "mExpandLevelItem");
    const std::string empty = app::TableManager::Instance().GetLocalString("");
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        mType[i] = ui::UIFind::Object(ui::UIFind::Node(root, "mType" + n));
        mExpandLevelText[i] = ui::UIFind::Get<engine::Text>(root, "mType" + n + "/mExpandLevelText" + n);
        mCheckImg[i] = ui::UIFind::Object(ui::UIFind::Node(root, "mType" + n + "/mCheckImg" + n));
        // Only the first two looks carry a red dot.
        if (i < 2) mRedDot[i] = ui::UIFind::Object(ui::UIFind::Node(root, "mType" + n + "/RedDot"));
        if (mExpandLevelText[i]) mExpandLevelText[i]->SetText(empty);
    }
    auto self = std::static_pointer_cast<ExpandLevelNode>(shared_from_this());
    // Each node listens for itself, so one publish redraws the whole strip.
    core::EventManager::Instance().Subscribe(core::PlayerFamilyLevelShow,
                                             core::MyEventAction<>::Bind<&ExpandLevelNode::PlayerFamilyLevelShow>(self));
    group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
}

void ExpandLevelNode::OnShow(const core::BoxedValue&) {}

void ExpandLevelNode::ShowRow(const LevelRow& row) {
    if (mExpandLevelItem) {
        std::weak_ptr<ExpandLevelNode> self = std::static_pointer_cast<ExpandLevelNode>(shared_from_this());
        // Nodes are reused for other rows; without the removal each reuse would add one more click
        // handler.
        mExpandLevelItem->onClick.RemoveAllListeners();
        mExpandLevelItem->onClick.AddListener([self] {
            if (auto s = self.lock()) s->OnButtonClick_mExpandLevelItem();
        }, GetLifeToken());
    }
    // The name carries the level id: OnHorizontalScrollRectDrag parses it back to learn which
    // level a node shows, so it must stay a plain number.
    gameObject()->SetName(std::to_string(row.id()));
    Index = row.id();
    // Id 0 marks a blank padding row. It is scaled away rather than deactivated, and its looks are
    // not refreshed.
    if (Index == 0) {
        transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        return;
    }
    transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    // All looks get the number, so a change of look needs no new text.
    for (const auto& t : mExpandLevelText) {
        if (t) t->SetText(std::to_string(Index));
    }
    PlayerFamilyLevelShow();
}

void ExpandLevelNode::PlayerFamilyLevelShow() {
    const auto& p = Player();
    for (const auto& look : mType) {
        if (look) look->SetActive(false);
    }
    // Look 0 is for the chosen level and look 1 for the others; the third stays off.
    if (mType[Index == p.FamilyLevelShow ? 0 : 1]) mType[Index == p.FamilyLevelShow ? 0 : 1]->SetActive(true);
    if (group) group->SetAlpha(p.FamilyLevel < Index ? 0.35f : 1.0f);
    for (const auto& check : mCheckImg) {
        if (check) check->SetActive(p.FamilyLevelRewardGeted >= Index);
    }
    // With FamilyLevel 10 and FamilyLevelRewardGeted 8, levels 9 and 10 show the dot, levels up to
    // 8 the check mark, and level 11 is dimmed.
    const bool dot = p.FamilyLevelRewardGeted < Index && Index <= p.FamilyLevel;
    for (const auto& d : mRedDot) {
        if (d) d->SetActive(dot);
    }
}

void ExpandLevelNode::OnHide() {
    if (mExpandLevelItem) mExpandLevelItem->onClick.RemoveAllListeners();
    auto self = std::static_pointer_cast<ExpandLevelNode>(shared_from_this());
    // Removes this node's handler alone, since the other nodes listen to the same event.
    core::EventManager::Instance().Unsubscribe(core::PlayerFamilyLevelShow,
                                               core::MyEventAction<>::Bind<&ExpandLevelNode::PlayerFamilyLevelShow>(self));
}

void ExpandLevelNode::OnButtonClick_mExpandLevelItem() {
    // The node does not change the choice itself: the strip glides there and the scroll handler
    // picks the level on the way.
    if (Index != Player().FamilyLevelShow) core::EventManager::Instance().Publish(core::PlayerFamilyLevelClick, Index);
}

void ExpandLevelScrollView::OnStart() {
    // The base start runs first; its scroll listeners are then replaced by one that calls
    // OnScrollHorizontal itself.
    RecyclingScrollView::OnStart();
    if (scroll_) {
        // The nearest level is found before the nodes move on.
        scroll_->onValueChanged.RemoveAllListeners();
        std::weak_ptr<ExpandLevelScrollView> self = std::static_pointer_cast<ExpandLevelScrollView>(shared_from_this());
        scroll_->onValueChanged.AddListener([self](engine::Vector2 p) {
            if (auto s = self.lock()) {
                s->OnHorizontalScrollRectDrag();
                s->OnScrollHorizontal(p);
            }
        }, GetLifeToken());
    }
    auto self = std::static_pointer_cast<ExpandLevelScrollView>(shared_from_this());
    core::EventManager::Instance().Subscribe(core::PlayerFamilyLevelClick,
                                             core::MyEventAction<std::int32_t>::Bind<&ExpandLevelScrollView::OnLevelClick>(self));
}

std::int32_t ExpandLevelScrollView::ItemCount() const {
    return dataList.size() > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(dataList.size());
}

void ExpandLevelScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto part = node.GetComponent<ExpandLevelNode>()) part->ShowRow(dataList[static_cast<std::size_t>(index)]);
}

// Number of rows beyond the visible ones, which is the scroll range in rows. At least 1, so
// PositionOf never divides by zero.
std::int32_t ExpandLevelScrollView::Divisor() const {
    const std::int32_t d = ItemCount() - visibleCount;
    return d < 1 ? 1 : d;
}

float ExpandLevelScrollView::PositionOf(std::int32_t level) const {
    // Two blanks lead the list and level 1 is left out, so level n sits at index n when ids run
    // without gaps. With levels up to 30 the list has 33 rows; were visibleCount 5, level 2 would
    // map to 0, level 16 to 0.5 and level 30 to 1. The 64-bit subtraction cannot overflow for
    // small levels.
    return static_cast<float>(static_cast<std::int64_t>(level) - 2) / static_cast<float>(Divisor());
}

void ExpandLevelScrollView::OnShow(const core::BoxedValue&) {
    // Two blank rows at each end give the first and last levels room to reach the middle.
    dataList.assign(2, LevelRow());
    for (const LevelRow& row : app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Player_level>().Rows()) {
        if (row.id() != 1) dataList.push_back(row);
    }
    dataList.push_back(LevelRow());
    dataList.push_back(LevelRow());
    Fill();
    if (content_ && templateRect_) {
        auto row = std::dynamic_pointer_cast<engine::HorizontalOrVerticalLayoutGroup>(layout_);
        const float spacing = row ? row->spacing : 0.0f;
        // The width is set for the whole list, as only some rows have live nodes. With a template
        // 100 wide and spacing 20, 33 rows give 3630.
        content_->SetSizeDelta(engine::Vector2((templateRect_->sizeDelta().x + 0.5f * spacing) * static_cast<float>(dataList.size()),
                                               templateRect_->sizeDelta().y));
    }
    // Set before the glide, whose scroll events would otherwise choose every level it passes; only
    // its completion clears it.
    firstMoveing = true;
    if (!scroll_) return;
    engine::TweenEngine::Instance().Kill(*scroll_);
    std::weak_ptr<ExpandLevelScrollView> self = std::static_pointer_cast<ExpandLevelScrollView>(shared_from_this());
    // Opens on the level after the player's own; the saturating add keeps the largest value from
    // wrapping.
    engine::TweenEngine::HorizontalNormalizedPos(scroll_, PositionOf(platform::SatAdd(Player().FamilyLevel, 1)), 0.25f)->OnComplete([self] {
        if (auto s = self.lock()) s->firstMoveing = false;
    });
}

void ExpandLevelScrollView::OnHorizontalScrollRectDrag() {
    // Any scroll change restarts the 0.15 s rest period, including those caused by a glide.
    DragingTime = 0.15f;
    Draging = true;
    const float own = MiddleX(*transform());
    float best = 10000.0f;
    std::int32_t level = 0;
    for (const auto& node : nodeList) {
        auto go = node ? node->gameObject() : nullptr;
        std::int64_t id = 0;
        // Skips blank rows and names that are not a level number within 32 bits.
        if (!go || !platform::TextParser::TryParseInt64(go->GetName(), id) || id == 0 || id < INT32_MIN || id > INT32_MAX) continue;
        const float d = std::fabs(MiddleX(*go->transform()) - own);
        if (d < best) {
            best = d;
            level = static_cast<std::int32_t>(id);
        }
    }
    // Published only on a change, so the nodes do not redraw on each scroll event. The value is
    // stored first because the handlers read it.
    if (level != 0 && level != Player().FamilyLevelShow && !firstMoveing) {
        Player().FamilyLevelShow = level;
        core::EventManager::Instance().Publish(core::PlayerFamilyLevelShow);
    }
}

void ExpandLevelScrollView::GlideTo(float position) {
    if (!scroll_) return;
    // A running glide is stopped so that two tweens never pull the strip at once.
    engine::TweenEngine::Instance().Kill(*scroll_);
    engine::TweenEngine::HorizontalNormalizedPos(scroll_, position, 0.35f)->SetDelay(0.1f);
}

void ExpandLevelScrollView::FixedUpdate() {
    if (!Draging) return;
    const float step = engine::Time::deltaTime();
    DragingTime -= step;
    // Waits until no scroll change has come for 0.15 s.
    if (DragingTime >= 0.0f) return;
    time += step;
    if (time < 0.01f) return;
    time = 0.0f;
    const float x = content_ ? content_->anchoredPosition().x : 0.0f;
    const float moved = std::fabs(x - _x);
    _x = x;
    // Compares with the previous sample, taken at least 0.01 s earlier. More than 0.35 units of
    // movement means the strip is still coasting, so it is sampled again.
    if (moved > 0.35f) return;
    Draging = false;
    if (firstMoveing || !scroll_) return;
    // A strip already in place is left alone: gliding to where it is would wake the detector again.
    const float target = PositionOf(Player().FamilyLevelShow);
    if (std::fabs(scroll_->horizontalNormalizedPosition() - target) > 1e-6f) GlideTo(target);
}

void ExpandLevelScrollView::OnLevelClick(std::int32_t level) {
    // A click during the opening glide is ignored, as it would kill the tween whose completion
    // clears firstMoveing.
    if (!firstMoveing) GlideTo(PositionOf(level));
}

void ExpandLevelScrollView::OnHide() { core::EventManager::Instance().RemoveAllSubscribe(core::PlayerFamilyLevelClick); }

void ExpandLevelScrollView::OnDestroy() {
    OnHide();
    // Taken off before the base class tears down, so no scroll change reaches this object
    // afterwards.
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
    RecyclingScrollView::OnDestroy();
}

}  // namespace features::profile
