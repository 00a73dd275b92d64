/*
 * Draws one row of a folding list and keeps it in step with the shared fold states. A show asks
 * the subclass through Locate which group the row number falls in, switches the parts to match and
 * then lets FillSlots write the items. A button press changes only the fold map and publishes the
 * change event; a subscribed row answers by running OnShow again with its stored number. FindParts
 * has to run before the first show, since OnShow works on the parts it looked up.
 */
#include "features/kingdom/ui/KingdomFoldRow.h"

#include <string>

#include "core/EventManager.h"
#include "core/MyEventAction.h"
#include "features/kingdom/ui/KingdomUiParts.h"
#include "platform/engine/tween/TweenEngine.h"

namespace features::kingdom {

void KingdomFoldRow::FindParts(const char* header, const char* gradeTitle, const char* gradeText, const char* nodes,
                               const std::vector<const char*>& slotPaths) {
    auto root = transform();
    subscribed_ = false;  // a copy of a template row holds no subscription or listener of its own
    bound_[0] = bound_[1] = false;
    const std::string h = header;
    mGrade = parts::Object(root, h);
    mGradeTitle = parts::Get<engine::Text>(root, h + "/" + gradeTitle);
    mGradeText = parts::Get<engine::Text>(root, h + "/" + gradeText);
    mCollapseBtn = parts::Get<engine::Button>(root, h + "/mCollapseBtn");
    mUnfoldBtn = parts::Get<engine::Button>(root, h + "/mUnfoldBtn");
    mImg2 = parts::Object(root, h + "/mCollapseBtn/mImg2");
    mImg1 = parts::Object(root, h + "/mUnfoldBtn/mImg1");
    mNodes = parts::Object(root, nodes);
    // Both vectors are emptied first, so a second call does not add the paths twice, and they grow
    // together, so slotGroups[i] belongs to slots[i].
    slots.clear();
    slotGroups.clear();
    for (const char* path : slotPaths) {
        auto slot = parts::Object(root, path);
        slots.push_back(slot);
        slotGroups.push_back(ui::UIFind::Get<engine::CanvasGroup>(slot));
    }
}

bool KingdomFoldRow::Unfolded(std::int32_t key) const {
    const auto& states = FoldStates();
    auto it = states.find(key);
    return it != states.end() && it->second;
}

void KingdomFoldRow::OnShow(const core::BoxedValue& data) {
    auto self = std::static_pointer_cast<KingdomFoldRow>(shared_from_this());
    parts::Rebind(mCollapseBtn, self, &KingdomFoldRow::OnButtonClick_mCollapseBtn, bound_[0]);
    parts::Rebind(mUnfoldBtn, self, &KingdomFoldRow::OnButtonClick_mUnfoldBtn, bound_[1]);
    BindExtra();
    Index = static_cast<std::int32_t>(data.GetInteger());

    const Located at = Locate(Index);
    if (!at.found) {
        IsShow = false;
        gameObject()->SetActive(false);
        // A row hidden here still subscribes: a later change event runs Locate again, which brings
        // the row back once its number exists.
        Subscribe(true);
        return;
    }
    thisRank = at.key;
    // A group with key 0 gets no header, so when it is folded even its first row is hidden.
    const bool header = at.first && at.key != 0;
    const bool unfolded = Unfolded(thisRank);
    // IsShow must be read before the next line overwrites it: the fade runs only on the step from
    // not shown to unfolded, not when an open row is redrawn.
    const bool fade = unfolded && !IsShow;
    IsShow = unfolded;
    // Each element is switched once, to its final state: a fold redraws every row.
    parts::SetActive(gameObject(), header || unfolded);
    parts::SetActive(mNodes, unfolded);
    parts::SetActive(mGrade, header);
    if (header) {
        parts::SetText(mGradeTitle, "Rank " + std::to_string(at.key));
        parts::SetText(mGradeText, "Member:" + std::to_string(at.groupCount));
        parts::SetActive(mImg1, !unfolded);
        parts::SetActive(mImg2, unfolded);
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // With two slots, a rowCount of 1 switches slot 0 on and slot 1 off; a count of 0 or above
        // the number of slots leaves them all as they are.
        if (at.rowCount >= 1 && at.rowCount <= slots.size()) parts::SetActive(slots[i], i < at.rowCount);
    }
    FillSlots(Index, at.rowCount);
    Subscribe(true);
    if (fade) FadeIn();
}

void KingdomFoldRow::FadeIn() {
    for (std::size_t i = 0; i < slotGroups.size(); ++i) {
        const auto& group = slotGroups[i];
        if (!engine::Alive(group)) continue;
        group->SetAlpha(0.0f);
        // The delay grows with the index: slots 0, 1 and 2 get 0.25, 0.45 and 0.65.
        engine::TweenEngine::Fade(group, 1.0f, 0.35f)->SetDelay(0.25f + 0.2f * static_cast<float>(i));
    }
}

void KingdomFoldRow::ShowList() {
    auto& states = FoldStates();
    // A group without an entry counts as folded, so its first press stores true. The map is
    // written before publishing because the rows read it when they redraw.
    states[thisRank] = !Unfolded(thisRank);
    core::EventManager::Instance().Publish(ChangeEvent());
}

void KingdomFoldRow::ListChange() { OnShow(core::BoxedValue::From<std::int32_t>(Index)); }

// One subscription per row. Dropping and adding it again at every show (as each fold redraws
// every row) would cost a walk of all the rows' subscriptions per row.
void KingdomFoldRow::Subscribe(bool on) {
    if (on == subscribed_) return;
    auto& bus = core::EventManager::Instance();
    using Action = core::MyEventAction<>;
    auto self = std::static_pointer_cast<KingdomFoldRow>(shared_from_this());
    if (on) {
        bus.Subscribe(ChangeEvent(), Action::Bind<&KingdomFoldRow::ListChange>(self));
    } else {
        bus.Unsubscribe(ChangeEvent(), Action::Bind<&KingdomFoldRow::ListChange>(self));
    }
    subscribed_ = on;
}

// OnDestroy calls this too, so it can run after an earlier hide; Subscribe(false) then returns at
// once because subscribed_ is already false.
void KingdomFoldRow::OnHide() {
    bound_[0] = bound_[1] = false;
    parts::Unbind(mCollapseBtn);
    parts::Unbind(mUnfoldBtn);
    UnbindExtra();
    Subscribe(false);
}

}  // namespace features::kingdom
