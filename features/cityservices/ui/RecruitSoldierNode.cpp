/*
 * Draws one recruitment slot and turns taps on it into changes of the troop store's choice. The
 * choice is not held in the cell: the tap handler edits the shared list and the last-chosen key,
 * then publishes RecruitSoldierChoose, and each subscribed cell redraws itself from the store. A
 * show resolves the widgets, binds the tap, subscribes once and draws; a hide undoes the binding
 * and the subscription. The level needed for a soldier is looked up both when drawing the lock and
 * again when tapped.
 */
#include "features/cityservices/ui/RecruitSoldierNode.h"

#include <algorithm>
#include <cmath>

#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableRows.h"
#include "app/ui/GetOrAddComponent.h"
#include "app/util/StringInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/city.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "ui/UIFind.h"

namespace features::cityservices {
namespace {

using Parts = CityUiParts;
constexpr std::int32_t kNoRoomTip = 137;

std::shared_ptr<engine::GameObject> ObjectAt(const std::shared_ptr<engine::Transform>& root, const char* path) {
    return ui::UIFind::Object(ui::UIFind::Node(root, path));
}

void SetSprite(const std::shared_ptr<engine::Image>& image, std::string sprite) {
    if (image) image->SetSprite(std::move(sprite));
}

// The choice is a plain list of slot keys in the order they were tapped, so membership is a linear
// search.
bool Chosen(std::int32_t key) {
    const auto& list = heroes::TroopInstance::Instance().ListRecruitSoldierChoose;
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

// The row counts from 0 and the column from 1. Cell 1 gives 1 - 4 + 4 = 1, so 0.1 s; cell 5 gives
// 0.5 s; cell 7 has p / 5 rounded up to 2, so 7 - 8 + 4 = 3 and 0.3 s. Cells on one diagonal
// therefore start together.
float RecruitSoldierNode::EntranceDelay(std::int32_t index) {
    // Rows of five whatever the grid's columns: p − 4 × ceil(p / 5) + 4 = row + column.
    const std::int64_t p = index;
    // Integer division drops the fraction, so adding 4 first rounds a positive p up; for zero or
    // below, dropping the fraction already is rounding up.
    const std::int64_t rowsUp = p > 0 ? (p + 4) / 5 : -((-p) / 5);
    return 0.1f * static_cast<float>(p - 4 * rowsUp + 4);
}

// With rows 1, 2 and 3 holding soldier levels 1, 1 and 2, a level 2 soldier needs player level 3.
// The scan stops at the first match, so the result depends on the rows being stored in rising
// order.
std::int32_t RecruitSoldierNode::RequiredLevel(std::int32_t soldierLevel) {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Player_level>();
    if (!table) return kUnreachable;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const auto& row = table.RowAt(i);
        if (row.soldier_level() >= soldierLevel) return row.id();
    }
    return kUnreachable;
}

void RecruitSoldierNode::OnStart() {
    auto root = transform();
    mItem = ui::UIFind::Get<engine::Button>(root, "mItem");
    mBG = ui::UIFind::Get<engine::Image>(root, "mItem/mBG");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mIcon");
    mSoldierClassIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mSoldierClassIcon");
    mLevel = ui::UIFind::Get<engine::Text>(root, "mItem/mLevel");
    mCost = ui::UIFind::Get<engine::Text>(root, "mItem/Normal/mCost");
    mCheckIcon = ObjectAt(root, "mItem/Normal/mCheckIcon");
    mSelectImg = ObjectAt(root, "mItem/mSelectImg");
    mRecruited = ObjectAt(root, "mItem/mRecruited");
    mLock = ObjectAt(root, "mItem/mLock");
    mItemStar = ObjectAt(root, "mItem/mItemStar");
    mGradeIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mGradeIcon");
}

void RecruitSoldierNode::OnShow(const core::BoxedValue& data) {
    info = data.Get<std::shared_ptr<msg::city::RecruitSoldierInfo>>();
    // The widgets are looked up again on each show, before the tap is bound and the cell drawn,
    // since both use them.
    OnStart();
    // The tap handler holds the cell weakly, so the button inside the cell does not keep its own
    // owner alive.
    std::weak_ptr<RecruitSoldierNode> weak = std::static_pointer_cast<RecruitSoldierNode>(shared_from_this());
    Parts::Rebind(mItem, [weak] {
        if (auto s = weak.lock()) s->OnButtonClick_mItem();
    }, GetLifeToken());
    // A cell is shown again whenever scrolling gives it another slot; the flag keeps it at one
    // subscription, so one event means one redraw.
    if (!subscribed_) {
        auto self = std::static_pointer_cast<RecruitSoldierNode>(shared_from_this());
        core::EventManager::Instance().Subscribe(core::RecruitSoldierChoose,
                                                 core::MyEventAction<>::Bind<&RecruitSoldierNode::ShowData>(self));
        subscribed_ = true;
    }
    ShowData();
}

// Runs for a destroy as well as a hide; the flag makes the second call do nothing to the event
// bus.
void RecruitSoldierNode::OnHide() {
    Parts::Unbind(mItem);
    if (subscribed_) {
        auto self = std::static_pointer_cast<RecruitSoldierNode>(shared_from_this());
        core::EventManager::Instance().Unsubscribe(core::RecruitSoldierChoose,
                                                   core::MyEventAction<>::Bind<&RecruitSoldierNode::ShowData>(self));
        subscribed_ = false;
    }
}

void RecruitSoldierNode::Creat(std::int32_t index) {
    Index = index;
    const float delay = EntranceDelay(index);
    auto go = gameObject();
    if (!engine::Alive(go)) return;
    // The start values of scale, alpha and position are set at once while the tweens wait for the
    // delay, so the cell stays hidden until its turn in the wave.
    engine::TweenEngine::Scale(transform(), 1.0f, 0.0f)->SetEase(engine::Ease::OutBack)->SetDelay(delay);
    auto group = app::GetOrAddComponent<engine::CanvasGroup>(go);
    group->SetAlpha(0.0f);
    engine::TweenEngine::Fade(group, 1.0f, 0.25f)->SetDelay(delay);
    if (mItem) {
        auto item = mItem->transform();
        item->SetLocalPosition(engine::Vector3(100.0f, -100.0f, 0.0f));
        engine::TweenEngine::LocalMove(item, engine::Vector3(0.0f, 0.0f, 0.0f), 0.25f)->SetDelay(delay);
    }
}

void RecruitSoldierNode::ShowData() {
    // Done before the record check, so a cell without a record does not keep the lock of the slot
    // it showed earlier.
    Parts::SetActive(mLock, false);
    if (!info) return;
    auto& troops = heroes::TroopInstance::Instance();
    soldier = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(info->soldiercfgid());
    const std::int32_t soldierId = soldier ? soldier->id() : 0;
    SetSprite(mSoldierClassIcon, troops.GetTypeIcon(info->soldiercfgid()));
    // Several cells can carry the check mark, one for each key in the list, while the highlight
    // follows the single key chosen last.
    Parts::SetActive(mCheckIcon, Chosen(Key));
    Parts::SetActive(mSelectImg, troops.RecruitSoldierChoose == Key);
    Parts::SetActive(mRecruited, info->recruit());
    if (mRecruited) Parts::SetText(ui::UIFind::Get<engine::Text>(mRecruited->transform(), "mText"), Parts::Local("ui_barrack_txt_02"));
    Parts::SetText(mCost, std::to_string(soldier ? soldier->cost() : 0));

    // A missing soldier row counts as level 0 here and as 0 or empty text in the fields below, so
    // the cell is still drawn.
    const std::int32_t need = RequiredLevel(soldier ? soldier->level() : 0);
    if (app::PlayerInfoInstance::Instance().FamilyLevel < need) {
        Parts::SetActive(mLock, true);
        // The unreachable level is the largest 32-bit number; the label gets an empty level
        // instead of showing it.
        const std::string level = need == kUnreachable ? std::string() : std::to_string(need);
        Parts::SetText(ui::UIFind::Get<engine::Text>(mLock->transform(), "mText"), Parts::LocalFormat("ui_barrack_txt_03", {level}));
    } else {
        Parts::SetActive(mLock, false);
    }

    if (mItemStar) {
        if (auto stars = mItemStar->GetComponent<app::UIComponent>()) {
            stars->OnShow(core::BoxedValue::From<std::int32_t>(soldier ? soldier->color() : 0));
        }
        mItemStar->SetActive(false);
    }
    SetSprite(mBG, ItemInstance::GetItemBG(soldier ? soldier->color() : 0, 1));
    SetSprite(mIcon, troops.GetIcon(soldierId));
    const std::string name = soldier ? Parts::Local(soldier->name()) : std::string();
    // The name and the level label read as two words ("Militia Lv.I"), not one.
    Parts::SetText(mLevel, name + " " + app::StringInstance::Instance().NumToRoman(soldier ? soldier->level() : 0));
}

void RecruitSoldierNode::OnButtonClick_mItem() {
    // A cell without a slot record (one past the list's end) has nothing to choose.
    if (!info || info->recruit() || Parts::IsActive(mLock)) return;
    // Looked up again: a row kept from the drawing lives only as long as the loaded table.
    soldier = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(info->soldiercfgid());
    const std::int32_t need = RequiredLevel(soldier ? soldier->level() : 0);
    // The lock tested above dates from the last drawing, so the level is compared afresh with the
    // player's present one.
    if (app::PlayerInfoInstance::Instance().FamilyLevel < need) {
        const std::string level = need == kUnreachable ? std::string() : std::to_string(need);
        app::GameInstance::Instance().ShowTipNoLocal(Parts::LocalFormat("ui_barrack_txt_03", {level}));
        return;
    }
    auto& troops = heroes::TroopInstance::Instance();
    auto& bus = core::EventManager::Instance();
    auto& list = troops.ListRecruitSoldierChoose;
    if (auto at = std::find(list.begin(), list.end(), Key); at != list.end()) {
        list.erase(at);
        // Taking a slot out clears the last-chosen key too, even if another slot was tapped more
        // recently; the remaining slots keep their check marks.
        troops.RecruitSoldierChoose = 0;
    } else {
        // Counts the soldiers already held plus the slots chosen so far, in 64 bits so that the
        // sum cannot overflow. With 3 held and room for 5, a second choice passes (3 + 1 = 4) and
        // a third is refused (3 + 2 = 5).
        const std::int64_t after = static_cast<std::int64_t>(troops.Tem_SolderCount.first) + static_cast<std::int64_t>(list.size());
        if (after >= troops.Tem_SolderCount.second) {
            app::GameInstance::Instance().ShowTipError(kNoRoomTip);
            return;
        }
        list.push_back(Key);
        troops.RecruitSoldierChoose = Key;
        bus.Publish(core::GuideUINewPlayerMove);
        auto& guide = GuideInstance::Instance();
        if (guide.IsHandMove() && guide.DoNewPlayerGuide()) guide.HandMove();
    }
    // Published only after the list and the last-chosen key are both updated, because the redraw
    // it sets off reads them. Refused taps return earlier and cause no redraw.
    bus.Publish(core::RecruitSoldierChoose);
}

}  // namespace features::cityservices
