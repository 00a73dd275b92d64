/*
 * Turns the recruited slots handed to OnShow into a timed pop-up: GroupKinds counts them per
 * soldier kind, ShowSoldier fills one copied item for each kind, and the copies go into one or two
 * grids. The before and after numbers come from fields set by OnShow_SoldierRecruit, so that call
 * has to precede OnShow for the texts to carry them. CanClose links the entrance to the close
 * handler: it stays false until the info block has faded in. ListItem holds weak references to the
 * copies, which the close handler destroys.
 */
#include "features/cityservices/ui/UIRecruit_GetSoldier.h"

#include <algorithm>

#include "app/tables/TableRows.h"
#include "app/ui/GetOrAddComponent.h"
#include "app/ui/UIManager.h"
#include "app/util/StringInstance.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/city.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "ui/UIFind.h"

namespace features::cityservices {
namespace {

using Parts = CityUiParts;
using engine::TweenEngine;

std::shared_ptr<engine::GameObject> ObjectAt(const std::shared_ptr<engine::Transform>& root, const char* path) {
    return ui::UIFind::Object(ui::UIFind::Node(root, path));
}

// The scale is set to zero at once, so the text stays hidden through its delay. With a delay of
// 0.65 it reaches full size at 0.9 seconds. OutBack makes it overshoot slightly before it settles.
void ScaleIn(const std::shared_ptr<engine::Text>& text, float delay, bool outBack) {
    if (!text) return;
    auto node = text->transform();
    node->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    auto tw = TweenEngine::Scale(node, 1.0f, 0.25f)->SetDelay(delay);
    if (outBack) tw->SetEase(engine::Ease::OutBack);
}

// Only x is collapsed, so the line grows sideways from 0.3 to 0.55 seconds and keeps the y and z
// scale of the template.
void LineIn(const std::shared_ptr<engine::GameObject>& line) {
    if (!engine::Alive(line)) return;
    auto node = line->transform();
    const auto s = node->localScale();
    node->SetLocalScale(engine::Vector3(0.0f, s.y, s.z));
    TweenEngine::ScaleX(node, 1.0f, 0.25f)->SetDelay(0.3f);
}

}  // namespace

// A vector with a linear search keeps the order of first appearance, which a map would lose, and
// the list is short. Slots with the ids 7, 9, 7 give (7, 2), (9, 1). Null slots count for nothing.
std::vector<std::pair<std::int32_t, std::int32_t>> UIRecruit_GetSoldier::GroupKinds(
    const std::vector<std::shared_ptr<const msg::city::RecruitSoldierInfo>>& slots) {
    std::vector<std::pair<std::int32_t, std::int32_t>> kinds;
    for (const auto& slot : slots) {
        if (!slot) continue;
        auto at = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == slot->soldiercfgid(); });
        if (at == kinds.end()) {
            // Skips the slot instead of ending the loop, because a later slot may still belong to
            // a kind that is already listed.
            if (kinds.size() >= kMaxKinds) continue;
            kinds.emplace_back(slot->soldiercfgid(), 0);
            // Growing the vector can invalidate iterators, so the position is taken afresh before
            // the count is raised.
            at = kinds.end() - 1;
        }
        ++at->second;
    }
    return kinds;
}

void UIRecruit_GetSoldier::OnStart() {
    auto own = transform();
    auto rootNode = ui::UIFind::Node(own, "Root");
    // The group is added when the node lacks one, since the fade needs an alpha to work on.
    root = rootNode ? app::GetOrAddComponent<engine::CanvasGroup>(rootNode) : nullptr;
    mTitle = ui::UIFind::Get<engine::Text>(own, "Root/mTitle");
    mCloseBtn = ui::UIFind::Get<engine::Button>(own, "Root/BG/mCloseBtn");
    mTouchClose = ui::UIFind::Get<engine::Text>(own, "Root/mTouchClose");
    arrow = ObjectAt(own, "Root/Image/Arrow");
    mGrid1 = ui::UIFind::Get<engine::GridLayoutGroup>(own, "Root/mGrid1");
    mGrid2 = ui::UIFind::Get<engine::GridLayoutGroup>(own, "Root/mGrid2");
    mShortLine = ObjectAt(own, "Root/mShortLine");
    mLongLine = ObjectAt(own, "Root/mLongLine");
    mRecruitSoldierItem = ObjectAt(own, "Root/mRecruitSoldierItem");
    auto infoNode = ui::UIFind::Node(own, "Root/Info");
    info = infoNode ? app::GetOrAddComponent<engine::CanvasGroup>(infoNode) : nullptr;
    mNumberTitle = ui::UIFind::Get<engine::Text>(own, "Root/Info/mNumberTitle");
    mNumberText1 = ui::UIFind::Get<engine::Text>(own, "Root/Info/mNumberText1");
    mNumberText2 = ui::UIFind::Get<engine::Text>(own, "Root/Info/mNumberText2");
    mAttackTitle = ui::UIFind::Get<engine::Text>(own, "Root/Info/mAttackTitle");
    mAttackText1 = ui::UIFind::Get<engine::Text>(own, "Root/Info/mAttackText1");
    mAttackText2 = ui::UIFind::Get<engine::Text>(own, "Root/Info/mAttackText2");
    // This object is the pattern that OnShow copies, so it stays hidden itself; ShowSoldier
    // activates each copy.
    Parts::SetActive(mRecruitSoldierItem, false);
    if (root) root->SetAlpha(0.0f);
}

