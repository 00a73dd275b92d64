/*
 * Keeps one edge marker for each troop of the running arena and makes soldier arrows on request,
 * both copied from templates under its own node. Update calls Refresh on alternate frames; Refresh
 * removes the markers of troops that have gone, creates the ones needed, lets each marker place
 * itself and finally spreads those that overlap. The open widget is held in a weak process-wide
 * slot set by Awake, through which other code adds arrows without owning the widget.
 */
#include "arena/screens/ArenaTroopTips.h"

#include <algorithm>
#include <cmath>

#include "arena/battle/ArenaModule.h"
#include "arena/screens/ArenaTroopTip.h"
#include "arena/screens/DuelParts.h"
#include "arena/screens/SoldierTip.h"
#include "features/arena/ArenaInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "ui/UIFind.h"

namespace arena::screens {
namespace {

struct Open {
    std::weak_ptr<ArenaTroopTips> widget;
};
Open& Current() { return platform::DroppedOnReset<Open>::Instance("arena.screens.ArenaTroopTips.inst"); }

}  // namespace

std::shared_ptr<ArenaTroopTips> ArenaTroopTips::inst() {
    auto w = Current().widget.lock();
    // A locked pointer can still refer to a component the engine has destroyed, so being alive is
    // checked as well.
    return engine::Alive(w) ? w : nullptr;
}

void ArenaTroopTips::AddSoldierTipToOpen(const std::shared_ptr<engine::GameObject>& target) {
    if (auto w = inst()) w->AddSoldierTip(target);
}

// The latest widget to wake takes the slot from any earlier one.
void ArenaTroopTips::Awake() { Current().widget = std::static_pointer_cast<ArenaTroopTips>(shared_from_this()); }

void ArenaTroopTips::FindTemplates() {
    auto root = transform();
    mSoldierTip = ui::UIFind::Get<SoldierTip>(root, "mSoldierTip");
    mArenaTroopTip = ui::UIFind::Get<ArenaTroopTip>(root, "mArenaTroopTip");
}

void ArenaTroopTips::OnStart() {
    FindTemplates();
    auto root = transform();
    mNpcTip = ui::UIFind::Node(root, "mNpcTip");
    mNpcTipText = ui::UIFind::Get<engine::Text>(root, "mNpcTip/TextBG/mNpcTipText");
    if (engine::Alive(mArenaTroopTip)) {
        // The templates are only sources for copies and stay hidden; each copy is activated on its
        // own.
        mArenaTroopTip->gameObject()->SetActive(false);
        if (engine::Alive(mSoldierTip)) mSoldierTip->gameObject()->SetActive(false);
    }
}

void ArenaTroopTips::OnShow(const core::BoxedValue& data) {
    (void)data;
    FindTemplates();
}

void ArenaTroopTips::AddSoldierTip(const std::shared_ptr<engine::GameObject>& target) {
    // An arrow may be asked for before OnStart has found the templates, so they are looked up here
    // when needed.
    if (!engine::Alive(mSoldierTip)) FindTemplates();
    if (!engine::Alive(mSoldierTip)) return;
    auto copy = engine::GameObject::Instantiate(mSoldierTip->gameObject(), transform());
    auto tip = copy ? copy->GetComponent<SoldierTip>() : nullptr;
    if (!tip) return;
    // The target is set before the copy is activated, so the arrow has it from its first active
    // frame.
    tip->GaArrow = target;
    copy->SetActive(true);
    ListSoldierTip.push_back(tip);
}

void ArenaTroopTips::Update() {
    // The counter alternates between 0 and 1, so the markers are refreshed on every second frame.
    if (++refreshID > 1) refreshID = 0;
    if (refreshID == 0) Refresh();
}

void ArenaTroopTips::Refresh() {
    // Without the marker template this pass only searches again; markers can follow on a later
    // refresh.
    if (!engine::Alive(mArenaTroopTip)) {
        OnStart();
        return;
    }
    const auto& arena = features::ArenaInstance::Instance();
    if (arena.ArenaLevel() == 0 || arena.ArenaStage() == 0) return;
    if (arena.ArenaLevel() == 1 && arena.ArenaStage() == 1) {
        // The arrows themselves stay, hidden, until the screen goes.
        std::erase_if(ListSoldierTip, [](const std::shared_ptr<SoldierTip>& t) { return !t || !engine::Alive(t->GaArrow.lock()); });
    }
    auto module = CurrentArena();
    // The ids are gathered first because erasing from the map inside the loop over it would
    // invalidate the loop's iterator.
    gone_.clear();
    for (const auto& [id, tip] : DicmMonsterTip) {
        if (!module || !module->troops.contains(id)) gone_.push_back(id);
    }
    for (const auto id : gone_) {
        auto found = DicmMonsterTip.find(id);
        if (found->second && engine::Alive(found->second->gameObject())) engine::EngineObject::Destroy(found->second->gameObject());
        DicmMonsterTip.erase(found);
    }
    // Returns only after the removal above: without a module every id counts as gone, so no marker
    // outlives the arena.
    if (!module) return;
    for (const auto& [id, troop] : module->troops) {
        if (!troop) continue;
        // The lookup inserts an empty entry for a new troop, which is why a failed copy has to
        // erase it again.
        auto& tip = DicmMonsterTip[id];
        if (!engine::Alive(tip)) {
            auto copy = engine::GameObject::Instantiate(mArenaTroopTip->gameObject(), transform());
            tip = copy ? copy->GetComponent<ArenaTroopTip>() : nullptr;
            if (!tip) {
                DicmMonsterTip.erase(id);
                continue;
            }
            copy->SetActive(false);
        }
        tip->ShowFor(*troop);
    }
    // Needs the final position and scale of every marker, so it runs after the loop.
    SpreadPinned();
}

void ArenaTroopTips::SpreadPinned() {
    // Troops off the screen in one direction are pinned to one spot of its edge; each marker after
    // the first there moves along the edge, toward the edge's middle, until it lies clear of the
    // others, so that every power stays readable.
    const float halfW = 0.475f * static_cast<float>(engine::Screen::width());
    placed_.clear();
    for (const auto& [id, tip] : DicmMonsterTip) {
        if (!engine::Alive(tip)) continue;
        auto go = tip->gameObject();
        auto t = tip->transform();
        auto rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        // Markers that are inactive or at scale 0 take no room and must not push visible ones
        // aside.
        if (!go || !t || !rt || !go->activeSelf() || t->localScale().x == 0.0f) continue;
        const engine::Vector2 size(rt->sizeDelta().x * t->localScale().x, rt->sizeDelta().y * t->localScale().y);
        engine::Vector3 p = t->localPosition();
        const auto overlaps = [&](const engine::Vector3& at) {
            return std::any_of(placed_.begin(), placed_.end(), [&](const engine::Vector3& q) {
                // Both axes must overlap, and the comparison is strict, so markers exactly one
                // size apart count as clear.
                return std::fabs(at.x - q.x) < size.x && std::fabs(at.y - q.y) < size.y;
            });
        };
        const bool onSide = std::fabs(p.x) >= halfW - 0.5f;
        const float toward = (onSide ? p.y : p.x) > 0.0f ? -1.0f : 1.0f;
        // One way only, so it never steps back onto one it has passed; a marker off the steps'
        // grid blocks two of them at most.
        for (std::size_t step = 0; step <= 2 * placed_.size() && overlaps(p); ++step) {
            if (onSide) {
                p.y += toward * size.y;
            } else {
                p.x += toward * size.x;
            }
        }
        t->SetLocalPosition(p);
        // The moved position is stored, so later markers avoid where this one really stands. The
        // shifts do not add up, as ShowFor pins each visible marker afresh before the next spread.
        placed_.push_back(p);
    }
}

}  // namespace arena::screens
