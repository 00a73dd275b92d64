/*
 * Shows a level's title and fold state and passes touches on to the member list. The list calls
 * OnStart, OnShow with the level, then ShowData with itself. The fold flag is not stored here:
 * ShowFold reads it from the list's DicRank, and a touch asks the list to change it.
 */
#include "features/country/KingdomMemberRankNode.h"

#include "features/country/KingdomMemberListScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::country {

void KingdomMemberRankNode::OnStart() {
    auto root = transform();
    mGradeTitle = ui::UIFind::Get<engine::Text>(root, "mGradeTitle");
    mButton = ui::UIFind::Get<engine::Button>(root, "mButton");
    unfoldMark = ui::UIFind::Node(root, "mButton/mUnfold");
    collapseMark = ui::UIFind::Node(root, "mButton/mCollapse");
}

void KingdomMemberRankNode::OnShow(const core::BoxedValue& data) {
    Level = static_cast<std::int32_t>(data.GetInteger());
    if (mGradeTitle) mGradeTitle->SetText("R" + std::to_string(Level));
    if (!engine::Alive(mButton)) return;
    mButton->onClick.RemoveAllListeners();
    // The listener hangs on a button this node holds, so it must not own the node.
    std::weak_ptr<KingdomMemberRankNode> weak = std::static_pointer_cast<KingdomMemberRankNode>(shared_from_this());
    mButton->onClick.AddListener(
        [weak] {
            if (auto s = weak.lock(); s && engine::Alive(s)) s->OnButtonClick_mButton();
        },
        GetLifeToken());
}

void KingdomMemberRankNode::ShowData(const std::shared_ptr<KingdomMemberListScrollView>& scrollView) {
    // Held weakly, because the list keeps this header's object in cacheObjs and should not be kept
    // alive by it.
    ScrollView = scrollView;
    ShowFold();
}

void KingdomMemberRankNode::ShowFold() {
    auto list = ScrollView.lock();
    if (!list) return;
    auto it = list->DicRank.find(Level);
    // A level without an entry counts as unfolded.
    const bool unfolded = it == list->DicRank.end() || it->second;
    const engine::Vector3 shown(1, 1, 1), hidden(0, 0, 0);
    // The marks show what a touch will do: an unfolded group shows the collapse mark, a folded one
    // the unfold mark. Scale 0 hides a mark while leaving its object active.
    if (unfoldMark) unfoldMark->SetLocalScale(unfolded ? hidden : shown);
    if (collapseMark) collapseMark->SetLocalScale(unfolded ? shown : hidden);
}

void KingdomMemberRankNode::OnButtonClick_mButton() {
    // The rebuild destroys this header; it is not touched afterwards.
    if (auto list = ScrollView.lock(); list && engine::Alive(list)) list->ClickRank(Level);
}

void KingdomMemberRankNode::OnHide() {
    if (engine::Alive(mButton)) mButton->onClick.RemoveAllListeners();
}

}  // namespace features::country