// Only stores the values; OnShow writes them into the texts.
void UIRecruit_GetSoldier::OnShow_SoldierRecruit(std::int32_t count_old, std::int32_t count_new, std::int64_t power_old,
                                                 std::int64_t power_new) {
    CountOld = count_old;
    CountNew = count_new;
    PowerOld = power_old;
    PowerNew = power_new;
}

void UIRecruit_GetSoldier::OnShow(const core::BoxedValue& data) {
    // Run on every showing, because it also puts the root alpha back to zero, from where the fade
    // below starts.
    OnStart();
    // The click listener and the tween callback capture this weak pointer, so neither keeps the
    // pop-up alive nor calls into one that is gone.
    std::weak_ptr<UIRecruit_GetSoldier> weak = std::static_pointer_cast<UIRecruit_GetSoldier>(shared_from_this());
    Parts::Rebind(mCloseBtn, [weak] {
        if (auto s = weak.lock()) s->OnButtonClick_mCloseBtn();
    }, GetLifeToken());
    Parts::SetText(mTitle, Parts::Local("ui_recruited_soldier_txt_01"));
    Parts::SetText(mTouchClose, Parts::Local("ui_recruited_soldier_txt_04"));

    std::vector<std::shared_ptr<const msg::city::RecruitSoldierInfo>> slots;
    // Data of another type, or none, leaves the slots empty: no items are built, but the texts and
    // the entrance still run.
    if (auto given = std::dynamic_pointer_cast<Recruited>(data.GetObject())) slots = given->slots;
    const auto kinds = GroupKinds(slots);

    Parts::SetActive(arrow, false);
    if (mGrid1 && mGrid2) mGrid1->spacing = mGrid2->spacing;
    Parts::SetText(mNumberTitle, Parts::Local("ui_recruited_soldier_txt_02"));
    Parts::SetText(mNumberText1, std::to_string(CountOld));
    Parts::SetText(mNumberText2, std::to_string(CountNew));
    Parts::SetText(mAttackTitle, Parts::Local("ui_recruited_soldier_txt_03"));
    Parts::SetText(mAttackText1, std::to_string(PowerOld));
    Parts::SetText(mAttackText2, std::to_string(PowerNew));

    // The first value is the number of kinds for mGrid1 and the second decides whether mGrid2
    // shows. The two line conditions are exact opposites, so one line is active at a time: the
    // long one as soon as either row holds five or more.
    const auto [first, second] = RewardInstance::HandleLine(static_cast<std::int32_t>(kinds.size()));
    Parts::SetActive(mGrid1 ? mGrid1->gameObject() : nullptr, first > 0);
    Parts::SetActive(mGrid2 ? mGrid2->gameObject() : nullptr, second > 0);
    Parts::SetActive(mShortLine, first < 5 && second < 5);
    Parts::SetActive(mLongLine, first > 4 || second > 4);

    ListItem.clear();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // With a first value of 4, the indexes 0 to 3 go to mGrid1 and those from 4 on to mGrid2.
        const auto& grid = static_cast<std::int32_t>(i) < first ? mGrid1 : mGrid2;
        if (!grid || !engine::Alive(mRecruitSoldierItem)) break;
        auto copy = engine::GameObject::Instantiate(mRecruitSoldierItem, grid->transform(), false);
        ShowSoldier(copy, kinds[i].first, kinds[i].second, static_cast<std::int32_t>(i));
        ListItem.push_back(copy);
    }

    CanClose = false;
    if (root) TweenEngine::Fade(root, 1.0f, 0.35f);
    LineIn(mShortLine);
    LineIn(mLongLine);
    ScaleIn(mTitle, 0.65f, true);
    ScaleIn(mTouchClose, 1.05f, false);
    // The info block waits longer the more items there are. Three kinds give 0.5 + 0.125 × 4 =
    // 1.0, so the fade ends and closing is allowed at 1.25 seconds, after the last item has
    // settled at 1.15.
    const float infoAt = 0.5f + 0.125f * static_cast<float>(kinds.size() + 1);
    if (info) {
        info->SetAlpha(0.0f);
        TweenEngine::Fade(info, 1.0f, 0.25f)->SetDelay(infoAt)->OnComplete([weak] {
            if (auto s = weak.lock()) s->CanClose = true;
        });
    } else {
        // Without an info block no completion callback would come, and the pop-up could never be
        // closed by its button.
        CanClose = true;
    }
}

