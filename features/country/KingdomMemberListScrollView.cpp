/*
 * Groups the player's kingdom members by level and builds a header plus rows for each group.
 * OnShow fills DicMember and DicRank, subscribes to the choice event and calls Refresh, which
 * destroys the nodes and has InitContainer make them anew from those two maps. A touched header
 * comes back through ClickRank, which flips one flag in DicRank and rebuilds the same way. The
 * chosen member lives in the store and not in the rows, so it survives a rebuild. OnStart must run
 * first, since nothing is built without both templates.
 */
#include "features/country/KingdomMemberListScrollView.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/country/KingdomMemberLineNode.h"
#include "features/country/KingdomMemberRankNode.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/UIFind.h"

namespace features::country {
namespace {

// A dead object or one without a RectTransform counts as 0 high.
float HeightOf(const std::shared_ptr<engine::GameObject>& go) {
    auto r = engine::Alive(go) ? go->GetComponent<engine::RectTransform>() : nullptr;
    return r ? r->sizeDelta().y : 0.0f;
}

}  // namespace

void KingdomMemberListScrollView::OnStart() {
    content_ = ui::UIFind::Node(transform(), "Viewport/Content");
    // The order of the children matters: the first is the header template, the second the row
    // template.
    if (content_ && content_->childCount() >= 2) {
        rankTemplate_ = content_->GetChild(0)->gameObject();
        lineTemplate_ = content_->GetChild(1)->gameObject();
    }
}

void KingdomMemberListScrollView::OnShow(const core::BoxedValue&) {
    DicMember.clear();
    DicRank.clear();
    tsl::ordered_map<std::int32_t, std::vector<MemberPtr>> byLevel;
    if (const auto info = KingdomInstance::Instance().PlayerKingdomInfo) {
        // This pointer refers to the member inside the kingdom message but shares ownership of the
        // whole message, so nothing is copied and the message lives on even if the store drops it.
        for (auto& m : *info->mutable_members()) byLevel[m.level()].push_back(MemberPtr(info, &m));
    }
    std::vector<std::int32_t> levels;
    for (const auto& [level, members] : byLevel) levels.push_back(level);
    std::stable_sort(levels.begin(), levels.end(), std::greater<>());
    // An ordered_map iterates in insertion order, so filling it from the sorted levels fixes the
    // display order: members of levels 3, 5, 3 give group 5 and then group 3, whose two members
    // keep the message's order.
    for (std::int32_t level : levels) {
        DicMember.emplace(level, byLevel.find(level).value());
        DicRank.emplace(level, true);
    }
    // Done before Refresh, which may publish this very event.
    core::EventManager::Instance().Subscribe(
        core::KingdomMemberChoose,
        core::MyEventAction<>::Bind<&KingdomMemberListScrollView::ShowChoice>(
            std::static_pointer_cast<KingdomMemberListScrollView>(shared_from_this())));
    Refresh();
}

void KingdomMemberListScrollView::ShowChoice() {
    for (const auto& go : cacheObjs) {
        if (!engine::Alive(go)) continue;
        // cacheObjs holds headers too; they have no line node and are passed over.
        if (auto node = go->GetComponent<KingdomMemberLineNode>()) node->ShowData();
    }
}

void KingdomMemberListScrollView::ClearNodes() {
    for (const auto& go : cacheObjs) engine::EngineObject::Destroy(go);
    cacheObjs.clear();
}

void KingdomMemberListScrollView::Refresh() {
    ClearNodes();
    InitContainer();
}

void KingdomMemberListScrollView::InitContainer() {
    if (!content_ || !engine::Alive(rankTemplate_) || !engine::Alive(lineTemplate_)) return;
    rankTemplate_->SetActive(true);
    lineTemplate_->SetActive(true);
    auto self = std::static_pointer_cast<KingdomMemberListScrollView>(shared_from_this());
    auto& store = KingdomInstance::Instance();
    float total = 0.0f;
    for (const auto& [level, members] : DicMember) {
        auto header = engine::GameObject::Instantiate(rankTemplate_, content_);
        if (auto node = header->GetComponent<KingdomMemberRankNode>()) {
            node->OnStart();
            // OnShow sets the header's Level, and ShowData looks up the fold flag by that Level,
            // so this order must stay.
            node->OnShow(core::BoxedValue::From<std::int32_t>(level));
            node->ShowData(self);
        }
        cacheObjs.push_back(header);
        total += HeightOf(rankTemplate_);
        auto folded = DicRank.find(level);
        // The flag is true for an unfolded group; false keeps the header and skips its rows.
        if (folded != DicRank.end() && !folded->second) continue;
        for (const auto& m : members) {
            // Id 0 means that nobody is chosen. The id is stored before the row is made, so Show
            // already draws that row as selected.
            if (store.KingdomMemberShowID == 0) {
                store.KingdomMemberShowID = m->id();
                core::EventManager::Instance().Publish(core::KingdomMemberChoose);
                // A subscriber may have destroyed the view; self keeps the C++ object in memory
                // for this test, and the build then stops.
                if (!engine::Alive(self)) return;
            }
            auto row = engine::GameObject::Instantiate(lineTemplate_, content_);
            if (auto node = row->GetComponent<KingdomMemberLineNode>()) {
                node->OnStart();
                node->Show(m);
            }
            cacheObjs.push_back(row);
            total += HeightOf(lineTemplate_);
        }
    }
    if (auto rect = content_->gameObject()->GetComponent<engine::RectTransform>()) {
        auto own = gameObject()->GetComponent<engine::RectTransform>();
        const float view = own ? own->sizeDelta().y : 0.0f;
        // One spare header height is added and the view's own height taken off. Two headers of 60
        // and three rows of 100 in a view of 300 give 420 + 60 - 300 = 180; a short list gives a
        // negative value.
        rect->SetSizeDelta(engine::Vector2(rect->sizeDelta().x, total + HeightOf(rankTemplate_) - view));
    }
    rankTemplate_->SetActive(false);
    lineTemplate_->SetActive(false);
    // The templates are not in cacheObjs, so ClearNodes spares them for the next Refresh; OnHide
    // destroys them.
    rankTemplate_->transform()->SetParent(nullptr);
    lineTemplate_->transform()->SetParent(nullptr);
}

void KingdomMemberListScrollView::ClickRank(std::int32_t level) {
    auto it = DicRank.find(level);
    if (it == DicRank.end()) return;
    // The map's iterator gives only const access through ->second, so the flag is written through
    // value().
    it.value() = !it->second;
    Refresh();
}

void KingdomMemberListScrollView::OnHide() {
    // The binding has to name the same event, method and object as the one made in OnShow.
    core::EventManager::Instance().Unsubscribe(
        core::KingdomMemberChoose,
        core::MyEventAction<>::Bind<&KingdomMemberListScrollView::ShowChoice>(
            std::static_pointer_cast<KingdomMemberListScrollView>(shared_from_this())));
    if (auto scroll = gameObject() ? gameObject()->GetComponent<engine::ScrollRect>() : nullptr) scroll->onValueChanged.RemoveAllListeners();
    ClearNodes();
    engine::EngineObject::Destroy(rankTemplate_);
    engine::EngineObject::Destroy(lineTemplate_);
}

}  // namespace features::country