void UIRecruit_GetSoldier::ShowSoldier(const std::shared_ptr<engine::GameObject>& item, std::int32_t soldierCfgId,
                                       std::int32_t count, std::int32_t position) {
    if (!engine::Alive(item)) return;
    // An id without a row gives a null pointer; each use below then falls back to 0 or to an empty
    // name.
    const auto* soldier = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(soldierCfgId);
    auto& troops = heroes::TroopInstance::Instance();
    item->SetActive(true);
    auto node = item->transform();
    // The two bytes are the UTF-8 form of the multiplication sign, so a count of 3 reads "×3".
    Parts::SetText(ui::UIFind::Get<engine::Text>(node, "mName"), "\xC3\x97" + std::to_string(count));
    if (auto bg = ui::UIFind::Get<engine::Image>(node, "mItem/mBG")) bg->SetSprite(ItemInstance::GetItemBG(soldier ? soldier->color() : 0, 1));
    if (auto icon = ui::UIFind::Get<engine::Image>(node, "mItem/mIcon")) icon->SetSprite(troops.GetIcon(soldier ? soldier->id() : 0));
    if (auto type = ui::UIFind::Get<engine::Image>(node, "mItem/mSoldierClassIcon")) {
        type->SetSprite(troops.GetTypeIcon(soldier ? soldier->id() : 0));
    }
    Parts::SetText(ui::UIFind::Get<engine::Text>(node, "mItem/mLevel"), std::string());
    if (auto stars = ui::UIFind::Get<app::UIComponent>(node, "mItem/mItemStar")) stars->OnShow(core::BoxedValue::From<std::int32_t>(0));
    // The name and the level label read as two words ("Militia Lv.I"), not one.
    const std::string name = soldier ? Parts::Local(soldier->name()) : std::string();
    Parts::SetText(ui::UIFind::Get<engine::Text>(node, "mItem/Normal/mCost"),
                   name + " " + app::StringInstance::Instance().NumToRoman(soldier ? soldier->level() : 0));

    // Items appear one after another, 0.1 seconds apart: position 2 starts at 0.7. Each grows to
    // 1.4, pauses briefly and shrinks to 1.0, which takes 0.45 seconds in all.
    const float delay = 0.5f + 0.1f * static_cast<float>(position);
    node->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    // The item may be destroyed before the first tween ends, so the second one starts only if the
    // node is still alive.
    std::weak_ptr<engine::Transform> weakNode = node;
    TweenEngine::Scale(node, 1.4f, 0.25f)->SetDelay(delay)->OnComplete([weakNode] {
        if (auto n = weakNode.lock(); engine::Alive(n)) TweenEngine::Scale(n, 1.0f, 0.15f)->SetDelay(0.05f);
    });
    auto group = app::GetOrAddComponent<engine::CanvasGroup>(item);
    group->SetAlpha(0.0f);
    TweenEngine::Fade(group, 1.0f, 0.3f)->SetDelay(delay);
}

void UIRecruit_GetSoldier::OnButtonClick_mCloseBtn() {
    // Taps during the entrance are ignored.
    if (!CanClose) return;
    app::UIManager::Instance().CloseUI(kName);
    for (const auto& weak : ListItem) {
        if (auto item = weak.lock(); engine::Alive(item)) engine::EngineObject::Destroy(item);
    }
    ListItem.clear();
}

void UIRecruit_GetSoldier::OnHide() { Parts::Unbind(mCloseBtn); }

}  // namespace features::cityservices
